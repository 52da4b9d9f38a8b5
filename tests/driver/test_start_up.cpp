// The first establish of a process: the message language and the software-renderer warning.
// The choice happens once per process, so every case runs a fresh probe program (see
// tests/modules) and reads what it reports: library loads, vivGetVar calls and message boxes.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "fixture.h"
#include "test_start_up_texts.h"

// Starts a probe program in a new process for each case, since the choices under test are made
// once per process, and checks the lines it prints. A case becomes command-line arguments and, if
// it has settings, an INI file in a temporary directory; run spawns the probe, collects its output
// and splits it into lines, and starting_with picks out one kind of report. The tests then compare
// library loads, vivGetVar calls and message boxes with a table. Trouble in a run is passed on as
// a line of text, so the tests look for "probe failed" too.
extern char** environ;

namespace {

std::string bin_dir() {
    const std::string driver = driver_path();
    // Keeps the trailing slash, so names can be appended directly. Without a slash rfind gives
    // npos, npos + 1 wraps to 0 and the result is empty, which leaves the path relative.
    return driver.substr(0, driver.rfind('/') + 1);
}

// The probes: one with ZEVA_DE.dll and ZEVA_IT.dll beside it, one with no module, and dezo.exe
// beside the modules.
enum class Program { with_modules, without_modules, dezo };

std::string program_path(Program p) {
    switch (p) {
        case Program::with_modules:
            return bin_dir() + "languages/start_up_probe";
        case Program::without_modules:
            return bin_dir() + "start_up_probe";
        case Program::dezo:
            return bin_dir() + "languages/dezo.exe";
    }
    return {};
}

// An INI file "dszeva15.ini" with these lines in a directory of its own, for --windows-dir.
std::string windows_dir_with(const std::string& ini) {
    std::string dir = testing::TempDir() + "zeva_start_up_XXXXXX";
    // mkdtemp overwrites the six X characters in place, so dir holds the real name afterwards. On
    // failure the empty string tells run_with_ini that there is no directory.
    if (!mkdtemp(dir.data())) return {};
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before any probe can read it.
    std::ofstream(dir + "/dszeva15.ini") << ini;
    return dir;
}

// The probe's stdout, one entry per line.
std::vector<std::string> run(Program program, std::vector<std::string> args) {
    const std::string path = program_path(program);
    // argv holds bare pointers into path and args, so neither may change or go away before
    // posix_spawn returns. The list has to end with a null pointer.
    std::vector<char*> argv{const_cast<char*>(path.c_str())};
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int out[2];
    if (pipe(out) != 0) return {"pipe failed"};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's standard output becomes the write end of the pipe. It has no use for the read
    // end, which the next action closes.
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must close its own write end before reading, or read would never report the end
    // of the output. After a failed spawn this leaves no writer, so the loop below ends at once.
    close(out[1]);
    std::string text;
    char buffer[4096];
    // The output is drained before waitpid: a probe that filled the pipe would block while
    // writing, and waiting for its exit first would never finish.
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, size_t(n));
    close(out[0]);
    if (spawned != 0) return {"cannot run " + path};
    int status = 0;
    waitpid(pid, &status, 0);
    std::vector<std::string> lines;
    for (size_t at = 0; at < text.size();) {
        // A last line without a newline is kept: in "a\nb" the second search gives npos, substr
        // stops at the end of the text and at becomes the size. A closing newline adds no empty
        // entry.
        const size_t end = text.find('\n', at);
        lines.push_back(text.substr(at, end - at));
        at = end == std::string::npos ? text.size() : end + 1;
    }
    // Death by a signal counts as a failure as well as a non-zero exit code. The mark is added
    // after the real output, which stays available for the failure message.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) lines.push_back("probe failed");
    return lines;
}

std::vector<std::string> starting_with(const std::vector<std::string>& lines,
                                       const std::string& prefix) {
    std::vector<std::string> found;
    // The prefix is cut off: "load ZEVA_DE.dll loaded" with the prefix "load " gives "ZEVA_DE.dll
    // loaded". A line equal to the prefix gives an empty string, which still counts as one entry.
    for (const std::string& l : lines)
        if (l.rfind(prefix, 0) == 0) found.push_back(l.substr(prefix.size()));
    return found;
}

// A run with dszeva15.ini holding these lines (none when empty).
std::vector<std::string> run_with_ini(Program program, std::vector<std::string> args,
                                      const std::string& ini) {
    const std::string dir = windows_dir_with(ini);
    if (dir.empty()) return {"probe failed"};
    // With no settings the probe is not told of the directory at all, so the run has no INI file
    // rather than an empty one.
    if (!ini.empty()) args.insert(args.end(), {"--windows-dir", dir});
    std::vector<std::string> out = run(program, args);
    // rmdir removes only an empty directory, so the file has to go first.
    std::remove((dir + "/dszeva15.ini").c_str());
    rmdir(dir.c_str());
    return out;
}

// Settings of one run; a warning is always due, so its caption shows the language chosen.
struct Language_Case {
    const char* what;
    Program program;
    std::string ini;
    std::vector<std::string> args;
    std::vector<std::string> loads;  // "ZEVA_XX.dll loaded|failed", in order
    // True expects exactly one vivGetVar call, for LOCALE; false expects none.
    bool viv_asked;
    std::string caption;
};

// Together the rows fix the order of the choice: LocaleOverride, then LOCALE from vivGetVar inside
// dezo.exe, then the user's language, the system's, DefaultLanguage, and last the driver's own
// English strings. The first library that loads ends the search, so the loads column lists the
// failed attempts before it as well.
std::vector<Language_Case> language_cases() {
    using P = Program;
    // The primary language is the id masked with 0x3FF: 0x0407 and 0x0807 both give 0x07, German,
    // and 0x040C gives 0x0C, French.
    return {
        {"override fr,de with only DE present tries FR, then takes DE",
         P::with_modules,
         "[KALMAtrace]\nLocaleOverride=fr,de\n",
         {"--user", "0409"},
         {"ZEVA_FR.dll failed", "ZEVA_DE.dll loaded"},
         false,
         german_caption},
        {"a single letter is skipped; en is the driver's own strings, no library",
         P::with_modules,
         "[KALMAtrace]\nLocaleOverride=x,en\n",
         {"--user", "0407"},
         {},
         false,
         english_caption},
        {"empty entries and commas are skipped",
         P::with_modules,
         "[KALMAtrace]\nLocaleOverride=,,i,,de\n",
         {},
         {"ZEVA_DE.dll loaded"},
         false,
         german_caption},
        {"German user without ZEVA_DE.dll falls to the system language, then DefaultLanguage",
         P::without_modules,
         "[KALMAtrace]\nDefaultLanguage=it\n",
         {"--user", "0407", "--system", "040C"},
         {"ZEVA_DE.dll failed", "ZEVA_FR.dll failed", "ZEVA_IT.dll failed"},
         false,
         english_caption},
        {"DefaultLanguage decides after user and system languages fail",
         P::with_modules,
         "[KALMAtrace]\nDefaultLanguage=de\n",
         {"--user", "0419", "--system", "0413"},
         {"ZEVA_RU.dll failed", "ZEVA_NL.dll failed", "ZEVA_DE.dll loaded"},
         false,
         german_caption},
        {"a primary id without a code loads nothing and goes on",
         P::with_modules,
         "",
         {"--user", "0401", "--system", "0407"},
         {"ZEVA_DE.dll loaded"},
         false,
         german_caption},
        {"primary ids are the low ten bits: 0x0807 is German too",
         P::with_modules,
         "",
         {"--user", "0807"},
         {"ZEVA_DE.dll loaded"},
         false,
         german_caption},
        {"a DefaultLanguage that is not only letters is never made a file name",
         P::with_modules,
         "[KALMAtrace]\nDefaultLanguage=de/../ZEVA_DE\n",
         {"--user", "0401", "--system", "0401"},
         {},
         false,
         english_caption},
        {"no INI file: the DefaultLanguage en keeps the driver's own strings",
         P::with_modules,
         "",
         {"--user", "0401", "--system", "0401"},
         {},
         false,
         english_caption},
        {"inside dezo.exe LOCALE it... takes ZEVA_IT.dll before the user's German",
         P::dezo,
         "",
         {"--user", "0407", "--locale", "it_IT"},
         {"ZEVA_IT.dll loaded"},
         true,
         italian_caption},
        {"inside dezo.exe a result other than 5100 is ignored",
         P::dezo,
         "",
         {"--user", "0407", "--locale", "it", "--viv-code", "0"},
         {"ZEVA_DE.dll loaded"},
         true,
         german_caption},
        {"LocaleOverride comes before ViroVIV",
         P::dezo,
         "[KALMAtrace]\nLocaleOverride=de\n",
         {"--locale", "it"},
         {"ZEVA_DE.dll loaded"},
         false,
         german_caption},
        {"a program of another name is not asked",
         P::with_modules,
         "",
         {"--user", "0407", "--locale", "it"},
         {"ZEVA_DE.dll loaded"},
         false,
         german_caption},
    };
}

TEST(StartUp, ChoosesTheMessageLanguageInOrder) {
    for (const Language_Case& c : language_cases()) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> args = c.args;
        // The software vendor makes the warning due in every row; without a message box there
        // would be no caption to show which language won.
        args.insert(args.end(), {"--vendor", software_vendor});
        const std::vector<std::string> out = run_with_ini(c.program, args, c.ini);
        EXPECT_EQ(starting_with(out, "load "), c.loads);
        EXPECT_EQ(starting_with(out, "vivGetVar "),
                  c.viv_asked ? std::vector<std::string>{"LOCALE"} : std::vector<std::string>{});
        EXPECT_EQ(starting_with(out, "caption "), std::vector<std::string>{c.caption});
        EXPECT_EQ(starting_with(out, "probe failed"), std::vector<std::string>{});
    }
}

struct Warning_Case {
    const char* what;
    std::string vendor, bits;
    Program program;
    bool shown;
    std::string text;
    // Last and with a default, so a row needs to name settings only when it has some.
    std::string ini = "";
};

// The doubled backslashes are meant: the expected text contains a backslash followed by xE0 or n
// as plain characters, the form in which the probe reports them. A real newline would be split
// into two lines by run.
const std::string italian_text =
    "La scheda grafica non supporta l'accelerazione hardware 3D con questa risoluzione e "
    "profondit\\xE0 di colore.\\nVerr\\xE0 usato OpenGL software. Il disegno sar\\xE0 molto "
    "pi\\xF9 lento!";
const std::string polish_advice = "\\nZalecamy wieksza glebie kolorow (true color).";

TEST(StartUp, WarnsOnlyOfTheSystemsSoftwareRenderer) {
    // The message and the colour advice fall back separately. At 16 bits dezo.exe gives the
    // Italian message with the English advice, while the pl module gives the English message with
    // the Polish advice. The advice appears at 16 bits and not at 24 or 32.
    const Warning_Case cases[] = {
        {"16 colour bits add the advice", software_vendor, "16", Program::with_modules, true,
         english_text + english_advice},
        {"24 colour bits do not", software_vendor, "24", Program::with_modules, true, english_text},
        {"32 colour bits do not", software_vendor, "32", Program::with_modules, true, english_text},
        {"the vendor only has to begin with the name", software_vendor + " (GDI Generic)", "32",
         Program::with_modules, true, english_text},
        {"a module without string 7 takes the driver's own", software_vendor, "16", Program::dezo,
         true, italian_text + english_advice},
        {"a module without string 7 needs none at 24 bits", software_vendor, "24", Program::dezo,
         true, italian_text},
        {"a module without string 1 takes the driver's own", software_vendor, "16",
         Program::with_modules, true, english_text + polish_advice,
         "[KALMAtrace]\nLocaleOverride=pl\n"},
        {"a board's vendor shows nothing", "Vuzadade Graphics", "16", Program::with_modules, false,
         ""},
        {"a shorter prefix of the name is not the software renderer", "Microsoft", "16",
         Program::with_modules, false, ""},
    };
    for (const Warning_Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The locale it goes to every row but takes effect only inside dezo.exe, which is why
        // those rows expect the Italian message and the others do not.
        const std::vector<std::string> out = run_with_ini(
            c.program, {"--vendor", c.vendor, "--bits", c.bits, "--locale", "it"}, c.ini);
        ASSERT_EQ(starting_with(out, "probe failed").size(), 0u);
        if (!c.shown) {
            EXPECT_EQ(starting_with(out, "box ").size(), 0u);
            continue;
        }
        // Comparing with a list of one entry also checks that a single box was shown.
        EXPECT_EQ(starting_with(out, "box "), std::vector<std::string>{"owner=(nil) type=0x30"})
            << "no owner window, MB_OK | MB_ICONWARNING";
        EXPECT_EQ(starting_with(out, "text "), std::vector<std::string>{c.text});
    }
}

TEST(StartUp, ASecondDeviceNeitherWarnsNorChoosesAgain) {
    const std::vector<std::string> out = run(
        Program::with_modules, {"--vendor", software_vendor, "--user", "0407", "--devices", "2"});
    const std::vector<std::string> expected_order = {"establish 1", "load ZEVA_DE.dll loaded",
                                                     "box owner=(nil) type=0x30", "establish 2"};
    // Keeps three kinds of line in the order printed and compares the whole list. The load and the
    // box must both fall between the two establish lines, and a second load or box after
    // "establish 2" would make the list too long.
    std::vector<std::string> order;
    for (const std::string& line : out)
        if (line.rfind("establish", 0) == 0 || line.rfind("load", 0) == 0 ||
            line.rfind("box", 0) == 0)
            order.push_back(line);
    EXPECT_EQ(order, expected_order);
}

// Inside dezo.exe the choice waits for vivGetVar; devices established meanwhile on other threads
// must not choose or warn a second time.
TEST(StartUp, DevicesEstablishedAtOnceChooseAndWarnOnce) {
    // The delay keeps the first choice pending inside vivGetVar while the other threads arrive,
    // which gives them the chance to start a second one. The program has to be dezo.exe, as no
    // other is asked.
    const std::vector<std::string> out =
        run(Program::dezo, {"--vendor", software_vendor, "--threads", "4", "--viv-delay", "300"});
    ASSERT_EQ(starting_with(out, "probe failed").size(), 0u);
    // All four devices must report, so a thread that waited for the choice has to carry on once it
    // is made.
    EXPECT_EQ(starting_with(out, "establish ").size(), 4u);
    EXPECT_EQ(starting_with(out, "vivGetVar ").size(), 1u) << "the language is chosen once";
    EXPECT_EQ(starting_with(out, "box ").size(), 1u) << "one warning";
}

}  // namespace
