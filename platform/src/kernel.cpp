// KERNEL: re-entrant critical sections and modules over the dynamic loader.
#include <dlfcn.h>
#include <link.h>
#include <pthread.h>
#include <unistd.h>

#include <cstring>
#include <new>

#include <windows.h>

namespace {

static_assert(sizeof(pthread_mutex_t) <= sizeof(CRITICAL_SECTION::opaque),
              "a critical section holds a pthread mutex");

pthread_mutex_t* mutex_of(LPCRITICAL_SECTION section) {
    return reinterpret_cast<pthread_mutex_t*>(section->opaque);
}

// Copies like GetModuleFileNameA: truncates to size - 1 characters and returns size then.
DWORD copy_file_name(const char* name, LPSTR out, DWORD size) {
    if (size == 0) return 0;
    const size_t length = std::strlen(name);
    const size_t n = length < size ? length : size - 1;
    std::memcpy(out, name, n);
    out[n] = '\0';
    return length < size ? static_cast<DWORD>(n) : size;
}

}  // namespace

extern "C" {

void WINAPI InitializeCriticalSection(LPCRITICAL_SECTION section) {
    pthread_mutexattr_t attr;
    pthread_mutexattr_init(&attr);
    pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_RECURSIVE);
    pthread_mutex_init(new (section->opaque) pthread_mutex_t, &attr);
    pthread_mutexattr_destroy(&attr);
}

void WINAPI EnterCriticalSection(LPCRITICAL_SECTION section) {
    pthread_mutex_lock(mutex_of(section));
}

BOOL WINAPI TryEnterCriticalSection(LPCRITICAL_SECTION section) {
    return pthread_mutex_trylock(mutex_of(section)) == 0 ? TRUE : FALSE;
}

void WINAPI LeaveCriticalSection(LPCRITICAL_SECTION section) {
    pthread_mutex_unlock(mutex_of(section));
}

void WINAPI DeleteCriticalSection(LPCRITICAL_SECTION section) {
    pthread_mutex_destroy(mutex_of(section));
}

// There are no per-thread notifications to switch off.
BOOL WINAPI DisableThreadLibraryCalls(HMODULE) {
    return TRUE;
}

// Null names the program itself; otherwise the module must already be loaded.
HMODULE WINAPI GetModuleHandleA(LPCSTR module_name) {
    void* handle = dlopen(module_name, RTLD_LAZY | RTLD_NOLOAD);
    // The module stays loaded by whoever loaded it; this lookup holds no reference.
    if (handle && module_name) dlclose(handle);
    return static_cast<HMODULE>(handle);
}

HMODULE WINAPI LoadLibraryA(LPCSTR file_name) {
    return static_cast<HMODULE>(dlopen(file_name, RTLD_NOW | RTLD_LOCAL));
}

BOOL WINAPI FreeLibrary(HMODULE module) {
    return dlclose(module) == 0 ? TRUE : FALSE;
}

FARPROC WINAPI GetProcAddress(HMODULE module, LPCSTR proc_name) {
    return reinterpret_cast<FARPROC>(dlsym(module, proc_name));
}

DWORD WINAPI GetModuleFileNameA(HMODULE module, LPSTR file_name, DWORD size) {
    if (!module) {
        char path[4096];
        const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
        if (n < 0) return 0;
        path[n] = '\0';
        return copy_file_name(path, file_name, size);
    }
    link_map* map = nullptr;
    if (dlinfo(module, RTLD_DI_LINKMAP, &map) != 0 || !map) return 0;
    return copy_file_name(map->l_name, file_name, size);
}

}  // extern "C"
