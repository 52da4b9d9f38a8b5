// Runs the start-up of a fresh process: one or more devices established with the settings given
// on the command line, printing every library load, vivGetVar call and message box to stdout.
// Built as start_up_probe (with and without language modules beside it) and as dezo.exe.
//
//   --windows-dir DIR   where dszeva15.ini is looked for
//   --user ID           GetUserDefaultLangID (hex), --system ID  GetSystemDefaultLangID
//   --vendor TEXT       GL_VENDOR of the windows
//   --bits N            colour bits of the only pixel format (default 32)
//   --devices N         devices established one after the other (default 1)
//   --threads N         devices established at once, one per thread (default 1)
//   --locale TEXT       what vivGetVar returns for LOCALE, --viv-code N  its result (5100)
//   --viv-delay MS      vivGetVar answers after this long, so other establishes run meanwhile
#include <zeva_platform.h>

#include <reviv/reviv.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "core/start_up.h"

namespace {

std::string locale_value = "en";
int viv_code = viv_string_result;
int viv_delay_ms = 0;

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
    std::this_thread::sleep_for(std::chrono::milliseconds(viv_delay_ms));
    result->string_value = locale_value.c_str();
    return viv_code;
}

namespace {

// One window and device of the only pixel format, established once and destroyed.
bool establish_device(int number, const PIXELFORMATDESCRIPTOR& pfd, const std::string& vendor) {
    HWND window = zp::create_window(16, 16, {pfd});
    HDC dc = GetDC(window);
    if (!vendor.empty()) zp::set_gl_strings(window, {vendor, {}, {}});
    HT_Device_Data* device = HI_Load_Device(ZEVA_HDI_PATH);
    if (!device) {
        std::printf("cannot load %s\n", ZEVA_HDI_PATH);
        return false;
    }
    HI_Attach_Window(device, window, dc, 16, 16);
    std::printf("establish %d\n", number);
    device->establish();
    HI_Destroy_Device(device);
    ReleaseDC(window, dc);
    zp::destroy_window(window);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    zp::reset_for_tests();
    std::string vendor;
    int bits = 32, devices = 1, threads = 1;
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
        if (option == "--threads") threads = std::atoi(value);
        if (option == "--locale") locale_value = value;
        if (option == "--viv-code") viv_code = std::atoi(value);
        if (option == "--viv-delay") viv_delay_ms = std::atoi(value);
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
    bool ok = true;
    if (threads > 1) {
        std::vector<char> done(size_t(threads), 0);
        std::vector<std::thread> at_once;
        for (size_t t = 0; t < done.size(); ++t)
            at_once.emplace_back([&, t] { done[t] = establish_device(int(t) + 1, pfd, vendor); });
        for (std::thread& t : at_once) t.join();
        for (char d : done) ok = ok && d;
    } else {
        for (int d = 1; d <= devices; ++d) ok = establish_device(d, pfd, vendor) && ok;
    }
    std::fflush(stdout);
    return ok ? 0 : 1;
}
