// The thirty device-coordinate line and area actions as one table, each called
// through the host's dispatch with one shared set of arguments.
#pragma once

#include "fixture.h"

#include <cstdint>
#include <vector>

enum class Dc_Form { points, colorized, gouraud, polygon, textured };

// Arguments for any of the thirty; each action takes the ones its form has.
struct Dc_Call {
    const HT_Renderer_Data* renderer;
    const HT_Rendition* rendition;
    int count;
    const HT_Point* points;
    const HT_DCI_Point* dci_points;
    const HT_RGB32* colors;
    bool single_color;
    const HT_Parameter* parameters;
    const float* extras;
    const HT_Vector* normals;
};

struct Dc_Action {
    const char* host_routine;
    Dc_Form form;
    bool integer;  // HT_DCI_Point
    bool clipped;  // 2D and 2DI
    void (*call)(const Dc_Call&);

    bool is_line() const { return std::string(host_routine).find("Polyline") != std::string::npos; }

    // the journal's raw record of the call, as a hand-over must pass it on
    std::vector<uintptr_t> raw_arguments(const Dc_Call& c) const {
        const auto address = [](const void* p) { return reinterpret_cast<uintptr_t>(p); };
        std::vector<uintptr_t> raw = {address(c.renderer), address(c.rendition), uintptr_t(c.count),
                                      integer ? address(c.dci_points) : address(c.points)};
        if (form != Dc_Form::points) raw.push_back(address(c.colors));
        if (form == Dc_Form::colorized) raw.push_back(uintptr_t(c.single_color));
        if (form == Dc_Form::textured) {
            raw.push_back(address(c.parameters));
            raw.push_back(address(c.extras));
            raw.push_back(address(c.normals));
        }
        return raw;
    }
};

#define DC_ACTION(NAME, FORM, INTEGER, CLIPPED, ...)                                       \
    Dc_Action {                                                                            \
        "HD_Standard_Draw_" #NAME, Dc_Form::FORM, INTEGER, CLIPPED, [](const Dc_Call& c) { \
            HI_Draw_##NAME(c.renderer, c.rendition, c.count, __VA_ARGS__);                 \
        }                                                                                  \
    }

// TAIL names what follows the points: nothing, the colours, or colours and flag
#define DC_NO_COLORS
#define DC_COLORS , c.colors
#define DC_COLORS_AND_FLAG , c.colors, c.single_color
#define DC_FAMILY(NAME, FORM, TAIL)                                 \
    DC_ACTION(2D_##NAME, FORM, false, true, c.points TAIL),         \
        DC_ACTION(DC_##NAME, FORM, false, false, c.points TAIL),    \
        DC_ACTION(2DI_##NAME, FORM, true, true, c.dci_points TAIL), \
        DC_ACTION(DCI_##NAME, FORM, true, false, c.dci_points TAIL)

inline const std::vector<Dc_Action>& dc_actions() {
    static const std::vector<Dc_Action> actions = {
        DC_FAMILY(Polyline, points, DC_NO_COLORS),
        DC_FAMILY(Colorized_Polyline, colorized, DC_COLORS_AND_FLAG),
        DC_FAMILY(Gouraud_Polyline, gouraud, DC_COLORS),
        DC_FAMILY(Polygon, polygon, DC_COLORS),
        DC_FAMILY(Polytriangle, points, DC_NO_COLORS),
        DC_FAMILY(Colorized_Polytriangle, colorized, DC_COLORS_AND_FLAG),
        DC_FAMILY(Gouraud_Polytriangle, gouraud, DC_COLORS),
        DC_ACTION(DC_Textured_Polytriangle, textured, false, false, c.points, c.colors,
                  c.parameters, c.extras, c.normals),
        DC_ACTION(DCI_Textured_Polytriangle, textured, true, false, c.dci_points, c.colors,
                  c.parameters, c.extras, c.normals),
    };
    return actions;
}

#undef DC_FAMILY
#undef DC_COLORS_AND_FLAG
#undef DC_COLORS
#undef DC_NO_COLORS
#undef DC_ACTION

// A material whose texture shows image, for the textured actions.
inline HT_Material_Data* make_textured_material(const HT_Texture& texture) {
    return new HT_Material_Mapped(texture, HT_RGB{0, 0, 0}, 0.0f);
}

// Owns the arrays behind a Dc_Call: float points equal to the integer ones,
// one colour and one zero texture parameter per point.
struct Dc_Arguments {
    std::vector<HT_DCI_Point> dci_points;
    std::vector<HT_Point> points;
    std::vector<HT_RGB32> colors;
    std::vector<HT_Parameter> parameters;
    std::vector<float> extras;
    bool single_color = false;
    const HT_Vector* normals = nullptr;

    Dc_Arguments(std::vector<HT_DCI_Point> at, HT_RGB32 color)
        : dci_points(std::move(at)),
          colors(dci_points.size(), color),
          parameters(dci_points.size(), HT_Parameter{0, 0, 0}),
          extras(dci_points.size(), 0.0f) {
        for (const HT_DCI_Point& p : dci_points)
            points.push_back({float(p.x), float(p.y), float(p.z)});
    }

    Dc_Call call(const HT_Renderer_Data* renderer, const HT_Rendition* rendition) const {
        return {renderer,      rendition,    int(points.size()), points.data(), dci_points.data(),
                colors.data(), single_color, parameters.data(),  extras.data(), normals};
    }
};

// The corners of a rectangle in the order each kind of area takes them.
inline std::vector<HT_DCI_Point> rectangle(const Dc_Action& action, int left, int bottom, int right,
                                           int top) {
    if (action.form == Dc_Form::polygon)
        return {{left, bottom, 0}, {right, bottom, 0}, {right, top, 0}, {left, top, 0}};
    return {{left, bottom, 0}, {right, bottom, 0}, {left, top, 0}, {right, top, 0}};
}

class DcTest : public DriverTest {
  public:
    void clear_to(HT_RGB32 color) {
        HT_Rendition r = HI_Make_Rendition(width, height);
        HI_Modify_Colors(r)->window_color = color;
        HI_Clear_Window(device, &r);
        HI_Clear_Depth(device, &r);
    }
    void next_picture() {
        begin_picture();
        picture_open = true;
    }
    // gives the rendition a material whose texture is this image
    void use_texture(const HT_Rendition& r, int width_, int height_,
                     const std::vector<HT_RGB32>& pixels, int wrap_s = HT_WRAP_REPEAT,
                     int wrap_t = HT_WRAP_REPEAT, bool vertex_colors = false) {
        HT_Texture texture = HI_Make_Texture(HI_Make_RGB32_Image(width_, height_, pixels.data()),
                                             wrap_s, wrap_t, vertex_colors);
        HI_Assign(HI_Modify_Colors(r)->material, make_textured_material(texture));
    }
};
