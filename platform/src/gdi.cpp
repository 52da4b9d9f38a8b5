// GDI and USER: device contexts, pixel formats, swaps, device capabilities and stock objects.
#include <cstring>

#include "platform_internal.h"

using namespace zp::detail;

namespace {

// The enumerators double as indices into a device context's selected array, so their values must
// stay consecutive from zero and within its size.
enum ObjectKind { brush, pen, font, palette };

struct StockObject {
    int index;
    ObjectKind kind;
};

// Indices as GetStockObject numbers them: brushes 0-5, pens 6-8, fonts 10-17 but 15, the palette.
constexpr StockObject stock_objects[] = {
    {0, brush}, {1, brush}, {2, brush},    {3, brush},  {4, brush}, {5, brush}, {6, pen},
    {7, pen},   {8, pen},   {10, font},    {11, font},  {12, font}, {13, font}, {14, font},
    {16, font}, {17, font}, {15, palette}, {18, brush}, {19, pen},
};

// A stock handle is the address of its table entry, so it is recognised by comparing pointers and
// never dereferenced before it matches. Null or a foreign handle yields null.
const StockObject* stock_object(HGDIOBJ object) {
    for (const StockObject& s : stock_objects)
        if (object == &s) return &s;
    return nullptr;
}

// The entry is constant and the cast only fits the handle type, so nothing may write through a
// handle. An index missing from the table, such as 9, gives null.
HGDIOBJ stock_handle(int index) {
    for (const StockObject& s : stock_objects)
        if (s.index == index) return const_cast<StockObject*>(&s);
    return nullptr;
}

}  // namespace

namespace zp::detail {

// With every kind filled, the first SelectObject of a kind already has a previous object to
// return, which a caller can select back later.
void select_stock_defaults(DeviceContext& dc) {
    dc.selected[brush] = stock_handle(WHITE_BRUSH);
    dc.selected[pen] = stock_handle(BLACK_PEN);
    dc.selected[font] = stock_handle(SYSTEM_FONT);
    dc.selected[palette] = stock_handle(DEFAULT_PALETTE);
}

}  // namespace zp::detail

extern "C" {

int WINAPI DescribePixelFormat(HDC dc, int format, UINT bytes, LPPIXELFORMATDESCRIPTOR descriptor) {
    std::lock_guard<std::recursive_mutex> guard(lock());
    Window* w = find_window(dc);
    if (!w) return 0;
    const int count = static_cast<int>(w->formats.size());
    // Tested before the format number, so a caller can ask for the count with any format.
    if (!descriptor) return count;
    // Format numbers start at 1: format 1 reads formats[0], and the last valid number equals the
    // count.
    if (format < 1 || format > count) return 0;
    std::memcpy(descriptor, &w->formats[format - 1],
                bytes < sizeof(PIXELFORMATDESCRIPTOR) ? bytes : sizeof(PIXELFORMATDESCRIPTOR));
    return count;
}

BOOL WINAPI SetPixelFormat(HDC dc, int format, const PIXELFORMATDESCRIPTOR*) {
    Window* w = find_window(dc);
    return w && set_pixel_format(*w, format) ? TRUE : FALSE;
}

int WINAPI GetPixelFormat(HDC dc) {
    std::lock_guard<std::recursive_mutex> guard(lock());
    Window* w = find_window(dc);
    return w ? w->format : 0;
}

BOOL WINAPI SwapBuffers(HDC dc) {
    Window* w = find_window(dc);
    return w ? swap_buffers(*w) : FALSE;
}

// Nothing is queued: GDI here draws nothing of its own.
BOOL WINAPI GdiFlush(void) {
    return TRUE;
}

int WINAPI GetDeviceCaps(HDC dc, int index) {
    if (!find_window(dc)) return 0;
    constexpr int dpi = 96;
    switch (index) {
        case HORZRES:
            return desktop_width();
        case VERTRES:
            return desktop_height();
        case HORZSIZE:
            // Pixels to millimetres at 96 dpi in integers: 1920 * 254 / 960 = 508. Multiplying
            // first keeps the truncation to the final division.
            return desktop_width() * 254 / (dpi * 10);
        case VERTSIZE:
            return desktop_height() * 254 / (dpi * 10);
        case BITSPIXEL:
            return 32;
        case PLANES:
            return 1;
        case LOGPIXELSX:
        case LOGPIXELSY:
            return dpi;
        default:
            return 0;
    }
}

HGDIOBJ WINAPI GetStockObject(int object) {
    return stock_handle(object);
}

// Replaces only the object of the same kind and returns the one it displaced. An unknown device
// context or a handle outside the stock table returns null and changes nothing.
HGDIOBJ WINAPI SelectObject(HDC dc, HGDIOBJ object) {
    std::lock_guard<std::recursive_mutex> guard(lock());
    Window* w = find_window(dc);
    const StockObject* s = stock_object(object);
    if (!w || !s) return nullptr;
    HGDIOBJ previous = w->dc.selected[s->kind];
    w->dc.selected[s->kind] = object;
    return previous;
}

HWND WINAPI GetDesktopWindow(void) {
    return desktop_window()->handle();
}

HDC WINAPI GetDC(HWND window) {
    Window* w = window ? find_window(window) : desktop_window();
    return w ? w->dc_handle() : nullptr;
}

int WINAPI ReleaseDC(HWND window, HDC dc) {
    Window* w = window ? find_window(window) : desktop_window();
    // Nothing is freed, since GetDC hands out the window's own handle; the result only tells
    // whether dc belongs to that window.
    return w && w->dc_handle() == dc ? 1 : 0;
}

}  // extern "C"
