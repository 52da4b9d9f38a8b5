// The language choice: any dszeva15.ini, any ViroVIV LOCALE and result, any
// user and system language; the only libraries ever asked for are
// "ZEVA_<letters>.dll". Built under a name ending in dezo.exe, so that the
// ViroVIV step runs too.
#include <windows.h>
#include <zeva_platform.h>

#include <string>

#include "core/start_up.h"
#include "fuzz_input.h"

namespace {

std::string locale_value;
int viv_code = viv_string_result;

bool letters(const std::string& s) {
    if (s.empty()) return false;
    for (char c : s)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
    return true;
}

bool language_module_name(const std::string& name) {
    const std::string head = "ZEVA_", tail = ".dll";
    return name.size() > head.size() + tail.size() && name.compare(0, head.size(), head) == 0 &&
           name.compare(name.size() - tail.size(), tail.size(), tail) == 0 &&
           letters(name.substr(head.size(), name.size() - head.size() - tail.size()));
}

LANGID lang_id(const std::string& bytes, size_t at) {
    return LANGID((bytes.size() > at ? uint8_t(bytes[at]) : 0) |
                  (bytes.size() > at + 1 ? uint8_t(bytes[at + 1]) : 0) << 8);
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int vivGetVar(const char*, Viv_Result* result) {
    result->string_value = locale_value.c_str();
    return viv_code;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<std::string> parts = fuzz_parts(data, size, 3);
    zp::reset_for_tests();
    write_fuzz_file("dszeva15.ini", parts[0]);
    zp::set_windows_directory(fuzz_directory());
    locale_value = parts[1];
    viv_code = parts[2].size() > 4 && parts[2][4] == 'x' ? 0 : viv_string_result;
    zp::set_user_default_lang_id(lang_id(parts[2], 0));
    zp::set_system_default_lang_id(lang_id(parts[2], 2));
    zp::set_load_library_hook([](const std::string& name, bool) {
        if (!language_module_name(name)) __builtin_trap();
    });
    choose_message_module(nullptr);
    return 0;
}
