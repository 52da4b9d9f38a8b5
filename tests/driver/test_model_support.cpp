/*
 * Runs a drawing through the driver and reads the window back as an image, and renders the same
 * model by plain OpenGL in a second window for comparison. A test calls open_device first, since
 * SetUp makes only the window and its DC; the pictures then share that device until it is closed
 * or opened again. The two counting functions turn images into numbers a test can set limits on.
 */
#include "test_model_support.h"

#include "model_reference.h"

#include <cmath>
#include <cstdlib>

void ModelTest::SetUp() {
    zp::reset_for_tests();
    window = zp::create_window(width, height);
    dc = GetDC(window);
}

// The device goes first, while the window and DC it is attached to still exist.
void ModelTest::TearDown() {
    close_device();
    ReleaseDC(window, dc);
    zp::destroy_window(window);
    zp::reset_for_tests();
}

// Closes any earlier device, so a test may call it repeatedly. To hide an extension, the device is
// established once to read the board's own list, then again on the shortened one.
void ModelTest::open_device(const std::string& without_extension) {
    close_device();
    device = HI_Load_Device(driver_path().c_str());
    ASSERT_NE(device, nullptr) << "cannot load " << driver_path();
    HI_Attach_Window(device, window, dc, width, height);
    device->establish();
    if (without_extension.empty()) return;
    // glGetString needs a current context, so the list is read and filtered inside a picture.
    device->begin_picture(nullptr);
    const char* listed = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    const std::string kept = extensions_without(listed, without_extension);
    device->end_picture();
    zp::set_gl_strings(window, {std::nullopt, std::nullopt, kept});
    device->establish();
}

void ModelTest::close_device() {
    if (device) HI_Destroy_Device(device);
    // Cleared so that a second close, such as the one in TearDown, does nothing.
    device = nullptr;
}

zp::Image ModelTest::picture(const std::function<void()>& draw) {
    device->begin_picture(nullptr);
    HT_Rendition back = HI_Make_Rendition(width, height);
    HI_Modify_Colors(back)->window_color = background;
    HI_Clear_Window(device, &back);
    HI_Clear_Depth(device, &back);
    draw();
    device->end_picture();
    // The rectangle includes its last column and row, hence 159 and 119 for 160 by 120.
    device->update(HT_Int_Rectangle{0, width - 1, 0, height - 1});
    return zp::read_color(window);
}

zp::Image ModelTest::model_picture(const Model_Mesh& mesh, const HT_Tristrip& tristrip,
                                   float turn) {
    const HT_Rendition r = model_rendition(mesh, model_camera(mesh, turn), width, height);
    return picture([&] { HI_Draw_3D_Tristrip(device, &r, &tristrip); });
}

zp::Image ModelTest::reference_picture(const Model_Mesh& mesh, const Model_Camera& camera) {
    HWND other = zp::create_window(width, height);
    HDC other_dc = GetDC(other);
    PIXELFORMATDESCRIPTOR format{};
    // Takes the format already set on the test window's DC, so the device has to be opened before
    // this call.
    const int chosen = GetPixelFormat(dc);
    DescribePixelFormat(dc, chosen, sizeof format, &format);
    SetPixelFormat(other_dc, chosen, &format);
    HGLRC context = wglCreateContext(other_dc);
    wglMakeCurrent(other_dc, context);

    glViewport(0, 0, width, height);
    glClearColor(0x1C / 255.0f, 0x1E / 255.0f, 0x26 / 255.0f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    load_reference_state(mesh, camera, width, height);
    draw_reference_triangles(reference_triangles(mesh));
    SwapBuffers(other_dc);
    const zp::Image image = zp::read_color(other);

    // Leaves no context current, whatever was current before the call.
    wglMakeCurrent(nullptr, nullptr);
    wglDeleteContext(context);
    ReleaseDC(other, other_dc);
    zp::destroy_window(other);
    return image;
}

int differing_pixels(const zp::Image& a, const zp::Image& b) {
    // Images of different sizes count as one more than all pixels of a, beyond any limit meant for
    // that size.
    if (a.width != b.width || a.height != b.height) return a.width * a.height + 1;
    int count = 0;
    for (size_t i = 0; i < a.rgba.size(); i += 4) {
        bool differs = false;
        for (size_t c = 0; c < 3; ++c)
            differs = differs || std::abs(a.rgba[i + c] - b.rgba[i + c]) > 1;
        count += differs;
    }
    return count;
}

int covered_pixels(const zp::Image& image, HT_RGB32 background) {
    int count = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const uint32_t p = image.pixel(x, y);  // r | g << 8 | b << 16
            // Swaps red and blue into the host's order and forces alpha to FF, so alpha never
            // counts: red 1C, green 1E, blue 26 become FF1C1E26. The match with the background is
            // exact.
            const uint32_t as_host =
                0xFF000000u | (p & 0xFF) << 16 | (p & 0xFF00) | (p >> 16 & 0xFF);
            count += as_host != background;
        }
    return count;
}
