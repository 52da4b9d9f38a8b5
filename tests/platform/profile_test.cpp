// INI files through GetPrivateProfileStringA: where a name is found, how keys and values are
// read, and what fits into the caller's buffer.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "platform_test.h"

namespace {

// Checks how profile strings are looked up, trimmed, cut to size and listed, using a real INI
// file. Each test gets a fresh temporary directory holding one test.ini, whose lines are chosen
// for repeated names, quotes, blanks and malformed entries. The get helper does the lookup by full
// path and keeps the returned count for the test to check, while the last test passes bare file
// names, which depend on the Windows directory setting.
class ProfileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        zp::reset_for_tests();
        // mkdtemp replaces the six X characters in place, so dir_ holds the real directory name
        // afterwards.
        dir_ = testing::TempDir() + "zeva_profile_XXXXXX";
        ASSERT_NE(mkdtemp(dir_.data()), nullptr);
        file_ = dir_ + "/test.ini";
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before any lookup reads it.
        std::ofstream(file_) << "; comment\n"
                                "[First]\n"
                                "  Key  =  spaced value  \n"
                                "Quoted=\"  kept blanks  \"\n"
                                "Single='x'\n"
                                "Unbalanced=\"x\n"
                                "Empty=\n"
                                "key=second of the same name\n"
                                "no equals sign\n"
                                "[ second ]\n"
                                "LocaleOverride=fr,de\n"
                                "[FIRST]\n"
                                "Later=a second section of the same name is not read\n";
    }
    void TearDown() override {
        // The file goes first because rmdir removes only an empty directory.
        std::remove(file_.c_str());
        rmdir(dir_.c_str());
        zp::reset_for_tests();
    }
    std::string get(const char* section, const char* key, const char* fallback = "fallback",
                    DWORD size = 256) {
        // A size above 256 would overrun this buffer.
        char out[256];
        last_count_ = GetPrivateProfileStringA(section, key, fallback, out, size, file_.c_str());
        // Built from the count rather than up to the first null, because section and key lists
        // contain nulls between their names.
        return std::string(out, last_count_);
    }
    std::string dir_, file_;
    DWORD last_count_ = 0;
};

TEST_F(ProfileTest, ReadsValuesCaseInsensitivelyAndTrimmed) {
    struct Case {
        const char* section;
        const char* key;
        std::string value;
    };
    // "Key" appears twice in [First] and the first one wins. "Later" stands under the repeated
    // [FIRST], which is not searched, so it gives the fallback. A quote without a partner stays in
    // the value.
    const Case cases[] = {
        {"First", "Key", "spaced value"},        {"first", "KEY", "spaced value"},
        {"First", "Quoted", "  kept blanks  "},  {"First", "Single", "x"},
        {"First", "Unbalanced", "\"x"},          {"First", "Empty", ""},
        {"Second", "localeoverride", "fr,de"},   {"First", "Later", "fallback"},
        {"First", "no equals sign", "fallback"}, {"Third", "Key", "fallback"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key);
        EXPECT_EQ(get(c.section, c.key), c.value);
        EXPECT_EQ(last_count_, c.value.size());
    }
    // Trailing blanks are trimmed from the default as well, and a null default counts as an empty
    // string.
    EXPECT_EQ(get("Third", "Key", "trailing blanks go   "), "trailing blanks go");
    EXPECT_EQ(get("Third", "Key", nullptr), "");
}

TEST_F(ProfileTest, TruncatesToTheBuffer) {
    EXPECT_EQ(get("First", "Key", "", 7), "spaced");
    EXPECT_EQ(last_count_, 6u) << "size - 1 characters and a null";
    char out[4] = {'x', 'x', 'x', 'x'};
    EXPECT_EQ(GetPrivateProfileStringA("First", "Key", "", out, 0, file_.c_str()), 0u);
    EXPECT_EQ(out[0], 'x') << "a buffer of size 0 is not touched";
}

TEST_F(ProfileTest, ListsSectionsAndKeys) {
    // 6 + 7 + 6 = 19 characters: each name counts with its own null, while the null that ends the
    // list is not counted. Repeated sections are listed again, with their case kept and the blanks
    // inside the brackets removed.
    EXPECT_EQ(get(nullptr, nullptr), std::string("First\0second\0FIRST\0", 19));
    EXPECT_EQ(get("Second", nullptr), std::string("LocaleOverride\0", 15));
    EXPECT_EQ(get("Third", nullptr), "");
    EXPECT_EQ(get(nullptr, nullptr, "", 8), std::string("First\0", 6));
    EXPECT_EQ(last_count_, 6u) << "a list that does not fit is cut and counted size - 2";
}

TEST_F(ProfileTest, NamesWithoutADirectoryAreInTheWindowsDirectory) {
    char out[64];
    EXPECT_EQ(
        GetPrivateProfileStringA("Second", "LocaleOverride", "none", out, sizeof out, "test.ini"),
        4u);
    EXPECT_STREQ(out, "none") << "no Windows directory after reset_for_tests";
    // The same bare name now resolves to the fixture's file, so the lookup changes from the
    // default to "fr,de".
    zp::set_windows_directory(dir_);
    EXPECT_EQ(zp::windows_directory(), dir_);
    EXPECT_EQ(
        GetPrivateProfileStringA("Second", "LocaleOverride", "none", out, sizeof out, "test.ini"),
        5u);
    EXPECT_STREQ(out, "fr,de");
    GetPrivateProfileStringA("Second", "LocaleOverride", "none", out, sizeof out, "other.ini");
    EXPECT_STREQ(out, "none") << "a missing file gives the default";
}

}  // namespace
