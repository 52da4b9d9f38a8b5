// The INI reader: any text as dszeva15.ini, then values, key lists and section
// lists read into buffers of every small size, none written beyond its size.

#include <windows.h>
#include <zeva_platform.h>

#include <cstring>

#include "fuzz_input.h"

namespace {

void read(const char* section, const char* key, DWORD size) {
    char guard[1040];
    std::memset(guard, 0x5A, sizeof guard);
    const DWORD n = GetPrivateProfileStringA(section, key, "en  ", guard + 8, size, "dszeva15.ini");
    for (int i = 0; i < 8; ++i)
        if (guard[i] != 0x5A || guard[8 + size + i] != 0x5A) __builtin_trap();
    if (size > 0 && n >= size) __builtin_trap();  // the count leaves out the ending null
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<std::string> parts = fuzz_parts(data, size, 3);
    write_fuzz_file("dszeva15.ini", parts[0]);
    zp::set_windows_directory(fuzz_directory());
    const char* sections[] = {"KALMAtrace", nullptr, "", parts[1].c_str()};
    const char* keys[] = {"LocaleOverride", "DefaultLanguage", nullptr, "", parts[2].c_str()};
    for (const char* section : sections)
        for (const char* key : keys)
            for (DWORD n : {0u, 1u, 2u, 3u, 4u, 7u, 1024u}) read(section, key, n);
    return 0;
}
