// Buffer names on a stereo double-buffered window reach exactly the colour buffers they name, for
// drawing and for reading; invalid names raise the error real GL raises and change nothing.
#include "platform_test.h"

using namespace platform_test;

namespace {

// Draws into small windows and reads each colour buffer back, to show which buffers a name really
// reaches. The stereo tests share a format that is both stereo and double-buffered and so has four
// colour buffers; the mono test checks that names without a buffer are refused. The usual path is
// to select a buffer with glDrawBuffer, clear or draw, then compare the whole window read through
// GLWindow. The last test adds depth testing, to tell a depth buffer shared by the eyes from one
// for each.
constexpr int W = 8, H = 8;
const Rgba black{0, 0, 0, 255}, red{255, 0, 0, 255}, green{0, 255, 0, 255};
// Bit i stands for all_buffers[i]: FL = 1 << 0 is front_left and BR = 1 << 3 is back_right. The
// two orders must change together, or the wrong buffers are checked.
enum : unsigned { FL = 1, BL = 2, FR = 4, BR = 8 };
const zp::Buffer all_buffers[] = {zp::Buffer::front_left, zp::Buffer::back_left,
                                  zp::Buffer::front_right, zp::Buffer::back_right};

int stereo_format() {
    return default_format_where(
        [](const PIXELFORMATDESCRIPTOR& p) { return has(p, PFD_STEREO | PFD_DOUBLEBUFFER); });
}

// With both matrices at identity, the rectangle from -1 to 1 covers the whole viewport. The
// current colour and the matrix mode, GL_MODELVIEW, stay changed afterwards.
void draw_full_rect(Rgba c) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glColor4ub(GLubyte(c.r), GLubyte(c.g), GLubyte(c.b), GLubyte(c.a));
    glRectf(-1, -1, 1, 1);
}

struct DrawCase {
    const char* name;
    GLenum mode;
    unsigned buffers;
};
// GoogleTest finds this by argument lookup and prints the case's name in its messages instead of
// raw bytes.
void PrintTo(const DrawCase& c, std::ostream* os) {
    *os << c.name;
}

class StereoDrawBuffer : public testing::TestWithParam<DrawCase> {
  protected:
    // The window is a member, so it is built before SetUp; a failed assertion here keeps the test
    // body from running.
    void SetUp() override { ASSERT_TRUE(w.ok()); }
    GLWindow w{W, H, stereo_format()};
};

TEST_P(StereoDrawBuffer, DrawingReachesExactlyTheNamedBuffers) {
    // One clear through this name makes all four buffers black, so a buffer that drawing should
    // not reach has known contents.
    glDrawBuffer(GL_FRONT_AND_BACK);
    clear_color(black);
    glDrawBuffer(GetParam().mode);
    ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    draw_full_rect(red);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE("buffer " + std::to_string(i));
        // GL_LEFT, for example, has FL | BL = 3: buffers 0 and 1 must be red, 2 and 3 still black.
        const bool named = GetParam().buffers & (1u << i);
        EXPECT_TRUE(probe_rect_rgba(w.read(all_buffers[i]), 0, 0, W, H, named ? red : black, 0));
    }
}

// The "none" case has mask 0, so drawing must leave all four buffers black. The names become part
// of the test names, so they must be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Platform, StereoDrawBuffer,
    testing::Values(DrawCase{"front", GL_FRONT, FL | FR}, DrawCase{"back", GL_BACK, BL | BR},
                    DrawCase{"left", GL_LEFT, FL | BL}, DrawCase{"right", GL_RIGHT, FR | BR},
                    DrawCase{"front_and_back", GL_FRONT_AND_BACK, FL | BL | FR | BR},
                    DrawCase{"front_left", GL_FRONT_LEFT, FL},
                    DrawCase{"front_right", GL_FRONT_RIGHT, FR},
                    DrawCase{"back_left", GL_BACK_LEFT, BL},
                    DrawCase{"back_right", GL_BACK_RIGHT, BR}, DrawCase{"none", GL_NONE, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Stereo, LeftAndRightBackBuffersHoldWhatWasDrawnIntoEach) {
    GLWindow w(W, H, stereo_format());
    ASSERT_TRUE(w.ok());
    glDrawBuffer(GL_BACK_LEFT);
    draw_full_rect(red);
    // Both eyes are drawn before either is read; if they shared one buffer, the left would show
    // green.
    glDrawBuffer(GL_BACK_RIGHT);
    draw_full_rect(green);
    EXPECT_TRUE(probe_rect_rgba(w.read(zp::Buffer::back_left), 0, 0, W, H, red, 0));
    EXPECT_TRUE(probe_rect_rgba(w.read(zp::Buffer::back_right), 0, 0, W, H, green, 0));
}

TEST(Stereo, ReadBufferNamesPickTheBufferGlReadPixelsReads) {
    GLWindow w(W, H, stereo_format());
    ASSERT_TRUE(w.ok());
    struct Case {
        GLenum draw;
        Rgba colour;
    };
    // Each buffer gets its own red level, so one pixel is enough to tell which buffer was read.
    const Case fills[] = {{GL_FRONT_LEFT, {10, 0, 0, 255}},
                          {GL_BACK_LEFT, {20, 0, 0, 255}},
                          {GL_FRONT_RIGHT, {30, 0, 0, 255}},
                          {GL_BACK_RIGHT, {40, 0, 0, 255}}};
    for (const Case& c : fills) {
        glDrawBuffer(c.draw);
        clear_color(c.colour);
    }
    // Reading takes a single buffer, so a name that covers several picks one: GL_FRONT and GL_LEFT
    // read front left (10), GL_BACK reads back left (20) and GL_RIGHT reads front right (30).
    const std::pair<GLenum, int> reads[] = {
        {GL_FRONT_LEFT, 10}, {GL_BACK_LEFT, 20}, {GL_FRONT_RIGHT, 30}, {GL_BACK_RIGHT, 40},
        {GL_FRONT, 10},      {GL_BACK, 20},      {GL_LEFT, 10},        {GL_RIGHT, 30},
    };
    for (const auto& [mode, red_level] : reads) {
        glReadBuffer(mode);
        GLint selected = 0;
        glGetIntegerv(GL_READ_BUFFER, &selected);
        // The query gives back the name as it was set, not the buffer it stands for: GL_FRONT
        // stays GL_FRONT.
        EXPECT_EQ(selected, GLint(mode));
        GLubyte pixel[4] = {};
        glReadPixels(1, 1, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        EXPECT_EQ(pixel[0], red_level) << "read buffer 0x" << std::hex << mode;
    }
}

TEST(Stereo, AttributeStackRestoresTheDrawBuffer) {
    GLWindow w(W, H, stereo_format());
    ASSERT_TRUE(w.ok());
    glDrawBuffer(GL_BACK_RIGHT);
    // The draw buffer belongs to the GL_COLOR_BUFFER_BIT group, so the pop below brings back
    // GL_BACK_RIGHT.
    glPushAttrib(GL_COLOR_BUFFER_BIT);
    glDrawBuffer(GL_FRONT_LEFT);
    glPopAttrib();
    GLint selected = 0;
    glGetIntegerv(GL_DRAW_BUFFER, &selected);
    EXPECT_EQ(selected, GLint(GL_BACK_RIGHT));
    // The query shows only the recorded state; drawing shows that the real target went back as
    // well.
    draw_full_rect(green);
    EXPECT_TRUE(probe_rect_rgba(w.read(zp::Buffer::back_right), 0, 0, W, H, green, 0));
    // Nothing here drew into front left, so this also expects the front of a new window to be
    // opaque black.
    EXPECT_TRUE(probe_rect_rgba(w.read(zp::Buffer::front_left), 0, 0, W, H, {0, 0, 0, 255}, 0));
}

TEST(MonoWindow, InvalidBufferNamesRaiseTheirErrorAndChangeNothing) {
    GLWindow w(W, H, default_format_where([](const PIXELFORMATDESCRIPTOR& p) {
                   return has(p, PFD_DOUBLEBUFFER) && !has(p, PFD_STEREO);
               }));
    ASSERT_TRUE(w.ok());
    // Real buffer names that this window has no buffer for raise GL_INVALID_OPERATION; a value
    // that is no buffer name at all raises GL_INVALID_ENUM.
    const std::pair<GLenum, GLenum> cases[] = {
        {GL_RIGHT, GL_INVALID_OPERATION},
        {GL_FRONT_RIGHT, GL_INVALID_OPERATION},
        {GL_AUX0, GL_INVALID_OPERATION},
        {GL_TEXTURE_2D, GL_INVALID_ENUM},
    };
    for (const auto& [mode, error] : cases) {
        glDrawBuffer(mode);
        // glGetError also clears the error, so the draw and the read call are each checked right
        // after they are made.
        EXPECT_EQ(glGetError(), error) << "draw buffer 0x" << std::hex << mode;
        glReadBuffer(mode);
        EXPECT_EQ(glGetError(), error) << "read buffer 0x" << std::hex << mode;
        GLint draw = 0, read = 0;
        glGetIntegerv(GL_DRAW_BUFFER, &draw);
        glGetIntegerv(GL_READ_BUFFER, &read);
        // GL_BACK is the initial selection of a double-buffered context, so each refused name must
        // have left it in place.
        EXPECT_EQ(draw, GLint(GL_BACK));
        EXPECT_EQ(read, GLint(GL_BACK));
    }
    draw_full_rect(red);
    EXPECT_TRUE(probe_rect_rgba(w.read(zp::Buffer::back_left), 0, 0, W, H, red, 0));
}

}  // namespace

namespace {

void draw_rect_at_depth(Rgba c, float z) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glColor4ub(GLubyte(c.r), GLubyte(c.g), GLubyte(c.b), GLubyte(c.a));
    glBegin(GL_QUADS);
    glVertex3f(-1, -1, z);
    glVertex3f(1, -1, z);
    glVertex3f(1, 1, z);
    glVertex3f(-1, 1, z);
    glEnd();
}

// Where the window's configuration lists "GL_Vuzadade_stereo_depth", each eye's buffers alone
// test and write a depth buffer of their own, and a depth clear naming both eyes clears both;
// otherwise the eyes share one.
TEST(Stereo, ADepthBufferPerEyeWhereTheWindowListsIt) {
    for (bool listed : {false, true}) {
        SCOPED_TRACE(listed ? "listed" : "not listed");
        GLWindow w(W, H, stereo_format());
        ASSERT_TRUE(w.ok());
        // Switched on in both passes, so the listed extension is the only difference between them.
        zp::emulate_board_extensions(w.window(), true);
        if (listed)
            zp::set_gl_strings(w.window(),
                               {std::nullopt, std::nullopt, "GL_Vuzadade_stereo_depth"});
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glDrawBuffer(GL_BACK);
        glClearColor(0, 0, 0, 1);
        // Both eyes start black, with depth at the default clear value of 1.
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glDrawBuffer(GL_BACK_RIGHT);
        draw_rect_at_depth(red, -0.5f);
        glDrawBuffer(GL_BACK_LEFT);
        // The right eye has written 0.25. With a shared depth buffer 0.75 < 0.25 fails and the
        // left eye stays black; with its own, 0.75 < 1 passes and it turns green.
        draw_rect_at_depth(green, 0.5f);
        EXPECT_TRUE(
            probe_rect_rgba(w.read(zp::Buffer::back_left), 0, 0, W, H, listed ? green : black, 0))
            << "the far rectangle behind the other eye's near one";
        glDrawBuffer(GL_BACK);
        // Only depth is cleared, so the right eye still shows red until the next rectangle passes
        // its test.
        glClear(GL_DEPTH_BUFFER_BIT);
        glDrawBuffer(GL_BACK_RIGHT);
        // At 0.75 this fails against the old 0.25, so green appears only if the clear reached the
        // right eye's depth.
        draw_rect_at_depth(green, 0.5f);
        EXPECT_TRUE(probe_rect_rgba(w.read(zp::Buffer::back_right), 0, 0, W, H, green, 0))
            << "after a depth clear of both eyes";
        zp::emulate_board_extensions(w.window(), false);
    }
}

}  // namespace
