// Renditions and their sub-records; a copy shares what it points at.
#include "reviv/rendition.h"

namespace {

// Counts a pointer as it is stored, to be matched by a release in the destructor; null stays null.
template <class T>
T* referenced(T* record) {
    if (record) HT_Add_Reference(record);
    return record;
}

}  // namespace

HT_Window_Data::HT_Window_Data() = default;

// clip_region is a plain pointer, so the copy takes a reference of its own. Without it both
// destructors would release the same single reference.
HT_Window_Data::HT_Window_Data(const HT_Window_Data& other)
    : HT_Counted(other),
      camera(other.camera),
      extent(other.extent),
      modelling_matrix(other.modelling_matrix),
      view_matrix(other.view_matrix),
      clip(other.clip),
      clip_region(referenced(other.clip_region)),
      stereo_separation(other.stereo_separation),
      stereo_convergence(other.stereo_convergence),
      handedness(other.handedness),
      hidden_surfaces(other.hidden_surfaces) {}

HT_Window_Data::~HT_Window_Data() {
    HT_Release(clip_region);
}

HT_Window_Data* HT_Window_Data::copy() const {
    return new HT_Window_Data(*this);
}

// As with the window's clip region, material and lights are shared and each gets one more
// reference.
HT_Color_Data::HT_Color_Data(const HT_Color_Data& other)
    : HT_Counted(other),
      color(other.color),
      contrast_color(other.contrast_color),
      window_color(other.window_color),
      material(referenced(other.material)),
      lights(referenced(other.lights)) {}

HT_Color_Data::~HT_Color_Data() {
    HT_Release(lights);
    HT_Release(material);
}

HT_Color_Data* HT_Color_Data::copy() const {
    return new HT_Color_Data(*this);
}

HT_Line_Data* HT_Line_Data::copy() const {
    return new HT_Line_Data(*this);
}

HT_Face_Data* HT_Face_Data::copy() const {
    return new HT_Face_Data(*this);
}

HT_Marker_Data* HT_Marker_Data::copy() const {
    return new HT_Marker_Data(*this);
}

HT_Pattern_Style_Data::HT_Pattern_Style_Data(const HT_Pattern_Style_Data& other)
    : HT_Counted(other),
      mode(other.mode),
      texture_mode(other.texture_mode),
      lighting_normals(other.lighting_normals),
      cull_back_faces(other.cull_back_faces),
      cutting_planes(referenced(other.cutting_planes)),
      flags(other.flags) {}

HT_Pattern_Style_Data::~HT_Pattern_Style_Data() {
    HT_Release(cutting_planes);
}

HT_Pattern_Style_Data* HT_Pattern_Style_Data::copy() const {
    return new HT_Pattern_Style_Data(*this);
}

// Takes its own reference on each part, so the caller's references are untouched and the
// destructor can release all six. A part may be null.
HT_Rendition_Data::HT_Rendition_Data(HT_Window_Data* window_, HT_Color_Data* colors_,
                                     HT_Line_Data* line_, HT_Face_Data* face_,
                                     HT_Marker_Data* marker_, HT_Pattern_Style_Data* pattern_style_)
    : window(referenced(window_)),
      colors(referenced(colors_)),
      line(referenced(line_)),
      face(referenced(face_)),
      marker(referenced(marker_)),
      pattern_style(referenced(pattern_style_)) {}

// Goes through the constructor above: the copy shares all six parts but gets a new id from
// HT_Counted. A part must therefore be made separate before it is changed for one rendition alone.
HT_Rendition_Data::HT_Rendition_Data(const HT_Rendition_Data& other)
    : HT_Rendition_Data(other.window, other.colors, other.line, other.face, other.marker,
                        other.pattern_style) {}

HT_Rendition_Data::~HT_Rendition_Data() {
    HT_Release(pattern_style);
    HT_Release(marker);
    HT_Release(face);
    HT_Release(line);
    HT_Release(colors);
    HT_Release(window);
}

HT_Rendition_Data* HT_Rendition_Data::copy() const {
    return new HT_Rendition_Data(*this);
}

namespace {

// the camera with its field widened to the proportions of the extent
HT_Camera fitted(const HT_Camera& camera, const HT_Int_Rectangle& extent) {
    // An empty or inverted extent has no usable proportions, so the camera comes back unchanged
    // and the divisions below are not reached.
    const double width = extent.right - extent.left, height = extent.top - extent.bottom;
    HT_Camera result(camera);
    if (width <= 0 || height <= 0) return result;
    const HT_Camera_Field_D field = camera.field();
    // One side of the field grows and the other stays. A 2 by 2 field has the ratio 1: an extent
    // of 200 by 100 wants 2 and gives 4 by 2, one of 100 by 200 wants 0.5 and gives 2 by 4. What
    // was visible before stays inside the field.
    const double wanted = width / height, have = field.width / field.height;
    double w = field.width, h = field.height;
    if (have < wanted)
        w = h * wanted;
    else
        h = w / wanted;
    // The field is written to a fresh copy of the record, so the record of the camera passed in
    // keeps its own field.
    HT_Camera_Data* record = static_cast<HT_Camera_Data*>(result.data->copy());
    // precision tells which concrete record this is, so it has to be tested before the cast.
    if (record->precision == 1)
        static_cast<HT_Camera_Double_Data*>(record)->field = {w, h};
    else
        static_cast<HT_Camera_Single_Data*>(record)->field = {float(w), float(h)};
    result.set(record);
    return result;
}

}  // namespace

// Stores the camera and derives the view matrix from it in the same call, so the two agree.
// Fitting uses the extent the window holds now; a later change of the extent is not followed here.
// If either record to write to is null, nothing is stored.
void HT_Rendition::set_camera(const HT_Camera& camera, bool fit_field) const {
    HT_Rendition_Data* record = modify();
    if (!record) return;
    HT_Window_Data* window = HT_Modify(record->window);
    if (!window) return;
    window->camera = fit_field ? fitted(camera, window->extent) : camera;
    // Has to come before the next line, which dereferences the camera's data.
    window->camera.allocate();
    window->view_matrix.set(HI_View_Matrix(*window->camera.data));
}
