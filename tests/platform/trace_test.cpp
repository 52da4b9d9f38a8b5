// The call trace: every exported call with its arguments in order and in the agreed text form;
// the platform's own GL work never shows up in it.
#include "platform_test.h"

using namespace platform_test;

namespace {

// Records GL calls with zp::Trace, or with a hook set by hand, and compares the recorded texts
// with the expected ones. The fixture's window and context exist before a test starts its trace,
// so their setup stays out of the record. A trace listens for as long as it lives, which is why
// scopes and the order of calls decide what each test sees.
constexpr int W = 8, H = 6;

// GoogleTest builds a new fixture for each test, so the tests share no context. A failed assertion
// in SetUp skips the test body.
class TraceTest : public testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(w.ok()); }
    GLWindow w{W, H, 2};
};

TEST_F(TraceTest, SeesEveryCallWithItsArgumentsInOrder) {
    const GLfloat vertices[6] = {};
    const GLfloat normal[3] = {0, 0, 1};
    struct Step {
        // The arrays come in as parameters because only a lambda without captures converts to a
        // plain function pointer.
        void (*call)(const GLfloat*, const GLfloat*);
        const char* text;
    };
    // The text depends on the parameter and not on the value alone: zero is GL_POINTS as a draw
    // mode, GL_ZERO as a blend factor, GL_FALSE in a colour mask and 0 as a first index. Masks are
    // split into named bits, pointers become ptr, and an enum without a name is written in hex.
    const Step steps[] = {
        {[](auto, auto) { glEnable(GL_SCISSOR_TEST); }, "glEnable(GL_SCISSOR_TEST)"},
        {[](auto, auto) { glScissor(1, -2, 3, 4); }, "glScissor(1, -2, 3, 4)"},
        {[](auto, auto) { glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT); },
         "glClear(GL_COLOR_BUFFER_BIT|GL_DEPTH_BUFFER_BIT)"},
        {[](auto, auto) { glDrawBuffer(GL_BACK); }, "glDrawBuffer(GL_BACK)"},
        {[](auto, auto) { glBegin(GL_LINE_STRIP); }, "glBegin(GL_LINE_STRIP)"},
        {[](auto, auto) { glVertex3f(1.5f, -2, 0.25f); }, "glVertex3f(1.5, -2, 0.25)"},
        {[](auto, auto) { glEnd(); }, "glEnd()"},
        {[](auto, auto) { glColorMask(GL_TRUE, GL_FALSE, GL_TRUE, GL_FALSE); },
         "glColorMask(GL_TRUE, GL_FALSE, GL_TRUE, GL_FALSE)"},
        {[](auto, auto) { glBlendFunc(GL_ONE, GL_ZERO); }, "glBlendFunc(GL_ONE, GL_ZERO)"},
        {[](auto, auto) { glStencilOp(GL_KEEP, GL_ZERO, GL_REPLACE); },
         "glStencilOp(GL_KEEP, GL_ZERO, GL_REPLACE)"},
        {[](auto v, auto) { glVertexPointer(3, GL_FLOAT, 12, v); },
         "glVertexPointer(3, GL_FLOAT, 12, ptr)"},
        {[](auto, auto) { glDrawArrays(GL_POINTS, 0, 2); }, "glDrawArrays(GL_POINTS, 0, 2)"},
        {[](auto, auto n) { glNormal3fv(n); }, "glNormal3fv(ptr)"},
        {[](auto, auto) { glDepthRange(0.125, 1); }, "glDepthRange(0.125, 1)"},
        {[](auto, auto) { glStencilMask(0xFFu); }, "glStencilMask(255)"},
        {[](auto, auto) { glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT); },
         "glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT)"},
        {[](auto, auto) { glPopClientAttrib(); }, "glPopClientAttrib()"},
        {[](auto, auto) { glPushAttrib(GL_ALL_ATTRIB_BITS); }, "glPushAttrib(GL_ALL_ATTRIB_BITS)"},
        {[](auto, auto) { glPopAttrib(); }, "glPopAttrib()"},
        {[](auto, auto) { glDisableClientState(0x85D1); },
         "glDisableClientState(GL_FACET_NORMAL_ARRAY_VUZ)"},
        {[](auto, auto) { glDisable(0x9999); }, "glDisable(0x9999)"},
        {[](auto, auto) { glDisable(GL_SCISSOR_TEST); }, "glDisable(GL_SCISSOR_TEST)"},
    };
    zp::Trace trace;
    for (const Step& s : steps) s.call(vertices, normal);
    std::vector<std::string> expected;
    for (const Step& s : steps) expected.push_back(s.text);
    // Comparing whole lists catches an extra, missing or reordered call as well as a wrong text.
    EXPECT_EQ(trace.texts(), expected);
    glGetError();  // the trace above may leave GL errors; they are not this test's concern

    const std::vector<zp::GLCall> pointer_calls = trace.named("glVertexPointer");
    ASSERT_EQ(pointer_calls.size(), 1u);
    EXPECT_EQ(pointer_calls[0].args, (std::vector<std::string>{"3", "GL_FLOAT", "12", "ptr"}));
    // The text hides the address behind ptr, but raw keeps the real value at the argument's index.
    EXPECT_EQ(pointer_calls[0].raw[3], reinterpret_cast<uintptr_t>(vertices));
    // Names are matched whole: glDisable was called with 0x9999 and GL_SCISSOR_TEST, and
    // glDisableClientState does not count.
    EXPECT_EQ(trace.count("glDisable"), 2u);
}

TEST_F(TraceTest, ThePlatformsOwnGlWorkIsNotTraced) {
    zp::Trace trace;
    HWND other = zp::create_window(W, H);
    HDC dc = GetDC(other);
    SetPixelFormat(dc, 2, nullptr);
    HGLRC rc = wglCreateContext(dc);
    wglMakeCurrent(dc, rc);  // its first binding sets viewport and scissor
    SwapBuffers(dc);
    zp::read_color(other);
    zp::read_depth(other);
    // Goes back to the fixture's context first, so rc is not current when it is deleted.
    wglMakeCurrent(w.dc(), w.context());
    wglDeleteContext(rc);
    zp::destroy_window(other);
    // GoogleTest evaluates the message only on failure, so front() is never called on an empty
    // list.
    EXPECT_TRUE(trace.calls().empty()) << trace.texts().front();
}

TEST_F(TraceTest, ATraceRestoresTheHookItReplaced) {
    zp::Trace outer;
    glFlush();
    {
        // The inner trace takes the hook over, so glFinish reaches it alone and must be absent
        // from the outer list below.
        zp::Trace inner;
        glFinish();
        EXPECT_EQ(inner.texts(), std::vector<std::string>{"glFinish()"});
    }
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_FASTEST);
    EXPECT_EQ(outer.texts(),
              (std::vector<std::string>{"glFlush()",
                                        "glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_FASTEST)"}));
}

TEST_F(TraceTest, CallsMadeFromInsideTheHookAreNotTraced) {
    std::vector<std::string> seen;
    zp::set_trace_hook([&](const zp::GLCall& call) {
        seen.push_back(call.text);
        // If this call were traced, it would enter the hook again and add entries or recurse
        // without end.
        glGetError();
    });
    glLineWidth(2);
    // An empty hook switches tracing off. The lambda refers to the local list, so it must not stay
    // installed after the test returns.
    zp::set_trace_hook({});
    glPointSize(3);
    EXPECT_EQ(seen, std::vector<std::string>{"glLineWidth(2)"});
}

TEST_F(TraceTest, TracedCallsStillReachMesa) {
    zp::Trace trace;
    clear_color({0, 128, 255, 255});
    EXPECT_EQ(trace.count("glClear"), 1u);
    // The record alone would not prove that the clear ran; the pixels do.
    EXPECT_TRUE(probe_rect_rgba(w.read(zp::Buffer::back_left), 0, 0, W, H, {0, 128, 255, 255}, 1));
}

}  // namespace
