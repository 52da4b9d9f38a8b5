// Scenes of the main job: each draws one picture through the host's action table.
#pragma once

#include <reviv/reviv.h>
#ifndef _WIN32
#include <zeva_platform.h>
#endif

#include <string>
#include <vector>

struct Scene_Context {
    HT_Device_Data* device;
    int width, height;
};

struct Scene {
    std::string name;
    std::string description;
    void (*draw)(Scene_Context& context);
    // drawn in a window of a stereo format; the PNG holds the left and right eyes side by side
    bool stereo = false;
};

// every scene file registers its scenes with a static Scene_Registration
const std::vector<Scene>& all_scenes();

struct Scene_Registration {
    explicit Scene_Registration(Scene scene);
};

// What main.cpp gives every job: where the driver is, two eyes' pictures side by side (the
// left one on the left; an empty right one stays black).
std::string driver_path();
#ifndef _WIN32
zp::Image side_by_side(const zp::Image& left, const zp::Image& right);
#endif

// What the scenes share: colours, styles, one geometry handle per call, a background.
constexpr HT_RGB32 rgb(unsigned r, unsigned g, unsigned b, unsigned a = 255) {
    return a << 24 | r << 16 | g << 8 | b;
}

inline void set_style(const HT_Rendition& r, HT_RGB32 color, int line_pattern, int face_pattern,
                      int mode, HT_RGB32 contrast) {
    HT_Color_Data* colors = HI_Modify_Colors(r);
    colors->color = color;
    colors->contrast_color = contrast;
    HI_Modify_Line(r)->pattern = line_pattern;
    HI_Modify_Face(r)->pattern = face_pattern;
    HI_Modify_Pattern_Style(r)->mode = mode;
}

template <class Handle>
void draw_points(void (*action)(const HT_Renderer_Data*, const HT_Rendition*, const Handle*),
                 Scene_Context& c, const HT_Rendition& r, const std::vector<HT_Point>& points) {
    const Handle handle = HI_Make<Handle>(int(points.size()), points.data());
    action(c.device, &r, &handle);
}

// the whole window in the background colour, its depth cleared
inline HT_Rendition clear_background(Scene_Context& c, HT_RGB32 color) {
    HT_Rendition back = HI_Make_Rendition(c.width, c.height);
    HI_Modify_Colors(back)->window_color = color;
    HI_Clear_Window(c.device, &back);
    HI_Clear_Depth(c.device, &back);
    return back;
}
