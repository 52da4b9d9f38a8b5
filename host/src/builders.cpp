// Convenience builders for host programs and tests.
#include "reviv/builders.h"

// Turns plain numbers and arrays into the records a host program draws with. Renditions, cameras,
// matrices, images and textures come back as handles; geometry, contour sets, lights and the light
// and plane lists come back as raw record pointers for the caller to manage. HI_Make_Rendition
// gets its starting view from HI_Make_Camera.
HT_Rendition HI_Make_Rendition(int width, int height) {
    HT_Window_Data* window = new HT_Window_Data();
    window->extent = {0, width, 0, height};
    // Clip edges are inclusive, extent edges are not: 640 by 480 gives a clip of 0 to 639 and 0 to
    // 479, but an extent up to 640 and 480.
    window->clip = {0, width - 1, 0, height - 1};
    HT_Rendition rendition(new HT_Rendition_Data(window, new HT_Color_Data(), new HT_Line_Data(),
                                                 new HT_Face_Data(), new HT_Marker_Data(),
                                                 new HT_Pattern_Style_Data()));
    // Comes last because the camera goes into the rendition's window record. With fit_field false
    // the 2 by 2 field stays square whatever the window's proportions.
    rendition.set_camera(HI_Make_Camera({0, 0, -5}, {0, 0, 0}, {0, 1, 0}, 2, 2, 0), false);
    return rendition;
}

HT_Segment_Set_Data* HI_Make_Geometry(int count, const HT_Point* points, int strip_count,
                                      const int* strip_lengths) {
    HT_Segment_Set_Data* record = new HT_Segment_Set_Data();
    if (!record) return nullptr;
    record->set_points(count, points);
    // With a strip_count of 0, strip_lengths is not read and may be null.
    if (strip_count > 0) record->set_strips(strip_count, strip_lengths);
    return record;
}

HT_Contour_Set_Data* HI_Make_Contour_Set(int count, const HT_Point* points, int contour_count,
                                         const int* contour_lengths) {
    // Null lengths mean one contour whatever contour_count says: 8 points with contour_count 2 and
    // no lengths are passed on as a single contour.
    return new HT_Contour_Set_Data(count, points, contour_lengths ? contour_count : 1,
                                   contour_lengths);
}

HT_Camera HI_Make_Camera(const HT_Point& position, const HT_Point& target, const HT_Point& up,
                         float field_width, float field_height, int projection) {
    HT_Camera_Single_Data* record = new HT_Camera_Single_Data();
    if (record) {
        record->position = position;
        record->target = target;
        record->up = up;
        record->field = {field_width, field_height};
        record->projection = projection;
    }
    return HT_Camera(record);
}

HT_Matrix HI_Make_Matrix(const float elements[16]) {
    return HT_Matrix(new HT_Matrix_Single_Data(elements));
}

HT_Matrix HI_Make_Matrix_D(const double elements[16]) {
    return HT_Matrix(new HT_Matrix_Double_Data(elements));
}

HT_Light_Data* HI_Make_Light(int type, const HT_RGB& color, const HT_Point& position,
                             const HT_Point& direction, float spread, float concentration) {
    HT_Light_Data* light = new HT_Light_Data(type, color);
    if (light) {
        light->position = position;
        light->direction = direction;
        light->spread = spread;
        light->concentration = concentration;
    }
    return light;
}

HT_Light_List* HI_Make_Light_List(int count, HT_Light_Data* const* lights) {
    HT_Light_List* list = new HT_Light_List();
    if (!list) return nullptr;
    for (int i = 0; i < count; ++i) list->append(lights[i]);
    return list;
}

HT_Cutting_Plane_List* HI_Make_Plane_List(int count, const HT_Plane_D* planes) {
    HT_Cutting_Plane_List* list = new HT_Cutting_Plane_List();
    if (!list) return nullptr;
    // Every plane gets a record holding its own copy, so the caller's array is not needed
    // afterwards.
    for (int i = 0; i < count; ++i) list->append(new HT_Cutting_Plane_Data(planes[i]));
    return list;
}

HT_Shared_Image HI_Make_RGB32_Image(int width, int height, const HT_RGB32* pixels) {
    // Rows are packed at 4 bytes a pixel, so width 3 gives 12 bytes a row. The pixels are copied;
    // null pixels give a zeroed image.
    return HT_Shared_Image(width, height, HT_IMAGE_FORMAT_RGB32, 4 * width, pixels, true);
}

HT_Texture HI_Make_Texture(const HT_Shared_Image& image, int wrap_s, int wrap_t,
                           bool use_vertex_colors) {
    HT_Texture_Data* texture = new HT_Texture_Data(image);
    if (texture) {
        texture->wrap_s = wrap_s;
        texture->wrap_t = wrap_t;
        texture->use_vertex_colors = use_vertex_colors;
    }
    return HT_Texture(texture);
}
