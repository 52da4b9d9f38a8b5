// Lights: what OpenGL can light, eye-space positions and directions, the
// light-model ambient, spot cones, loading once per list, and lit pixels.
#include "test_tristrip_support.h"

#include <functional>

namespace {

class LightingTest : public View3DTest {
  protected:
    // a lit square facing the camera, normals as given
    void draw_lit(HT_Vector normal = toward_camera, HT_RGB32 color = rgb32(200, 100, 50)) {
        const std::vector<HT_Point> p = zigzag(4, -0.5f, 1.0f, -0.5f, 0.5f);
        tristrip = make_tristrip(p);
        // The normals make the strip lit: the same strip without them is drawn with lighting off,
        // whatever lights the rendition has.
        tristrip->set_vertex_normals(same_normals(p.size(), normal).data());
        HI_Modify_Colors(rendition)->color = color;
        HI_Draw_3D_Tristrip(device, &rendition, &tristrip);
    }

    // Keeps the strip of the latest draw_lit after the call returns; the next call replaces it.
    HT_Tristrip tristrip;
};

struct Ambient_Case {
    const char* what;
    std::vector<HT_RGB> ambients;
    std::vector<float> expected;
};

// Ambient lights are averaged, not added: red (1, 0, 0) and blue (0, 0, 1) give (0.5, 0, 0.5). The
// fourth value is 1 when there is an ambient light and 0 when there is none.
TEST_F(LightingTest, AmbientLightsAverageIntoTheLightModelAndLoadNoOpenGLLight) {
    const Ambient_Case cases[] = {
        {"none", {}, {0, 0, 0, 0}},
        {"one", {{0.25f, 0.5f, 0.75f}}, {0.25f, 0.5f, 0.75f, 1}},
        {"two", {{1, 0, 0}, {0, 0, 1}}, {0.5f, 0, 0.5f, 1}},
    };
    for (const Ambient_Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<HT_Light_Data*> lights;
        for (const HT_RGB& a : c.ambients) lights.push_back(HI_Make_Light(HT_LIGHT_AMBIENT, a, {}));
        // The first case has no ambient light, so a headlight fills the list. It takes GL_LIGHT0
        // and leaves the model ambient at zero.
        if (lights.empty()) lights.push_back(headlight());
        set_lights(rendition, lights);
        draw_lit();
        EXPECT_TRUE(near4(model_ambient(), c.expected));
        EXPECT_EQ(ogl->lights_on, c.ambients.empty() ? 1 : 0);
        // The first case leaves GL_LIGHT0 on, so the second also shows that a list of ambient
        // light alone switches it off.
        EXPECT_EQ(glIsEnabled(GL_LIGHT0), c.ambients.empty() ? GL_TRUE : GL_FALSE);
        EXPECT_EQ(glIsEnabled(GL_LIGHTING), GL_TRUE) << "ambient light alone still lights";
        EXPECT_TRUE(ogl->lighting_on);
        EXPECT_TRUE(HI_Journal().empty());
    }
}

struct Spot_Case {
    // The spread is an angle in radians.
    float spread, concentration;
    float cutoff, exponent;
};

// OpenGL takes a cutoff of 0 to 90 degrees, or 180 for no cone, and an exponent up to 128. So a
// spread of 2.0, about 114.6 degrees, becomes 90, a spread of pi becomes 180, and a concentration
// of 200 becomes 128.
TEST_F(LightingTest, SpotConesAreDegreesUpToNinetyAndExponentsUpTo128) {
    const Spot_Case cases[] = {
        {3.1415927f, 1, 180, 1},
        {1.0f, 5, 57.2957763671875f, 5},
        {2.0f, 128, 90, 128},
        {0.5f, 200, 0.5f * 57.2957763671875f, 128},
    };
    for (const Spot_Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "spread " << c.spread);
        set_lights(rendition, {HI_Make_Light(HT_LIGHT_SPOT, {1, 1, 1}, {0, 0, -2}, {0, 0, 1},
                                             c.spread, c.concentration)});
        draw_lit();
        // Compared without a tolerance, so the expected numbers must be the very floats the driver
        // computes.
        EXPECT_EQ(light_value(0, GL_SPOT_CUTOFF).v[0], c.cutoff);
        EXPECT_EQ(light_value(0, GL_SPOT_EXPONENT).v[0], c.exponent);
    }
}

// An OpenGL light keeps its cutoff until it is set again. Without a 180 sent for the point light,
// it would shine through the cone of the spot that used GL_LIGHT0 before.
TEST_F(LightingTest, APointLightAfterASpotInTheSameOpenGLLightHasNoCone) {
    set_lights(rendition, {HI_Make_Light(HT_LIGHT_SPOT, {1, 1, 1}, {0, 0, -2}, {0, 0, 1}, 0.2f)});
    draw_lit();
    set_lights(rendition, {HI_Make_Light(HT_LIGHT_POINT, {1, 1, 1}, {0, 0, -2})});
    draw_lit();
    EXPECT_EQ(light_value(0, GL_SPOT_CUTOFF).v[0], 180.0f);
}

struct Position_Case {
    const char* what;
    int projection;
    // A function rather than a light, so that the light is made when its case runs.
    HT_Light_Data* (*light)();
    // The value of GL_LIGHT0 to read back and compare with expected.
    GLenum name;
    std::vector<float> expected;
};

// Eye space looks down -z, so z changes sign, and in perspective the target lies 5 in front of the
// eye: (1, 2, -1) becomes z = 1 - 5 = -4. In orthographic views the target stays at z = 0. Distant
// lights have w = 0 and are directions, which the distance does not move.
TEST_F(LightingTest, PositionsAndDirectionsReachOpenGLInEyeSpace) {
    const Position_Case cases[] = {
        {"point light at the target, perspective",
         0,
         [] {
             return HI_Make_Light(HT_LIGHT_POINT, {1, 1, 1}, {0, 0, 0});
         },
         GL_POSITION,
         {0, 0, -5, 1}},
        {"point light at the target, orthographic",
         1,
         [] {
             return HI_Make_Light(HT_LIGHT_POINT, {1, 1, 1}, {0, 0, 0});
         },
         GL_POSITION,
         {0, 0, 0, 1}},
        {"point light off the axis, perspective",
         0,
         [] {
             return HI_Make_Light(HT_LIGHT_POINT, {1, 1, 1}, {1, 2, -1});
         },
         GL_POSITION,
         {1, 2, -4, 1}},
        {"distant light from the camera's side", 0, headlight, GL_POSITION, {0, 0, 1, 0}},
        {"distant light from the right",
         0,
         [] {
             return distant({1, 1, 1}, {1, 0, 0});
         },
         GL_POSITION,
         {1, 0, 0, 0}},
        {"spot axis away from the camera",
         0,
         [] {
             return HI_Make_Light(HT_LIGHT_SPOT, {1, 1, 1}, {0, 0, -2}, {0, 0, 1});
         },
         GL_SPOT_DIRECTION,
         {0, 0, -1, 0}},
    };
    for (const Position_Case& c : cases) {
        SCOPED_TRACE(c.what);
        Camera_Setup camera;
        camera.projection = c.projection;
        // A new rendition for each case, as the projection is part of the view.
        rendition = view_rendition(width, height, camera, {0, width, 0, height});
        set_lights(rendition, {c.light()});
        draw_lit();
        GL4 v = light_value(0, c.name);
        // A spot direction has three components in OpenGL, so the fourth is set to the 0 that the
        // expected list holds.
        if (c.name == GL_SPOT_DIRECTION) v.v[3] = 0;
        EXPECT_TRUE(near4(v, c.expected, 1e-5f));
    }
}

struct Limit_Case {
    const char* what;
    int distant_lights;
    int ambient_lights;
    int odd_type;  // 0: none
    bool normals;
    // True if the strip is expected to go to the host routine instead of being drawn by the
    // driver.
    bool host;
};

// Ambient lights do not count towards the limit, so 8 distant and 3 ambient ones still fit.
// Without normals the lights are not used, and even 9 of them leave the strip with the driver.
TEST_F(LightingTest, LightsOpenGLCannotTakeSendSurfacesWithNormalsToTheHost) {
    // The cases with 8 and 9 lights test the limit only if it is 8.
    ASSERT_EQ(ogl->max_lights, 8);
    const Limit_Case cases[] = {
        {"8 distant and 3 ambient", 8, 3, 0, true, false},
        {"9 distant", 9, 0, 0, true, true},
        {"a light of type 5", 1, 0, 5, true, true},
        {"9 distant, no normals", 9, 0, 0, false, false},
    };
    for (const Limit_Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<HT_Light_Data*> lights;
        for (int k = 0; k < c.distant_lights; ++k) lights.push_back(headlight());
        for (int k = 0; k < c.ambient_lights; ++k)
            lights.push_back(HI_Make_Light(HT_LIGHT_AMBIENT, {0.1f, 0.1f, 0.1f}, {}));
        // The odd light comes after a good one, so the driver has to look through the whole list
        // before it sends any light; the glLightfv count of 0 below checks this.
        if (c.odd_type) lights.push_back(HI_Make_Light(c.odd_type, {1, 1, 1}, {}));
        set_lights(rendition, lights);
        const std::vector<HT_Point> p = zigzag(4, -0.5f, 1.0f, -0.5f, 0.5f);
        HT_Tristrip t = make_tristrip(p);
        if (c.normals) t->set_vertex_normals(same_normals(4, toward_camera).data());
        HI_Clear_Journal();
        zp::Trace trace;
        HI_Draw_3D_Tristrip(device, &rendition, &t);
        if (c.host) {
            EXPECT_TRUE(journal_has_one("HD_Standard_Draw_3D_Tristrip",
                                        {uintptr_t(device), uintptr_t(&rendition), uintptr_t(&t)}));
            EXPECT_EQ(draw_call_count(trace), 0u) << "nothing is drawn before the host routine";
            EXPECT_EQ(trace.count("glLightfv"), 0u);
        } else {
            EXPECT_TRUE(HI_Journal().empty());
            EXPECT_EQ(ogl->lighting_on, c.normals);
            EXPECT_EQ(draw_call_count(trace), 1u);
        }
    }
}

// The trace covers a lit, an unlit and a lit strip. Switching lighting off keeps the loaded
// lights, so the third strip needs just the enables again.
TEST_F(LightingTest, LightsLoadOncePerListAndUnlitDrawingOnlySwitchesLightingOff) {
    set_lights(rendition, {headlight(), distant({0.5f, 0.5f, 0.5f}, {1, 0, 0})});
    zp::Trace trace;
    draw_lit();
    const HT_Tristrip unlit = make_tristrip(zigzag(4, -0.5f, 1.0f, -0.5f, 0.5f));
    HI_Draw_3D_Tristrip(device, &rendition, &unlit);
    EXPECT_FALSE(ogl->lighting_on);
    EXPECT_EQ(glIsEnabled(GL_LIGHTING), GL_FALSE);
    EXPECT_EQ(glIsEnabled(GL_NORMALIZE), GL_FALSE);
    draw_lit();
    EXPECT_EQ(trace.count("glLightfv"), 6u)
        << "two lights, loaded once: diffuse, specular, position";
    EXPECT_EQ(trace.count("glLightModelfv"), 1u);
    EXPECT_EQ(count_text(trace, "glEnable(GL_LIGHTING)"), 2u);
    EXPECT_EQ(count_text(trace, "glDisable(GL_LIGHTING)"), 1u);
    EXPECT_EQ(count_text(trace, "glEnable(GL_NORMALIZE)"), 2u);

    trace.clear();
    // The new list is loaded although its one light equals the first light of the old list.
    set_lights(rendition, {headlight()});
    draw_lit();
    EXPECT_EQ(trace.count("glLightfv"), 3u) << "a new list is loaded";
    EXPECT_EQ(count_text(trace, "glDisable(GL_LIGHT1)"), 1u) << "the light it no longer uses goes";
    EXPECT_EQ(ogl->lights_on, 1);

    // The rendition keeps its list here, so it is the new picture alone that makes the driver send
    // the light again.
    next_picture();
    trace.clear();
    draw_lit();
    EXPECT_EQ(trace.count("glLightfv"), 3u) << "every picture loads its lights afresh";
}

TEST_F(LightingTest, DisableNormalizeLeavesNormalsAsTheyCome) {
    end_picture();
    // Set with no picture open and before establish, so that the device is set up with the option
    // in place.
    set_option(device, "Disable Normalize", true);
    device->establish();
    begin_picture();
    set_lights(rendition, {headlight()});
    zp::Trace trace;
    draw_lit();
    // The total must equal the sum of the three enables expected, so an extra one such as
    // GL_NORMALIZE breaks the match.
    EXPECT_EQ(trace.count("glEnable"), count_text(trace, "glEnable(GL_LIGHT0)") +
                                           count_text(trace, "glEnable(GL_LIGHTING)") +
                                           count_text(trace, "glEnable(GL_DEPTH_TEST)"));
    EXPECT_FALSE(ogl->normalize_on);
}

struct Lit_Pixel_Case {
    const char* what;
    float cosine;   // of the angle between normal and light
    float ambient;  // grey ambient light, 0 for none
};

// A matte surface under a white headlight: colour x (cos + ambient).
TEST_F(LightingTest, LitPixelsFollowTheLightingEquation) {
    tolerance = 2;
    const Lit_Pixel_Case cases[] = {
        {"facing the light", 1, 0},
        {"turned by 60 degrees", 0.5f, 0},
        {"turned by 60 degrees, ambient 0.25", 0.5f, 0.25f},
        {"edge-on, ambient 0.5", 0, 0.5f},
    };
    // The same colour as passed to draw_lit below; the two must be changed together.
    const int color[3] = {200, 100, 50};
    for (const Lit_Pixel_Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<HT_Light_Data*> lights{headlight()};
        if (c.ambient > 0)
            lights.push_back(
                HI_Make_Light(HT_LIGHT_AMBIENT, {c.ambient, c.ambient, c.ambient}, {}));
        set_lights(rendition, lights);
        set_material(rendition, matte());
        // Makes a normal of length 1 at the wanted angle to the camera axis, where -z points to
        // the camera: cosine 0.5 gives (0, 0.866, -0.5).
        const float sine = std::sqrt(1 - c.cosine * c.cosine);
        draw_lit({0, sine, -c.cosine}, rgb32(200, 100, 50));
        finish_picture();
        RGBA expected{0, 0, 0, 255};
        int* channel[3] = {&expected.r, &expected.g, &expected.b};
        // Worked out per channel and capped at 255. With cosine 0.5 and ambient 0.25 the factor is
        // 0.75, so 200, 100, 50 become 150, 75 and 38, the last rounded from 37.5.
        for (int k = 0; k < 3; ++k)
            *channel[k] = int(std::lround(std::min(255.0f, color[k] * (c.cosine + c.ambient))));
        // Starts at -0.4, inside the square's corner at -0.5, so that the edges of the square stay
        // out of the probe.
        EXPECT_TRUE(probe_rect_rgba(pixel_x(-0.4f), pixel_y(-0.4f), 18, 18, expected));
        // The picture was finished to read its pixels, so the next case needs a new one, cleared
        // of the last square.
        begin_picture();
        picture_open = true;
        clear();
    }
}

}  // namespace
