// Textured device-coordinate polytriangles: the image's byte order and row
// order in OpenGL, alpha-0 texels, wrap modes, vertex colours, face patterns
// and the texture identity cache.
#include "test_dc_calls.h"

#include <algorithm>

namespace {

using DcTexturedTest = DcTest;

const HT_RGB32 black = rgb32(0, 0, 0), white = rgb32(255, 255, 255), red = rgb32(255, 0, 0),
               green = rgb32(0, 255, 0), blue = rgb32(0, 0, 255), yellow = rgb32(255, 255, 0),
               clear = rgb32(0, 0, 0, 0);

// A square strip over pixels 8..39 x 8..39 showing the whole texture once, u to the right and
// v upwards.
struct Textured_Square {
    // Strip order: lower left, lower right, upper left, upper right. The first three points make
    // one triangle and the last three the other. `dci_points` holds the same corners as integers,
    // and `parameters` and `colors` go by the same order, so the arrays must be changed together.
    std::vector<HT_Point> points = {{8, 8, 0}, {40, 8, 0}, {8, 40, 0}, {40, 40, 0}};
    std::vector<HT_DCI_Point> dci_points = {{8, 8, 0}, {40, 8, 0}, {8, 40, 0}, {40, 40, 0}};
    std::vector<HT_Parameter> parameters = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
    std::vector<HT_RGB32> colors = {white, white, white, white};
};

// Pixels as the image's rows give them, top row first: blue, green, red, alpha in memory.
HT_RGB32 bgra(unsigned b, unsigned g, unsigned r, unsigned a) {
    // rgb32 takes red first, so the arguments change places here.
    return rgb32(r, g, b, a);
}

TEST_F(DcTexturedTest, ImageRowsAndBytesReachOpenGLBottomRowFirstInRGBA) {
    HT_Rendition r = HI_Make_Rendition(width, height);
    use_texture(r, 2, 2,
                {bgra(1, 2, 3, 4), bgra(5, 6, 7, 8), bgra(9, 10, 11, 12), bgra(13, 14, 15, 16)},
                HT_WRAP_REPEAT, HT_WRAP_CLAMP);
    Textured_Square s;
    zp::Trace trace;
    // Drawing is what loads the image; the driver sends glTexImage2D as part of the first strip
    // that needs it.
    HI_Draw_DC_Textured_Polytriangle(device, &r, 4, s.points.data(), s.colors.data(),
                                     s.parameters.data(), nullptr, nullptr);
    ASSERT_EQ(trace.named("glTexImage2D").size(), 1u);
    const std::vector<std::string> args = trace.named("glTexImage2D")[0].args;
    // The last argument is the address of the pixels, which may differ from run to run, so it is
    // left out of the comparison.
    const std::vector<std::string> leading(args.begin(), args.end() - 1);
    EXPECT_EQ(leading, (std::vector<std::string>{"GL_TEXTURE_2D", "0", "4", "2", "2", "0",
                                                 "GL_RGBA", "GL_UNSIGNED_BYTE"}));

    GLubyte texels[16] = {};
    // Reads the texture that is bound at this moment, so the check relies on the driver leaving
    // its texture bound after the draw.
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
    // The sixteen source bytes all differ, so a swapped row, column or channel shows. The first
    // texel here is the third of the image, the left one of its bottom row: blue 9, green 10, red
    // 11, alpha 12 become 11, 10, 9, 12.
    const GLubyte expected[16] = {11, 10, 9, 12, 15, 14, 13, 16, 3, 2, 1, 4, 7, 6, 5, 8};
    EXPECT_TRUE(std::equal(texels, texels + 16, expected));
    GLint wrap_s = 0, wrap_t = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrap_s);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &wrap_t);
    EXPECT_EQ(wrap_s, GL_REPEAT);
    EXPECT_EQ(wrap_t, GL_CLAMP);
}

TEST_F(DcTexturedTest, StripShowsTheImageUprightAndSkipsAlphaZeroTexels) {
    clear_to(black);
    HT_Rendition r = HI_Make_Rendition(width, height);
    // top row red, green; bottom row blue and a transparent texel
    use_texture(r, 2, 2, {red, green, blue, clear});
    Textured_Square s;
    HI_Draw_DCI_Textured_Polytriangle(device, &r, 4, s.dci_points.data(), s.colors.data(),
                                      s.parameters.data(), nullptr, nullptr);
    // The strip must leave texturing, the alpha test and the coordinate array off, or the next
    // untextured action would be drawn with them.
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_FALSE(glIsEnabled(GL_ALPHA_TEST));
    EXPECT_FALSE(ogl->texcoord_array_on);
    finish_picture();
    // The square is 32 pixels wide, so a texel covers 16 x 16 of them: 8 to 23 and 24 to 39 on
    // each axis. The probes stay one pixel inside these blocks.
    EXPECT_TRUE(probe_rect_rgba(9, 25, 14, 14, rgba_of(red))) << "top left";
    EXPECT_TRUE(probe_rect_rgba(25, 25, 14, 14, rgba_of(green))) << "top right";
    EXPECT_TRUE(probe_rect_rgba(9, 9, 14, 14, rgba_of(blue))) << "bottom left";
    EXPECT_TRUE(probe_rect_rgba(25, 9, 14, 14, rgba_of(black))) << "alpha 0 is not drawn";
}

TEST_F(DcTexturedTest, VertexColoursModulateTheTexels) {
    clear_to(black);
    HT_Rendition r = HI_Make_Rendition(width, height);
    // The last argument asks for vertex colours. A white texel times yellow is yellow, so the
    // colour seen comes from the vertices.
    use_texture(r, 1, 1, {white}, HT_WRAP_REPEAT, HT_WRAP_REPEAT, true);
    Textured_Square s;
    s.colors = {yellow, yellow, yellow, yellow};
    HI_Draw_DC_Textured_Polytriangle(device, &r, 4, s.points.data(), s.colors.data(),
                                     s.parameters.data(), nullptr, nullptr);
    // 0 stands for a colour not known. After a colour array the driver must not claim to know the
    // current one, or the next action in that colour would not send it.
    EXPECT_EQ(ogl->current_color, 0u);
    finish_picture();
    EXPECT_TRUE(probe_rect_rgba(9, 9, 30, 30, rgba_of(yellow)));
}

TEST_F(DcTexturedTest, WithoutVertexColoursTheTexelsShowUnchanged) {
    clear_to(black);
    HT_Rendition r = HI_Make_Rendition(width, height);
    use_texture(r, 1, 1, {green});
    // Texel, rendition colour and vertex colours are green, red and blue, so the pixel tells which
    // source was used.
    HI_Modify_Colors(r)->color = red;
    Textured_Square s;
    s.colors = {blue, blue, blue, blue};  // not used
    HI_Draw_DC_Textured_Polytriangle(device, &r, 4, s.points.data(), s.colors.data(),
                                     s.parameters.data(), nullptr, nullptr);
    finish_picture();
    EXPECT_TRUE(probe_rect_rgba(9, 9, 30, 30, rgba_of(green)));
}

TEST_F(DcTexturedTest, OneMaterialIsLoadedOncePerPicture) {
    HT_Rendition r = HI_Make_Rendition(width, height);
    use_texture(r, 1, 1, {red});
    Textured_Square s;
    const auto draw = [&](const HT_Rendition& with) {
        HI_Draw_DC_Textured_Polytriangle(device, &with, 4, s.points.data(), s.colors.data(),
                                         s.parameters.data(), nullptr, nullptr);
    };
    zp::Trace trace;
    draw(r);
    draw(r);
    EXPECT_EQ(trace.count("glTexImage2D"), 1u);
    EXPECT_EQ(trace.count("glDrawArrays"), 2u);
    // The record is the negated id of the material, and it decides whether the next strip has to
    // load.
    EXPECT_EQ(ogl->applied_texture_id, -r->colors->material->id);

    HT_Rendition other = HI_Make_Rendition(width, height);
    use_texture(other, 1, 1, {blue});
    draw(other);
    // The first material again: the other one took the single place in the cache, so r loads a
    // second time. That makes three loads: r, other, r.
    draw(r);
    EXPECT_EQ(trace.count("glTexImage2D"), 3u) << "another material replaces the texture";

    finish_picture();
    // r was the last texture loaded, so the load counted after trace.clear() is due to the new
    // picture and not to a change of material.
    next_picture();
    trace.clear();
    draw(r);
    EXPECT_EQ(trace.count("glTexImage2D"), 1u) << "a new picture loads it again";
}

TEST_F(DcTexturedTest, AFailedLoadHandsOverAndTheNextStripLoadsAgain) {
    HT_Rendition r = HI_Make_Rendition(width, height);
    use_texture(r, 1, 1, {red});
    Textured_Square s;
    zp::Trace trace;
    // One failure only: the first strip finds no buffer for the converted image, the second one
    // does.
    HI_Fail_Next_Allocation();
    HI_Draw_DC_Textured_Polytriangle(device, &r, 4, s.points.data(), s.colors.data(),
                                     s.parameters.data(), nullptr, nullptr);
    EXPECT_EQ(HI_Journal().size(), 1u);
    // Had the id been recorded in spite of the failure, the next strip would take the texture for
    // loaded and draw without it.
    EXPECT_EQ(ogl->applied_texture_id, 0);
    // The buffer is asked for before the first OpenGL call, so a failed load leaves nothing half
    // set up when the host takes over.
    EXPECT_TRUE(trace.calls().empty());
    HI_Draw_DC_Textured_Polytriangle(device, &r, 4, s.points.data(), s.colors.data(),
                                     s.parameters.data(), nullptr, nullptr);
    EXPECT_EQ(trace.count("glTexImage2D"), 1u);
    EXPECT_EQ(trace.count("glDrawArrays"), 1u);
}

TEST_F(DcTexturedTest, OpaquePatternDrawsTheContrastThenTheTextureThroughTheStipple) {
    clear_to(black);
    HT_Rendition r = HI_Make_Rendition(width, height);
    use_texture(r, 1, 1, {green});
    HI_Modify_Face(r)->pattern = 5;
    HI_Modify_Pattern_Style(r)->mode = 1;
    HI_Modify_Colors(r)->contrast_color = blue;
    Textured_Square s;
    zp::Trace trace;
    HI_Draw_DC_Textured_Polytriangle(device, &r, 4, s.points.data(), s.colors.data(),
                                     s.parameters.data(), nullptr, nullptr);
    // The first draw lays blue over the whole strip, the second puts the green texture through the
    // stipple on top.
    EXPECT_EQ(trace.count("glDrawArrays"), 2u);
    EXPECT_EQ(ogl->polygon_stipple, 5);
    EXPECT_FALSE(glIsEnabled(GL_POLYGON_STIPPLE));
    finish_picture();
    for (int y = 8; y < 40; ++y) {
        for (int x = 8; x < 40; ++x) {
            // A set bit in the table marks contrast, a clear one ink. Each byte holds eight pixels
            // with the leftmost in the top bit: x = 10 tests 0x80 >> 2 = 0x20. The pattern is
            // fixed to the window, not to the strip, so x and y are used as they are.
            const bool ink = !(REVIV.face_patterns[5][y % 8] & (0x80 >> (x % 8)));
            if (!probe_pixel_rgba(x, y, rgba_of(ink ? green : blue))) return;
        }
    }
}

// The platform's contexts share one namespace; a destroyed device must not
// leave anything behind that breaks the next one's texture.
TEST_F(DcTexturedTest, ASecondDeviceLoadsItsTextureAfterTheFirstIsGone) {
    // Two texels of different colours, so that a red texture left over from the first device would
    // show in the second round.
    for (HT_RGB32 texel : {red, green}) {
        SCOPED_TRACE(texel == red ? "first device" : "second device");
        clear_to(black);
        HT_Rendition r = HI_Make_Rendition(width, height);
        use_texture(r, 1, 1, {texel});
        Textured_Square s;
        HI_Draw_DC_Textured_Polytriangle(device, &r, 4, s.points.data(), s.colors.data(),
                                         s.parameters.data(), nullptr, nullptr);
        finish_picture();
        EXPECT_TRUE(probe_rect_rgba(9, 9, 30, 30, rgba_of(texel)));
        // Closing and opening inside the loop makes the second round run on a new device, and
        // next_picture() gives it a picture to draw in.
        close_device();
        open_device();
        next_picture();
    }
}

// A 2 x 2 texture across u, v from 0 to 2: beyond 1 a clamped axis keeps showing its last
// texel, a repeated one starts again from the first. Image rows: red, green over blue, yellow.
TEST_F(DcTexturedTest, ClampedAndRepeatedAxesShowOnThePixelsBeyondOne) {
    struct Case {
        int wrap_s, wrap_t;
    };
    const Case cases[] = {{HT_WRAP_CLAMP, HT_WRAP_REPEAT},
                          {HT_WRAP_REPEAT, HT_WRAP_CLAMP},
                          {HT_WRAP_CLAMP, HT_WRAP_CLAMP},
                          {HT_WRAP_REPEAT, HT_WRAP_REPEAT}};
    // column 0 or 1 of texture row 0 (the image's bottom row) or 1 (its top row)
    const auto texel = [](int column, int row) {
        // The image lists its top row first, OpenGL its bottom row. Hence red and green belong to
        // texture row 1, blue and yellow to row 0.
        return row ? (column ? green : red) : (column ? yellow : blue);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("wrap_s ") + (c.wrap_s == HT_WRAP_CLAMP ? "clamp" : "repeat") +
                     ", wrap_t " + (c.wrap_t == HT_WRAP_CLAMP ? "clamp" : "repeat"));
        clear_to(black);
        HT_Rendition r = HI_Make_Rendition(width, height);
        use_texture(r, 2, 2, {red, green, blue, yellow}, c.wrap_s, c.wrap_t);
        Textured_Square s;
        // 2 units over 32 pixels make 16 pixels per unit and 8 per texel. Pixel 25 has u = (25.5 -
        // 8) / 16, about 1.09, and pixel 30 about 1.41, so a probe from 25 to 30 stays within the
        // first half unit beyond 1.
        s.parameters = {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {2, 2, 0}};
        HI_Draw_DC_Textured_Polytriangle(device, &r, 4, s.points.data(), s.colors.data(),
                                         s.parameters.data(), nullptr, nullptr);
        finish_picture();
        // Beyond 1 a clamped axis stays on texel 1, the last one, and a repeated axis is back on
        // texel 0.
        const int past_s = c.wrap_s == HT_WRAP_CLAMP ? 1 : 0;
        const int past_t = c.wrap_t == HT_WRAP_CLAMP ? 1 : 0;
        // u in 1 .. 1.5 along the bottom; v in 1 .. 1.5 along the left side
        EXPECT_TRUE(probe_rect_rgba(25, 9, 6, 6, rgba_of(texel(past_s, 0))));
        EXPECT_TRUE(probe_rect_rgba(9, 25, 6, 6, rgba_of(texel(0, past_t))));
        EXPECT_TRUE(probe_rect_rgba(25, 25, 6, 6, rgba_of(texel(past_s, past_t))));
        next_picture();
    }
}

// Pattern-style modes without passes would leave the strip undrawn: the host takes it,
// except under the solid pattern, which needs no mode.
TEST_F(DcTexturedTest, PatternStyleModesOutsideTheFourGoToTheHost) {
    struct Case {
        int pattern, mode;
        bool host;
    };
    // 4 and -1 lie next to the modes 0 to 3 on either side. The last case keeps mode 4 but has the
    // solid pattern 64, and the driver draws it itself.
    const Case cases[] = {{5, 4, true}, {5, -1, true}, {5, 7, true}, {64, 4, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("pattern " + std::to_string(c.pattern) + ", mode " + std::to_string(c.mode));
        clear_to(black);
        HT_Rendition r = HI_Make_Rendition(width, height);
        use_texture(r, 1, 1, {green});
        HI_Modify_Face(r)->pattern = c.pattern;
        HI_Modify_Pattern_Style(r)->mode = c.mode;
        Textured_Square s;
        HI_Clear_Journal();
        zp::Trace trace;
        HI_Draw_DC_Textured_Polytriangle(device, &r, 4, s.points.data(), s.colors.data(),
                                         s.parameters.data(), nullptr, nullptr);
        const std::vector<HI_Journal_Entry> journal = HI_Journal();
        ASSERT_EQ(journal.size(), c.host ? 1u : 0u);
        // Only the hand-over is checked for these cases. What the host routine paints is not,
        // which is why the probe below is for the driver's own strip.
        if (c.host) {
            EXPECT_EQ(journal[0].routine, "HD_Standard_Draw_DC_Textured_Polytriangle");
            EXPECT_TRUE(trace.calls().empty()) << "handed over before anything is drawn";
        }
        finish_picture();
        if (!c.host) {
            EXPECT_TRUE(probe_rect_rgba(9, 9, 30, 30, rgba_of(green)));
        }
        next_picture();
    }
}

// An image OpenGL cannot take goes to the host every time, is never taken for the loaded
// texture, and leaves the texture that is loaded in place.
TEST_F(DcTexturedTest, AnImageLargerThanOpenGLTakesGoesToTheHostEveryTime) {
    GLint limit = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &limit);
    // The driver's own limit must equal OpenGL's, or the image below might not be too large in the
    // driver's eyes. ASSERT ends the test, as the rest would mean nothing.
    ASSERT_EQ(ogl->max_texture_size, limit);
    clear_to(black);
    HT_Rendition loaded = HI_Make_Rendition(width, height);
    use_texture(loaded, 1, 1, {green});
    HT_Rendition huge = HI_Make_Rendition(width, height);
    // One texel wider than allowed and one high, which keeps the image small in memory. The vector
    // has one entry for each texel of that width.
    use_texture(huge, limit + 1, 1, std::vector<HT_RGB32>(size_t(limit) + 1, red));
    Textured_Square s;
    const auto draw = [&](const HT_Rendition& with) {
        HI_Draw_DC_Textured_Polytriangle(device, &with, 4, s.points.data(), s.colors.data(),
                                         s.parameters.data(), nullptr, nullptr);
    };
    // The small texture goes in before the trace starts, so the trace must show no load at all up
    // to the end of the test.
    draw(loaded);
    HI_Clear_Journal();
    zp::Trace trace;
    draw(huge);
    // The second strip is the one that matters: if the first had put the image on record as
    // loaded, this one would be drawn with the wrong texture and not reach the host.
    draw(huge);
    EXPECT_EQ(trace.count("glTexImage2D"), 0u);
    EXPECT_EQ(trace.count("glDrawArrays"), 0u);
    const std::vector<HI_Journal_Entry> journal = HI_Journal();
    ASSERT_EQ(journal.size(), 2u) << "every strip of it reaches the host";
    EXPECT_EQ(journal[1].routine, "HD_Standard_Draw_DC_Textured_Polytriangle");
    // The record still names the small texture, which is true because the size is refused before
    // OpenGL's texture is touched.
    EXPECT_EQ(ogl->applied_texture_id, -loaded->colors->material->id);
    draw(loaded);
    EXPECT_EQ(trace.count("glTexImage2D"), 0u) << "the loaded texture is still the one in OpenGL";
    finish_picture();
    EXPECT_TRUE(probe_rect_rgba(9, 9, 30, 30, rgba_of(green)));
}

}  // namespace
