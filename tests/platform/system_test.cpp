// The rest of the small Windows: device contexts and capabilities, stock objects, critical
// sections, modules, PNG output, and that the process's gl* symbols are the platform's.
#include <dlfcn.h>
#include <png.h>

#include <cstdio>
#include <thread>

#include "platform_test.h"

using namespace platform_test;

namespace {

// Calls the Win32-style GDI, kernel and module functions directly, then looks at the process's
// dynamic symbols and at a written PNG. Most GDI tests create a small window, take its DC and
// destroy the window at the end. The desktop size is shared by all DCs, so the test that changes
// it also resets it. The PNG test reads its file back through libpng, so the row order is judged
// by a separate decoder.
TEST(Gdi, WindowsHaveOneDcAndTheDesktopDescribesTheDefaultList) {
    HWND window = zp::create_window(4, 4);
    HDC dc = GetDC(window);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(GetDC(window), dc);
    EXPECT_EQ(ReleaseDC(window, dc), 1);
    HDC desktop = GetDC(GetDesktopWindow());
    EXPECT_NE(desktop, dc);
    EXPECT_EQ(GetDC(nullptr), desktop);
    // With a null descriptor DescribePixelFormat only returns the highest format index, which
    // equals the length of the list because indices start at 1.
    EXPECT_EQ(DescribePixelFormat(desktop, 0, sizeof(PIXELFORMATDESCRIPTOR), nullptr),
              int(zp::default_pixel_formats().size()));
    EXPECT_EQ(SetPixelFormat(desktop, 1, nullptr), FALSE);
    zp::destroy_window(window);
}

TEST(Gdi, DeviceCapsReportTheConfiguredDesktopSize) {
    HDC dc = GetDC(GetDesktopWindow());
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 1920);
    EXPECT_EQ(GetDeviceCaps(dc, VERTRES), 1080);
    zp::set_desktop_size(1280, 1024);
    HWND window = zp::create_window(4, 4);
    // The window is 4x4, so 1280 can only be the desktop's width: HORZRES describes the screen and
    // not the window.
    EXPECT_EQ(GetDeviceCaps(GetDC(window), HORZRES), 1280);
    EXPECT_EQ(GetDeviceCaps(GetDC(window), VERTRES), 1024);
    zp::reset_for_tests();
    // This DC was obtained before the size changed, so the capabilities are looked up at each call
    // and not stored when the DC is handed out.
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 1920);
    zp::destroy_window(window);
}

TEST(Gdi, SelectObjectReturnsThePreviousSelectionOfItsKind) {
    HWND window = zp::create_window(4, 4);
    HDC dc = GetDC(window);
    HGDIOBJ palette = GetStockObject(DEFAULT_PALETTE);
    HGDIOBJ black = GetStockObject(BLACK_BRUSH), white = GetStockObject(WHITE_BRUSH);
    ASSERT_NE(palette, nullptr);
    // SelectObject returns what was selected before, so selecting the palette over itself reveals
    // the initial selection without changing it.
    EXPECT_EQ(SelectObject(dc, palette), palette) << "a new DC holds the default palette";
    EXPECT_EQ(SelectObject(dc, black), white) << "and the white brush";
    EXPECT_EQ(SelectObject(dc, white), black);
    EXPECT_EQ(SelectObject(dc, palette), palette) << "brushes do not displace the palette";
    EXPECT_EQ(SelectObject(dc, nullptr), nullptr);
    zp::destroy_window(window);
}

TEST(Kernel, CriticalSectionsAreReentrantAndExcludeOtherThreads) {
    CRITICAL_SECTION section;
    InitializeCriticalSection(&section);
    EnterCriticalSection(&section);
    // The try form returns at once, so a lock that was not reentrant would fail here instead of
    // hanging. The section is now held twice and needs two leaves.
    EXPECT_EQ(TryEnterCriticalSection(&section), TRUE) << "the owner enters again";
    BOOL other_entered = TRUE;
    // Joining before the check makes the plain BOOL readable without a lock. It starts as TRUE, so
    // FALSE must come from the call.
    std::thread([&] { other_entered = TryEnterCriticalSection(&section); }).join();
    EXPECT_EQ(other_entered, FALSE);
    LeaveCriticalSection(&section);
    std::thread([&] { other_entered = TryEnterCriticalSection(&section); }).join();
    EXPECT_EQ(other_entered, FALSE) << "still held once";
    LeaveCriticalSection(&section);
    std::thread([&] {
        other_entered = TryEnterCriticalSection(&section);
        // Ownership belongs to the thread, so the one that entered has to leave before it ends;
        // the section is then free when it is deleted.
        if (other_entered) LeaveCriticalSection(&section);
    }).join();
    EXPECT_EQ(other_entered, TRUE);
    DeleteCriticalSection(&section);
}

TEST(Kernel, ModulesResolveThroughTheLoader) {
    HMODULE self = GetModuleHandleA(nullptr);
    EXPECT_NE(self, nullptr);
    char name[4096] = {};
    EXPECT_GT(GetModuleFileNameA(nullptr, name, sizeof name), 0u);
    EXPECT_NE(std::string(name).find("platform_tests"), std::string::npos) << name;
    // the file name the platform library is loaded under (its soname, with the version)
    HMODULE platform = GetModuleHandleA(ZEVA_PLATFORM_MODULE);
    ASSERT_NE(platform, nullptr);
    // The address found by name must equal the one this program was linked against, or the two
    // ways of calling would reach different functions.
    EXPECT_EQ(reinterpret_cast<void*>(GetProcAddress(platform, "SwapBuffers")),
              reinterpret_cast<void*>(&SwapBuffers));
    EXPECT_EQ(GetModuleHandleA("libnot_loaded_here.so"), nullptr);
    EXPECT_EQ(DisableThreadLibraryCalls(platform), TRUE);
}

TEST(Exports, GlSymbolsOfTheProcessAreThePlatformsAndNoLibGlIsLoaded) {
    for (const char* name : {"glClear", "glBegin", "glDrawElements", "glGetString"}) {
        // RTLD_DEFAULT searches in the process's normal lookup order, and dladdr then tells which
        // loaded object holds the address found.
        void* symbol = dlsym(RTLD_DEFAULT, name);
        ASSERT_NE(symbol, nullptr) << name;
        Dl_info info{};
        // Unlike many C calls, dladdr returns zero on failure.
        ASSERT_NE(dladdr(symbol, &info), 0) << name;
        EXPECT_NE(std::string(info.dli_fname).find("libzeva_platform"), std::string::npos)
            << name << " comes from " << info.dli_fname;
    }
    GLWindow w(4, 4, 2);  // brings up Mesa
    ASSERT_TRUE(w.ok());
    // RTLD_NOLOAD gives a handle only for a library already in the process, so the check cannot
    // load what it looks for. It runs after the window exists, to catch a library pulled in by
    // Mesa.
    for (const char* lib : {"libGL.so.1", "libOpenGL.so.0", "libGLX.so.0"})
        EXPECT_EQ(dlopen(lib, RTLD_LAZY | RTLD_NOLOAD), nullptr) << lib << " is loaded";
}

// Returns tightly packed RGBA rows, top row first, or an empty vector on failure. Width and height
// stay untouched when the header cannot be read.
std::vector<uint8_t> read_png_rows(const std::string& path, int& width, int& height) {
    std::vector<uint8_t> pixels;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return pixels;
    // The format must be set before PNG_IMAGE_SIZE, which depends on it: 2x2 pixels of 4 bytes
    // give 16.
    image.format = PNG_FORMAT_RGBA;
    width = int(image.width);
    height = int(image.height);
    pixels.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) pixels.clear();
    return pixels;
}

TEST(Png, WritesTheTopRowFirst) {
    zp::Image image;
    image.width = 2;
    image.height = 2;
    // GL order: bottom row red, top row green.
    image.rgba = {255, 0, 0, 255, 255, 0, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255};
    const std::string path = testing::TempDir() + "zeva_platform_png_test.png";
    ASSERT_TRUE(zp::write_png(image, path));
    int width = 0, height = 0;
    const std::vector<uint8_t> file = read_png_rows(path, width, height);
    // Removed before the assertions, so a failed one does not leave the file behind.
    std::remove(path.c_str());
    ASSERT_EQ(file.size(), 16u);
    EXPECT_EQ(width, 2);
    EXPECT_EQ(height, 2);
    // A row is 2 * 4 = 8 bytes: byte 1 is the green of the first pixel, byte 8 the red of the
    // second row's first pixel.
    EXPECT_EQ(file[1], 255) << "first file row is the top (green) row";
    EXPECT_EQ(file[8], 255) << "last file row is the bottom (red) row";
    EXPECT_FALSE(zp::write_png(zp::Image{}, path));
}

}  // namespace
