// The library's one export, and what happens when the process loads it.
#include "core/ogl_device.h"

HD_DRIVER_EXPORT HT_Device_Data* HD_Device() {
    // the host's allocator yields null instead of throwing, and then nothing runs
    return new OGL_Device;
}

#ifdef _WIN32
BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) DisableThreadLibraryCalls(module);
    return TRUE;
}
#else
#include <dlfcn.h>

namespace {

// Thread starts and ends are of no interest to the driver.
__attribute__((constructor)) void on_process_attach() {
    Dl_info info;
    if (dladdr(reinterpret_cast<void*>(&on_process_attach), &info) && info.dli_fname)
        DisableThreadLibraryCalls(GetModuleHandleA(info.dli_fname));
}

}  // namespace
#endif
