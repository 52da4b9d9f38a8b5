// Runs the start-up of a fresh process on Windows: one device established in a hidden window,
// printing every library load, vivGetVar call and message box of the driver to stdout. The
// driver's imports of LoadLibraryA, MessageBoxA and glGetString are replaced, so loads are
// reported, a message box never blocks and GL_VENDOR can be set. Built as start_up_probe.exe
// and as dezo.exe; the INI file, the registry and the language ids are the system's.
//
//   --vendor TEXT    GL_VENDOR as the driver sees it
//   --locale TEXT    what vivGetVar returns for LOCALE, --viv-code N  its result (5100)
#include <GL/gl.h>

#include <reviv/reviv.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <type_traits>

#include "core/start_up.h"
#include "pe_image.h"
#include "render_target.h"

namespace {

std::string locale_value = "en";
int viv_code = viv_string_result;
std::string vendor;

decltype(&LoadLibraryA) system_load_library = nullptr;
decltype(&glGetString) system_get_string = nullptr;

// \n and non-ASCII bytes escaped, so every report is one line
std::string one_line(const char* s) {
    std::string out;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(s); *p; ++p) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "\\x%02X", *p);
        out += *p == '\n'                ? std::string("\\n")
               : *p < 0x20 || *p >= 0x7F ? hex
                                         : std::string(1, char(*p));
    }
    return out;
}

HMODULE WINAPI reporting_load_library(LPCSTR name) {
    HMODULE module = system_load_library(name);
    std::printf("load %s %s\n", name, module ? "loaded" : "failed");
    return module;
}

int WINAPI reporting_message_box(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    std::printf("box owner=%p type=0x%x\ncaption %s\ntext %s\n", static_cast<void*>(owner), type,
                one_line(caption).c_str(), one_line(text).c_str());
    return IDOK;
}

const GLubyte* APIENTRY vendor_get_string(GLenum name) {
    if (name == GL_VENDOR && !vendor.empty())
        return reinterpret_cast<const GLubyte*>(vendor.c_str());
    return system_get_string(name);
}

}  // namespace

// ViroVIV's variable look-up, exported by the program as ViroVIV does: a C function of the C
// calling convention, which is what the driver's Viv_Get_Var calls.
extern "C" __declspec(dllexport) int WINAPIV vivGetVar(const char* name, Viv_Result* result) {
    std::printf("vivGetVar %s\n", name);
    result->string_value = locale_value.c_str();
    return viv_code;
}
static_assert(std::is_same_v<decltype(&vivGetVar), Viv_Get_Var>,
              "the driver calls vivGetVar with the convention ViroVIV exports it with");

int main(int argc, char** argv) {
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--vendor") vendor = argv[i + 1];
        if (option == "--locale") locale_value = argv[i + 1];
        if (option == "--viv-code") viv_code = std::atoi(argv[i + 1]);
    }
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    HT_Device_Data* device = HI_Load_Device("ZEVA.hdi");
    const HMODULE driver = GetModuleHandleA("ZEVA.hdi");
    if (!device || !driver) {
        std::printf("cannot load ZEVA.hdi\n");
        return 1;
    }
    system_load_library =
        replace_import(driver, "KERNEL32.dll", "LoadLibraryA", &reporting_load_library);
    system_get_string = replace_import(driver, "OPENGL32.DLL", "glGetString", &vendor_get_string);
    replace_import(driver, "USER32.dll", "MessageBoxA", &reporting_message_box);
    if (!system_load_library || !system_get_string) {
        std::printf("the driver imports no LoadLibraryA or glGetString\n");
        return 1;
    }
    Render_Target* target = open_target(16, 16, false);
    if (!target) {
        std::printf("cannot open a window\n");
        return 1;
    }
    HI_Attach_Window(device, target_window(target), target_dc(target), 16, 16);
    std::printf("establish 1\n");
    device->establish();
    HI_Destroy_Device(device);
    close_target(target);
    return 0;
}
