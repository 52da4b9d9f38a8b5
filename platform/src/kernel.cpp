// KERNEL: re-entrant critical sections and modules over the dynamic loader.
#include <dlfcn.h>
#include <link.h>
#include <pthread.h>
#include <strings.h>
#include <unistd.h>

#include <cstring>
#include <new>
#include <string>

#include "platform_internal.h"

namespace zp {
namespace {

LoadLibraryHook& load_library_hook() {
    static LoadLibraryHook hook;
    return hook;
}

}  // namespace

void set_load_library_hook(LoadLibraryHook hook) {
    std::lock_guard<std::recursive_mutex> guard(detail::lock());
    load_library_hook() = std::move(hook);
}

void detail::reset_load_library_hook() {
    set_load_library_hook(nullptr);
}

}  // namespace zp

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

std::string executable_path() {
    char path[4096];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    return n < 0 ? std::string() : std::string(path, size_t(n));
}

bool has_directory(const char* name) {
    return std::strchr(name, '/') || std::strchr(name, '\\');
}

// A loaded module whose file name, without its directory, is name (case-insensitive as on
// Windows); for libraries whose soname differs from their file name.
std::string loaded_path_of(const char* name) {
    struct Search {
        const char* name;
        std::string path;
    } search{name, {}};
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            Search* s = static_cast<Search*>(data);
            const char* slash = std::strrchr(info->dlpi_name, '/');
            const char* base = slash ? slash + 1 : info->dlpi_name;
            if (*base && strcasecmp(base, s->name) == 0) {
                s->path = info->dlpi_name;
                return 1;
            }
            return 0;
        },
        &search);
    return search.path;
}

// Windows' search for a name without a directory: a module already loaded by that name, the
// application's directory, then the system's search (never the current directory).
void* load_by_name(const char* name) {
    if (void* loaded = dlopen(name, RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD)) return loaded;
    const std::string loaded = loaded_path_of(name);
    if (!loaded.empty()) return dlopen(loaded.c_str(), RTLD_NOW | RTLD_LOCAL);
    const std::string exe = executable_path();
    const std::string beside = exe.substr(0, exe.rfind('/') + 1) + name;
    if (!exe.empty() && access(beside.c_str(), F_OK) == 0)
        return dlopen(beside.c_str(), RTLD_NOW | RTLD_LOCAL);
    return dlopen(name, RTLD_NOW | RTLD_LOCAL);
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
    if (!handle && module_name && !has_directory(module_name)) {
        const std::string loaded = loaded_path_of(module_name);
        if (!loaded.empty()) handle = dlopen(loaded.c_str(), RTLD_LAZY | RTLD_NOLOAD);
    }
    // The module stays loaded by whoever loaded it; this lookup holds no reference.
    if (handle && module_name) dlclose(handle);
    return static_cast<HMODULE>(handle);
}

HMODULE WINAPI LoadLibraryA(LPCSTR file_name) {
    if (!file_name || !*file_name) return nullptr;
    std::string path = file_name;
    void* module = nullptr;
    if (has_directory(file_name)) {
        for (char& c : path)
            if (c == '\\') c = '/';
        module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    } else {
        module = load_by_name(file_name);
    }
    zp::LoadLibraryHook hook;
    {
        std::lock_guard<std::recursive_mutex> guard(zp::detail::lock());
        hook = zp::load_library_hook();
    }
    if (hook) hook(file_name, module != nullptr);
    return static_cast<HMODULE>(module);
}

BOOL WINAPI FreeLibrary(HMODULE module) {
    return dlclose(module) == 0 ? TRUE : FALSE;
}

FARPROC WINAPI GetProcAddress(HMODULE module, LPCSTR proc_name) {
    return reinterpret_cast<FARPROC>(dlsym(module, proc_name));
}

DWORD WINAPI GetModuleFileNameA(HMODULE module, LPSTR file_name, DWORD size) {
    link_map* map = nullptr;
    if (module && (dlinfo(module, RTLD_DI_LINKMAP, &map) != 0 || !map)) return 0;
    // the program's own entry has an empty name
    if (!module || !*map->l_name) {
        const std::string path = executable_path();
        return path.empty() ? 0 : copy_file_name(path.c_str(), file_name, size);
    }
    return copy_file_name(map->l_name, file_name, size);
}

}  // extern "C"
