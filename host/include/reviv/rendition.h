// The rendition: the attributes in force for a primitive, as counted
// sub-records shared between renditions until one of them changes.
#pragma once

#include "reviv/attributes.h"
#include "reviv/geometry.h"
#include "reviv/view.h"

class REVIV_API HT_Window_Data : public HT_Counted {
  public:
    HT_Window_Data();
    HT_Window_Data(const HT_Window_Data& other);
    ~HT_Window_Data() override;
    HT_Window_Data* copy() const override;

    HT_Camera camera;
    HT_Int_Rectangle extent{0, 0, 0,
                            0};  // the 3D viewport is (left, bottom, right - left, top - bottom)
    HT_Matrix modelling_matrix;  // may have no data: the identity
    HT_Matrix view_matrix;       // derived from the camera
    HT_Int_Rectangle clip{0, 0, 0, 0};
    HT_Contour_Set_Data* clip_region = nullptr;  // counted; null = none
    float stereo_separation = 0.0f;
    float stereo_convergence = 1.0f;
    int handedness = 0;  // 1 mirrors x and the winding
    bool hidden_surfaces = true;
};

class REVIV_API HT_Color_Data : public HT_Counted {
  public:
    HT_Color_Data() = default;
    HT_Color_Data(const HT_Color_Data& other);
    ~HT_Color_Data() override;
    HT_Color_Data* copy() const override;

    HT_RGB32 color = 0xFFFFFFFFu;
    HT_RGB32 contrast_color = 0xFF000000u;
    HT_RGB32 window_color = 0xFF000000u;
    HT_Material_Data* material = nullptr;  // counted
    HT_Light_List* lights = nullptr;       // counted, or null
};

class REVIV_API HT_Line_Data : public HT_Counted {
  public:
    HT_Line_Data* copy() const override;
    int pattern = 0;  // 0 solid
    int cap_start = 0;
    int cap_end = 0;
    int join = 0;
    int weight = 1;
};

class REVIV_API HT_Face_Data : public HT_Counted {
  public:
    HT_Face_Data* copy() const override;
    int pattern = HT_SOLID_FACE_PATTERN;
    int offset = 0;  // polygon-offset units
};

class REVIV_API HT_Marker_Data : public HT_Counted {
  public:
    HT_Marker_Data* copy() const override;
    int symbol = 0;  // 0 the one-pixel point
};

enum HT_Pattern_Style_Flags { HT_STYLE_EYE_RENDITION = 1, HT_STYLE_ANTIALIAS = 2 };

class REVIV_API HT_Pattern_Style_Data : public HT_Counted {
  public:
    HT_Pattern_Style_Data() = default;
    HT_Pattern_Style_Data(const HT_Pattern_Style_Data& other);
    ~HT_Pattern_Style_Data() override;
    HT_Pattern_Style_Data* copy() const override;

    int mode = 0;  // 0 transparent, 1 opaque, 2 complemented, 3 complemented and opaque
    int texture_mode = 0;
    int lighting_normals = 0;  // 1 lights faces with facet normals
    bool cull_back_faces = false;
    HT_Cutting_Plane_List* cutting_planes = nullptr;  // counted, or null
    uint32_t flags = 0;
};

class REVIV_API HT_Rendition_Data : public HT_Counted {
  public:
    // takes a reference to every sub-record
    HT_Rendition_Data(HT_Window_Data* window, HT_Color_Data* colors, HT_Line_Data* line,
                      HT_Face_Data* face, HT_Marker_Data* marker,
                      HT_Pattern_Style_Data* pattern_style);
    HT_Rendition_Data(const HT_Rendition_Data& other);
    ~HT_Rendition_Data() override;
    HT_Rendition_Data* copy() const override;

    HT_Window_Data* window;
    HT_Color_Data* colors;
    HT_Line_Data* line;
    HT_Face_Data* face;
    HT_Marker_Data* marker;
    HT_Pattern_Style_Data* pattern_style;
};

class REVIV_API HT_Rendition : public HT_Handle<HT_Rendition_Data> {
  public:
    HT_Rendition() = default;
    explicit HT_Rendition(HT_Rendition_Data* record) : HT_Handle(record) {}

    // The window (copy on write, with the rendition) takes the camera and the
    // viewing matrix derived from it. fit_field widens the camera's field to the
    // proportions of the window's extent first (on a copy of the camera).
    void set_camera(const HT_Camera& camera, bool fit_field) const;
};
