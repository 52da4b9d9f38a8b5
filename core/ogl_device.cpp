// Construction and destruction of the device, its options and its action table.
#include "core/ogl_device.h"

#include "core/actions.h"

bool WINAPI valid_backing_store(OGL_Device* device, const HT_Int_Rectangle* r);

namespace {

// Runs once per table, so registered_options and options start with the same names and values;
// read_option and set_option_true work on options alone.
void register_driver_options(HT_Option_Table& table) {
    struct Bool_Option {
        const char* name;
        bool value;
    };
    const Bool_Option leading[] = {{"Disable 3d", false},
                                   {"Disable Normalize", false},
                                   {"Local Viewpoint", false},
                                   {"Stereo Requested", true}};
    for (const Bool_Option& o : leading) table.add(HT_Option(HT_String(o.name), 0, o.value));
    // This value is a function address, not a bool, so the option must not go through read_option
    // or set_option_true.
    table.add(HT_Option(HT_String("Valid Backing Store"), 0,
                        reinterpret_cast<const void*>(&valid_backing_store)));
    table.add(HT_Option(HT_String("Fast Buffer Copy"), 0, false));
    table.add(HT_Option(HT_String("Software Emulation"), 0, false));
}

void set_default_renderer_options(HT_Renderer_Options& options) {
    HWND desktop = GetDesktopWindow();
    HDC desktop_dc = GetDC(desktop);
    // HORZRES and VERTRES are in pixels, so a 1920 by 1080 primary screen gives a default window
    // of that size.
    options.set_window_size(
        {GetDeviceCaps(desktop_dc, HORZRES), GetDeviceCaps(desktop_dc, VERTRES)});
    options.set_window_origin({0, 0});
    options.set_buffer_depth(32);
    options.set_pixel_aspect(1.0f);
    options.set_color_system(HT_Color_System(1));
    options.set_backing_store(false);
    options.set_double_buffer(true);
    options.set_supports_complex_clip(true);
    ReleaseDC(desktop, desktop_dc);
}

}  // namespace

OGL_Device::OGL_Device() {
    register_driver_options(registered_options);
    register_driver_options(options);
    InitializeCriticalSection(&device_lock);
    set_default_renderer_options(renderer_options);
    // Only the construction table goes in here; install_3d_actions later writes its own entries
    // over any slots the two share.
    for (const OGL_Action& action : construction_actions)
        set_action_slot(action.slot, action.routine);
}

OGL_Device::~OGL_Device() {
    // first, so that no image dying on another thread reaches this device any more
    orphan_region_images();
    // wglMakeCurrent releases the context for the calling thread alone, so no other thread may
    // still have gl_context current when it is deleted.
    wglMakeCurrent(nullptr, nullptr);
    if (gl_context) wglDeleteContext(gl_context);
    right_camera.set(nullptr);
    left_camera.set(nullptr);
    right_rendition.set(nullptr);
    left_rendition.set(nullptr);
    DeleteCriticalSection(&device_lock);
}

// Disabling keeps the slot's old owner and routine. The slot number is not checked, so callers
// must pass a valid index into actions.
void OGL_Device::set_action_slot(int slot, HT_Routine routine) {
    HT_Action_Slot& s = actions[slot];
    if (!routine) {
        s.enabled = 0;
        return;
    }
    s.owner = this;
    s.routine = routine;
    s.enabled = 1;
}

void OGL_Device::install_3d_actions() {
    for (const OGL_Action& action : establish_actions) set_action_slot(action.slot, action.routine);
}

// Option values are read through a reference of their own, as every shared record.
bool OGL_Device::read_option(const char* name) {
    HT_Option* option = options.find(name);
    // An unknown name reads as false, the same as an option switched off.
    if (!option) return false;
    HT_Option_Value* value = option->value;
    HT_Add_Reference(value);
    const bool result = *static_cast<const bool*>(value->data);
    HT_Release(value);
    return result;
}

// An unknown name or a null from HT_Modify is passed over silently, so the caller cannot tell that
// nothing was set.
void OGL_Device::set_option_true(const char* name) {
    HT_Option* option = options.find(name);
    if (!option) return;
    HT_Option_Value* value = HT_Modify(option->value);
    if (value) *static_cast<bool*>(value->data) = true;
}

HWND OGL_Device::device_window() const {
    return device_options.window_id();
}
HDC OGL_Device::device_context() const {
    return device_options.context_id();
}
HT_Int_XY OGL_Device::current_window_size() const {
    return current_options.window_size();
}
int OGL_Device::current_buffer_depth() const {
    return current_options.buffer_depth();
}
// Goes to renderer_options, where the constructor put 32, and not to current_options, which
// current_buffer_depth reads.
void OGL_Device::set_constructed_buffer_depth(int depth) {
    renderer_options.set_buffer_depth(depth);
}
void OGL_Device::set_backing_store(bool on) {
    current_options.set_backing_store(on);
}
