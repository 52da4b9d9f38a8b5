// Loads the ZEVA driver through the Reviv host, clears a window to one colour through the
// driver's action and checks the picture: exit 0 when the window shows the colour.
#include <reviv/reviv.h>
#include <zeva_platform.h>

#include <cstdio>

int main() {
    constexpr int width = 64, height = 48;
    HT_Device_Data* device = HI_Load_Device(ZEVA_DRIVER_PATH);
    if (!device) {
        std::fprintf(stderr, "consumer: cannot load %s\n", ZEVA_DRIVER_PATH);
        return 1;
    }
    HWND window = zp::create_window(width, height);
    HDC dc = GetDC(window);
    HI_Attach_Window(device, window, dc, width, height);
    device->establish();

    HT_Rendition rendition = HI_Make_Rendition(width, height);
    HI_Modify_Colors(rendition)->window_color = 0xFF2080C0;  // alpha, red, green, blue
    device->begin_picture(nullptr);
    HI_Clear_Window(device, &rendition);
    device->end_picture();
    device->update(HT_Int_Rectangle{0, width - 1, 0, height - 1});

    const uint32_t seen = zp::read_color(window).pixel(width / 2, height / 2);
    HI_Destroy_Device(device);
    ReleaseDC(window, dc);
    zp::destroy_window(window);
    const uint32_t expected = 0xFFC08020;  // r | g << 8 | b << 16 | a << 24
    if (seen != expected) {
        std::fprintf(stderr, "consumer: the window shows %08x, not %08x\n", unsigned(seen),
                     unsigned(expected));
        return 1;
    }
    std::printf("consumer: %s drew the window\n", ZEVA_DRIVER_PATH);
    return 0;
}
