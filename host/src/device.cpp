// The host part of a device and the loader of driver libraries.
#include "reviv/device.h"

#ifndef _WIN32
#include <dlfcn.h>
#endif

namespace {

// The system's loader: LoadLibraryA and GetProcAddress on Windows, dlopen and dlsym elsewhere.
#ifdef _WIN32
void* open_library(const char* path) {
    return LoadLibraryA(path);
}
void* library_entry(void* library, const char* name) {
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name));
}
void close_library(void* library) {
    FreeLibrary(static_cast<HMODULE>(library));
}
#else
void* open_library(const char* path) {
    // RTLD_NOW makes a driver with unresolved symbols fail here rather than at a later call.
    // RTLD_LOCAL keeps its symbols from serving libraries loaded afterwards, so several drivers
    // can export the same entry name.
    return dlopen(path, RTLD_NOW | RTLD_LOCAL);
}
void* library_entry(void* library, const char* name) {
    return dlsym(library, name);
}
void close_library(void* library) {
    dlclose(library);
}
#endif

}  // namespace

HT_Renderer_Data::HT_Renderer_Data() {
    // Slots without a standard routine keep these null values; the list below then fills in the
    // others.
    for (HT_Action_Slot& slot : actions) slot = {nullptr, nullptr, 0};
#define HT_HOST_SLOT(SLOT, NAME, PARAMS, ARGS) \
    actions[SLOT] = {nullptr, reinterpret_cast<HT_Routine>(&HD_Standard_##NAME), 0};
    // The standard routines are put in place with enabled at 0; set_action is what stores a
    // routine with enabled at 1.
    HT_STANDARD_ACTIONS(HT_HOST_SLOT)
#undef HT_HOST_SLOT
}

HT_Renderer_Data::~HT_Renderer_Data() = default;

int HT_Renderer_Data::query_features() {
    return 0;
}

HT_Renderer_Options* HT_Renderer_Data::default_renderer_options() {
    return &current_options;
}

HT_Renderer_Options* HT_Renderer_Data::actual_renderer_options() {
    return &current_options;
}

void HT_Renderer_Data::optimize_current_options() {
    optimize_current_renderer_options();
}

// what the current options ask for beyond the device's own is cut back to it
void HT_Renderer_Data::optimize_current_renderer_options() {
    const HT_Renderer_Options* device = actual_renderer_options();
    // A renderer whose actual options are its current ones has nothing to be cut back to.
    // HT_Device_Data answers with renderer_options instead, so the comparison below applies to it.
    if (device == &current_options) return;
    // Depth is only lowered: 32 asked of a 24 bit device becomes 24, while 16 stays 16. Likewise
    // the two flags below are only switched off, not on.
    if (current_options.buffer_depth() > device->buffer_depth())
        current_options.set_buffer_depth(device->buffer_depth());
    if (!device->double_buffer()) current_options.set_double_buffer(false);
    if (!device->supports_complex_clip()) current_options.set_supports_complex_clip(false);
}

HT_Option_Table* HT_Renderer_Data::option_table() {
    return &options;
}

int HT_Renderer_Data::establish() {
    return 0;
}

int HT_Renderer_Data::establish_all() {
    return establish();
}

void HT_Renderer_Data::begin_picture(HT_Document_Info*) {}

void HT_Renderer_Data::begin_picture_all(HT_Document_Info* info) {
    begin_picture(info);
}

void HT_Renderer_Data::end_picture() {}

void HT_Renderer_Data::end_picture_all() {
    end_picture();
}

void HT_Renderer_Data::update(const HT_Int_Rectangle&) {}

void HT_Renderer_Data::update_all(const HT_Int_Rectangle& area) {
    update(area);
}

void HT_Renderer_Data::idle() {}

void HT_Renderer_Data::set_action(int slot, void* owner, HT_Routine routine) {
    // A slot number out of range is ignored without notice.
    if (slot < 0 || slot >= HT_ACTION_COUNT) return;
    if (!routine) {
        // A null routine only disables the slot; the owner and routine stored before stay in it.
        actions[slot].enabled = 0;
        return;
    }
    actions[slot] = {owner, routine, 1};
}

HT_Device_Data::HT_Device_Data() = default;

HT_Device_Data::~HT_Device_Data() = default;

HT_Renderer_Options* HT_Device_Data::default_renderer_options() {
    return &renderer_options;
}

HT_Renderer_Options* HT_Device_Data::actual_renderer_options() {
    return &renderer_options;
}

// a window size not yet given is the device's
void HT_Device_Data::optimize_current_options() {
    const HT_Int_XY size = current_options.window_size();
    // One bad dimension replaces both: 640 x 0 takes the device's whole size, not just its height.
    if (size.x <= 0 || size.y <= 0) current_options.set_window_size(renderer_options.window_size());
    optimize_current_renderer_options();
}

HT_Option_Table* HT_Device_Data::option_table() {
    return &own_options;
}

// Returns null when the path is null, the library does not load or it lacks the entry. The name is
// looked up as spelled, so a driver must export it unmangled.
HT_Device_Data* HI_Load_Device(const char* path) {
    if (!path) return nullptr;
    void* library = open_library(path);
    if (!library) return nullptr;
    void* entry = library_entry(library, "HD_Device");
    if (!entry) {
        // No device came out of this library, so it is closed again. On success it stays loaded,
        // because the device's code lives in it.
        close_library(library);
        return nullptr;
    }
    return reinterpret_cast<HT_Device_Entry>(entry)();
}

void HI_Destroy_Device(HT_Device_Data* device) {
    delete device;
}

// Needs a device. These are requests: a later optimize_current_options can lower the depth, turn
// off double buffering and replace a size that is not positive.
void HI_Attach_Window(HT_Device_Data* device, HWND window, HDC dc, int width, int height) {
    device->device_options.set_window_id(window);
    device->device_options.set_context_id(dc);
    device->current_options.set_window_size({width, height});
    device->current_options.set_buffer_depth(32);
    device->current_options.set_double_buffer(true);
}
