// The context log for support: ZEVAhdi.txt beside the executable names the OpenGL the device
// got and the extensions the driver may use. A per-user registry switch turns it on.
#include <cstdio>
#include <string>

#include "core/ogl_device.h"
#include "core/start_up.h"

namespace {

bool log_switched_on() {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\ZEVA\\KALMAtrace", 0, KEY_QUERY_VALUE, &key) !=
        ERROR_SUCCESS)
        return false;
    DWORD value = 0, size = sizeof value;
    const LSTATUS read = RegQueryValueExA(key, "ContextProtocol", nullptr, nullptr,
                                          reinterpret_cast<LPBYTE>(&value), &size);
    RegCloseKey(key);
    return read == ERROR_SUCCESS && value != 0;
}

// The drive and directory of the executable with ZEVAhdi.txt; empty when the path does not fit.
std::string log_path() {
    char exe[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, exe, sizeof exe);
    if (length == 0 || length >= sizeof exe) return {};
    const std::string path(exe, length);
    const size_t separator = path.find_last_of("\\/");
    std::string log =
        path.substr(0, separator == std::string::npos ? 0 : separator + 1) + "ZEVAhdi.txt";
    return log.size() < MAX_PATH ? log : std::string();
}

const char* text_of(GLenum name) {
    const char* s = reinterpret_cast<const char*>(glGetString(name));
    return s ? s : "";
}

const char* truth(bool flag) {
    return flag ? "true" : "false";
}

}  // namespace

void write_context_log(OGL_Device& device) {
    if (!log_switched_on()) return;
    const std::string path = log_path();
    FILE* file = path.empty() ? nullptr : std::fopen(path.c_str(), "w");
    if (!file) return;
    std::fprintf(file, "Context Protocol of ZEVA.hdi:\n\n");
    std::fprintf(file, "GL_VENDOR   : %s\n", text_of(GL_VENDOR));
    std::fprintf(file, "GL_RENDERER : %s\n", text_of(GL_RENDERER));
    std::fprintf(file, "relevant supported extensions: \n");
    const struct {
        const char* name;
        bool flag;
    } flags[] = {
        {"GL_Vuzadade_bgra_colors", device.has_bgra_colors},
        {"GL_Vuzadade_facet_normal", device.has_facet_normal},
        {"GL_Vuzadade_facet_arrays", device.has_facet_arrays},
        {"GL_Vuzadade_valid_back_buffer_hint", device.has_back_buffer_hint},
        {"GL_EXT_bgra", device.has_ext_bgra},
        {"GL_KTX_buffer_region", device.has_buffer_region},
        {"GL_WIN_swap_hint", device.has_swap_hint},
    };
    // the names padded to one width put the colons in one column
    for (const auto& f : flags) std::fprintf(file, "  %-34s: %s\n", f.name, truth(f.flag));
    std::fprintf(file, "GL_EXTENSIONS :\n");
    const std::string extensions = text_of(GL_EXTENSIONS);
    for (size_t at = extensions.find_first_not_of(' '); at != std::string::npos;) {
        const size_t end = extensions.find(' ', at);
        std::fprintf(file, "    %s\n", extensions.substr(at, end - at).c_str());
        at = extensions.find_first_not_of(' ', end);
    }
    std::fclose(file);
}
