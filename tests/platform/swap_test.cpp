// SwapBuffers: copy and exchange differ in what the back buffer holds afterwards; swaps work with
// or without a context current and leave the caller's context as it was.
#include "platform_test.h"

using namespace platform_test;

namespace {

// Fills the front and back buffers with different colours, swaps, and reads them back to see where
// each colour went. The parameterised tests run the same steps on mono and stereo formats of both
// swap kinds; the fixture picks the format, opens the window and fills it. Two further tests cover
// a single-buffered window and a window with no pixel format.
constexpr int W = 12, H = 10;
const Rgba old_front{0, 0, 255, 255}, drawn{255, 0, 0, 255}, drawn_right{0, 255, 0, 255};

// flags must match exactly within the mask used by format_for; copies tells whether the back
// buffer keeps its picture after a swap.
struct SwapCase {
    const char* name;
    DWORD flags;  // besides PFD_DOUBLEBUFFER
    bool copies;
};
void PrintTo(const SwapCase& c, std::ostream* os) {
    *os << c.name;
}

class Swap : public testing::TestWithParam<SwapCase> {
  protected:
    // Static, because it runs in the initializer of w. The masked flags must equal the case's
    // flags, so "copy" also rules out stereo; no case sets PFD_GENERIC_FORMAT, so generic formats
    // are never chosen.
    static int format_for(const SwapCase& c) {
        return default_format_where([&](const PIXELFORMATDESCRIPTOR& p) {
            const DWORD mask = PFD_STEREO | PFD_SWAP_COPY | PFD_SWAP_EXCHANGE | PFD_GENERIC_FORMAT;
            return has(p, PFD_DOUBLEBUFFER) && (p.dwFlags & mask) == c.flags;
        });
    }
    void SetUp() override {
        // Zero means that no format matched; checking it first names the case instead of just
        // reporting a failed window.
        ASSERT_NE(format_for(GetParam()), 0) << GetParam().name;
        ASSERT_TRUE(w.ok());
    }
    bool stereo() const { return has(w.pfd(), PFD_STEREO); }

    // Front: old_front in both eyes; back: drawn (left) and drawn_right (right eye of stereo).
    void fill() {
        glDrawBuffer(GL_FRONT);
        clear_color(old_front);
        // On stereo formats this clears both back buffers, so the right one has to be filled after
        // it.
        glDrawBuffer(GL_BACK);
        clear_color(drawn);
        if (stereo()) {
            glDrawBuffer(GL_BACK_RIGHT);
            clear_color(drawn_right);
        }
    }
    bool probe(zp::Buffer b, Rgba expected) {
        return probe_rect_rgba(w.read(b), 0, 0, W, H, expected, 0);
    }

    GLWindow w{W, H, format_for(GetParam())};
};

TEST_P(Swap, PresentsTheBackBufferAndLeavesTheBackAsTheSwapKindSays) {
    fill();
    ASSERT_EQ(SwapBuffers(w.dc()), TRUE);
    EXPECT_TRUE(probe(zp::Buffer::front_left, drawn));
    // A copy leaves the drawn picture in the back; an exchange puts the old front there.
    EXPECT_TRUE(probe(zp::Buffer::back_left, GetParam().copies ? drawn : old_front));
    if (stereo()) {
        EXPECT_TRUE(probe(zp::Buffer::front_right, drawn_right));
        EXPECT_TRUE(probe(zp::Buffer::back_right, GetParam().copies ? drawn_right : old_front));
    }
}

TEST_P(Swap, WorksWithNoContextCurrentAndLeavesNoneCurrent) {
    fill();
    wglMakeCurrent(nullptr, nullptr);
    ASSERT_EQ(SwapBuffers(w.dc()), TRUE);
    EXPECT_EQ(wglGetCurrentContext(), nullptr);
    EXPECT_TRUE(probe(zp::Buffer::front_left, drawn));
    // The second swap tells the kinds apart from the front alone: a copy presents the same picture
    // again, an exchange brings old_front back.
    ASSERT_EQ(SwapBuffers(w.dc()), TRUE);
    EXPECT_TRUE(probe(zp::Buffer::front_left, GetParam().copies ? drawn : old_front));
}

TEST_P(Swap, KeepsTheCallersContextDrawingIntoTheWindow) {
    fill();
    ASSERT_EQ(SwapBuffers(w.dc()), TRUE);
    EXPECT_EQ(wglGetCurrentContext(), w.context());
    EXPECT_EQ(wglGetCurrentDC(), w.dc());
    const Rgba next{10, 20, 30, 255};
    // No context is made current again here: the same context must now reach the new back buffer,
    // not the one just presented.
    glDrawBuffer(GL_BACK_LEFT);
    clear_color(next);
    EXPECT_TRUE(probe(zp::Buffer::back_left, next));
    EXPECT_TRUE(probe(zp::Buffer::front_left, drawn));
}

INSTANTIATE_TEST_SUITE_P(Platform, Swap,
                         testing::Values(SwapCase{"copy", PFD_SWAP_COPY, true},
                                         SwapCase{"exchange", PFD_SWAP_EXCHANGE, false},
                                         SwapCase{"stereo_copy", PFD_STEREO | PFD_SWAP_COPY, true},
                                         SwapCase{"stereo_exchange", PFD_STEREO | PFD_SWAP_EXCHANGE,
                                                  false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SwapSingleBuffered, SucceedsAndLeavesTheFrontAlone) {
    GLWindow w(W, H, default_format_where([](auto& p) { return !has(p, PFD_DOUBLEBUFFER); }));
    ASSERT_TRUE(w.ok());
    // A single-buffered context draws to the front from the start, so this colour is already
    // visible and the swap has nothing to move.
    clear_color(drawn);
    EXPECT_EQ(SwapBuffers(w.dc()), TRUE);
    EXPECT_TRUE(probe_rect_rgba(w.read(zp::Buffer::front_left), 0, 0, W, H, drawn, 0));
}

TEST(SwapWithoutFormat, Fails) {
    HWND window = zp::create_window(W, H);
    // The window never had a pixel format set, and SwapBuffers reports that with FALSE.
    EXPECT_EQ(SwapBuffers(GetDC(window)), FALSE);
    zp::destroy_window(window);
}

}  // namespace
