// What the 3D tests share: views built from cameras, geometry records, and a
// fixture that starts every picture on a cleared window.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "core/extensions.h"
#include "fixture.h"

// Shared constants for the tests; being inline, they are one object however many test sources
// include the header.
inline const HT_RGB32 black = rgb32(0, 0, 0);
inline const HT_RGB32 red = rgb32(255, 0, 0);
inline const HT_RGB32 green = rgb32(0, 255, 0);
inline const HT_RGB32 blue = rgb32(0, 0, 255);
inline const HT_RGB32 yellow = rgb32(255, 255, 0);

struct Camera_Setup {
    // The defaults put the eye five units from the origin, looking along +z with a 2 x 2 field.
    // The case tables fill this struct by position, so a member added or moved in the middle would
    // shift their values: the seventh value there is stretched.
    HT_Point position{0, 0, -5};
    HT_Point target{0, 0, 0};
    HT_Point up{0, 1, 0};
    float field_width = 2, field_height = 2;
    // The orthographic setups of the view tests pass 1.
    int projection = 0;  // 0 perspective
    bool stretched = false;
};

inline HT_Camera make_camera(const Camera_Setup& c) {
    HT_Camera camera =
        HI_Make_Camera(c.position, c.target, c.up, c.field_width, c.field_height, c.projection);
    // HI_Make_Camera takes no such argument, so the flag is set on the finished record.
    camera->stretched = c.stretched;
    return camera;
}

// A rendition of the test window seen through the camera in the extent.
inline HT_Rendition view_rendition(int width, int height, const Camera_Setup& camera,
                                   HT_Int_Rectangle extent, int handedness = 0) {
    HT_Rendition r = HI_Make_Rendition(width, height);
    HT_Window_Data* window = HI_Modify_Window(r);
    window->extent = extent;
    window->handedness = handedness;
    r.set_camera(make_camera(camera), false);
    return r;
}

// Four rows of four, row after row: the element in row r and column c sits at index 4 * r + c,
// which puts the diagonal at 0, 5, 10 and 15.
inline std::vector<float> identity_elements() {
    return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
}

// row-vector convention: the translation sits in elements 12, 13, 14
inline std::vector<float> translation(float x, float y, float z) {
    std::vector<float> m = identity_elements();
    m[12] = x;
    m[13] = y;
    m[14] = z;
    return m;
}

// An odd number of negative factors makes a mirror: scaling(-1, 1, 1) has the determinant -1,
// which the winding cases rely on.
inline std::vector<float> scaling(float x, float y, float z) {
    std::vector<float> m = identity_elements();
    m[0] = x;
    m[5] = y;
    m[10] = z;
    return m;
}

// The vector has to hold all sixteen elements, since its length does not travel with the pointer.
inline void set_modelling(const HT_Rendition& r, const std::vector<float>& elements) {
    HI_Modify_Window(r)->modelling_matrix = HI_Make_Matrix(elements.data());
}

// Widening a float to double is exact, so the matrix has the very values set_modelling would give
// it and differs in precision alone.
inline void set_modelling_d(const HT_Rendition& r, const std::vector<float>& elements) {
    const std::vector<double> d(elements.begin(), elements.end());
    HI_Modify_Window(r)->modelling_matrix = HI_Make_Matrix_D(d.data());
}

inline void set_planes(const HT_Rendition& r, std::vector<HT_Plane_D> planes) {
    // The count goes beside the pointer, so an empty vector makes a list of zero planes.
    HI_Assign(HI_Modify_Pattern_Style(r)->cutting_planes,
              HI_Make_Plane_List(int(planes.size()), planes.data()));
}

// Handle cannot be deduced from the points, so callers name it:
// make_geometry<HT_Polygon>(square(0, 0, 0.5f)).
template <class Handle>
Handle make_geometry(const std::vector<HT_Point>& points) {
    return HI_Make<Handle>(int(points.size()), points.data());
}

// A square in the plane z = depth, centred on (cx, cy), as polygon corners.
inline std::vector<HT_Point> square(float cx, float cy, float half, float depth = 0) {
    // The corners go round the edge, so the outline never crosses itself: square(0, 0, 0.5f) runs
    // (-0.5, -0.5), (0.5, -0.5), (0.5, 0.5), (-0.5, 0.5).
    return {{cx - half, cy - half, depth},
            {cx + half, cy - half, depth},
            {cx + half, cy + half, depth},
            {cx - half, cy + half, depth}};
}

// Every picture starts black with a cleared depth buffer.
class View3DTest : public DriverTest {
  protected:
    void SetUp() override {
        // The base comes first because clear() already needs the device and the rendition.
        DriverTest::SetUp();
        clear();
    }

    void clear() {
        HI_Modify_Colors(rendition)->window_color = black;
        HI_Clear_Window(device, &rendition);
        HI_Clear_Depth(device, &rendition);
    }

    // presents the picture and opens the next one, cleared
    void next_picture() {
        finish_picture();
        begin_picture();
        // The picture was begun by hand, so the flag is brought into line by hand too.
        picture_open = true;
        clear();
    }

    // The raw arguments are addresses taken as integers, so callers pass those of the very handles
    // they drew with; an equal copy would not match. Mismatches are reported here, and the result
    // lets a caller add its own check.
    bool journal_has_one(const std::string& routine, std::vector<uintptr_t> raw) {
        const std::vector<HI_Journal_Entry> journal = HI_Journal();
        EXPECT_EQ(journal.size(), 1u);
        // EXPECT_EQ does not stop the function, and journal[0] must not be read from an empty
        // journal.
        if (journal.size() != 1) return false;
        EXPECT_EQ(journal[0].routine, routine);
        EXPECT_EQ(journal[0].raw, raw) << "the host gets the action's own arguments";
        return journal[0].routine == routine && journal[0].raw == raw;
    }
};

// Matches the whole text of a call, arguments included, as in "glFrontFace(GL_CW)"; a part of it
// finds nothing.
inline bool has_call(const zp::Trace& trace, const std::string& text) {
    const std::vector<std::string> texts = trace.texts();
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

inline size_t count_text(const zp::Trace& trace, const std::string& text) {
    const std::vector<std::string> texts = trace.texts();
    return size_t(std::count(texts.begin(), texts.end(), text));
}
