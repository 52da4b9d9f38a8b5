// The picture cycle: begin, end, update with the swap hint, the backing-store callback.
#include "fixture.h"

#include <thread>

namespace {

// Drives a device by hand through begin, end and update, and checks the current GL context, the
// traced GL calls and the pixels read back from the window. Tests that need an extension create
// the device first, then set the GL strings and offer the entry points, and only then establish,
// since the extension flags are expected to be set once establish returns. The backing-store tests
// call the driver's callback through an address kept in the device's options, both outside and
// inside an open picture.
typedef bool(WINAPI* Backing_Store_Callback)(HT_Device_Data*, const HT_Int_Rectangle*);

Backing_Store_Callback backing_store_callback(HT_Device_Data* device) {
    // The option holds an untyped address, so the typedef above has to match the driver's function
    // in arguments, result and calling convention; the compiler cannot check the cast.
    const void* address = device->options.find("Valid Backing Store")->pointer_value();
    return reinterpret_cast<Backing_Store_Callback>(const_cast<void*>(address));
}

using PictureTest = ManualDriverTest;

TEST_F(PictureTest, BeginMakesTheContextCurrentAndEndReleasesIt) {
    open_device();
    EXPECT_EQ(wglGetCurrentContext(), nullptr);
    begin_picture();
    EXPECT_EQ(wglGetCurrentContext(), ogl->gl_context);
    EXPECT_EQ(ogl->view_key, 0);
    EXPECT_EQ(ogl->line_width, -1) << "the mirror was marked stale";
    end_picture();
    EXPECT_EQ(wglGetCurrentContext(), nullptr);
}

TEST_F(PictureTest, UpdateSwapsOnlyANonEmptyRectangle) {
    open_device();
    zp::Trace trace;
    // The fields run left, right, bottom, top. This rectangle is empty across (5 > 4) and the next
    // one is empty in height (3 > 2), so each axis is tried on its own.
    device->update(HT_Int_Rectangle{5, 4, 0, 10});
    device->update(HT_Int_Rectangle{0, 10, 3, 2});
    EXPECT_EQ(trace.count("glFlush"), 0u);
}

TEST_F(PictureTest, UpdatePresentsTheBackBuffer) {
    open_device();
    begin_picture();
    HI_Modify_Colors(rendition)->window_color = rgb32(200, 100, 50);
    HI_Clear_Window(device, &rendition);
    end_picture();
    front = zp::read_color(window);
    EXPECT_NE(pixel(3, 3).r, 200) << "nothing is presented before update";
    device->update(HT_Int_Rectangle{0, width - 1, 0, height - 1});
    front = zp::read_color(window);
    EXPECT_TRUE(probe_rect_rgba(0, 0, width, height, {200, 100, 50, 255}));
}

TEST_F(PictureTest, SwapHintRectangleIsInclusive) {
    create_device();
    zp::set_gl_strings(window, {std::nullopt, std::nullopt, std::string("GL_WIN_swap_hint")});
    zp::offer_recording_entry_points(true);
    establish();
    ASSERT_TRUE(ogl->has_swap_hint);
    begin_picture();
    zp::Trace trace;
    // Both ends count: the width is 19 - 10 + 1 = 10 and the height 9 - 5 + 1 = 5, which gives the
    // hint (10, 5, 10, 5). The hint has to come before the flush.
    device->update(HT_Int_Rectangle{10, 19, 5, 9});
    const std::vector<std::string> texts = trace.texts();
    ASSERT_GE(texts.size(), 2u);
    EXPECT_EQ(texts[0], "glAddSwapHintRectWIN(10, 5, 10, 5)");
    EXPECT_EQ(texts[1], "glFlush()");
    end_picture();
}

TEST_F(PictureTest, BackingStoreWithoutTheHintExtension) {
    open_device();
    Backing_Store_Callback valid = backing_store_callback(device);
    const HT_Int_Rectangle some{0, 10, 0, 10}, empty{5, 4, 0, 10};
    EXPECT_FALSE(valid(device, &some));
    EXPECT_TRUE(valid(device, &empty));
}

class BackingStoreTest : public ManualDriverTest {
protected:
    void SetUp() override {
        ManualDriverTest::SetUp();
        create_device();
        zp::set_gl_strings(window, {std::nullopt, std::nullopt,
                                    std::string("GL_Vuzadade_valid_back_buffer_hint")});
        zp::offer_recording_entry_points(true);
        establish();
        ASSERT_TRUE(ogl->has_back_buffer_hint);
        valid = backing_store_callback(device);
    }
    Backing_Store_Callback valid = nullptr;
};

TEST_F(BackingStoreTest, AnswersWhatTheHintReturns) {
    struct Case {
        uintptr_t hint;
        bool valid;
    };
    const HT_Int_Rectangle r{2, 11, 3, 7};
    // The value 2 shows that exactly 1 means valid; a plain test for non-zero would accept it.
    for (const Case& c : {Case{1, true}, Case{0, false}, Case{2, false}}) {
        zp::set_entry_point_result("glValidBackBufferHint", c.hint);
        zp::Trace trace;
        EXPECT_EQ(valid(device, &r), c.valid) << c.hint;
        ASSERT_EQ(trace.count("glValidBackBufferHint"), 1u);
        EXPECT_EQ(trace.named("glValidBackBufferHint")[0].text, "glValidBackBufferHint(2, 3, 10, 5)");
        EXPECT_EQ(wglGetCurrentContext(), nullptr) << "the context it made current is released";
    }
}

TEST_F(BackingStoreTest, InsideAnOpenPictureNeitherDeadlocksNorDropsTheContext) {
    zp::set_entry_point_result("glValidBackBufferHint", 1);
    begin_picture();
    const HT_Int_Rectangle r{0, 3, 0, 3};
    // This thread already holds the picture open, so the callback must get through the device lock
    // a second time and leave current a context it did not make current itself.
    EXPECT_TRUE(valid(device, &r));
    EXPECT_EQ(wglGetCurrentContext(), ogl->gl_context);
    end_picture();
}

TEST_F(BackingStoreTest, AnotherThreadWaitsForTheEndOfThePicture) {
    zp::set_entry_point_result("glValidBackBufferHint", 1);
    begin_picture();
    bool answered = false;
    std::thread other([&] {
        const HT_Int_Rectangle r{0, 3, 0, 3};
        answered = valid(device, &r);
    });
    // the other thread is blocked on the device lock until the picture ends
    end_picture();
    // Joining before end_picture would hang, because the other thread needs the lock held by the
    // open picture. The join also makes it sound to read answered here.
    other.join();
    EXPECT_TRUE(answered);
}

}  // namespace
