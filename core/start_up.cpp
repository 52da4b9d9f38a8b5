// The process's first establish chooses the language of the driver's messages and warns once
// when the OpenGL in use is the system's software renderer.
#include "core/start_up.h"

#include <cstring>
#include <string>

#include "core/ogl_device.h"

std::atomic<bool> first_establish{true};

namespace {

constexpr char own_module_name[] = "ZEVA.hdi";
constexpr char ini_file[] = "dszeva15.ini";
constexpr char ini_section[] = "KALMAtrace";
constexpr int ini_value_size = 1024;

// Codes by Windows primary language id; ids without a code are null, all above 0x24 too.
constexpr const char* language_codes[] = {
    "en",    nullptr, "bg",    nullptr, "zh",    "cs",    "da", "de", "el",    "en",
    "es",    "fi",    "fr",    nullptr, "hu",    "is",    "it", "ja", "ko",    "nl",
    "no",    "pl",    "pt",    nullptr, "ro",    "ru",    "hr", "sk", nullptr, "sv",
    nullptr, "tr",    nullptr, nullptr, nullptr, nullptr, "sl"};
static_assert(sizeof language_codes / sizeof language_codes[0] == 0x25, "ids 0x00 to 0x24");

char ascii_upper(char c) {
    return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}

bool ascii_letters(const char* s) {
    if (!*s) return false;
    for (; *s; ++s)
        if (!((*s >= 'a' && *s <= 'z') || (*s >= 'A' && *s <= 'Z'))) return false;
    return true;
}

bool ends_with_ignoring_case(const char* s, const char* tail) {
    const size_t n = std::strlen(s), m = std::strlen(tail);
    if (n < m) return false;
    for (size_t i = 0; i < m; ++i)
        if (ascii_upper(s[n - m + i]) != ascii_upper(tail[i])) return false;
    return true;
}

// Upper-cases the first two characters of code in place. EN is the driver's own strings; any
// other code names ZEVA_<code>.dll. The code comes from the INI file or ViroVIV, so only letters
// may go into the file name: nothing outside can make it a path.
bool load_language_module(char* code, HMODULE own, HMODULE& module) {
    for (int i = 0; i < 2 && code[i]; ++i) code[i] = ascii_upper(code[i]);
    module = own;
    if (std::strcmp(code, "EN") == 0) return true;
    if (!ascii_letters(code)) return false;
    const std::string file_name = std::string("ZEVA_") + code + ".dll";
    HMODULE loaded = LoadLibraryA(file_name.c_str());
    if (!loaded) return false;
    module = loaded;  // a language module, once loaded, stays
    return true;
}

// Without a code for the id the module is left as it is.
bool language_code_for(LANGID language, HMODULE own, HMODULE& module) {
    const WORD primary = PRIMARYLANGID(language);
    const char* code = primary < sizeof language_codes / sizeof language_codes[0]
                           ? language_codes[primary]
                           : nullptr;
    if (!code) return false;
    char two[3] = {code[0], code[1], '\0'};
    return load_language_module(two, own, module);
}

// The entries of "LocaleOverride" in order; only the first two characters of each count.
bool override_language(HMODULE own, HMODULE& module) {
    char value[ini_value_size];
    GetPrivateProfileStringA(ini_section, "LocaleOverride", "", value, sizeof value, ini_file);
    for (const char* p = value; *p;) {
        if (*p == ',') ++p;
        if (p[0] && p[1] && p[0] != ',' && p[1] != ',') {
            char two[3] = {p[0], p[1], '\0'};
            if (load_language_module(two, own, module)) return true;
        }
        const char* comma = std::strchr(p, ',');
        p = comma ? comma : p + std::strlen(p);
    }
    return false;
}

// Inside ViroVIV the language is its variable "LOCALE".
bool viro_viv_language(HMODULE own, HMODULE& module) {
    char path[1024];
    if (GetModuleFileNameA(nullptr, path, sizeof path) == 0 ||
        !ends_with_ignoring_case(path, "dezo.exe"))
        return false;
    const auto get_var = reinterpret_cast<Viv_Get_Var>(
        reinterpret_cast<void (*)()>(GetProcAddress(GetModuleHandleA(nullptr), "vivGetVar")));
    Viv_Result result{};
    if (!get_var || get_var("LOCALE", &result) != viv_string_result || !result.string_value)
        return false;
    char two[3] = {};
    std::strncpy(two, result.string_value, 2);
    return load_language_module(two, own, module);
}

// Loads string id into buffer, empty when missing; a string the language module lacks comes
// from the driver's own module. The length loaded, 0 when neither module has it.
int load_message(HMODULE messages, HMODULE own, UINT id, char* buffer, int size) {
    buffer[0] = '\0';
    int length = LoadStringA(messages, id, buffer, size);
    if (length <= 0 && messages != own) {
        buffer[0] = '\0';
        length = LoadStringA(own, id, buffer, size);
    }
    if (length <= 0) buffer[0] = '\0';
    return length > 0 ? length : 0;
}

void warn_of_software_renderer(const OGL_Device& device, HMODULE messages, HMODULE own) {
    constexpr char software_vendor[] = "Microsoft Corporation";
    const char* vendor = reinterpret_cast<const char*>(glGetString(GL_VENDOR));
    if (!vendor || std::strncmp(vendor, software_vendor, sizeof software_vendor - 1) != 0) return;
    char text[1024] = "";
    load_message(messages, own, 1, text, sizeof text);
    if (device.color_bits <= 16) {
        char advice[128] = "";
        if (load_message(messages, own, 7, advice, sizeof advice) > 0)
            std::strncat(text, advice, sizeof text - std::strlen(text) - 1);
    }
    char caption[64] = "";
    load_message(messages, own, 2, caption, sizeof caption);
    MessageBoxA(nullptr, text, caption, MB_OK | MB_ICONWARNING);
}

}  // namespace

HMODULE choose_message_module(HMODULE own) {
    HMODULE module = own;
    if (override_language(own, module) || viro_viv_language(own, module) ||
        language_code_for(GetUserDefaultLangID(), own, module) ||
        language_code_for(GetSystemDefaultLangID(), own, module))
        return module;
    char value[ini_value_size];
    if (GetPrivateProfileStringA(ini_section, "DefaultLanguage", "en", value, sizeof value,
                                 ini_file) > 0)
        load_language_module(value, own, module);
    return module;
}

void choose_language_and_warn(OGL_Device& device) {
    const HMODULE own = GetModuleHandleA(own_module_name);
    const HMODULE messages = choose_message_module(own);
    warn_of_software_renderer(device, messages, own);
}
