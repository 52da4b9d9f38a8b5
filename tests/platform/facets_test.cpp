// The emulated facet extensions on real pixels: triangles face the way their facet normals say
// whatever their winding, take their facet colours and are lit by their facet normals, in
// immediate mode and from the client arrays.
#include <cmath>

#include "platform_test.h"
#include "zeva_gl_ext.h"

using namespace platform_test;

namespace {

// Draws small scenes through the emulated facet extensions and checks single pixels read back from
// the back buffer. The fixture opens a 32x32 window, lists and switches on the extensions, and
// fetches the four entry points before a test body runs. Most scenes then select the facet front
// face token, supply facet data by call or client array, draw, and probe a point inside each
// triangle or segment. Two tests outside the fixture cover when the entry points and the token are
// offered at all, so they set up and reset what they need themselves.
constexpr int W = 32, H = 32;
const Rgba black{0, 0, 0, 255}, white{255, 255, 255, 255}, red{255, 0, 0, 255},
    green{0, 255, 0, 255};
constexpr int tolerance = 2;

// Gives the 1-based index of the first matching default format, or 0 when there is none. Each flag
// is tested alone because has() wants all the bits it is given, so excluding two flags takes two
// negated calls.
int board_format() {
    return default_format_where([](const PIXELFORMATDESCRIPTOR& p) {
        return has(p, PFD_DOUBLEBUFFER) && !has(p, PFD_STEREO) && !has(p, PFD_GENERIC_FORMAT) &&
               p.cColorBits == 32;
    });
}

constexpr const char* both = "GL_Vuzadade_facet_normal GL_Vuzadade_facet_arrays";

class Facets : public testing::Test {
  protected:
    // The order matters: the strings must list both extensions and the emulation must be on before
    // the lookups, or wglGetProcAddress has nothing to hand out. A failed ASSERT here makes gtest
    // skip the test body, so bodies may call the four pointers without checking them.
    void SetUp() override {
        ASSERT_NE(board_format(), 0);
        ASSERT_TRUE(w.ok());
        zp::set_gl_strings(w.window(), {std::nullopt, std::nullopt, both});
        zp::emulate_board_extensions(w.window(), true);
        facet_normal = get<PFN_GLFACETNORMAL3FVPROC>("glFacetNormal3fv");
        normal_pointer = get<PFN_GLFACETNORMALPOINTERPROC>("glFacetNormalPointer");
        color_pointer = get<PFN_GLFACETCOLORPOINTERPROC>("glFacetColorPointer");
        draw_elements = get<PFN_GLDRAWFACETELEMENTSPROC>("glDrawFacetElements");
        ASSERT_TRUE(facet_normal && normal_pointer && color_pointer && draw_elements);
        glDrawBuffer(GL_BACK);
        glReadBuffer(GL_BACK);
        clear_color(black);
        // White is what an uncoloured, unlit primitive leaves behind, so the tests read white as
        // drawn and black as culled.
        glColor3f(1, 1, 1);
    }
    void TearDown() override { zp::reset_for_tests(); }
    template <typename F>
    F get(const char* name) {
        return zeva_function_cast<F>(wglGetProcAddress(name));
    }
    // Finishes pending drawing before the read. A mismatch has already been reported with its
    // colours when this returns false; the caller's EXPECT_TRUE adds which step it was.
    bool probe(int x, int y, Rgba expected) {
        glFinish();
        return probe_rect_rgba(w.read(zp::Buffer::back_left), x, y, 1, 1, expected, tolerance);
    }
    static void cull_back() {
        glCullFace(GL_BACK);
        glEnable(GL_CULL_FACE);
    }

    // Built with the fixture, before SetUp, and destroyed after TearDown, so its context is
    // current throughout both. With no matching format the index is 0, which the first ASSERT in
    // SetUp reports.
    GLWindow w{W, H, board_format()};
    PFN_GLFACETNORMAL3FVPROC facet_normal = nullptr;
    PFN_GLFACETNORMALPOINTERPROC normal_pointer = nullptr;
    PFN_GLFACETCOLORPOINTERPROC color_pointer = nullptr;
    PFN_GLDRAWFACETELEMENTSPROC draw_elements = nullptr;
};

// A strip of two triangles over the whole window: (0, 1, 2) covers the lower-left half, wound
// counter-clockwise; (1, 2, 3) the upper-right half, which the strip winds counter-clockwise too.
const GLfloat strip[4][3] = {{-1, -1, 0}, {1, -1, 0}, {-1, 1, 0}, {1, 1, 0}};
// The strip's shared edge runs where x + y = 32 in window coordinates. Pixel centre (4.5, 4.5)
// sums to 9 and (27.5, 27.5) to 55, so both probes are well clear of it.
constexpr int lower_left_x = 4, lower_left_y = 4, upper_right_x = 27, upper_right_y = 27;

TEST(FacetEntryPoints, OfferedOnlyToWindowsThatAskAndListThem) {
    GLWindow w{W, H, board_format()};
    ASSERT_TRUE(w.ok());
    zp::set_gl_strings(w.window(), {std::nullopt, std::nullopt, both});
    EXPECT_EQ(wglGetProcAddress("glFacetNormal3fv"), nullptr) << "the window did not ask";
    zp::emulate_board_extensions(w.window(), true);
    // Lists one extension of the two, so the lookups that follow show that each entry point
    // depends on its own extension name and not just on the emulation being on.
    zp::set_gl_strings(w.window(), {std::nullopt, std::nullopt, "GL_Vuzadade_facet_normal"});
    EXPECT_NE(wglGetProcAddress("glFacetNormal3fv"), nullptr);
    EXPECT_EQ(wglGetProcAddress("glDrawFacetElements"), nullptr) << "facet arrays not listed";
    zp::offer_recording_entry_points(true);
    zp::set_gl_strings(w.window(), {std::nullopt, std::nullopt, both});
    zp::Trace trace;
    zeva_function_cast<PFN_GLFACETNORMAL3FVPROC>(wglGetProcAddress("glFacetNormal3fv"))(nullptr);
    EXPECT_EQ(trace.count("glFacetNormal3fv"), 1u) << "the emulation wins and is traced";
    zp::reset_for_tests();
}

TEST(FacetEntryPoints, TokensAreRefusedWhereTheExtensionWasNeverHandedOut) {
    GLWindow w{W, H, board_format()};
    ASSERT_TRUE(w.ok());
    // glGetError hands back one recorded error per call, so the loop empties them; otherwise an
    // older error could be taken for the one glFrontFace raises.
    while (glGetError() != GL_NO_ERROR) {
    }
    glFrontFace(GL_FACET_FRONT_FACE_VUZ);
    EXPECT_EQ(glGetError(), GLenum(GL_INVALID_ENUM));
    // A refused glFrontFace must leave the state alone, so the query still gives GL's initial
    // winding.
    GLint face = 0;
    glGetIntegerv(GL_FRONT_FACE, &face);
    EXPECT_EQ(face, GL_CCW);
}

TEST_F(Facets, FrontFaceTokenIsTracedAnsweredAndLeftByAnOrdinaryWinding) {
    zp::Trace trace;
    glFrontFace(GL_FACET_FRONT_FACE_VUZ);
    ASSERT_EQ(trace.named("glFrontFace").size(), 1u);
    EXPECT_EQ(trace.named("glFrontFace")[0].raw[0], uintptr_t(GL_FACET_FRONT_FACE_VUZ));
    GLint face = 0;
    glGetIntegerv(GL_FRONT_FACE, &face);
    EXPECT_EQ(face, GL_FACET_FRONT_FACE_VUZ);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    glFrontFace(GL_CW);
    glGetIntegerv(GL_FRONT_FACE, &face);
    EXPECT_EQ(face, GL_CW);
}

// One triangle whose facet normal, projection and winding vary; culling keeps it exactly when the
// facet normal faces the eye.
struct FacingCase {
    const char* name;
    bool perspective;
    // In object coordinates, which are also eye coordinates here because the modelview matrix is
    // the identity.
    GLfloat facet[3];
    bool clockwise;
    bool visible;
};

// For the sideways normal (1, 0, -0.5), take the perspective corner (-2, -2, -2): the vector to
// the eye is (2, 2, 2), and the dot product 2 - 1 = 1 is positive, so it faces the eye. At the
// corner (0, -2, -2) it is -1, so the point it is measured from matters. Orthographically the
// direction to the viewer is (0, 0, 1) and the result is -0.5 everywhere.
const FacingCase facing_cases[] = {
    {"towards the eye", false, {0, 0, 1}, false, true},
    {"towards the eye, wound clockwise", false, {0, 0, 1}, true, true},
    {"away, wound counter-clockwise", false, {0, 0, -1}, false, false},
    {"away, wound clockwise", false, {0, 0, -1}, true, false},
    // a triangle off to the left of a perspective eye: this normal faces the eye from there, while
    // along an orthographic view direction it points away
    {"sideways, seen in perspective", true, {1, 0, -0.5f}, true, true},
    {"sideways, seen orthographically", false, {1, 0, -0.5f}, false, false},
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of FacingCase.
// Without it a failure would print the parameter as raw bytes.
void PrintTo(const FacingCase& c, std::ostream* os) {
    *os << c.name;
}

// Facets already derives from testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class FacetFacing : public Facets, public testing::WithParamInterface<FacingCase> {};

TEST_P(FacetFacing, CullingFollowsTheFacetNormalInImmediateModeAndFromArrays) {
    const FacingCase& c = GetParam();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    if (c.perspective) glFrustum(-1, 1, -1, 1, 1, 10);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // the triangle covers the left half of the window around x = -0.5 in either projection
    const GLfloat z = c.perspective ? -2 : 0, s = c.perspective ? 2 : 1;
    // The frustum reaches 1 to each side at distance 1 and so 2 at z = -2. Doubling the corners
    // there puts the triangle on the same pixels as the orthographic one, and one probe point
    // serves both.
    GLfloat tri[3][3] = {{-1 * s, -1 * s, z}, {0, -1 * s, z}, {-1 * s, 1 * s, z}};
    // Exchanging two corners reverses the winding but leaves the covered area as it was.
    if (c.clockwise) std::swap(tri[1], tri[2]);
    cull_back();
    glFrontFace(GL_FACET_FRONT_FACE_VUZ);
    const Rgba expected = c.visible ? white : black;

    glBegin(GL_TRIANGLE_STRIP);
    glVertex3fv(tri[0]);
    glVertex3fv(tri[1]);
    // Set just before the third vertex, the one that completes the triangle.
    facet_normal(c.facet);
    glVertex3fv(tri[2]);
    glEnd();
    // In row 12 the slanted edge is at x = 16 - 12.5 / 2 = 9.75, so pixel 6 lies inside the
    // triangle.
    EXPECT_TRUE(probe(6, 12, expected)) << c.name << ", immediate mode";

    // Wipes the immediate mode result, which could otherwise satisfy the probe for the array path.
    clear_color(black);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, tri);
    glEnableClientState(GL_FACET_NORMAL_ARRAY_VUZ);
    normal_pointer(GL_FLOAT, 0, c.facet);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    EXPECT_TRUE(probe(6, 12, expected)) << c.name << ", glDrawArrays";
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

INSTANTIATE_TEST_SUITE_P(Cases, FacetFacing, testing::ValuesIn(facing_cases),
                         [](const testing::TestParamInfo<FacingCase>& info) {
                             std::string name = info.param.name;
                             // gtest accepts only letters, digits and underscores in these names,
                             // and they must be unique. "away, wound clockwise" becomes
                             // "away__wound_clockwise".
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

TEST_F(Facets, EachTriangleOfAStripFacesByItsOwnFacetNormal) {
    cull_back();
    glFrontFace(GL_FACET_FRONT_FACE_VUZ);
    const GLfloat facets[2][3] = {{0, 0, -1}, {0, 0, 1}};  // the first away, the second towards
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, strip);
    glEnableClientState(GL_FACET_NORMAL_ARRAY_VUZ);
    normal_pointer(GL_FLOAT, 0, facets);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    EXPECT_TRUE(probe(lower_left_x, lower_left_y, black));
    EXPECT_TRUE(probe(upper_right_x, upper_right_y, white));

    // the same strip with facet numbers of its own: both triangles take facet 1
    clear_color(black);
    // The triangles are completed by vertices 2 and 3, whose numbers are both 1. The lower-left
    // half turning from black to white shows that the numbers choose the facet, not the triangle's
    // place in the strip.
    const GLuint indices[4] = {0, 1, 2, 3}, numbers[4] = {0, 0, 1, 1};
    draw_elements(GL_TRIANGLE_STRIP, 4, GL_UNSIGNED_INT, indices, numbers);
    EXPECT_TRUE(probe(lower_left_x, lower_left_y, white));
    EXPECT_TRUE(probe(upper_right_x, upper_right_y, white));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(Facets, FacetColoursPaintTheirTrianglesUnderTheFacetFrontFaceOnly) {
    const GLfloat colours[2][3] = {{1, 0, 0}, {0, 1, 0}};
    glShadeModel(GL_SMOOTH);
    glFrontFace(GL_FACET_FRONT_FACE_VUZ);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, strip);
    glEnableClientState(GL_FACET_COLOR_ARRAY_VUZ);
    color_pointer(3, GL_FLOAT, 0, colours);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    EXPECT_TRUE(probe(lower_left_x, lower_left_y, red));
    EXPECT_TRUE(probe(upper_right_x, upper_right_y, green));
    // Plain GL leaves the current colour undefined after drawing from an enabled colour array, so
    // this is a stricter promise, made for the facet colour array.
    GLfloat current[4] = {};
    glGetFloatv(GL_CURRENT_COLOR, current);
    EXPECT_EQ(current[0], 1.0f) << "the current colour is left as it was";
    EXPECT_EQ(current[1], 1.0f);

    // No clear is needed between these draws: depth testing is off by default and the strip covers
    // the window, so a red pixel here would mean the facet colours were still used.
    glFrontFace(GL_CCW);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    EXPECT_TRUE(probe(lower_left_x, lower_left_y, white)) << "an ordinary winding ignores them";
    glFrontFace(GL_FACET_FRONT_FACE_VUZ);
    glDisableClientState(GL_FACET_COLOR_ARRAY_VUZ);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    EXPECT_TRUE(probe(lower_left_x, lower_left_y, white)) << "the facet colours are off again";
}

// A dashed strip under the facet front face: the dashes run on across the segments as they do
// in plain GL, and each segment takes its facet colour.
TEST_F(Facets, LineStripsKeepTheirStippleAndTakeFacetColours) {
    // along the centres of row H / 2
    const GLfloat y = 1.0f / H, line[3][3] = {{-1, y, 0}, {-0.1f, y, 0}, {1, y, 0}};
    // Height y = 1/32 maps to (1/32 + 1) * 16 = 16.5, the centre of row 16. The pattern gives four
    // pixels on and four off. The segments meet at x = 0.9 * 16 = 14.4, inside a gap, so a pattern
    // restarted there would light pixels that plain GL leaves dark.
    glLineStipple(1, 0x0F0F);
    glEnable(GL_LINE_STIPPLE);
    glShadeModel(GL_FLAT);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, line);
    glDrawArrays(GL_LINE_STRIP, 0, 3);
    glFinish();
    // The ordinary winding's picture is the reference, which avoids writing down which end pixels
    // a line covers.
    const zp::Image plain = w.read(zp::Buffer::back_left);
    clear_color(black);
    glFrontFace(GL_FACET_FRONT_FACE_VUZ);
    // Both facets are white like the current colour, so any difference between the pictures comes
    // from the dashes.
    const GLfloat colours[2][3] = {{1, 1, 1}, {1, 1, 1}};
    glEnableClientState(GL_FACET_COLOR_ARRAY_VUZ);
    color_pointer(3, GL_FLOAT, 0, colours);
    glDrawArrays(GL_LINE_STRIP, 0, 3);
    glFinish();
    const zp::Image facets = w.read(zp::Buffer::back_left);
    for (int x = 0; x < W; ++x) {
        SCOPED_TRACE(x);
        EXPECT_EQ(facets.pixel(x, H / 2), plain.pixel(x, H / 2));
    }
    const GLfloat two[2][3] = {{1, 0, 0}, {0, 1, 0}};
    // With the dashes on, pixel 4 would fall in the first gap and could not show its segment's
    // colour.
    glDisable(GL_LINE_STIPPLE);
    color_pointer(3, GL_FLOAT, 0, two);
    glDrawArrays(GL_LINE_STRIP, 0, 3);
    EXPECT_TRUE(probe(4, H / 2, red));
    EXPECT_TRUE(probe(27, H / 2, green));
}

// A white light along +z on a white material: a facet tilted by 60 degrees gets half the light.
TEST_F(Facets, TrianglesWithoutNormalsAreLitByTheirFacetNormals) {
    const GLfloat light[4] = {0, 0, 1, 0}, one[4] = {1, 1, 1, 1}, none[4] = {0, 0, 0, 1};
    // The zero w makes the light directional. GL transforms the position by the modelview matrix
    // when it is set, here still the identity. With both ambient terms black, diffuse light alone
    // decides the grey level.
    glLightfv(GL_LIGHT0, GL_POSITION, light);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, one);
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, none);
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, none);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, one);
    glEnable(GL_LIGHT0);
    glEnable(GL_LIGHTING);
    glShadeModel(GL_SMOOTH);
    glNormal3f(0, 0, -1);  // an unlit current normal, which the facet normals must replace
    glFrontFace(GL_FACET_FRONT_FACE_VUZ);
    // The tilted normal has length 1 and its dot product with the light is cos 60 = 0.5, giving
    // 127.5 of 255, which the tolerance accepts as 128.
    const GLfloat tilted[3] = {0, std::sqrt(3.0f) / 2, 0.5f}, facing[3] = {0, 0, 1};
    const Rgba half{128, 128, 128, 255};

    glBegin(GL_TRIANGLE_STRIP);
    glVertex3fv(strip[0]);
    glVertex3fv(strip[1]);
    // Each facet normal precedes the vertex that completes its triangle: tilted goes to the
    // lower-left half, facing to the upper-right.
    facet_normal(tilted);
    glVertex3fv(strip[2]);
    facet_normal(facing);
    glVertex3fv(strip[3]);
    glEnd();
    EXPECT_TRUE(probe(lower_left_x, lower_left_y, half));
    EXPECT_TRUE(probe(upper_right_x, upper_right_y, white));

    // a normal of the vertices' own wins over the facet normal
    clear_color(black);
    glBegin(GL_TRIANGLE_STRIP);
    // If the facet normal won, the lower-left half would come out white instead of half grey.
    glNormal3fv(tilted);
    glVertex3fv(strip[0]);
    glVertex3fv(strip[1]);
    facet_normal(facing);
    glVertex3fv(strip[2]);
    glVertex3fv(strip[3]);
    glEnd();
    EXPECT_TRUE(probe(lower_left_x, lower_left_y, half));
    // The z of tilted must survive glEnd; the value before the block was -1, so a normal put back
    // from before would show.
    GLfloat current[3] = {};
    glGetFloatv(GL_CURRENT_NORMAL, current);
    EXPECT_FLOAT_EQ(current[2], 0.5f) << "the current normal is the block's last";
}

}  // namespace
