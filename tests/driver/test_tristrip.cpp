// Tristrips: installation, hand-over to the host, the path table by colours,
// normals and lighting, patterns, culling, precisions and pixels.
#include "test_tristrip_support.h"

#include <functional>

namespace {

using TristripTest = View3DTest;

// The square (-0.5 .. 0.5)^2 as one natural strip: triangle 0 lower left,
// triangle 1 upper right.
const std::vector<HT_Point> square_strip = zigzag(4, -0.5f, 1.0f, -0.5f, 0.5f);
// Both probes lie on x = y, while the edge the two triangles share runs from upper left to lower
// right along x + y = 0. The sums -0.6 and 0.6 keep them clear of that edge, so a probe cannot
// pick up the neighbour's colour.
const float in_first = -0.3f, in_second = 0.3f;  // x = y inside each triangle

// The cases fill this by position, so the order of the fields matters: {true, false, true, false,
// true, 0} means vertex colours, vertex normals and lit. tristrip_with reads the first four; lit
// and lighting_normals belong to the rendition, and a test has to apply them there itself.
struct Data {
    bool vertex_colors = false, facet_colors = false;
    bool vertex_normals = false, facet_normals = false;
    bool lit = false;
    // With 1 the facet normals light the strip where it has them, and the vertex normals still do
    // where it has none; the last rows of the path table hold both outcomes.
    int lighting_normals = 0;
};

// A tristrip over square_strip with the data asked for: vertex colours green,
// facet colours red then blue, all normals toward the camera.
HT_Tristrip tristrip_with(const Data& d) {
    HT_Tristrip t = make_tristrip(square_strip);
    if (d.vertex_colors) t->set_vertex_colors(std::vector<HT_RGB32>(4, green).data());
    // Four points make 4 - 2 = 2 triangles, so the facet arrays have two entries where the vertex
    // arrays have four.
    const HT_RGB32 facet[2] = {red, blue};
    if (d.facet_colors) t->set_segment_colors(2, facet);
    if (d.vertex_normals) t->set_vertex_normals(same_normals(4, toward_camera).data());
    if (d.facet_normals) t->set_segment_normals(2, same_normals(2, toward_camera).data());
    return t;
}

// The body makes no driver call of its own: the entry must already be in place when the fixture
// has set up the device.
TEST_F(TristripTest, EstablishInstallsTheAction) {
    EXPECT_EQ(device->actions[HT_ACTION_3D_TRISTRIP].enabled, 1);
    EXPECT_EQ(device->actions[HT_ACTION_3D_TRISTRIP].owner, device);
}

// Two points give 2 - 2 = 0 triangles, and the driver must then neither call OpenGL nor hand the
// strip to the host. This half comes first because it needs a wholly empty trace. Three points
// cover triangle 0 alone, so the second probe has to stay background black.
TEST_F(TristripTest, TwoPointsTouchNothingAndThreeDrawOneTriangle) {
    const HT_Tristrip two = make_tristrip({{0, 0, 0}, {0.5f, 0, 0}});
    zp::Trace trace;
    HI_Draw_3D_Tristrip(device, &rendition, &two);
    EXPECT_TRUE(trace.calls().empty());
    EXPECT_TRUE(HI_Journal().empty());
    const HT_Tristrip three = make_tristrip(zigzag(3, -0.5f, 1.0f, -0.5f, 0.5f));
    HI_Draw_3D_Tristrip(device, &rendition, &three);
    finish_picture();
    EXPECT_TRUE(probe_pixel_rgba(pixel_x(in_first), pixel_y(in_first), {255, 255, 255, 255}));
    EXPECT_TRUE(probe_pixel_rgba(pixel_x(in_second), pixel_y(in_second), {0, 0, 0, 255}));
}

// One change to an otherwise plain rendition that must send the strip to the host; what names the
// row in a failure message.
struct Handover_Case {
    const char* what;
    std::function<void(const HT_Rendition&)> change;
};

// The decision has to fall before any state is touched, hence the check on glEnable besides the
// one on drawing calls. A driver that drew part of the strip first would have it drawn twice, once
// by itself and once by the host.
TEST_F(TristripTest, CasesOpenGLCannotDrawReachTheHostUnchangedBeforeAnythingIsDrawn) {
    const Handover_Case cases[] = {
        {"pattern 73", [](const HT_Rendition& r) { HI_Modify_Face(r)->pattern = 73; }},
        {"pattern 80", [](const HT_Rendition& r) { HI_Modify_Face(r)->pattern = 80; }},
        {"pattern -1", [](const HT_Rendition& r) { HI_Modify_Face(r)->pattern = -1; }},
        {"more cutting planes than OpenGL's",
         [](const HT_Rendition& r) {
             // The nine planes are equal and lie at x = 2, outside the square, so it is their
             // number that matters and not a cut through the triangles.
             set_planes(r, std::vector<HT_Plane_D>(9, HT_Plane_D{1, 0, 0, -2}));
         }},
        {"nine distant lights",
         [](const HT_Rendition& r) { set_lights(r, std::vector<HT_Light_Data*>(9, headlight())); }},
    };
    for (const Handover_Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh rendition for each row keeps one row's pattern, planes or lights from causing
        // the next row's hand-over.
        HT_Rendition r = HI_Make_Rendition(width, height);
        c.change(r);
        const HT_Tristrip t = tristrip_with({false, false, true, false, false, 0});
        HI_Clear_Journal();
        zp::Trace trace;
        HI_Draw_3D_Tristrip(device, &r, &t);
        // The arguments are compared as addresses: the host must get the caller's own rendition
        // and strip, not altered copies.
        EXPECT_TRUE(journal_has_one("HD_Standard_Draw_3D_Tristrip",
                                    {uintptr_t(device), uintptr_t(&r), uintptr_t(&t)}));
        EXPECT_EQ(draw_call_count(trace), 0u);
        EXPECT_EQ(trace.count("glEnable"), 0u);
    }
}

// Here the hand-over comes late. Pattern and light are within OpenGL's reach, so the driver sets
// lighting, shading and stipple for them, and the extras then send the strip to the host, with no
// drawing call from the driver itself.
TEST_F(TristripTest, VertexExtrasGoToTheHostWithTheDriversStateSet) {
    HI_Modify_Face(rendition)->pattern = 5;
    set_lights(rendition, {headlight()});
    HT_Tristrip t = tristrip_with({false, false, true, false, true, 0});
    t->set_vertex_extras(std::vector<HT_Parameter>(4, HT_Parameter{0, 0, 0}).data());
    zp::Trace trace;
    HI_Draw_3D_Tristrip(device, &rendition, &t);
    EXPECT_TRUE(journal_has_one("HD_Standard_Draw_3D_Tristrip",
                                {uintptr_t(device), uintptr_t(&rendition), uintptr_t(&t)}));
    EXPECT_EQ(draw_call_count(trace), 0u);
    EXPECT_TRUE(ogl->lighting_on);
    EXPECT_EQ(ogl->shade_model, GLenum(GL_SMOOTH));
    EXPECT_EQ(ogl->polygon_stipple, 5);
    // The assertion guards back(), which is undefined on an empty vector. The stipple has to be
    // switched off last, after the host's turn, or later polygons would be drawn with pattern 5.
    ASSERT_FALSE(trace.calls().empty());
    EXPECT_EQ(trace.calls().back().text, "glDisable(GL_POLYGON_STIPPLE)");
}

// A row of the path table: the data on the strip, then the state and the kind of drawing call
// expected from it. The rows with all three arrays off are those drawn through glBegin.
struct Row_Case {
    const char* what;
    Data data;
    // Smooth where a colour or a lighting normal varies from vertex to vertex, flat where one
    // value holds for a whole triangle or for the whole strip.
    GLenum shade_model;
    bool vertex_array, normal_array, color_array;
    const char* draw;  // the one drawing call, with its first argument
    bool own_colors;   // current_color 0 afterwards and, when lit, colour material on
};

// The shape of the data decides the call. Values per vertex go as arrays and values per facet
// through glBegin. When smooth shading meets a value per facet, neighbouring triangles need
// different values at a shared vertex, so the strip is broken into GL_TRIANGLES; with flat shading
// it can stay a strip.
TEST_F(TristripTest, ThePathTableChoosesShadingArraysAndDrawingByTheData) {
    const Row_Case cases[] = {
        {"vertex colours, lit, vertex normals",
         {true, false, true, false, true, 0},
         GL_SMOOTH,
         true,
         true,
         true,
         "glDrawArrays(GL_TRIANGLE_STRIP",
         true},
        {"vertex colours, lit, facet normals",
         {true, false, false, true, true, 0},
         GL_SMOOTH,
         false,
         false,
         false,
         "glBegin(GL_TRIANGLES",
         true},
        {"vertex colours, unlit",
         {true, false, false, false, false, 0},
         GL_SMOOTH,
         true,
         false,
         true,
         "glDrawArrays(GL_TRIANGLE_STRIP",
         true},
        {"facet colours, unlit",
         {false, true, false, false, false, 0},
         GL_FLAT,
         false,
         false,
         false,
         "glBegin(GL_TRIANGLE_STRIP",
         true},
        {"facet colours, lit, vertex normals",
         {false, true, true, false, true, 0},
         GL_SMOOTH,
         false,
         false,
         false,
         "glBegin(GL_TRIANGLES",
         true},
        {"facet colours, lit, facet normals",
         {false, true, false, true, true, 0},
         GL_FLAT,
         false,
         false,
         false,
         "glBegin(GL_TRIANGLE_STRIP",
         true},
        {"rendition colour, unlit",
         {false, false, false, false, false, 0},
         GL_FLAT,
         true,
         false,
         false,
         "glDrawArrays(GL_TRIANGLE_STRIP",
         false},
        {"rendition colour, lit, vertex normals",
         {false, false, true, false, true, 0},
         GL_SMOOTH,
         true,
         true,
         false,
         "glDrawArrays(GL_TRIANGLE_STRIP",
         false},
        {"rendition colour, lit, facet normals",
         {false, false, false, true, true, 0},
         GL_FLAT,
         false,
         false,
         false,
         "glBegin(GL_TRIANGLE_STRIP",
         false},
        {"lit by facet normals where both exist",
         {false, false, true, true, true, 1},
         GL_FLAT,
         false,
         false,
         false,
         "glBegin(GL_TRIANGLE_STRIP",
         false},
        {"lit by facet normals without any: the vertex normals",
         {false, false, true, false, true, 1},
         GL_SMOOTH,
         true,
         true,
         false,
         "glDrawArrays(GL_TRIANGLE_STRIP",
         false},
        {"vertex colours win over facet colours",
         {true, true, false, false, false, 0},
         GL_SMOOTH,
         true,
         false,
         true,
         "glDrawArrays(GL_TRIANGLE_STRIP",
         true},
    };
    for (const Row_Case& c : cases) {
        SCOPED_TRACE(c.what);
        HT_Rendition r = HI_Make_Rendition(width, height);
        if (c.data.lit) set_lights(r, {headlight()});
        HI_Modify_Pattern_Style(r)->lighting_normals = c.data.lighting_normals;
        const HT_Tristrip t = tristrip_with(c.data);
        zp::Trace trace;
        HI_Draw_3D_Tristrip(device, &r, &t);
        // The journal is not cleared between rows, so a hand-over in one row also fails the rows
        // after it.
        EXPECT_TRUE(HI_Journal().empty());
        EXPECT_EQ(ogl->shade_model, c.shade_model);
        EXPECT_EQ(ogl->vertex_array_on, c.vertex_array);
        EXPECT_EQ(ogl->normal_array_on, c.normal_array);
        EXPECT_EQ(ogl->color_array_on, c.color_array);
        EXPECT_EQ(ogl->lighting_on, c.data.lit);
        // Colour material is what lets a colour sent with the vertices reach the lighting
        // equation. Unlit rows do without it, and lit rows in the rendition's colour must leave it
        // off.
        EXPECT_EQ(ogl->color_material_on, c.data.lit && c.own_colors);
        // Two truth values are compared, so a row in the rendition's colour also requires a
        // non-zero current_color. Colours sent with the geometry change OpenGL's current colour,
        // so the remembered one must be forgotten or the next draw would wrongly skip setting its
        // own.
        EXPECT_EQ(ogl->current_color == 0, c.own_colors);
        const std::string draw = c.draw;
        // Both counts are needed: matching == draws alone would also hold at 0 == 0, when nothing
        // was drawn.
        size_t draws = 0, matching = 0;
        for (const zp::GLCall& call : trace.calls()) {
            if (!is_draw_call(call.name)) continue;
            ++draws;
            // Only the start of the text is compared, so the offset and count that follow do not
            // matter. The two glBegin texts cannot be confused: "GL_TRIANGLES" and
            // "GL_TRIANGLE_STRIP" already differ after "GL_TRIANGLE".
            matching += call.text.compare(0, draw.size(), draw) == 0;
        }
        EXPECT_GE(draws, 1u);
        EXPECT_EQ(matching, draws) << "every drawing call is " << draw;
    }
}

struct Pixel_Case {
    const char* what;
    Data data;
    RGBA first, second;  // inside triangle 0 and triangle 1
};

// Checks on pixels what the path table checks on state. The lit rows expect the same full colours
// as the unlit ones, so light, normals and material together must neither dim a colour nor add to
// it.
TEST_F(TristripTest, VertexAndFacetColoursAppearLitOrUnlit) {
    tolerance = 2;
    const RGBA g{0, 255, 0, 255}, r{255, 0, 0, 255}, b{0, 0, 255, 255}, w{255, 255, 255, 255};
    const Pixel_Case cases[] = {
        {"vertex colours", {true, false, false, false, false, 0}, g, g},
        {"facet colours", {false, true, false, false, false, 0}, r, b},
        {"vertex colours, lit", {true, false, true, false, true, 0}, g, g},
        {"facet colours, lit by facet normals", {false, true, false, true, true, 0}, r, b},
        {"facet colours, lit by vertex normals", {false, true, true, false, true, 0}, r, b},
        {"rendition colour, lit", {false, false, true, false, true, 0}, w, w},
    };
    for (const Pixel_Case& c : cases) {
        SCOPED_TRACE(c.what);
        HT_Rendition rr = HI_Make_Rendition(width, height);
        if (c.data.lit) {
            set_lights(rr, {headlight()});
            set_material(rr, matte());
        }
        const HT_Tristrip t = tristrip_with(c.data);
        HI_Draw_3D_Tristrip(device, &rr, &t);
        finish_picture();
        // Four pixels are 4 / 24, about 0.17 world units, in either direction. The first square
        // runs from -0.4 to about -0.23 and the second from 0.25 to about 0.42, both inside their
        // triangle and away from the shared edge.
        EXPECT_TRUE(probe_rect_rgba(pixel_x(-0.4f), pixel_y(-0.4f), 4, 4, c.first));
        EXPECT_TRUE(probe_rect_rgba(pixel_x(0.25f), pixel_y(0.25f), 4, 4, c.second));
        // Each row needs an open and empty picture. The fourth and fifth rows expect the same red
        // and blue, so without the clear a row that drew nothing could pass on the pixels of the
        // one before. picture_open is set by hand to go with begin_picture.
        begin_picture();
        picture_open = true;
        clear();
    }
}

TEST_F(TristripTest, AnOpaquePatternFillsInTheContrastColourFirstUnlitAndUnstippled) {
    set_lights(rendition, {headlight()});
    HI_Modify_Face(rendition)->pattern = 5;
    HI_Modify_Pattern_Style(rendition)->mode = 1;
    HI_Modify_Colors(rendition)->contrast_color = red;
    const HT_Tristrip t = tristrip_with({false, false, true, false, true, 0});
    zp::Trace trace;
    HI_Draw_3D_Tristrip(device, &rendition, &t);
    // Keeps just the calls whose order matters. Drawing calls shrink to "draw", while colours keep
    // their arguments, so the list shows which colour is current at the first pass.
    std::vector<std::string> order;
    for (const zp::GLCall& c : trace.calls())
        if (c.name == "glDrawArrays" || c.text == "glEnable(GL_POLYGON_STIPPLE)" ||
            c.text == "glDisable(GL_POLYGON_STIPPLE)" || c.text == "glEnable(GL_LIGHTING)" ||
            c.name == "glColor4ub")
            order.push_back(c.name == "glDrawArrays" ? "draw" : c.text);
    // The contrast pass comes before lighting and stipple are switched on, so it fills the whole
    // area in plain red. The second pass sets no colour of its own by glColor4ub, because it is
    // lit.
    EXPECT_EQ(order, (std::vector<std::string>{
                         "glColor4ub(255, 0, 0, 255)", "draw", "glEnable(GL_POLYGON_STIPPLE)",
                         "glEnable(GL_LIGHTING)", "draw", "glDisable(GL_POLYGON_STIPPLE)"}));
    EXPECT_EQ(ogl->polygon_stipple, 5);
    finish_picture();
    const auto [contrast, surface] = count_pattern_pixels(front);
    EXPECT_GT(contrast, 0);
    EXPECT_GT(surface, 0);
    const int side = pixel_x(0.45f) - pixel_x(-0.45f);
    // The two counts must add up to the full square: a gap left by both passes would make the sum
    // too small.
    EXPECT_EQ(contrast + surface, side * side) << "the contrast fills the pattern's gaps";

    begin_picture();
    picture_open = true;
    // The pattern number stays 5 while the remembered stipple turns from 5 to -6. The mode is thus
    // part of the remembered value, and a stipple loaded for one mode is not taken for the
    // other's. Only state is checked here, so the picture needs no clear.
    HI_Modify_Pattern_Style(rendition)->mode = 3;
    HI_Draw_3D_Tristrip(device, &rendition, &t);
    EXPECT_EQ(ogl->polygon_stipple, -6) << "mode 3 selects the pattern itself";
}

// Without normals there is nothing to say which side is the back, so the bare strip is drawn
// whole, straight from its points and without a cache. With normals, culling is switched on and
// the strip is drawn by index from a cache that stays on the record.
TEST_F(TristripTest, CullingNeedsNormalsAndThenDrawsANaturalStripFromTheCache) {
    // Without this extension the cache is drawn by glDrawElements, which the test can count: one
    // strip, one call.
    drop_extension("GL_EXT_multi_draw_arrays");
    HI_Modify_Pattern_Style(rendition)->cull_back_faces = true;
    const HT_Tristrip bare = tristrip_with({});
    zp::Trace trace;
    HI_Draw_3D_Tristrip(device, &rendition, &bare);
    EXPECT_FALSE(ogl->cull_face_on);
    EXPECT_EQ(trace.count("glDrawArrays"), 1u);
    EXPECT_EQ(bare->cached_data, nullptr);

    // The first strip's glDrawArrays must not count towards the second, which is expected to make
    // none.
    trace.clear();
    const HT_Tristrip normals = tristrip_with({false, false, true, false, false, 0});
    HI_Draw_3D_Tristrip(device, &rendition, &normals);
    EXPECT_TRUE(ogl->cull_face_on);
    EXPECT_EQ(ogl->cull_face_mode, GLenum(GL_BACK));
    EXPECT_EQ(trace.count("glDrawArrays"), 0u);
    EXPECT_EQ(trace.count("glDrawElements"), 1u);
    EXPECT_NE(strip_cache_of(normals), nullptr);
}

// Facet data for a strip of the given number of points and the vertex order expected from it. Each
// block in the text stands for one glBegin with the indices of its points.
struct Emitter_Case {
    const char* what;
    Data data;
    int points;
    std::vector<HT_Vector> facet_normals;  // replaces the default ones when given
    const char* blocks;
};

// A strip alternates: triangle 1 of 0 1 2 3 is wound 2 1 3. To turn it round the emitter starts a
// new strip at 1 2 3. Triangle 2 must then be 2 3 4 again, but continuing would wind it 3 2 4, so
// another strip starts. With separate triangles the same rule gives 0 1 2 and 2 1 3. Unlit facet
// colours involve no normal, and the strip stays whole.
TEST_F(TristripTest, EmittersWindEachTriangleToFaceItsNormal) {
    const HT_Vector t = toward_camera, a = away_from_camera;
    const Emitter_Case cases[] = {
        {"facet normals agreeing with the strip",
         {false, false, false, true, true, 0},
         5,
         {t, t, t},
         "strip 0 1 2 3 4; "},
        {"the second facet normal reversed",
         {false, false, false, true, true, 0},
         5,
         {t, a, t},
         "strip 0 1 2; strip 1 2 3; strip 2 3 4; "},
        {"three points", {false, false, false, true, true, 0}, 3, {a}, "strip 1 0 2; strip; "},
        {"separate triangles by facet normals",
         {true, false, false, true, true, 0},
         4,
         {t, t},
         "triangles 0 1 2 2 1 3; "},
        {"separate triangles by the third vertex normal",
         {false, true, true, false, true, 0},
         4,
         {},
         "triangles 0 1 2 2 1 3; "},
        {"facet colours unlit: the strip as it is",
         {false, true, false, false, false, 0},
         5,
         {},
         "strip 0 1 2 3 4; "},
    };
    for (const Emitter_Case& c : cases) {
        SCOPED_TRACE(c.what);
        HT_Rendition r = HI_Make_Rendition(width, height);
        if (c.data.lit) set_lights(r, {headlight()});
        const std::vector<HT_Point> p = zigzag(c.points, -0.5f, 0.5f, -0.5f, 0.5f);
        HT_Tristrip strip = make_tristrip(p);
        // This count goes to the setters whatever the row holds, so a row with facet_normals set
        // must list points - 2 of them: three for five points, one for three.
        const int facets = c.points - 2;
        if (c.data.vertex_colors)
            strip->set_vertex_colors(std::vector<HT_RGB32>(p.size(), green).data());
        if (c.data.facet_colors)
            strip->set_segment_colors(facets, std::vector<HT_RGB32>(size_t(facets), red).data());
        if (c.data.vertex_normals) strip->set_vertex_normals(same_normals(p.size(), t).data());
        if (c.data.facet_normals) strip->set_segment_normals(facets, c.facet_normals.data());
        zp::Trace trace;
        HI_Draw_3D_Tristrip(device, &r, &strip);
        // Indices are found from the addresses passed to OpenGL, so the strip's own array is the
        // base and not the local vector p.
        EXPECT_EQ(immediate_blocks(trace, strip->points), c.blocks);
    }
}

// Triangles 1 2 3 and 2 3 4 each have points 2 and 3 in one place. Their cross product is zero and
// agrees with no normal, so the lit emitter leaves them out and ends with an empty block. The
// unlit emitter never asks and sends all five points.
TEST_F(TristripTest, AZeroAreaTriangleIsDroppedOnlyByTheEmittersThatTestFacing) {
    std::vector<HT_Point> p = zigzag(5, -0.5f, 0.5f, -0.5f, 0.5f);
    p[3] = p[2];  // triangles 1 and 2 have no area
    struct Case {
        const char* what;
        Data data;
        const char* blocks;
    };
    const Case cases[] = {
        {"facet normals, lit", {false, false, false, true, true, 0}, "strip 0 1 2; strip; "},
        {"facet colours, unlit", {false, true, false, false, false, 0}, "strip 0 1 2 3 4; "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HT_Rendition r = HI_Make_Rendition(width, height);
        if (c.data.lit) set_lights(r, {headlight()});
        HT_Tristrip strip = make_tristrip(p);
        if (c.data.facet_colors) strip->set_segment_colors(3, std::vector<HT_RGB32>(3, red).data());
        if (c.data.facet_normals)
            strip->set_segment_normals(3, same_normals(3, toward_camera).data());
        zp::Trace trace;
        HI_Draw_3D_Tristrip(device, &r, &strip);
        EXPECT_EQ(immediate_blocks(trace, strip->points), c.blocks);
    }
}

TEST_F(TristripTest, DoublePointsGoAsDoubleArraysAndDoubleVertices) {
    HT_Tristrip t = tristrip_with({});
    std::vector<HT_Point_D> d;
    for (const HT_Point& q : square_strip) d.push_back({q.x, q.y, q.z});
    t->set_points_d(d.data());
    zp::Trace trace;
    HI_Draw_3D_Tristrip(device, &rendition, &t);
    // The pointer text is taken from the trace itself, so this line pins down size, type and
    // stride only; the next check ties the address to the strip's double array.
    EXPECT_TRUE(has_call(trace, "glVertexPointer(3, GL_DOUBLE, 0, " +
                                    trace.named("glVertexPointer")[0].args[3] + ")"));
    EXPECT_EQ(trace.named("glVertexPointer")[0].raw[3], uintptr_t(t->points_d));

    const HT_RGB32 facet[2] = {red, blue};
    // Facet colours move the same strip from the array path to glBegin, so the second half covers
    // the double points sent one by one.
    t->set_segment_colors(2, facet);
    trace.clear();
    HI_Draw_3D_Tristrip(device, &rendition, &t);
    EXPECT_EQ(trace.count("glVertex3dv"), 4u);
    EXPECT_EQ(trace.count("glVertex3fv"), 0u);
    EXPECT_EQ(immediate_blocks(trace, t->points_d), "strip 0 1 2 3; ");
    finish_picture();
    // The first draw left the same triangles in the rendition's colour at the same depth, so red
    // and blue also show that the second draw replaced them.
    EXPECT_TRUE(probe_pixel_rgba(pixel_x(in_first), pixel_y(in_first), rgba_of(red)));
    EXPECT_TRUE(probe_pixel_rgba(pixel_x(in_second), pixel_y(in_second), rgba_of(blue)));
}

}  // namespace
