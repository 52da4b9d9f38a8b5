// The registry as a REGEDIT4 file: keys, value types, deletions, and RegQueryValueExA's answers
// about sizes and missing values.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "platform_test.h"

namespace {

// Checks the registry emulation through the Reg* calls, against a REGEDIT4 text that each test
// writes to the temp directory. write() saves the text and points the platform at it; open() then
// opens a key in it for reading and remembers the handle, on which the queries run. The process id
// in the file name keeps test processes that run at once off each other's file. TearDown closes
// the remembered handles before it deletes the file and resets the platform.
class RegistryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        zp::reset_for_tests();
        path_ = testing::TempDir() + "zeva_registry_" + std::to_string(getpid()) + ".reg";
    }
    void TearDown() override {
        for (HKEY k : opened_) RegCloseKey(k);
        std::remove(path_.c_str());
        zp::reset_for_tests();
    }
    void write(const std::string& text) {
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before any key is opened from it. Writing again truncates the file, so the new
        // text replaces the old one whole.
        std::ofstream(path_) << text;
        zp::set_registry_file(path_);
    }
    // the key opened for reading, or null
    HKEY open(const char* sub_key, HKEY root = HKEY_CURRENT_USER) {
        HKEY key = nullptr;
        // Every failure becomes null, so a test that expects null does not learn which error code
        // came back.
        if (RegOpenKeyExA(root, sub_key, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return nullptr;
        opened_.push_back(key);
        return key;
    }
    std::string path_;
    std::vector<HKEY> opened_;
};

// Escapes pass through two layers: the compiler turns \\\" into \", and the registry reader turns
// that into a bare quote. A hex value goes on after a backslash at the line's end. Order matters
// too: "Gone" and the key Removed are first written and then deleted further down.
const char sample[] =
    "REGEDIT4\n"
    "\n"
    "; a comment\n"
    "[HKEY_CURRENT_USER\\Software\\ZEVA\\KALMAtrace]\n"
    "\"ContextProtocol\"=dword:0000002a\n"
    "\"Name\"=\"a \\\"quoted\\\" C:\\\\path\"\n"
    "@=\"default\"\n"
    "\"Bytes\"=hex:01,02,\\\n"
    "  03,ff\n"
    "\"Expand\"=hex(2):41,00\n"
    "\"Gone\"=dword:00000001\n"
    "\"Gone\"=-\n"
    "\n"
    "[HKEY_CURRENT_USER\\Software\\Deep\\Below\\Here]\n"
    "\"x\"=dword:00000001\n"
    "\n"
    "[HKEY_CURRENT_USER\\Software\\Removed]\n"
    "\"x\"=dword:00000001\n"
    "[-HKEY_CURRENT_USER\\Software\\Removed]\n"
    "\n"
    "[HKEY_LOCAL_MACHINE\\Software\\ZEVA\\KALMAtrace]\n"
    "\"ContextProtocol\"=dword:00000007\n";

TEST_F(RegistryTest, ReadsValuesOfEveryType) {
    write(sample);
    HKEY key = open("software\\zeva\\kalmatrace");  // key names ignore case
    ASSERT_NE(key, nullptr);

    DWORD type = 0, value = 0, size = sizeof value;
    // The file spells the name ContextProtocol, so value names ignore case as key names do.
    // dword:0000002a is hexadecimal: 2 * 16 + 10 = 42.
    ASSERT_EQ(RegQueryValueExA(key, "contextprotocol", nullptr, &type, LPBYTE(&value), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(type, DWORD(REG_DWORD));
    EXPECT_EQ(value, 42u);
    EXPECT_EQ(size, 4u);

    struct Case {
        const char* name;
        DWORD type;
        std::string bytes;
    };
    // The explicit lengths keep the terminating null, which a plain literal would lose: the text
    // of "Name" has 18 characters, so 19 bytes are expected. A null name asks for the default
    // value, written as @ in the file. The null of "Expand" comes from the file's own 00 byte.
    const Case cases[] = {
        {"Name", REG_SZ, std::string("a \"quoted\" C:\\path\0", 19)},
        {"", REG_SZ, std::string("default\0", 8)},
        {nullptr, REG_SZ, std::string("default\0", 8)},
        {"Bytes", REG_BINARY, "\x01\x02\x03\xff"},
        {"Expand", REG_EXPAND_SZ, std::string("A\0", 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name ? c.name : "(null)");
        char data[64] = {};
        // size is both input and output. The previous query left its data length here, so the
        // capacity has to be set again each time.
        size = sizeof data;
        ASSERT_EQ(RegQueryValueExA(key, c.name, nullptr, &type, LPBYTE(data), &size),
                  ERROR_SUCCESS);
        EXPECT_EQ(type, c.type);
        EXPECT_EQ(std::string(data, size), c.bytes);
    }
    size = sizeof value;
    // A value that was set and then deleted gives the same answer as one that was never written.
    EXPECT_EQ(RegQueryValueExA(key, "Gone", nullptr, nullptr, LPBYTE(&value), &size),
              ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegQueryValueExA(key, "Missing", nullptr, nullptr, LPBYTE(&value), &size),
              ERROR_FILE_NOT_FOUND);

    HKEY machine = open("Software\\ZEVA\\KALMAtrace", HKEY_LOCAL_MACHINE);
    ASSERT_NE(machine, nullptr);
    size = sizeof value;
    // value held 42 from the first query, so a 7 can only come from the machine key.
    RegQueryValueExA(machine, "ContextProtocol", nullptr, nullptr, LPBYTE(&value), &size);
    EXPECT_EQ(value, 7u) << "each root has its own keys";
}

TEST_F(RegistryTest, KeysExistWhenWrittenOrWhenKeysBelowThemAre) {
    // Software\Deep has no section of its own; it exists only because Software\Deep\Below\Here is
    // written.
    write(sample);
    EXPECT_NE(open("Software\\Deep"), nullptr);
    EXPECT_NE(open("Software\\Deep\\Below\\Here\\"), nullptr) << "a trailing backslash is allowed";
    EXPECT_EQ(open("Software\\Dee"), nullptr) << "a prefix of a name is no key";
    EXPECT_EQ(open("Software\\Removed"), nullptr) << "[-key] deletes it";
    EXPECT_EQ(open("Software\\Nowhere"), nullptr);
    // A leading backslash is refused, although a trailing one is accepted.
    EXPECT_EQ(open("\\Software"), nullptr);
    EXPECT_NE(open(""), nullptr) << "the root itself";

    HKEY software = open("Software");
    ASSERT_NE(software, nullptr);
    HKEY nested = open("ZEVA\\KALMAtrace", software);
    ASSERT_NE(nested, nullptr) << "keys open below an opened key";
    DWORD value = 0, size = sizeof value;
    EXPECT_EQ(RegQueryValueExA(nested, "ContextProtocol", nullptr, nullptr, LPBYTE(&value), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(value, 42u);
}

TEST_F(RegistryTest, QueriesReportSizesAndShortBuffers) {
    write(sample);
    HKEY key = open("Software\\ZEVA\\KALMAtrace");
    ASSERT_NE(key, nullptr);
    DWORD size = 0;
    // With a null buffer the call succeeds and only reports the size needed.
    EXPECT_EQ(RegQueryValueExA(key, "Name", nullptr, nullptr, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(size, 19u) << "the size with the terminating null";
    char small[4] = {'x', 'x', 'x', 'x'};
    size = sizeof small;
    // The 4-byte buffer is too small for 19 bytes: the call fails, size is raised from 4 to the 19
    // needed, and the x bytes stay.
    EXPECT_EQ(RegQueryValueExA(key, "Name", nullptr, nullptr, LPBYTE(small), &size),
              ERROR_MORE_DATA);
    EXPECT_EQ(size, 19u);
    EXPECT_EQ(small[0], 'x') << "nothing is copied into a short buffer";
    DWORD reserved = 0;
    // The reserved argument must be null, even when it points to a zero.
    EXPECT_EQ(RegQueryValueExA(key, "Name", &reserved, nullptr, nullptr, &size),
              ERROR_INVALID_PARAMETER);
    // A buffer without a size is refused, since its capacity would be unknown.
    EXPECT_EQ(RegQueryValueExA(key, "Name", nullptr, nullptr, LPBYTE(small), nullptr),
              ERROR_INVALID_PARAMETER);
}

TEST_F(RegistryTest, ClosedKeysAreInvalidHandles) {
    write(sample);
    HKEY key = nullptr;
    // Opened directly and not through open(), so that TearDown does not close the handle again.
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software", 0, KEY_READ, &key), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    DWORD size = 0;
    EXPECT_EQ(RegQueryValueExA(key, "x", nullptr, nullptr, nullptr, &size), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE);
    // A predefined root can be closed with success, unlike a handle that was already closed.
    EXPECT_EQ(RegCloseKey(HKEY_CURRENT_USER), ERROR_SUCCESS);
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software", 0, KEY_READ, nullptr),
              ERROR_INVALID_PARAMETER);
}

TEST_F(RegistryTest, TheFileIsReadAtEveryOpen) {
    write(sample);
    HKEY before = open("Software\\ZEVA\\KALMAtrace");
    // The path stays the same and only the contents change, so the difference between the two
    // handles comes from when each was opened.
    write(
        "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\ZEVA\\KALMAtrace]\n"
        "\"ContextProtocol\"=dword:00000000\n");
    HKEY after = open("Software\\ZEVA\\KALMAtrace");
    ASSERT_NE(before, nullptr);
    ASSERT_NE(after, nullptr);
    DWORD a = 0, b = 0, size = 4;
    RegQueryValueExA(before, "ContextProtocol", nullptr, nullptr, LPBYTE(&a), &size);
    RegQueryValueExA(after, "ContextProtocol", nullptr, nullptr, LPBYTE(&b), &size);
    EXPECT_EQ(a, 42u) << "an open key keeps what it read";
    EXPECT_EQ(b, 0u);
}

TEST_F(RegistryTest, NoFileOrAnotherFormatIsAnEmptyRegistry) {
    // The header decides: without REGEDIT4 on top, even a well-formed section line yields no key.
    for (const char* text : {"", "[HKEY_CURRENT_USER\\Software]\n", "REGEDIT5\n"}) {
        SCOPED_TRACE(text);
        write(text);
        EXPECT_EQ(open("Software"), nullptr);
    }
    zp::set_registry_file("");
    EXPECT_EQ(open("Software"), nullptr);
    EXPECT_EQ(zp::registry_file(), "");
}

}  // namespace
