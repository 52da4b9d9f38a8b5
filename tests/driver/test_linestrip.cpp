// Linestrips: installation, hand-over to the host, the rows of the path table,
// the line emitters' call order, the strip list and cache kept with the record,
// the contrast pass, and colours and lighting on pixels.
#include "test_strips_support.h"

namespace {

using LinestripTest = View3DTest;

// A linestrip through the points, in strips of the lengths given (one natural
// strip when none are).
HT_Linestrip linestrip_of(const std::vector<HT_Point>& points, std::vector<int> strips = {}) {
    // An empty strips vector sends count 0 and a null pointer, which leaves the record as one
    // natural strip. The vector is a by-value parameter, so its data lives until the constructor
    // call is over.
    return HI_Make<HT_Linestrip>(int(points.size()), points.data(), int(strips.size()),
                                 strips.empty() ? nullptr : strips.data());
}

// Four points along row 24, segments of about 13 pixels.
std::vector<HT_Point> row_points() {
    // The points sit at x 6, 19, 32 and 45, so the pixel tests can probe x 12, 25 and 38 well
    // inside segments 0, 1 and 2.
    return {at(6, 24), at(19, 24), at(32, 24), at(45, 24)};
}

// The palette repeats every four entries, so neighbours always differ. Entries 10 to 13 of a
// longer list come out blue, yellow, red and green.
std::vector<HT_RGB32> colors_of(int count) {
    const HT_RGB32 palette[] = {red, green, blue, yellow};
    std::vector<HT_RGB32> out;
    for (int k = 0; k < count; ++k) out.push_back(palette[k % 4]);
    return out;
}

// Every entry is the same normal, so interpolating along a strip cannot change the lighting, and a
// lit pixel has one expected value wherever it is probed.
std::vector<HT_Vector> normals_of(int count, float cosine = 1) {
    return std::vector<HT_Vector>(size_t(count), facing(cosine));
}

// Both slots must be switched on and owned by this device. The drawing tests below go through the
// linestrip entry point alone.
TEST_F(LinestripTest, EstablishInstallsLinestripsAndMarkerstrips) {
    for (int slot : {HT_ACTION_3D_LINESTRIP, HT_ACTION_3D_MARKERSTRIP}) {
        EXPECT_EQ(device->actions[slot].enabled, 1) << slot;
        EXPECT_EQ(device->actions[slot].owner, device) << slot;
    }
}

TEST_F(LinestripTest, OnePointReachesNobodyAndTwoPointsDrawOneSegment) {
    HI_Modify_Line(rendition)->pattern = 9;  // would go to the host if it were looked at
    HT_Linestrip single = linestrip_of({at(10, 20)});
    zp::Trace trace;
    HI_Draw_3D_Linestrip(device, &rendition, &single);
    EXPECT_TRUE(trace.calls().empty());
    // An empty journal next to an empty trace means the single point is dropped for good: the
    // driver neither draws it nor passes it to the host.
    EXPECT_TRUE(HI_Journal().empty());

    // Back to the solid pattern, otherwise the two-point linestrip would be handed over instead of
    // drawn.
    HI_Modify_Line(rendition)->pattern = 0;
    HI_Modify_Colors(rendition)->color = green;
    HT_Linestrip segment = linestrip_of({at(10, 20), at(50, 20)});
    HI_Draw_3D_Linestrip(device, &rendition, &segment);
    EXPECT_TRUE(has_call(trace, "glDrawArrays(GL_LINE_STRIP, 0, 2)"));
    finish_picture();
    EXPECT_TRUE(probe_rect_rgba(12, 20, 36, 1, rgba_of(green)));
    // From x 10 to x 50 gives 40 pixels, not 41, because OpenGL leaves out the end pixel of a
    // line.
    EXPECT_EQ(lit_pixel_count(), 40);
}

struct Handover_Case {
    const char* what;
    // Gets the device as well as the two handles, since some cases only arise by lowering a device
    // limit. The handles are const, yet the records behind them can still be changed.
    std::function<void(OGL_Device*, const HT_Rendition&, const HT_Linestrip&)> change;
};

// Each case starts from a plain linestrip that the driver could draw and changes just enough to
// make it undrawable, so a failure points at one check in the driver.
TEST_F(LinestripTest, CasesOpenGLCannotDrawReachTheHostBeforeAnythingIsSet) {
    const Handover_Case cases[] = {
        {"line pattern 4", [](OGL_Device*, const HT_Rendition& r,
                              const HT_Linestrip&) { HI_Modify_Line(r)->pattern = 4; }},
        {"negative line pattern", [](OGL_Device*, const HT_Rendition& r,
                                     const HT_Linestrip&) { HI_Modify_Line(r)->pattern = -1; }},
        {"wide line with a round start cap",
         [](OGL_Device*, const HT_Rendition& r, const HT_Linestrip&) {
             // The cap matters only together with the weight: a wide line with plain caps is drawn
             // by the driver, as a later test shows.
             HT_Line_Data* line = HI_Modify_Line(r);
             line->weight = 3;
             line->cap_start = 1;
         }},
        {"wide line with a join",
         [](OGL_Device*, const HT_Rendition& r, const HT_Linestrip&) {
             HT_Line_Data* line = HI_Modify_Line(r);
             line->weight = 2;
             line->join = 1;
         }},
        {"more cutting planes than OpenGL has",
         [](OGL_Device* d, const HT_Rendition& r, const HT_Linestrip&) {
             // The limit is lowered instead of adding many planes: two planes against a limit of
             // one are already too many.
             d->max_clip_planes = 1;
             set_planes(r, {{0, 0, 1, -5}, {0, 1, 0, -5}});
         }},
        {"vertex normals under more lights than OpenGL has",
         [](OGL_Device* d, const HT_Rendition& r, const HT_Linestrip& l) {
             d->max_lights = 2;
             use_lights(r, HT_LIGHT_DISTANT, 3);
             // The normals are part of the case. Without them the linestrip is not lit, and the
             // number of lights would not matter.
             l->set_vertex_normals(normals_of(4).data());
         }},
        {"segment normals under a light of no known type",
         [](OGL_Device*, const HT_Rendition& r, const HT_Linestrip& l) {
             use_lights(r, 7, 1);
             // Segment normals here and vertex normals in the case above, so both kinds are seen
             // to bring the lights into the decision. Four points make three segments.
             l->set_segment_normals(3, normals_of(3).data());
         }},
    };
    for (const Handover_Case& c : cases) {
        SCOPED_TRACE(c.what);
        HI_Clear_Journal();
        // The cases write to the fixture's own device, so its limits are saved here and put back
        // at the end of each round. Otherwise a limit of one plane or two lights would leak into
        // the next case.
        const int max_planes = ogl->max_clip_planes, max_lights = ogl->max_lights;
        HT_Rendition r = HI_Make_Rendition(width, height);
        HT_Linestrip linestrip = linestrip_of(row_points());
        c.change(ogl, r, linestrip);
        zp::Trace trace;
        HI_Draw_3D_Linestrip(device, &r, &linestrip);
        // The arguments are compared as addresses: the host must receive the caller's own device,
        // rendition and linestrip handle, not copies.
        journal_has_one("HD_Standard_Draw_3D_Linestrip",
                        {uintptr_t(device), uintptr_t(&r), uintptr_t(&linestrip)});
        EXPECT_TRUE(trace.calls().empty()) << "the host gets it before anything is set";
        ogl->max_clip_planes = max_planes;
        ogl->max_lights = max_lights;
    }
}

// Unlike the cases above, extras are handed over late, after the line state is set, so the host's
// own drawing comes out dashed.
TEST_F(LinestripTest, VertexExtrasReachTheHostWithTheStateSetAndNothingDrawn) {
    HI_Modify_Line(rendition)->pattern = 2;
    HT_Linestrip linestrip = linestrip_of(row_points());
    const HT_Parameter extras[4] = {};
    linestrip->set_vertex_extras(extras);
    zp::Trace trace;
    HI_Draw_3D_Linestrip(device, &rendition, &linestrip);
    journal_has_one("HD_Standard_Draw_3D_Linestrip",
                    {uintptr_t(device), uintptr_t(&rendition), uintptr_t(&linestrip)});
    // The sum covers arrays, indexed strips and immediate mode, so no way of drawing used in these
    // tests can slip through.
    EXPECT_EQ(trace.count("glDrawArrays") + trace.count("glDrawElements") + trace.count("glBegin"),
              0u);
    EXPECT_TRUE(has_call(trace, "glEnable(GL_LINE_STIPPLE)")) << "the host draws with the stipple";
    EXPECT_EQ(ogl->shade_model, GLenum(GL_SMOOTH)) << "unlit: smooth for the host";
    // The stipple test is on only around the host's call. Left on, it would put dashes into
    // whatever is drawn next.
    EXPECT_FALSE(glIsEnabled(GL_LINE_STIPPLE));
}

// The same light type 7 sends a linestrip with segment normals to the host. With no normals the
// lights are never consulted, and the strip is drawn here, unlit.
TEST_F(LinestripTest, LightsOpenGLCannotTakeDoNotMatterWithoutNormals) {
    use_lights(rendition, 7, 1);
    HT_Linestrip linestrip = linestrip_of(row_points());
    zp::Trace trace;
    HI_Draw_3D_Linestrip(device, &rendition, &linestrip);
    EXPECT_EQ(trace.count("glDrawArrays"), 1u);
    EXPECT_TRUE(HI_Journal().empty());
    EXPECT_FALSE(ogl->lighting_on);
}

// The data a row is chosen by; lit rows get the one distant light.
struct Data {
    // These flags say which arrays the linestrip gets. More than one may be set, and the driver
    // then has to choose between them.
    bool vertex_colors = false, segment_colors = false;
    bool vertex_normals = false, segment_normals = false;
    // Normals alone do not light a linestrip; a light must be there too. The unlit vertex colour
    // row gives normals without a light to show it.
    bool lit = false;
    // Value 1 prefers segment normals when both kinds are present, and falls back to the vertex
    // normals when there are none per segment.
    int lighting_normals = 0;
};

// Fits only a linestrip that is one natural strip, where n points have n - 1 segments: four points
// take four vertex values and three segment values. The emitter test numbers its segments up to 13
// and so fills its arrays itself.
void give(const HT_Rendition& r, const HT_Linestrip& l, const Data& d) {
    const int n = l->point_count, s = n - 1;
    if (d.vertex_colors) l->set_vertex_colors(colors_of(n).data());
    if (d.segment_colors) l->set_segment_colors(s, colors_of(s).data());
    if (d.vertex_normals) l->set_vertex_normals(normals_of(n).data());
    if (d.segment_normals) l->set_segment_normals(s, normals_of(s).data());
    if (d.lit) use_light(r);
    HI_Modify_Pattern_Style(r)->lighting_normals = d.lighting_normals;
}

struct Row_Case {
    const char* what;
    Data data;
    // Flat where the finest data is one value per segment or a single colour, smooth as soon as a
    // vertex value that is used can vary along a segment.
    GLenum shade_model;
    // The client arrays expected to be on after the draw. Both stay off when the strip is sent in
    // immediate mode, even if the linestrip has vertex values.
    bool normal_array, color_array;
    bool from_arrays;  // else one glBegin per strip
    // True when the colours come from the linestrip and not from the rendition. Under a light this
    // also calls for colour material, otherwise the material would hide them.
    bool own_colors;
};

TEST_F(LinestripTest, EachRowOfThePathTable) {
    const Row_Case cases[] = {
        {"vertex colours, lit, vertex normals",
         {true, false, true, false, true},
         GL_SMOOTH,
         true,
         true,
         true,
         true},
        {"vertex colours, lit, segment normals",
         {true, false, false, true, true},
         GL_SMOOTH,
         false,
         false,
         false,
         true},
        {"vertex colours, unlit",
         {true, false, true, false, false},
         GL_SMOOTH,
         false,
         true,
         true,
         true},
        {"segment colours, unlit",
         {false, true, false, false, false},
         GL_FLAT,
         false,
         false,
         false,
         true},
        {"segment colours, lit, vertex normals",
         {false, true, true, false, true},
         GL_SMOOTH,
         false,
         false,
         false,
         true},
        {"segment colours, lit, segment normals",
         {false, true, false, true, true},
         GL_FLAT,
         false,
         false,
         false,
         true},
        {"rendition colour, unlit", {}, GL_FLAT, false, false, true, false},
        {"rendition colour, lit, vertex normals",
         {false, false, true, false, true},
         GL_SMOOTH,
         true,
         false,
         true,
         false},
        {"rendition colour, lit, segment normals",
         {false, false, false, true, true},
         GL_FLAT,
         false,
         false,
         false,
         false},
        {"lighting_normals 1 takes the segment normals over the vertex normals",
         {false, false, true, true, true, 1},
         GL_FLAT,
         false,
         false,
         false,
         false},
        {"lighting_normals 1 without segment normals still lights with the vertex normals",
         {false, false, true, false, true, 1},
         GL_SMOOTH,
         true,
         false,
         true,
         false},
    };
    for (const Row_Case& c : cases) {
        SCOPED_TRACE(c.what);
        HT_Rendition r = HI_Make_Rendition(width, height);
        HI_Modify_Colors(r)->color = blue;
        HT_Linestrip linestrip = linestrip_of(row_points());
        give(r, linestrip, c.data);
        // The mirror is cleared so that its value after the draw tells whether a rendition colour
        // went through it. A blue left by an earlier row would look the same as one sent by this
        // row.
        ogl->current_color = 0;
        zp::Trace trace;
        HI_Draw_3D_Linestrip(device, &r, &linestrip);
        EXPECT_EQ(ogl->shade_model, c.shade_model);
        EXPECT_EQ(ogl->lighting_on, c.data.lit);
        // Both conditions are needed: own colours without light go straight to the pixels, and a
        // lit rendition colour is part of the material.
        EXPECT_EQ(ogl->color_material_on, c.data.lit && c.own_colors);
        EXPECT_EQ(ogl->vertex_array_on, c.from_arrays);
        EXPECT_EQ(ogl->normal_array_on, c.normal_array);
        EXPECT_EQ(ogl->color_array_on, c.color_array);
        // The row is one strip, so the two counts swap between one and zero. Together they rule
        // out a strip drawn twice or by both methods.
        EXPECT_EQ(trace.count("glDrawArrays"), c.from_arrays ? 1u : 0u);
        EXPECT_EQ(trace.count("glBegin"), c.from_arrays ? 0u : 1u);
        // Only the unlit rendition colour leaves blue in the mirror. Own colours go past it, and a
        // lit linestrip is coloured by its material, so both leave the 0 set above.
        EXPECT_EQ(ogl->current_color, c.own_colors || c.data.lit ? 0u : blue)
            << "lit, the material gives the colour";
        EXPECT_TRUE(HI_Journal().empty());
    }
}

struct Emitter_Case {
    const char* what;
    Data data;
    bool doubles;
    // One bracket pair per strip. Lower-case c and n carry a segment index, upper-case C and N a
    // vertex index; v is a float point and d a double point.
    std::string calls;
};

// The list of the two strips 0, 1, 2, 3 (segments 10, 11, 12) and 5, 6
// (segment 13) over seven points and fourteen segments.
TEST_F(LinestripTest, EmittersSendTheirValuesInListOrder) {
    // In flat shading OpenGL colours a line segment by its second vertex, so c10 has to come
    // before v1 and may follow v0. Where segment and vertex values mix, shading is smooth, so
    // inner vertices are sent twice: v1 closes segment 10 and opens segment 11.
    const Emitter_Case cases[] = {
        {"segment colours, unlit",
         {false, true, false, false, false},
         false,
         "[ v0 c10 v1 c11 v2 c12 v3 ] [ v5 c13 v6 ]"},
        {"segment colours, unlit, double points",
         {false, true, false, false, false},
         true,
         "[ d0 c10 d1 c11 d2 c12 d3 ] [ d5 c13 d6 ]"},
        {"segment normals",
         {false, false, false, true, true},
         false,
         "[ n10 v0 v1 n11 v2 n12 v3 ] [ n13 v5 v6 ]"},
        {"segment colours and normals",
         {false, true, false, true, true},
         false,
         "[ n10 c10 v0 v1 n11 c11 v2 n12 c12 v3 ] [ n13 c13 v5 v6 ]"},
        // a value per segment next to values per vertex: every segment on its own
        {"segment colours, vertex normals",
         {false, true, true, false, true},
         false,
         "[ c10 N0 v0 N1 v1 c11 N1 v1 N2 v2 c12 N2 v2 N3 v3 ] [ c13 N5 v5 N6 v6 ]"},
        {"vertex colours, segment normals",
         {true, false, false, true, true},
         false,
         "[ n10 C0 v0 C1 v1 n11 C1 v1 C2 v2 n12 C2 v2 C3 v3 ] [ n13 C5 v5 C6 v6 ]"},
    };
    // A strip opens with two points and the segment between them, then goes on in pairs of point
    // and segment. A complemented point ends the strip: ~3 closes the first, ~6 the second. A
    // segment index may be plain or complemented there, so ~13 is read as segment 13. Point 4
    // belongs to no strip.
    const int list[] = {0, 1, 10, 2, 11, ~3, 12, 5, ~6, ~13};
    for (const Emitter_Case& c : cases) {
        SCOPED_TRACE(c.what);
        HT_Rendition r = HI_Make_Rendition(width, height);
        std::vector<HT_Point> points;
        for (int k = 0; k < 7; ++k) points.push_back(at(4 + 8 * k, 10 + 4 * (k % 2)));
        HT_Linestrip linestrip = linestrip_of(points);
        linestrip->set_connectivity(10, list);
        if (c.doubles) {
            std::vector<HT_Point_D> d;
            // The doubles repeat the float coordinates, so the expected text differs from the
            // float case only in d for v.
            for (const HT_Point& p : points) d.push_back({p.x, p.y, p.z});
            linestrip->set_points_d(d.data());
        }
        const Data& d = c.data;
        if (d.vertex_colors) linestrip->set_vertex_colors(colors_of(7).data());
        // Segment values are looked up by the index in the list, not by position along the strip.
        // The highest index is 13, so 14 values are needed although only four are used.
        if (d.segment_colors) linestrip->set_segment_colors(14, colors_of(14).data());
        if (d.vertex_normals) linestrip->set_vertex_normals(normals_of(7).data());
        if (d.segment_normals) linestrip->set_segment_normals(14, normals_of(14).data());
        if (d.lit) use_light(r);
        zp::Trace trace;
        HI_Draw_3D_Linestrip(device, &r, &linestrip);
        EXPECT_EQ(immediate_calls(trace, *linestrip.data), c.calls);
        EXPECT_FALSE(ogl->vertex_array_on || ogl->normal_array_on || ogl->color_array_on);
        // The zero matters for later draws: OpenGL's current colour is now unknown to the mirror,
        // and a stale match there would suppress a colour that has to be sent.
        EXPECT_EQ(ogl->current_color, 0u) << "colours went out past the mirror";
    }
}

TEST_F(LinestripTest, StripsFromTheCacheBuiltOncePerRecordAndDevice) {
    HI_Modify_Colors(rendition)->color = green;
    // a strip of three points on row 10 and one of two on row 30
    HT_Linestrip linestrip =
        linestrip_of({at(5, 10), at(20, 10), at(35, 10), at(5, 30), at(40, 30)}, {3, 2});
    zp::Trace trace;
    HI_Draw_3D_Linestrip(device, &rendition, &linestrip);
    const OGL_Strip_Cache* cache = strip_cache_of(*linestrip.data);
    ASSERT_NE(cache, nullptr);
    EXPECT_EQ(cache->owner, ogl);
    ASSERT_EQ(cache->index_count, 5);
    // The strips of three and two points take their points in order, so the cache simply counts
    // from 0 to 4, with the second strip starting at index 3.
    EXPECT_EQ(std::vector<uint32_t>(cache->indices, cache->indices + 5),
              (std::vector<uint32_t>{0, 1, 2, 3, 4}));
    const std::vector<zp::GLCall> draws = trace.named("glDrawElements");
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].text, "glDrawElements(GL_LINE_STRIP, 2, GL_UNSIGNED_INT, ptr)");
    // The raw argument is an address in the cache itself, so the indices must stay alive and in
    // place for as long as the record can be drawn.
    EXPECT_EQ(draws[0].raw[3], uintptr_t(cache->indices + 3)) << "the last strip first";
    EXPECT_EQ(draws[1].text, "glDrawElements(GL_LINE_STRIP, 3, GL_UNSIGNED_INT, ptr)");
    EXPECT_EQ(draws[1].raw[3], uintptr_t(cache->indices));
    EXPECT_EQ(trace.count("glDrawArrays"), 0u);
    finish_picture();
    EXPECT_TRUE(probe_rect_rgba(7, 10, 26, 1, rgba_of(green)));
    EXPECT_TRUE(probe_rect_rgba(7, 30, 31, 1, rgba_of(green)));
    // A segment joining the strips would run from (35, 10) to (5, 30), and its midpoint is exactly
    // (20, 20).
    EXPECT_TRUE(probe_pixel_rgba(20, 20, rgba_of(black))) << "no segment joins the strips";

    next_picture();
    // Taken after the first draw, so what that draw did to the record is already counted in.
    const int id = linestrip->id;
    trace.clear();
    HI_Draw_3D_Linestrip(device, &rendition, &linestrip);
    // Comparing addresses shows that the cache was neither rebuilt nor moved. The unchanged id
    // shows that drawing does not count as a change to the record.
    EXPECT_EQ(strip_cache_of(*linestrip.data), cache) << "the next picture reuses the cache";
    EXPECT_EQ(linestrip->id, id);
    EXPECT_EQ(trace.count("glDrawElements"), 2u);
}

// With a single strip in point order the points can go out as they are. Neither a strip list nor a
// cache may be built, as both would cost memory for nothing.
TEST_F(LinestripTest, ANaturalStripIsOneDrawWithoutACache) {
    HT_Linestrip linestrip = linestrip_of(row_points());
    zp::Trace trace;
    HI_Draw_3D_Linestrip(device, &rendition, &linestrip);
    EXPECT_TRUE(has_call(trace, "glDrawArrays(GL_LINE_STRIP, 0, 4)"));
    EXPECT_EQ(trace.count("glDrawElements"), 0u);
    EXPECT_EQ(linestrip->cached_data, nullptr);
    EXPECT_EQ(linestrip->connectivity, nullptr) << "no strip list is needed";
}

TEST_F(LinestripTest, ASharedRecordGetsItsStripListOnAPrivateCopy) {
    HT_Linestrip linestrip = linestrip_of({at(5, 10), at(20, 10), at(5, 30), at(40, 30)}, {2, 2});
    // A second handle on the same record raises the count to 2, so the draw may not write its
    // strip list into that record.
    const HT_Linestrip other(linestrip.data);
    ASSERT_EQ(linestrip->reference_count, 2);
    HI_Draw_3D_Linestrip(device, &rendition, &linestrip);
    // The draw moves the caller's handle to a new record. A raw pointer to the record taken before
    // the draw must not be used for this handle afterwards.
    EXPECT_NE(linestrip.data, other.data);
    EXPECT_NE(linestrip->connectivity, nullptr);
    EXPECT_NE(linestrip->cached_data, nullptr);
    EXPECT_EQ(other->connectivity, nullptr) << "the other holder's record is unchanged";
    EXPECT_EQ(other->cached_data, nullptr);
    // The count drops from 2 to 1, so the drawn handle has given up its share of the old record.
    EXPECT_EQ(other->reference_count, 1);
}

TEST_F(LinestripTest, DoublePointsGoToOpenGLAsDoubles) {
    HT_Linestrip linestrip = linestrip_of(row_points());
    // These differ from the float points on purpose of the check alone: only the type and the
    // address handed to OpenGL are compared, not pixels.
    const HT_Point_D doubles[4] = {{-1, 0, 0}, {0, 0, 0}, {0.5, 0, 0}, {1, 0, 0}};
    linestrip->set_points_d(doubles);
    zp::Trace trace;
    HI_Draw_3D_Linestrip(device, &rendition, &linestrip);
    const std::vector<zp::GLCall> pointers = trace.named("glVertexPointer");
    ASSERT_EQ(pointers.size(), 1u);
    EXPECT_EQ(pointers[0].args[1], "GL_DOUBLE");
    // The pointer is the record's own array, so the doubles reach OpenGL without being narrowed to
    // floats or copied on the way.
    EXPECT_EQ(pointers[0].raw[3], uintptr_t(linestrip->points_d));
}

struct Pass_Case {
    const char* what;
    int pattern, mode;
    // This list and the next run in parallel with one entry per draw, so their length is also the
    // expected number of passes.
    std::vector<std::string> colors;  // the colour before each draw
    std::vector<bool> stippled;
};

// The texts match the blue fill and yellow contrast colour that the pass test puts into each
// rendition.
const std::string fill_text = "glColor4ub(0, 0, 255, 255)";
const std::string contrast_text = "glColor4ub(255, 255, 0, 255)";

TEST_F(LinestripTest, OnlyTheOpaqueStyleDrawsTheContrastPassUnderTheDashes) {
    // Two passes need both a dashed pattern and mode 1. A solid line has no gaps to fill, so
    // opaque mode adds nothing there.
    const Pass_Case cases[] = {
        {"pattern 2, opaque", 2, 1, {contrast_text, fill_text}, {false, true}},
        {"pattern 2, transparent", 2, 0, {fill_text}, {true}},
        {"pattern 2, complemented", 2, 2, {fill_text}, {true}},
        {"pattern 2, complemented opaque", 2, 3, {fill_text}, {true}},
        {"solid, opaque", 0, 1, {fill_text}, {false}},
    };
    for (const Pass_Case& c : cases) {
        SCOPED_TRACE(c.what);
        HT_Rendition r = HI_Make_Rendition(width, height);
        HT_Color_Data* colors = HI_Modify_Colors(r);
        colors->color = blue;
        colors->contrast_color = yellow;
        HI_Modify_Line(r)->pattern = c.pattern;
        HI_Modify_Pattern_Style(r)->mode = c.mode;
        HT_Linestrip linestrip = linestrip_of(row_points());
        // Every case ends with blue in the mirror. Without the reset the next one would not send
        // its colour again, and the trace would have no text to compare.
        ogl->current_color = 0;
        zp::Trace trace;
        HI_Draw_3D_Linestrip(device, &r, &linestrip);
        std::vector<std::string> colors_seen;
        std::vector<bool> stippled_seen;
        std::string color;
        bool stippled = false;
        // Replays the trace and keeps the latest colour and stipple state, noting both at each
        // draw. Since only the enabling is followed, a contrast pass drawn after the dashes would
        // show up as stippled and fail.
        for (const zp::GLCall& call : trace.calls()) {
            if (call.name == "glColor4ub") color = call.text;
            if (call.text == "glEnable(GL_LINE_STIPPLE)") stippled = true;
            if (call.name != "glDrawArrays") continue;
            colors_seen.push_back(color);
            stippled_seen.push_back(stippled);
        }
        EXPECT_EQ(colors_seen, c.colors);
        EXPECT_EQ(stippled_seen, c.stippled);
        EXPECT_EQ(ogl->line_stipple, c.pattern);
        EXPECT_FALSE(glIsEnabled(GL_LINE_STIPPLE)) << "the stipple test is off on return";
    }
}

// Returns the index of the first matching call at or after from, or the total number of calls if
// there is none. Callers can therefore test for a missing call by comparing with the size of the
// trace.
size_t position_of(const zp::Trace& trace, const std::string& text, size_t from = 0) {
    const std::vector<std::string> texts = trace.texts();
    const auto found = std::find(texts.begin() + long(from), texts.end(), text);
    return size_t(found - texts.begin());
}

TEST_F(LinestripTest, TheContrastPassOfALitLinestripIsUnlitAndFlat) {
    HI_Modify_Line(rendition)->pattern = 2;
    HI_Modify_Pattern_Style(rendition)->mode = 1;
    use_light(rendition);
    HT_Linestrip linestrip = linestrip_of(row_points());
    linestrip->set_vertex_normals(normals_of(4).data());
    zp::Trace trace;
    HI_Draw_3D_Linestrip(device, &rendition, &linestrip);
    // Both passes have the same call text. The first match is the contrast pass, and the search
    // for the dashes starts one call later.
    const size_t contrast = position_of(trace, "glDrawArrays(GL_LINE_STRIP, 0, 4)");
    const size_t lights_on = position_of(trace, "glEnable(GL_LIGHTING)");
    const size_t normals_on = position_of(trace, "glEnableClientState(GL_NORMAL_ARRAY)");
    const size_t dashes = position_of(trace, "glDrawArrays(GL_LINE_STRIP, 0, 4)", contrast + 1);
    ASSERT_LT(dashes, trace.calls().size()) << "two passes";
    // Lighting and the normal array may come on only between the passes. Any earlier, the contrast
    // colour would be replaced by a lit material colour.
    EXPECT_LT(contrast, lights_on);
    EXPECT_LT(contrast, normals_on);
    EXPECT_LT(lights_on, dashes);
    EXPECT_LT(normals_on, dashes);
    // The state left behind is that of the second pass, which is smooth because of the vertex
    // normals.
    EXPECT_EQ(ogl->shade_model, GLenum(GL_SMOOTH));
}

// Entry 2 is factor 2 over 0x3333: runs of four pixels on, four off, carried on
// across the segments of a strip.
TEST_F(LinestripTest, DashesOnPixelsOverTheContrastColourOrOverNothing) {
    struct Case {
        int mode;
        // The colour expected between the dashes: the contrast colour in opaque mode, the black
        // background in transparent mode.
        HT_RGB32 gap;
    };
    for (const Case& c : {Case{1, yellow}, Case{0, black}}) {
        SCOPED_TRACE(c.mode);
        HT_Rendition r = HI_Make_Rendition(width, height);
        HT_Color_Data* colors = HI_Modify_Colors(r);
        colors->color = blue;
        colors->contrast_color = yellow;
        HI_Modify_Line(r)->pattern = 2;
        HI_Modify_Pattern_Style(r)->mode = c.mode;
        HT_Linestrip linestrip = linestrip_of(row_points());
        HI_Draw_3D_Linestrip(device, &r, &linestrip);
        finish_picture();
        // runs of one colour along the row, colours as the front buffer holds them
        const auto rgb_of = [](HT_RGB32 c) {
            const RGBA v = rgba_of(c);
            return uint32_t(v.r | v.g << 8 | v.b << 16);
        };
        std::vector<std::pair<uint32_t, int>> runs;
        // Cuts the row into runs of equal colour, from just after the first point to just before
        // the last.
        for (int x = 7; x < 45; ++x) {
            // Alpha is masked off, so the value can be compared with the three packed channels of
            // rgb_of.
            const uint32_t p = front.pixel(x, 24) & 0xFFFFFF;
            if (runs.empty() || runs.back().first != p)
                runs.push_back({p, 1});
            else
                ++runs.back().second;
        }
        // The loop reads 38 pixels, and runs of four make at least ten of them. A line without
        // gaps would give a single run.
        ASSERT_GE(runs.size(), 8u);
        for (size_t k = 0; k < runs.size(); ++k) {
            const auto [color, length] = runs[k];
            EXPECT_TRUE(color == rgb_of(blue) || color == rgb_of(c.gap)) << "run " << k;
            // The first and last run can be cut short by the ends of the sampled range, so only
            // the others must be exactly four long. As they cross x 19 and 32, a pattern restarted
            // at a point would fail here.
            const bool inner = k > 0 && k + 1 < runs.size();
            if (inner) {
                EXPECT_EQ(length, 4) << "run " << k;
            }
        }
        EXPECT_TRUE(probe_rect_rgba(0, 25, width, 3, rgba_of(black))) << "one pixel wide";
        // Starts the next mode on a new picture; yellow left in the gaps would spoil the black
        // expected in transparent mode.
        next_picture();
    }
}

TEST_F(LinestripTest, AWideLineWithPlainCapsIsDrawnWideOnce) {
    HI_Modify_Line(rendition)->weight = 3;
    HT_Linestrip linestrip = linestrip_of(row_points());
    zp::Trace trace;
    HI_Draw_3D_Linestrip(device, &rendition, &linestrip);
    // The second draw has the same weight, so the width must not be sent again.
    HI_Draw_3D_Linestrip(device, &rendition, &linestrip);
    ASSERT_EQ(trace.named("glLineWidth").size(), 1u);
    EXPECT_TRUE(has_call(trace, "glLineWidth(3)"));
    EXPECT_TRUE(HI_Journal().empty());
}

TEST_F(LinestripTest, AfterOwnColoursTheMirroredColourIsSentAgain) {
    HI_Modify_Colors(rendition)->color = blue;
    const HT_Polyline polyline = make_geometry<HT_Polyline>({at(5, 5), at(40, 5)});
    // This draw puts blue into both OpenGL and the mirror. The linestrip's own colours then change
    // only OpenGL's side.
    HI_Draw_3D_Polyline(device, &rendition, &polyline);
    HT_Linestrip linestrip = linestrip_of(row_points());
    linestrip->set_vertex_colors(colors_of(4).data());
    HI_Draw_3D_Linestrip(device, &rendition, &linestrip);
    // Tracing starts after the linestrip, so the blue found can only come from the second
    // polyline, although its rendition has not changed.
    zp::Trace trace;
    HI_Draw_3D_Polyline(device, &rendition, &polyline);
    EXPECT_TRUE(has_call(trace, "glColor4ub(0, 0, 255, 255)"));
}

TEST_F(LinestripTest, SegmentAndVertexColoursOnPixels) {
    HT_Linestrip segments = linestrip_of(row_points());
    segments->set_segment_colors(3, colors_of(3).data());
    HI_Draw_3D_Linestrip(device, &rendition, &segments);
    // vertex colours from red to blue along row 36
    HT_Linestrip ramp = linestrip_of({at(4, 36), at(60, 36)});
    const HT_RGB32 ends[2] = {red, blue};
    ramp->set_vertex_colors(ends);
    HI_Draw_3D_Linestrip(device, &rendition, &ramp);
    finish_picture();
    // Nine pixels inside each segment, clear of the shared points at x 19 and 32. The full width
    // must have one colour, which rules out blending between segments.
    EXPECT_TRUE(probe_rect_rgba(8, 24, 9, 1, rgba_of(red)));
    EXPECT_TRUE(probe_rect_rgba(21, 24, 9, 1, rgba_of(green)));
    EXPECT_TRUE(probe_rect_rgba(34, 24, 9, 1, rgba_of(blue)));
    // The ramp is 56 pixels long, so x 32 is halfway and each channel is near 127. One pixel in
    // from an end the change is 255 / 56, about 5, well within the limits of 240 and 15.
    const RGBA start = pixel(5, 36), middle = pixel(32, 36), end = pixel(59, 36);
    EXPECT_GT(start.r, 240);
    EXPECT_LT(start.b, 15);
    EXPECT_NEAR(middle.r, 127, 6);
    EXPECT_NEAR(middle.b, 127, 6);
    EXPECT_LT(end.r, 15);
    EXPECT_GT(end.b, 240);
}

struct Lit_Case {
    const char* what;
    std::function<void(const HT_Linestrip&)> give;
    std::vector<std::pair<int, RGBA>> probes;  // x on row 24, expected colour
};

// The three channels differ, so a swapped or missing channel changes the lit result.
const HT_RGB32 warm = rgb32(200, 150, 100);

TEST_F(LinestripTest, LitColoursFollowTheLightingEquation) {
    const Lit_Case cases[] = {
        {"rendition colour, vertex normals",
         [](const HT_Linestrip& l) { l->set_vertex_normals(normals_of(4, 0.6f).data()); },
         {{12, lit(0.6f, warm)}, {38, lit(0.6f, warm)}}},
        {"rendition colour, one normal per segment",
         [](const HT_Linestrip& l) {
             // Three different cosines, one per segment, so a normal applied to the neighbouring
             // segment gives a wrong brightness at x 12, 25 or 38.
             const HT_Vector n[3] = {facing(0.6f), facing(1), facing(0.3f)};
             l->set_segment_normals(3, n);
         },
         {{12, lit(0.6f, warm)}, {25, lit(1, warm)}, {38, lit(0.3f, warm)}}},
        {"vertex colours through colour material",
         [](const HT_Linestrip& l) {
             // Green differs from the warm rendition colour, so the probes fail if colour material
             // is off and the rendition's material shows through.
             const HT_RGB32 c[4] = {green, green, green, green};
             l->set_vertex_colors(c);
             l->set_vertex_normals(normals_of(4, 0.5f).data());
         },
         {{12, lit(0.5f, green)}, {38, lit(0.5f, green)}}},
        {"segment colours and segment normals",
         [](const HT_Linestrip& l) {
             const HT_RGB32 c[3] = {red, green, blue};
             l->set_segment_colors(3, c);
             const HT_Vector n[3] = {facing(0.8f), facing(0.4f), facing(1)};
             l->set_segment_normals(3, n);
         },
         {{12, lit(0.8f, red)}, {25, lit(0.4f, green)}, {38, lit(1, blue)}}},
    };
    // Lit colours pass through floating-point lighting and rounding, so the probes need a little
    // slack.
    tolerance = 2;
    for (const Lit_Case& c : cases) {
        SCOPED_TRACE(c.what);
        HT_Rendition r = HI_Make_Rendition(width, height);
        // Set in every case, including those with their own colours, so that using the wrong
        // colour source shows up in the pixels.
        HI_Modify_Colors(r)->color = warm;
        use_light(r);
        HT_Linestrip linestrip = linestrip_of(row_points());
        c.give(linestrip);
        HI_Draw_3D_Linestrip(device, &r, &linestrip);
        finish_picture();
        for (const auto& [x, expected] : c.probes) EXPECT_TRUE(probe_pixel_rgba(x, 24, expected));
        next_picture();
    }
}

TEST_F(LinestripTest, LightsAndMaterialGoOutOnceForARunOfLinestrips) {
    use_light(rendition);
    HT_Linestrip linestrip = linestrip_of(row_points());
    linestrip->set_vertex_normals(normals_of(4).data());
    zp::Trace first;
    HI_Draw_3D_Linestrip(device, &rendition, &linestrip);
    EXPECT_GT(first.count("glLightfv"), 0u);
    EXPECT_GT(first.count("glMaterialfv"), 0u);
    // An unlit linestrip in between switches lighting off, so the last draw has to switch it on
    // again without loading lights or material anew.
    HT_Linestrip unlit = linestrip_of(row_points());
    HI_Draw_3D_Linestrip(device, &rendition, &unlit);
    zp::Trace again;
    HI_Draw_3D_Linestrip(device, &rendition, &linestrip);
    EXPECT_EQ(again.count("glLightfv"), 0u) << "the list is loaded once per id";
    EXPECT_EQ(again.count("glMaterialfv") + again.count("glMaterialf"), 0u);
    EXPECT_TRUE(has_call(again, "glEnable(GL_LIGHTING)")) << "only switched on again";
}

}  // namespace
