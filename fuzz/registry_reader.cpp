// The registry reader: any text as the REGEDIT4 file, then keys opened and
// values read into buffers of every small size, none written beyond its size.

#include <windows.h>
#include <zeva_platform.h>

#include <cstring>

#include "fuzz_input.h"

namespace {

const char* const keys[] = {"Software\\ZEVA\\KALMAtrace", "Software", "", "Software\\ZEVA"};
const char* const values[] = {"ContextProtocol", "", nullptr, "Name", "x"};

// a buffer guarded on both sides; a write outside it traps
void query(HKEY key, const char* name, DWORD size) {
    unsigned char guard[80];
    std::memset(guard, 0xA5, sizeof guard);
    DWORD type = 0, data_size = size;
    RegQueryValueExA(key, name, nullptr, &type, guard + 8, &data_size);
    for (int i = 0; i < 8; ++i)
        if (guard[i] != 0xA5 || guard[8 + size + i] != 0xA5) __builtin_trap();
    DWORD needed = 0;
    RegQueryValueExA(key, name, nullptr, nullptr, nullptr, &needed);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<std::string> parts = fuzz_parts(data, size, 2);
    zp::set_registry_file(write_fuzz_file("registry.reg", parts[0]));
    for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
        for (const char* sub_key : keys) {
            HKEY key = nullptr;
            if (RegOpenKeyExA(root, sub_key, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) continue;
            for (const char* name : values)
                for (DWORD n : {0u, 1u, 2u, 3u, 4u, 5u, 8u, 64u}) query(key, name, n);
            query(key, parts[1].c_str(), 3);
            RegCloseKey(key);
        }
    }
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, parts[1].c_str(), 0, KEY_QUERY_VALUE, &key) ==
        ERROR_SUCCESS)
        RegCloseKey(key);
    return 0;
}
