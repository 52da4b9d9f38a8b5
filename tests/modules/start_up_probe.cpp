// Runs the start-up of a fresh process: one or more devices established with the settings given
// on the command line, printing every library load, vivGetVar call and message box to stdout.
// Built as start_up_probe (with and without language modules beside it) and as dezo.exe.
//
//   --windows-dir DIR   where dszeva15.ini is looked for
//   --user ID           GetUserDefaultLangID (hex), --system ID  GetSystemDefaultLangID
//   --vendor TEXT       GL_VENDOR of the windows
//   --bits N            colour bits of the only pixel format (default 32)
//   --devices N         devices established one after the other (default 1)
//   --locale TEXT       what vivGetVar returns for LOCALE, --viv-code N  its result (5100)
#include <zeva_platform.h>

#include <reviv/reviv.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/start_up.h"

namespace {

std::string locale_value = "en";
int viv_code = viv_string_result;

// \n and non-ASCII bytes escaped, so every report is one line
std::string one_line(const std::string& s) {
    std::string out;
    for (unsigned char c : s) {
        if (c == '\n') {
            out += "\\n";
        } else if (c < 0x20 || c >= 0x7F) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        } else {
            out += char(c);
        }
    }
    return out;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int vivGetVar(const char* name,
                                                                Viv_Result* result) {
    std::printf("vivGetVar %s\n", name);
    result->string_value = locale_value.c_str();
    return viv_code;
}

int main(int argc, char** argv) {
    zp::reset_for_tests();
    std::string vendor;
    int bits = 32, devices = 1;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        const char* value = argv[i + 1];
        if (option == "--windows-dir") zp::set_windows_directory(value);
        if (option == "--user")
            zp::set_user_default_lang_id(LANGID(std::strtoul(value, nullptr, 16)));
        if (option == "--system")
            zp::set_system_default_lang_id(LANGID(std::strtoul(value, nullptr, 16)));
        if (option == "--vendor") vendor = value;
        if (option == "--bits") bits = std::atoi(value);
        if (option == "--devices") devices = std::atoi(value);
        if (option == "--locale") locale_value = value;
        if (option == "--viv-code") viv_code = std::atoi(value);
    }
    zp::set_load_library_hook([](const std::string& name, bool loaded) {
        std::printf("load %s %s\n", name.c_str(), loaded ? "loaded" : "failed");
    });
    zp::set_message_box_hook([](const zp::MessageBoxCall& box) {
        std::printf("box owner=%p type=0x%x\ncaption %s\ntext %s\n", static_cast<void*>(box.owner),
                    box.type, one_line(box.caption).c_str(), one_line(box.text).c_str());
    });

    PIXELFORMATDESCRIPTOR pfd{};
    pfd.nSize = sizeof pfd;
    pfd.nVersion = 1;
    pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER | PFD_SWAP_COPY;
    pfd.cColorBits = BYTE(bits);
    pfd.cDepthBits = 24;
    pfd.cStencilBits = 8;
    for (int d = 1; d <= devices; ++d) {
        HWND window = zp::create_window(16, 16, {pfd});
        HDC dc = GetDC(window);
        if (!vendor.empty()) zp::set_gl_strings(window, {vendor, {}, {}});
        HT_Device_Data* device = HI_Load_Device(ZEVA_HDI_PATH);
        if (!device) {
            std::printf("cannot load %s\n", ZEVA_HDI_PATH);
            return 1;
        }
        HI_Attach_Window(device, window, dc, 16, 16);
        std::printf("establish %d\n", d);
        device->establish();
        HI_Destroy_Device(device);
        ReleaseDC(window, dc);
        zp::destroy_window(window);
    }
    std::fflush(stdout);
    return 0;
}
