// Pixel formats: the default list, and that every format's window has the buffers and bits its
// description says, seen through GL queries and through real pixels.
#include <cmath>
#include <cstring>

#include "platform_test.h"

using namespace platform_test;

namespace {

// Compares what a pixel format's description promises with what a window using it delivers. The
// first tests look at the default list and at the rules for describing, setting and binding
// formats. The parameterised fixture then opens a 16x8 window for each default format in turn and
// checks its description against GL state queries, the set of colour buffers, and the colour,
// depth and stencil values read back after clears. Format indices are 1-based throughout, so index
// n is element n - 1 of the list.
constexpr int W = 16, H = 8;

TEST(DefaultPixelFormats, ListHasTheKindsOfABoardDriverAndTheGenericFormats) {
    const DWORD board = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    struct Kind {
        const char* what;
        bool (*matches)(const PIXELFORMATDESCRIPTOR&);
    };
    // The lambdas capture nothing, so they convert to the plain function pointer in Kind. The
    // kinds may overlap: one format can satisfy several rows, and a row fails when no format
    // matches it.
    const Kind kinds[] = {
        {"accelerated RGBA32 d24 s8 swap copy",
         [](const PIXELFORMATDESCRIPTOR& p) {
             return !has(p, PFD_GENERIC_FORMAT) && has(p, PFD_SWAP_COPY) && p.cColorBits == 32 &&
                    p.cDepthBits == 24 && p.cStencilBits == 8 && !has(p, PFD_STEREO);
         }},
        {"accelerated RGBA32 d24 s8 swap exchange",
         [](const PIXELFORMATDESCRIPTOR& p) {
             return !has(p, PFD_GENERIC_FORMAT) && has(p, PFD_SWAP_EXCHANGE) &&
                    p.cColorBits == 32 && p.cDepthBits == 24 && p.cStencilBits == 8;
         }},
        {"without stencil",
         [](const PIXELFORMATDESCRIPTOR& p) {
             return !has(p, PFD_GENERIC_FORMAT) && p.cStencilBits == 0;
         }},
        {"16 depth bits", [](const PIXELFORMATDESCRIPTOR& p) { return p.cDepthBits == 16; }},
        {"16-bit colour", [](const PIXELFORMATDESCRIPTOR& p) { return p.cColorBits == 16; }},
        {"stereo", [](const PIXELFORMATDESCRIPTOR& p) { return has(p, PFD_STEREO); }},
        {"single-buffered",
         [](const PIXELFORMATDESCRIPTOR& p) { return !has(p, PFD_DOUBLEBUFFER); }},
        {"generic with 32 depth bits",
         [](const PIXELFORMATDESCRIPTOR& p) {
             // Generic formats may also carry the accelerated flag, so it is ruled out here to
             // find a purely generic one.
             return has(p, PFD_GENERIC_FORMAT) && !has(p, PFD_GENERIC_ACCELERATED) &&
                    p.cDepthBits == 32;
         }},
        {"generic accelerated",
         [](const PIXELFORMATDESCRIPTOR& p) {
             // has() requires both bits together, so a format with just one of them does not
             // count.
             return has(p, PFD_GENERIC_FORMAT | PFD_GENERIC_ACCELERATED);
         }},
    };
    for (const Kind& k : kinds) EXPECT_NE(default_format_where(k.matches), 0) << k.what;
    for (const PIXELFORMATDESCRIPTOR& p : zp::default_pixel_formats()) {
        EXPECT_EQ(p.nSize, sizeof(PIXELFORMATDESCRIPTOR));
        EXPECT_EQ(p.iPixelType, PFD_TYPE_RGBA);
        EXPECT_TRUE(has(p, PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL));
        EXPECT_TRUE(has(p, board) || !has(p, PFD_DOUBLEBUFFER));
    }
}

TEST(DefaultPixelFormats, DescribePixelFormatCountsAndCopiesTheList) {
    HWND window = zp::create_window(W, H);
    HDC dc = GetDC(window);
    const auto formats = zp::default_pixel_formats();
    // With a null descriptor the call serves as a query for the number of formats.
    EXPECT_EQ(DescribePixelFormat(dc, 0, sizeof(PIXELFORMATDESCRIPTOR), nullptr),
              int(formats.size()));
    PIXELFORMATDESCRIPTOR pfd{};
    EXPECT_EQ(DescribePixelFormat(dc, 2, sizeof pfd, &pfd), int(formats.size()));
    // Index 2 is the second element, formats[1]. The comparison covers the whole structure, so
    // each field must be copied unchanged.
    EXPECT_EQ(std::memcmp(&pfd, &formats[1], sizeof pfd), 0);
    // One past the last valid index gives 0, the failure result.
    EXPECT_EQ(DescribePixelFormat(dc, int(formats.size()) + 1, sizeof pfd, &pfd), 0);
    zp::destroy_window(window);
}

TEST(PixelFormat, AWindowKeepsTheFirstFormatEverSet) {
    HWND window = zp::create_window(W, H);
    HDC dc = GetDC(window);
    EXPECT_EQ(GetPixelFormat(dc), 0);
    EXPECT_EQ(SetPixelFormat(dc, 2, nullptr), TRUE);
    // The second choice is refused and the query below still gives 2, so a window's format cannot
    // be changed once set.
    EXPECT_EQ(SetPixelFormat(dc, 5, nullptr), FALSE);
    EXPECT_EQ(GetPixelFormat(dc), 2);
    zp::destroy_window(window);
}

TEST(PixelFormat, ContextsNeedAFormatAndMatchingWindows) {
    // Two windows are needed because a window's format is fixed by its first setting: a gets a
    // swap-copy format and b a single-buffered one.
    HWND a = zp::create_window(W, H), b = zp::create_window(W, H);
    EXPECT_EQ(wglCreateContext(GetDC(a)), nullptr) << "no format set yet";
    const int copy = default_format_where([](auto& p) { return has(p, PFD_SWAP_COPY); });
    const int single = default_format_where([](auto& p) { return !has(p, PFD_DOUBLEBUFFER); });
    SetPixelFormat(GetDC(a), copy, nullptr);
    SetPixelFormat(GetDC(b), single, nullptr);
    HGLRC rc = wglCreateContext(GetDC(a));
    ASSERT_NE(rc, nullptr);
    EXPECT_EQ(wglMakeCurrent(GetDC(b), rc), FALSE) << "a context only binds to its own format";
    // Nothing was current before the refused call, and it must not leave rc half bound.
    EXPECT_EQ(wglGetCurrentContext(), nullptr);
    EXPECT_EQ(wglMakeCurrent(GetDC(a), rc), TRUE);
    EXPECT_EQ(wglGetCurrentContext(), rc);
    // Releases the context before it is deleted and before its window goes away.
    wglMakeCurrent(nullptr, nullptr);
    wglDeleteContext(rc);
    zp::destroy_window(a);
    zp::destroy_window(b);
}

TEST(PixelFormat, AWindowsOwnListIsWhatItDescribesAndUses) {
    // Starts from a default format to keep its size, version and flags, then narrows it to 5-6-5
    // colour without alpha, 16 depth bits and no stencil. Handed over as the window's whole list,
    // it is index 1.
    PIXELFORMATDESCRIPTOR only = zp::default_pixel_formats()[0];
    only.cColorBits = 16, only.cRedBits = 5, only.cGreenBits = 6, only.cBlueBits = 5;
    only.cAlphaBits = 0, only.cDepthBits = 16, only.cStencilBits = 0;
    GLWindow w(W, H, 1, {only});
    ASSERT_TRUE(w.ok());
    EXPECT_EQ(DescribePixelFormat(w.dc(), 0, sizeof only, nullptr), 1);
    // The bit counts come from the live context, so they show that the window's own list was used
    // to create it and not just to describe it.
    GLint bits[3] = {};
    glGetIntegerv(GL_RED_BITS, &bits[0]);
    glGetIntegerv(GL_GREEN_BITS, &bits[1]);
    glGetIntegerv(GL_DEPTH_BITS, &bits[2]);
    EXPECT_EQ(bits[0], 5);
    EXPECT_EQ(bits[1], 6);
    EXPECT_EQ(bits[2], 16);
}

// ---- every default format ----

class EachDefaultFormat : public testing::TestWithParam<int> {
  protected:
    void SetUp() override { ASSERT_TRUE(w.ok()) << "format " << GetParam(); }
    const PIXELFORMATDESCRIPTOR& pfd() const { return w.pfd(); }
    bool doublebuffer() const { return has(pfd(), PFD_DOUBLEBUFFER); }
    bool stereo() const { return has(pfd(), PFD_STEREO); }
    // gtest sets the parameter before it constructs the fixture, so GetParam() is usable in this
    // initializer. SetUp then stops the test if the window or context failed.
    GLWindow w{W, H, GetParam()};
};

// Format 3 with 32 colour, 8 alpha, 24 depth and 8 stencil bits and two buffers becomes
// "f3_c32a8_d24s8_double". The leading index keeps names unique when two formats have the same
// bits and flags.
std::string format_name(const testing::TestParamInfo<int>& info) {
    const PIXELFORMATDESCRIPTOR p = zp::default_pixel_formats()[info.param - 1];
    std::string s = "f" + std::to_string(info.param) + "_c" + std::to_string(p.cColorBits) + "a" +
                    std::to_string(p.cAlphaBits) + "_d" + std::to_string(p.cDepthBits) + "s" +
                    std::to_string(p.cStencilBits);
    if (has(p, PFD_DOUBLEBUFFER)) s += "_double";
    if (has(p, PFD_STEREO)) s += "_stereo";
    if (has(p, PFD_SWAP_COPY)) s += "_copy";
    if (has(p, PFD_SWAP_EXCHANGE)) s += "_exchange";
    if (has(p, PFD_GENERIC_FORMAT)) s += "_generic";
    if (has(p, PFD_GENERIC_ACCELERATED)) s += "_accelerated";
    return s;
}

TEST_P(EachDefaultFormat, QueriesAnswerAsTheFormatSays) {
    struct Query {
        GLenum pname;
        int expected;
    };
    const Query queries[] = {
        {GL_DOUBLEBUFFER, doublebuffer()},
        {GL_STEREO, stereo()},
        {GL_RED_BITS, pfd().cRedBits},
        {GL_GREEN_BITS, pfd().cGreenBits},
        {GL_BLUE_BITS, pfd().cBlueBits},
        {GL_ALPHA_BITS, pfd().cAlphaBits},
        {GL_DEPTH_BITS, pfd().cDepthBits},
        {GL_STENCIL_BITS, pfd().cStencilBits},
        {GL_DRAW_BUFFER, int(doublebuffer() ? GL_BACK : GL_FRONT)},
        {GL_READ_BUFFER, int(doublebuffer() ? GL_BACK : GL_FRONT)},
    };
    for (const Query& q : queries) {
        // The starting values, -1 and 2, match no expected answer, so a getter that writes nothing
        // is noticed.
        GLint i = -1;
        GLfloat f = -1;
        GLdouble d = -1;
        GLboolean b = 2;
        glGetIntegerv(q.pname, &i);
        glGetFloatv(q.pname, &f);
        glGetDoublev(q.pname, &d);
        glGetBooleanv(q.pname, &b);
        EXPECT_EQ(i, q.expected) << "pname 0x" << std::hex << q.pname;
        EXPECT_EQ(f, float(q.expected)) << "pname 0x" << std::hex << q.pname;
        EXPECT_EQ(d, double(q.expected)) << "pname 0x" << std::hex << q.pname;
        // GL converts any nonzero value to GL_TRUE, so 24 depth bits read as true and 0 stencil
        // bits as false.
        EXPECT_EQ(b, q.expected ? GL_TRUE : GL_FALSE) << "pname 0x" << std::hex << q.pname;
    }
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// Each buffer name either selects buffers the window has, which then alone receive a clear, or
// fails with GL_INVALID_OPERATION and leaves the selection as it was.
TEST_P(EachDefaultFormat, EachColourBufferExistsExactlyWhenTheFormatHasIt) {
    struct Named {
        GLenum name;
        zp::Buffer buffer;
        bool exists;
    };
    const Named buffers[] = {
        {GL_FRONT_LEFT, zp::Buffer::front_left, true},
        {GL_BACK_LEFT, zp::Buffer::back_left, doublebuffer()},
        {GL_FRONT_RIGHT, zp::Buffer::front_right, stereo()},
        {GL_BACK_RIGHT, zp::Buffer::back_right, stereo() && doublebuffer()},
    };
    // One colour per buffer, so a clear that spills into another buffer shows up. The channels are
    // all 0 or 255, which any bit depth stores exactly; that is why the later probe can use a
    // tolerance of 0.
    const Rgba colours[] = {
        {255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 0, 255}};
    const GLenum initial = doublebuffer() ? GL_BACK : GL_FRONT;
    for (size_t i = 0; i < std::size(buffers); ++i) {
        // Returns to a selection that is known to work, so a refused name has a definite value to
        // fall back to.
        glDrawBuffer(initial);
        glDrawBuffer(buffers[i].name);
        GLint selected = 0;
        glGetIntegerv(GL_DRAW_BUFFER, &selected);
        if (!buffers[i].exists) {
            EXPECT_EQ(glGetError(), GLenum(GL_INVALID_OPERATION)) << "buffer " << i;
            EXPECT_EQ(selected, GLint(initial)) << "buffer " << i;
            EXPECT_TRUE(w.read(buffers[i].buffer).rgba.empty()) << "buffer " << i;
            continue;
        }
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << "buffer " << i;
        EXPECT_EQ(selected, GLint(buffers[i].name));
        clear_color(colours[i]);
    }
    // Reads back after all the clears are done; checking inside the first loop would miss a later
    // clear overwriting an earlier buffer.
    for (size_t i = 0; i < std::size(buffers); ++i) {
        if (!buffers[i].exists) continue;
        SCOPED_TRACE("buffer " + std::to_string(i));
        EXPECT_TRUE(probe_rect_rgba(w.read(buffers[i].buffer), 0, 0, W, H, colours[i], 0));
    }
}

// Rounds v to the nearest level the bits can hold and scales that level to 0..255. For 0.53 in 5
// bits, 16.43 becomes 16, and 16 * 255 / 31 gives 132; in 8 bits the result is 135. A channel
// without bits reads as 255, which matters for formats without alpha.
int expand(double v, int bits) {
    if (bits == 0) return 255;
    const int top = (1 << bits) - 1;
    const long q = std::lround(v * top);
    return int(std::lround(q * 255.0 / top));
}

TEST_P(EachDefaultFormat, ColourIsStoredWithTheFormatsBits) {
    const double r = 0.53, g = 0.27, b = 0.81, a = 0.25;
    glClearColor(float(r), float(g), float(b), float(a));
    glClear(GL_COLOR_BUFFER_BIT);
    const Rgba expected{expand(r, pfd().cRedBits), expand(g, pfd().cGreenBits),
                        expand(b, pfd().cBlueBits), expand(a, pfd().cAlphaBits)};
    const zp::Buffer drawn = doublebuffer() ? zp::Buffer::back_left : zp::Buffer::front_left;
    // A tolerance of 1 allows for rounding yet still separates 5-bit red from 8-bit red, which
    // differ by 3 here.
    EXPECT_TRUE(probe_rect_rgba(w.read(drawn), 0, 0, W, H, expected, 1));
}

TEST_P(EachDefaultFormat, DepthAndStencilHaveTheFormatsBits) {
    const double clear_depth = 0.1;  // halfway between two 16-bit depth levels
    // 0.1 * 65535 = 6553.5, so a 16-bit buffer is off by half a step, about 7.6e-6, whichever way
    // it rounds. A 24-bit step is about 6e-8, far below the 1e-6 limit, so the error tells the two
    // depths apart.
    glClearDepth(clear_depth);
    glClearStencil(0xA5);
    glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    const std::vector<float> depth = zp::read_depth(w.window());
    ASSERT_EQ(depth.size(), size_t(W * H));
    const double error = std::fabs(depth[0] - clear_depth);
    if (pfd().cDepthBits == 16) {
        EXPECT_NEAR(error, 0.5 / 65535, 1e-6) << "16-bit depth rounds 0.1 by half a step";
    } else {
        EXPECT_LT(error, 1e-6) << pfd().cDepthBits << " depth bits are finer than 16";
    }
    const std::vector<uint8_t> stencil = zp::read_stencil(w.window());
    if (pfd().cStencilBits == 0) {
        // Without stencil bits the read must give no values at all, rather than a plane of zeros.
        EXPECT_TRUE(stencil.empty());
    } else {
        ASSERT_EQ(stencil.size(), size_t(W * H));
        // Looks at the last pixel, so the clear has to have reached the far corner.
        EXPECT_EQ(stencil[W * H - 1], 0xA5);
    }
}

// Range leaves out its end, so the + 1 makes the parameters run from 1 to the size of the list.
INSTANTIATE_TEST_SUITE_P(Platform, EachDefaultFormat,
                         testing::Range(1, int(zp::default_pixel_formats().size()) + 1),
                         format_name);

}  // namespace
