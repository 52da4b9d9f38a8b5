// Windows and contexts: each window keeps its own pixels, contexts move between windows and
// threads as WGL allows, and a context's first window sets its viewport and scissor box.
#include <thread>

#include "platform_test.h"

using namespace platform_test;

namespace {

// Moves contexts between windows and threads through the wgl calls and checks the result by
// reading pixels and GL state back. GLWindow leaves its context current on the creating thread, so
// tests can draw or query at once. Pixels belong to the window while viewport and scissor belong
// to the context, and most checks rest on that split. A thread must release a context before
// another can take it.
constexpr int W = 10, H = 7;

TEST(Windows, TwoWindowsKeepTheirOwnPixels) {
    // The sizes differ, 10x7 and 13x8, so buffers mixed up between the windows would show in the
    // dimensions too.
    GLWindow a(W, H, 2), b(W + 3, H + 1, 2);
    ASSERT_TRUE(a.ok() && b.ok());
    a.make_current();
    clear_color({255, 0, 0, 255});
    b.make_current();
    clear_color({0, 0, 255, 255});
    // The context of b is current here, so the swap must follow the DC it is given and not the
    // current context.
    SwapBuffers(a.dc());
    SwapBuffers(b.dc());
    const zp::Image ia = a.read(zp::Buffer::front_left), ib = b.read(zp::Buffer::front_left);
    EXPECT_EQ(ia.width, W);
    EXPECT_EQ(ib.width, W + 3);
    EXPECT_EQ(ib.height, H + 1);
    EXPECT_TRUE(probe_rect_rgba(ia, 0, 0, W, H, {255, 0, 0, 255}, 0));
    EXPECT_TRUE(probe_rect_rgba(ib, 0, 0, W + 3, H + 1, {0, 0, 255, 255}, 0));
}

TEST(Windows, OneContextDrawsIntoWhicheverWindowItIsCurrentOn) {
    GLWindow a(W, H, 2);
    ASSERT_TRUE(a.ok());
    HWND other = zp::create_window(W, H);
    HDC dc = GetDC(other);
    // A window needs a pixel format before a context can be made current on it.
    ASSERT_EQ(SetPixelFormat(dc, 2, nullptr), TRUE);
    ASSERT_EQ(wglMakeCurrent(dc, a.context()), TRUE);
    EXPECT_EQ(wglGetCurrentDC(), dc);
    clear_color({0, 255, 0, 255});
    a.make_current();
    clear_color({255, 255, 0, 255});
    // Read after the context has moved away and drawn yellow elsewhere: the green must have stayed
    // with its window.
    EXPECT_TRUE(probe_rect_rgba(zp::read_color(other, zp::Buffer::back_left), 0, 0, W, H,
                                {0, 255, 0, 255}, 0));
    EXPECT_TRUE(probe_rect_rgba(a.read(zp::Buffer::back_left), 0, 0, W, H, {255, 255, 0, 255}, 0));
    zp::destroy_window(other);
}

TEST(Windows, FirstCurrentWindowSetsViewportAndScissorBox) {
    GLWindow a(W, H, 2);
    ASSERT_TRUE(a.ok());
    GLint viewport[4] = {}, scissor[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    glGetIntegerv(GL_SCISSOR_BOX, scissor);
    EXPECT_EQ(std::vector<GLint>(viewport, viewport + 4), (std::vector<GLint>{0, 0, W, H}));
    EXPECT_EQ(std::vector<GLint>(scissor, scissor + 4), (std::vector<GLint>{0, 0, W, H}));

    // Values that match neither window: if the next binding set the viewport again, it would read
    // 0, 0, 20, 14.
    glViewport(1, 2, 3, 4);
    HWND other = zp::create_window(2 * W, 2 * H);
    SetPixelFormat(GetDC(other), 2, nullptr);
    wglMakeCurrent(GetDC(other), a.context());
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(std::vector<GLint>(viewport, viewport + 4), (std::vector<GLint>{1, 2, 3, 4}))
        << "later bindings keep the context's viewport";
    a.make_current();
    zp::destroy_window(other);
}

TEST(Windows, AContextIsCurrentOnOneThreadAtATime) {
    GLWindow a(W, H, 2);
    ASSERT_TRUE(a.ok());
    // Each result starts as the opposite of what is expected, so a thread that failed to store it
    // could not pass.
    BOOL taken_while_busy = TRUE, taken_when_free = FALSE;
    HGLRC seen_on_other_thread = a.context();
    std::thread([&] {
        seen_on_other_thread = wglGetCurrentContext();
        // The main thread still holds the context while it waits in join, so this attempt must
        // fail.
        taken_while_busy = wglMakeCurrent(a.dc(), a.context());
    }).join();
    EXPECT_EQ(seen_on_other_thread, nullptr);
    EXPECT_EQ(taken_while_busy, FALSE);
    EXPECT_EQ(wglGetCurrentContext(), a.context());

    // Only the thread that holds the context can give it up, so the release has to happen here
    // before the second thread starts.
    wglMakeCurrent(nullptr, nullptr);
    std::thread([&] {
        taken_when_free = wglMakeCurrent(a.dc(), a.context());
        clear_color({0, 255, 255, 255});
        wglMakeCurrent(nullptr, nullptr);
    }).join();
    EXPECT_EQ(taken_when_free, TRUE);
    EXPECT_TRUE(probe_rect_rgba(a.read(zp::Buffer::back_left), 0, 0, W, H, {0, 255, 255, 255}, 0));
}

TEST(Windows, AThreadThatEndsGivesUpItsContext) {
    GLWindow a(W, H, 2);
    ASSERT_TRUE(a.ok());
    wglMakeCurrent(nullptr, nullptr);
    BOOL taken = FALSE;
    // The thread ends without releasing the context, so the binding below succeeds only if thread
    // exit does it.
    std::thread([&] { taken = wglMakeCurrent(a.dc(), a.context()); }).join();
    ASSERT_EQ(taken, TRUE);
    EXPECT_EQ(wglMakeCurrent(a.dc(), a.context()), TRUE);
}

TEST(Windows, DeletingTheCurrentContextReleasesIt) {
    HWND window = zp::create_window(W, H);
    HDC dc = GetDC(window);
    SetPixelFormat(dc, 2, nullptr);
    HGLRC rc = wglCreateContext(dc);
    ASSERT_EQ(wglMakeCurrent(dc, rc), TRUE);
    EXPECT_EQ(wglDeleteContext(rc), TRUE);
    EXPECT_EQ(wglGetCurrentContext(), nullptr);
    // The old handle must be recognised as stale and refused.
    EXPECT_EQ(wglMakeCurrent(dc, rc), FALSE) << "a deleted context is gone";
    zp::destroy_window(window);
}

TEST(Windows, ADestroyedWindowsBuffersAreGoneAndItsSiblingsStay) {
    GLWindow keep(W, H, 2);
    ASSERT_TRUE(keep.ok());
    clear_color({1, 2, 3, 255});
    HWND gone = zp::create_window(W, H);
    SetPixelFormat(GetDC(gone), 2, nullptr);
    // The shared context is current on the window when that is destroyed, so this also covers
    // losing the drawing target under a live context.
    wglMakeCurrent(GetDC(gone), keep.context());
    zp::destroy_window(gone);
    // The stale window handle yields an empty image, and below a null DC, instead of a failure.
    EXPECT_TRUE(zp::read_color(gone).rgba.empty());
    EXPECT_EQ(GetDC(gone), nullptr);
    keep.make_current();
    EXPECT_TRUE(probe_rect_rgba(keep.read(zp::Buffer::back_left), 0, 0, W, H, {1, 2, 3, 255}, 0));
}

}  // namespace
