// String resources, message boxes, language ids and how LoadLibraryA finds a module.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform_test.h"

namespace {

// Exercises the platform's string tables, library lookup, message boxes and default language ids.
// Hooks and language ids outlive the call that sets them, so the tests that set them end with
// reset_for_tests. The locale defaults are fixed at first use in a process, so their cases run in
// child processes that report back by exit code. This helper cuts the program's path after its
// last slash and keeps the slash, so a file name can be appended directly; with no slash, npos + 1
// wraps to 0 and the result is empty.
std::string executable_dir() {
    char path[4096] = {};
    GetModuleFileNameA(nullptr, path, sizeof path);
    const std::string exe = path;
    return exe.substr(0, exe.rfind('/') + 1);
}

TEST(Strings, LoadStringCopiesFromTheModulesOwnTable) {
    HMODULE module = LoadLibraryA("zp_test_strings.dll");
    ASSERT_NE(module, nullptr);
    struct Case {
        UINT id;
        int size;
        int count;
        std::string text;
    };
    // count is the number of characters copied without the terminating null: "three hundred" gives
    // 13 with room for 64, and 5 with room for 6.
    const Case cases[] = {
        {1, 64, 3, "one"},    {300, 64, 13, "three hundred"},
        {300, 6, 5, "three"},                  // truncated to size - 1
        {2, 64, 0, ""},       {3, 64, 0, ""},  // no such id
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "id " << c.id << " size " << c.size);
        char buffer[64];
        // Filling with x proves that LoadStringA writes the terminator itself, also for an id that
        // does not exist.
        std::fill(buffer, buffer + sizeof buffer, 'x');
        EXPECT_EQ(LoadStringA(module, c.id, buffer, c.size), c.count);
        EXPECT_EQ(std::string(buffer), c.text);
    }
    char untouched[2] = {'x', '\0'};
    // With size 0 there is no room even for a terminator, so the buffer must stay as it was.
    EXPECT_EQ(LoadStringA(module, 1, untouched, 0), 0);
    EXPECT_EQ(untouched[0], 'x');

    HMODULE dependent = LoadLibraryA("zp_test_no_strings.dll");
    ASSERT_NE(dependent, nullptr);
    char buffer[64] = "x";
    EXPECT_EQ(LoadStringA(dependent, 1, buffer, sizeof buffer), 0)
        << "the table of a library it depends on is not its own";
    EXPECT_EQ(LoadStringA(nullptr, 1, buffer, sizeof buffer), 0) << "this program has no table";
}

TEST(Modules, LoadLibrarySearchesTheApplicationDirectoryAndNeverTheCurrentOne) {
    std::vector<std::pair<std::string, bool>> reported;
    // The hook refers to the local vector, so it has to be dropped, by the reset at the end,
    // before the vector goes away.
    zp::set_load_library_hook([&](const std::string& name, bool loaded) {
        reported.push_back({name, loaded});
    });
    HMODULE module = LoadLibraryA("zp_test_strings.dll");
    ASSERT_NE(module, nullptr);
    char path[4096] = {};
    GetModuleFileNameA(module, path, sizeof path);
    EXPECT_EQ(std::string(path), executable_dir() + "zp_test_strings.dll");
    EXPECT_EQ(GetModuleHandleA("ZP_TEST_STRINGS.DLL"), module) << "names ignore case";

    // a copy under another name in the current directory is not found by its bare name
    std::string dir = testing::TempDir() + "zeva_cwd_XXXXXX";
    // mkdtemp replaces the X characters in place, so dir holds the real directory name afterwards.
    ASSERT_NE(mkdtemp(dir.data()), nullptr);
    {
        std::ifstream from(path, std::ios::binary);
        // The temporary stream closes at the end of the statement, so the copy is complete on disk
        // before it is loaded.
        std::ofstream(dir + "/zp_cwd_only.dll", std::ios::binary) << from.rdbuf();
    }
    char previous[4096];
    ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
    ASSERT_EQ(chdir(dir.c_str()), 0);
    // Both loads happen while the copy's directory is current; their results are checked only
    // after the old directory is back, so a failed check cannot leave later tests in the wrong
    // place.
    HMODULE from_cwd = LoadLibraryA("zp_cwd_only.dll");
    HMODULE by_path = LoadLibraryA("./zp_cwd_only.dll");
    ASSERT_EQ(chdir(previous), 0);
    EXPECT_EQ(from_cwd, nullptr);
    EXPECT_NE(by_path, nullptr) << "a name with a directory is loaded as given";
    EXPECT_EQ(LoadLibraryA(""), nullptr);
    // On POSIX a loaded library stays mapped after its file is removed. The file goes first
    // because rmdir only takes an empty directory.
    std::remove((dir + "/zp_cwd_only.dll").c_str());
    rmdir(dir.c_str());

    // The failed load is reported too, with false, while GetModuleHandleA adds no entry.
    const std::vector<std::pair<std::string, bool>> expected = {
        {"zp_test_strings.dll", true}, {"zp_cwd_only.dll", false}, {"./zp_cwd_only.dll", true}};
    EXPECT_EQ(reported, expected);
    zp::reset_for_tests();
}

TEST(MessageBox, ReportsTheBoxAndAnswersWithItsFirstButton) {
    std::vector<zp::MessageBoxCall> boxes;
    zp::set_message_box_hook([&](const zp::MessageBoxCall& box) { boxes.push_back(box); });
    HWND owner = zp::create_window(4, 4);
    EXPECT_EQ(MessageBoxA(owner, "text", "caption", MB_OK | MB_ICONWARNING), IDOK);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].owner, owner);
    EXPECT_EQ(boxes[0].text, "text");
    EXPECT_EQ(boxes[0].caption, "caption");
    // MB_OK is 0 and MB_ICONWARNING has the same value as MB_ICONEXCLAMATION, so this is the type
    // passed in, unchanged.
    EXPECT_EQ(boxes[0].type, UINT(MB_ICONEXCLAMATION));
    EXPECT_EQ(MessageBoxA(nullptr, nullptr, nullptr, MB_OK), IDOK);
    EXPECT_EQ(boxes.back().caption, "Error") << "the caption of a box without one";
    EXPECT_EQ(boxes.back().text, "");
    const std::pair<UINT, int> answers[] = {
        {MB_OKCANCEL, IDOK}, {MB_ABORTRETRYIGNORE, IDABORT}, {MB_YESNOCANCEL, IDYES},
        {MB_YESNO, IDYES},   {MB_RETRYCANCEL, IDRETRY},      {MB_CANCELTRYCONTINUE, IDCANCEL}};
    for (const auto& [type, answer] : answers)
        EXPECT_EQ(MessageBoxA(nullptr, "", "", type), answer);
    zp::reset_for_tests();
    MessageBoxA(nullptr, "after reset", "", MB_OK);
    // The last recorded box is still the one from the loop above.
    EXPECT_EQ(boxes.back().text, "") << "reset_for_tests drops the hook";
    zp::destroy_window(owner);
}

TEST(Language, IdsAreSetByTestsAndResetToEnglish) {
    // Two different ids show that the user's and the system's are kept apart.
    zp::set_user_default_lang_id(0x0407);
    zp::set_system_default_lang_id(0x040C);
    EXPECT_EQ(GetUserDefaultLangID(), 0x0407);
    EXPECT_EQ(GetSystemDefaultLangID(), 0x040C);
    zp::reset_for_tests();
    EXPECT_EQ(GetUserDefaultLangID(), 0x0409);
    EXPECT_EQ(GetSystemDefaultLangID(), 0x0409);
    // The low 10 bits hold the primary language and the bits above them the sublanguage: 0x0807
    // splits into 0x07, German, and 0x0807 >> 10 = 2.
    EXPECT_EQ(PRIMARYLANGID(0x0807), LANG_GERMAN);
    EXPECT_EQ(SUBLANGID(0x0807), 2);
}

// A null variable is unset in the child; user and system are the ids expected from the
// combination.
struct Locale_Case {
    const char *lc_all, *lc_messages, *lang;
    LANGID user, system;
};

// in the child: sets the variables, then asks for the ids for the first time
[[noreturn]] void exit_with_ids_of(const Locale_Case& c) {
    const char* names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    const char* values[] = {c.lc_all, c.lc_messages, c.lang};
    for (int i = 0; i < 3; ++i) {
        if (values[i])
            setenv(names[i], values[i], 1);
        else
            unsetenv(names[i]);
    }
    std::fprintf(stderr, "user %04x system %04x\n", GetUserDefaultLangID(),
                 GetSystemDefaultLangID());
    std::exit(GetUserDefaultLangID() == c.user && GetSystemDefaultLangID() == c.system ? 0 : 1);
}

// The defaults are read once per process, so each case runs in a child of its own.
TEST(Language, DefaultsComeFromTheLocaleVariables) {
    // The threadsafe style starts the test program afresh for the child. A plain fork would
    // inherit ids that earlier tests had already caused to be read.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The first row shows the split: LC_ALL gives the user id 0x0407 and LANG the system id
    // 0x040C. LC_MESSAGES also sets only the user id, while LANG alone sets both. POSIX, an
    // unknown locale and no variable at all give English, 0x0409.
    const Locale_Case cases[] = {
        {"de_DE.UTF-8", nullptr, "fr_FR.UTF-8", 0x0407, 0x040C},
        {nullptr, "pt_BR", "C", 0x0416, 0x0409},
        {nullptr, nullptr, "nb_NO.UTF-8", 0x0414, 0x0414},
        {nullptr, nullptr, "POSIX", 0x0409, 0x0409},
        {nullptr, nullptr, "xx_YY", 0x0409, 0x0409},
        {nullptr, nullptr, nullptr, 0x0409, 0x0409},
    };
    for (const Locale_Case& c : cases) {
        SCOPED_TRACE(c.lang ? c.lang : "(no LANG)");
        EXPECT_EXIT(exit_with_ids_of(c), testing::ExitedWithCode(0), "");
    }
}

}  // namespace
