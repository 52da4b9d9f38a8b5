// The first establish of a process on the system's own INI file, registry, language ids,
// language modules and string resources: the message language, the software-renderer warning
// and the context log. The language is chosen once per process, so every case runs a fresh probe
// (start_up_probe.exe or dezo.exe, beside this program) and reads what it reports.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/driver/test_start_up_texts.h"

namespace {

// Keeps the trailing separator, so a file name can be appended directly: "C:\t\a.exe" gives
// "C:\t\". Without a separator npos + 1 wraps to 0 and the result is empty.
std::string program_dir() {
    char path[MAX_PATH];
    const DWORD n = GetModuleFileNameA(nullptr, path, sizeof path);
    const std::string self(path, n);
    return self.substr(0, self.find_last_of("\\/") + 1);
}

std::string ini_path() {
    char dir[MAX_PATH];
    const UINT n = GetWindowsDirectoryA(dir, sizeof dir);
    return std::string(dir, n) + "\\dszeva15.ini";
}

// The probe's stdout, one entry per line.
std::vector<std::string> run(const std::string& program, const std::string& args) {
    // The TRUE makes both pipe ends inheritable; the probe needs that of the write end to use it
    // as its stdout.
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE read_end = nullptr, write_end = nullptr;
    if (!CreatePipe(&read_end, &write_end, &inherit, 0)) return {"pipe failed"};
    // The read end stays with this process alone.
    SetHandleInformation(read_end, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = write_end;
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    PROCESS_INFORMATION process{};
    const std::string path = program_dir() + program;
    // The path is quoted so that a blank in it does not split the probe's argv[0], which would
    // shift the option pairs it reads. CreateProcessA takes a writable command line, hence a
    // std::string of its own and data().
    std::string command = "\"" + path + "\" " + args;
    const BOOL started = CreateProcessA(path.c_str(), command.data(), nullptr, nullptr, TRUE, 0,
                                        nullptr, program_dir().c_str(), &startup, &process);
    // The parent's copy of the write end must go before the reading starts: ReadFile reports the
    // end of the pipe only once every write handle is closed, so the loop below would otherwise
    // never finish.
    CloseHandle(write_end);
    std::string text;
    char buffer[4096];
    // Reads to the end before waiting for the process. The other way round, a probe that filled
    // the pipe would block in its printf while this program waited for it to exit.
    for (DWORD n = 0; ReadFile(read_end, buffer, sizeof buffer, &n, nullptr) && n > 0;)
        text.append(buffer, n);
    CloseHandle(read_end);
    if (!started) return {"cannot run " + path};
    WaitForSingleObject(process.hProcess, 60000);
    // Starts at 1 so that a failed query counts as a failure. If the wait times out, the query
    // gives STILL_ACTIVE (259), which is reported as an exit code too.
    DWORD code = 1;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        // The probe's stdout is in text mode, which ends lines with \r\n; getline removes only the
        // \n.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    // A failure travels as one more line, so tests find it with starting_with like the probe's own
    // reports.
    if (code != 0) lines.push_back("exit code " + std::to_string(code));
    return lines;
}

// Keeps order and duplicates, so comparing the result with a list also checks how often and in
// which sequence something was reported. rfind with position 0 matches at the start of the line
// only.
std::vector<std::string> starting_with(const std::vector<std::string>& lines,
                                       const std::string& prefix) {
    std::vector<std::string> found;
    for (const std::string& line : lines)
        if (line.rfind(prefix, 0) == 0) found.push_back(line);
    return found;
}

// dszeva15.ini in the Windows directory for one case; gone afterwards.
class Ini_File {
  public:
    // An empty text writes no file. The stream is a temporary, closed at the end of the statement,
    // so the text is on disk before the probe starts.
    explicit Ini_File(const std::string& text) {
        if (!text.empty()) std::ofstream(ini_path()) << text;
    }
    ~Ini_File() { DeleteFileA(ini_path().c_str()); }
    Ini_File(const Ini_File&) = delete;
    Ini_File& operator=(const Ini_File&) = delete;
};

struct LanguageCase {
    // Becomes the last part of the test's name, so it may hold only letters, digits and
    // underscores.
    const char* name;
    const char* program;
    std::string args;
    const char* ini;
    std::vector<std::string> loads;  // the driver's LoadLibraryA calls, in order
    // An empty text beside a caption leaves the text of the box unchecked.
    std::string caption, text;       // of the one message box; empty caption: no box
};

class StartUpLanguage : public testing::TestWithParam<LanguageCase> {};

TEST_P(StartUpLanguage, LoadsTheModuleAndWarnsInItsLanguage) {
    const LanguageCase& c = GetParam();
    const Ini_File ini(c.ini);
    const std::vector<std::string> lines = run(c.program, c.args);
    // Attaches the probe's whole output to each failure below.
    SCOPED_TRACE(testing::Message() << "probe output:\n"
                                    << [&] {
                                           std::string all;
                                           for (const std::string& l : lines) all += l + "\n";
                                           return all;
                                       }());
    // The whole list is compared: an extra, missing or reordered load fails, and an empty list
    // demands that nothing was loaded.
    EXPECT_EQ(starting_with(lines, "load "), c.loads);
    EXPECT_TRUE(starting_with(lines, "exit code").empty());
    const std::vector<std::string> boxes = starting_with(lines, "box ");
    if (c.caption.empty()) {
        EXPECT_TRUE(boxes.empty());
        return;
    }
    // Exactly one box is accepted. The eight zeros are a null owner as %p prints it in a 32-bit
    // probe.
    ASSERT_EQ(boxes, std::vector<std::string>{"box owner=00000000 type=0x30"});
    EXPECT_EQ(starting_with(lines, "caption "), std::vector<std::string>{"caption " + c.caption});
    if (!c.text.empty()) {
        EXPECT_EQ(starting_with(lines, "text "), std::vector<std::string>{"text " + c.text});
    }
}

// Quoted so that a vendor name with blanks reaches the probe as one argument.
const std::string vendor_args = "--vendor \"" + software_vendor + "\"";

// With "fr,it" the French module fails to load and the driver goes on to the Italian one, so both
// loads are expected in that order. The last case passes no --vendor: the probe then hands on the
// system's own GL_VENDOR, and the module is still loaded but no box appears.
INSTANTIATE_TEST_SUITE_P(
    RealSystem, StartUpLanguage,
    testing::Values(LanguageCase{"IniOverrideGerman",
                                 "start_up_probe.exe",
                                 vendor_args,
                                 "[KALMAtrace]\nLocaleOverride=de\n",
                                 {"load ZEVA_DE.dll loaded"},
                                 german_caption,
                                 german_text},
                    LanguageCase{"IniOverrideSkipsAMissingModule",
                                 "start_up_probe.exe",
                                 vendor_args,
                                 "[KALMAtrace]\nLocaleOverride=fr,it\n",
                                 {"load ZEVA_FR.dll failed", "load ZEVA_IT.dll loaded"},
                                 italian_caption,
                                 ""},
                    LanguageCase{"EnglishFromTheDriversOwnResources",
                                 "start_up_probe.exe",
                                 vendor_args,
                                 "",
                                 {},
                                 english_caption,
                                 english_text},
                    LanguageCase{"ViroVivLocale",
                                 "dezo.exe",
                                 vendor_args + " --locale it",
                                 "",
                                 {"load ZEVA_IT.dll loaded"},
                                 italian_caption,
                                 ""},
                    LanguageCase{"NoWarningOnTheBoardsOwnOpenGL",
                                 "start_up_probe.exe",
                                 "",
                                 "[KALMAtrace]\nLocaleOverride=de\n",
                                 {"load ZEVA_DE.dll loaded"},
                                 "",
                                 ""}),
    [](const testing::TestParamInfo<LanguageCase>& info) { return info.param.name; });

// The user's language id as the system reports it: Wine's comes from the Unix locale, so
// tests/windows/run.sh runs this test once more in German.
TEST(StartUpUserLanguage, TheUsersLanguageChoosesTheModule) {
    const Ini_File none("");
    const std::vector<std::string> lines = run("start_up_probe.exe", vendor_args);
    // PRIMARYLANGID drops the regional part, so Austrian or Swiss German counts as German too. Any
    // other language is held to the English expectations, with no module loaded.
    const bool german = PRIMARYLANGID(GetUserDefaultLangID()) == LANG_GERMAN;
    std::printf("user language: %s\n", german ? "German" : "English");
    EXPECT_EQ(
        starting_with(lines, "load "),
        german ? std::vector<std::string>{"load ZEVA_DE.dll loaded"} : std::vector<std::string>{});
    EXPECT_EQ(starting_with(lines, "caption "),
              std::vector<std::string>{"caption " + (german ? german_caption : english_caption)});
    EXPECT_EQ(starting_with(lines, "text "),
              std::vector<std::string>{"text " + (german ? german_text : english_text)});
}

// Without --viv-code the probe answers with its default result, so the locale "de" counts as
// found. The comparison also requires that LOCALE is asked for exactly once and no other variable
// is.
TEST(StartUpViroViv, DezoExeIsAskedForItsLocale) {
    const Ini_File none("");
    const std::vector<std::string> lines = run("dezo.exe", "--locale de");
    EXPECT_EQ(starting_with(lines, "vivGetVar "), std::vector<std::string>{"vivGetVar LOCALE"});
    EXPECT_EQ(starting_with(lines, "load "), std::vector<std::string>{"load ZEVA_DE.dll loaded"});
}

// HKCU\Software\ZEVA\KALMAtrace "ContextProtocol" for one case; removed afterwards.
class Context_Switch {
  public:
    // Opens the key if it exists and creates it otherwise. KEY_SET_VALUE is enough for both
    // setting the value here and deleting it in the destructor, which leaves the key itself in
    // place.
    explicit Context_Switch(DWORD value) {
        RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\ZEVA\\KALMAtrace", 0, nullptr, 0,
                        KEY_SET_VALUE, nullptr, &key_, nullptr);
        RegSetValueExA(key_, "ContextProtocol", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                       sizeof value);
    }
    ~Context_Switch() {
        RegDeleteValueA(key_, "ContextProtocol");
        RegCloseKey(key_);
    }
    Context_Switch(const Context_Switch&) = delete;
    Context_Switch& operator=(const Context_Switch&) = delete;

  private:
    HKEY key_ = nullptr;
};

std::string log_path() {
    return program_dir() + "ZEVAhdi.txt";
}

// A log that does not exist gives an empty list, which the caller's size check then reports.
std::vector<std::string> log_lines() {
    std::vector<std::string> lines;
    std::ifstream in(log_path());
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(ContextLog, TheRegistrySwitchWritesTheLogBesideTheProgram) {
    // A log left by an earlier run would otherwise be read as this one's.
    DeleteFileA(log_path().c_str());
    {
        // The block removes the registry value as soon as the probe is done, before the checks can
        // leave the test early.
        const Context_Switch on(1);
        run("start_up_probe.exe", "--vendor \"Log Vendor\"");
    }
    const std::vector<std::string> lines = log_lines();
    // Must stop the test when it fails: the checks below index up to lines[12], which takes 13
    // lines.
    ASSERT_GE(lines.size(), 13u) << "no context log at " << log_path();
    EXPECT_EQ(lines[0], "Context Protocol of ZEVA.hdi:");
    EXPECT_EQ(lines[2], "GL_VENDOR   : Log Vendor");
    // The renderer depends on the system, so only the label is compared.
    EXPECT_EQ(lines[3].rfind("GL_RENDERER : ", 0), 0u);
    EXPECT_EQ(lines[11], "  GL_WIN_swap_hint                  : false")
        << "no format of the system's list copies on swap";
    EXPECT_EQ(lines[12], "GL_EXTENSIONS :");
    // The heading is lines[12], so more than 14 lines means at least two follow it.
    EXPECT_GT(lines.size(), 14u) << "the system's OpenGL lists extensions";
    DeleteFileA(log_path().c_str());
}

TEST(ContextLog, ASwitchOfZeroWritesNoLog) {
    DeleteFileA(log_path().c_str());
    {
        // The value exists but is 0, which tests the switch's content rather than its absence.
        const Context_Switch off(0);
        run("start_up_probe.exe", "");
    }
    // GetFileAttributesA gives this value when the file does not exist; the deletion above makes
    // sure an older log is not what it finds.
    EXPECT_EQ(GetFileAttributesA(log_path().c_str()), INVALID_FILE_ATTRIBUTES);
}

}  // namespace
