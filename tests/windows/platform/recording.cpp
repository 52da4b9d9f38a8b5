// Recording entry points on Windows: the driver's wglGetProcAddress is taken over, and a board
// extension the window's extension override lists is answered with the platform's recording
// entry point while a test offers them.
#include <zeva_platform.h>

#include <map>
#include <sstream>

#include "pe_image.h"
#include "recording.h"
#include "recording_entry_points.h"
#include "zeva_gl_ext.h"

namespace {

// While this is false every look-up goes straight to the system; reset_recordings puts it back to
// false.
bool offered = false;
std::map<std::string, uintptr_t> results;
decltype(&wglGetProcAddress) system_get_proc_address = nullptr;
const std::string* (*listed_extensions)(HDC dc) = nullptr;

// Looks up with find rather than operator[], so asking for a name without a result gives 0 and
// adds no entry.
uintptr_t result_of(const char* name) {
    auto it = results.find(name);
    return it == results.end() ? 0 : it->second;
}

ZP_RECORDING_ENTRY_POINTS(ZP_RECORDING_FUNCTION)

struct Recording_Entry {
    const char* name;
    const char* extension;
    PROC address;
};

const Recording_Entry entry_points[] = {
#define ZP_RECORDING_ROW(ret, name, extension, kinds, params, args) \
    {#name, extension, zeva_function_cast<PROC>(&record_##name)},
    ZP_RECORDING_ENTRY_POINTS(ZP_RECORDING_ROW)
#undef ZP_RECORDING_ROW
};

// Compares whole blank-separated tokens: in "GL_AB GL_C" the name GL_A is not found, though it
// begins a listed one.
bool lists(const std::string& extensions, const char* extension) {
    std::istringstream tokens(extensions);
    for (std::string token; tokens >> token;)
        if (token == extension) return true;
    return false;
}

// The override is looked up at each call by the device context then current, so the same name can
// get different answers in different windows. A null name skips the table, since std::string
// cannot be built from it, and goes on to the system like every name that finds no match.
PROC WINAPI offering_get_proc_address(LPCSTR name) {
    const std::string* listed = offered && name ? listed_extensions(wglGetCurrentDC()) : nullptr;
    if (listed)
        for (const Recording_Entry& e : entry_points)
            if (std::string(name) == e.name && lists(*listed, e.extension)) return e.address;
    return system_get_proc_address(name);
}

}  // namespace

void offer_recordings_to(HMODULE driver, const std::string* (*extensions_of)(HDC dc)) {
    listed_extensions = extensions_of;
    // The address the slot held is kept because offering_get_proc_address forwards to it.
    system_get_proc_address =
        replace_import(driver, "OPENGL32.DLL", "wglGetProcAddress", &offering_get_proc_address);
}

void reset_recordings() {
    offered = false;
    results.clear();
}

namespace zp {

void offer_recording_entry_points(bool offer) {
    offered = offer;
}

void set_entry_point_result(const std::string& name, uintptr_t result) {
    results[name] = result;
}

}  // namespace zp
