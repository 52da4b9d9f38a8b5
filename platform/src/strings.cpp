// String resources: LoadStringA reads the string table a module exports as zp_string_table.
#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <cstring>

#include <windows.h>

namespace {

// The module's own table: dlsym would also find one in a library the module depends on.
const ZP_STRING_RESOURCE* string_table(HINSTANCE instance) {
    void* module = instance ? static_cast<void*>(instance) : dlopen(nullptr, RTLD_LAZY);
    link_map* own = nullptr;
    if (!module || dlinfo(module, RTLD_DI_LINKMAP, &own) != 0) return nullptr;
    void* symbol = dlsym(module, "zp_string_table");
    Dl_info info{};
    link_map* holder = nullptr;
    if (!symbol || !dladdr1(symbol, &info, reinterpret_cast<void**>(&holder), RTLD_DL_LINKMAP) ||
        holder != own)
        return nullptr;
    return static_cast<const ZP_STRING_RESOURCE*>(symbol);
}

}  // namespace

extern "C" int WINAPI LoadStringA(HINSTANCE instance, UINT id, LPSTR buffer, int size) {
    if (!buffer || size <= 0) return 0;
    buffer[0] = '\0';
    const ZP_STRING_RESOURCE* table = string_table(instance);
    for (; table && table->text; ++table) {
        if (table->id != id) continue;
        const size_t n = std::min(std::strlen(table->text), size_t(size - 1));
        std::memcpy(buffer, table->text, n);
        buffer[n] = '\0';
        return int(n);
    }
    return 0;
}
