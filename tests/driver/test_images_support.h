// Shared by the image and capture tests: a device whose window offers buffer regions (the
// platform's emulation of "GL_KTX_buffer_region"), painting rectangles and capturing them.
#pragma once

#include <zeva_gl_ext.h>

#include "fixture.h"

class RegionTest : public ManualDriverTest {
  protected:
    void SetUp() override {
        ManualDriverTest::SetUp();
        create_device();
        zp::set_gl_strings(window,
                           {std::nullopt, std::nullopt, "GL_EXT_bgra GL_KTX_buffer_region"});
        zp::emulate_board_extensions(window, true);
        establish();
        ASSERT_TRUE(ogl->has_buffer_region);
        begin_picture();
        picture_open = true;
    }
};

// Fills the inclusive rectangle with the colour, through the background clear.
inline void paint(HT_Device_Data* device, HT_Int_Rectangle rect, HT_RGB32 color) {
    const OGL_Device& ogl = *static_cast<OGL_Device*>(device);
    HT_Rendition r = HI_Make_Rendition(ogl.window_width, ogl.window_height);
    HI_Modify_Window(r)->clip = rect;
    HI_Modify_Colors(r)->window_color = color;
    HI_Clear_Window(device, &r);
}

using Capture_Action = void (*)(const HT_Renderer_Data*, const HT_Rendition*, const HT_DCI_Point*,
                                const HT_DCI_Point*, const HT_Image_Format&, HT_Shared_Image*);

// What the action leaves in a fresh result handle.
inline HT_Shared_Image capture(Capture_Action action, HT_Device_Data* device,
                               const HT_Rendition& rendition, HT_DCI_Point upper_left,
                               HT_DCI_Point lower_right, HT_Image_Format format) {
    HT_Shared_Image result;
    action(device, &rendition, &upper_left, &lower_right, format, &result);
    return result;
}
