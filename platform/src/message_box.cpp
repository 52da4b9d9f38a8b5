// MessageBoxA: nobody sits at a headless machine, so the box is reported to the hook and to
// stderr and answered at once with the first button of its kind.
#include <cstdio>

#include "platform_internal.h"

namespace zp {
namespace {

MessageBoxHook& hook_setting() {
    static MessageBoxHook hook;
    return hook;
}

int first_button(UINT type) {
    static const int buttons[] = {IDOK, IDOK, IDABORT, IDYES, IDYES, IDRETRY, IDCANCEL};
    const UINT kind = type & MB_TYPEMASK;
    return kind < sizeof buttons / sizeof buttons[0] ? buttons[kind] : IDOK;
}

}  // namespace

void set_message_box_hook(MessageBoxHook hook) {
    std::lock_guard<std::recursive_mutex> guard(detail::lock());
    hook_setting() = std::move(hook);
}

void detail::reset_message_box() {
    set_message_box_hook(nullptr);
}

}  // namespace zp

extern "C" int WINAPI MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    // Windows titles a box without a caption "Error"
    const zp::MessageBoxCall call{owner, text ? text : "", caption ? caption : "Error", type};
    zp::MessageBoxHook hook;
    {
        std::lock_guard<std::recursive_mutex> guard(zp::detail::lock());
        hook = zp::hook_setting();
    }
    if (hook) hook(call);
    std::fprintf(stderr, "MessageBox [%s] (type 0x%x): %s\n", call.caption.c_str(), type,
                 call.text.c_str());
    return zp::first_button(type);
}
