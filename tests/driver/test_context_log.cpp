// The context log: ZEVAhdi.txt beside the executable, written at every establish while the
// registry switch is on.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "fixture.h"

namespace {

// readlink does not terminate the buffer, so the string is built from the returned length. If the
// call fails the path is empty, rfind gives npos, npos + 1 wraps to 0, and the result is an empty
// string, which makes the file names relative to the working directory. Otherwise the result keeps
// its trailing slash, so callers append a bare file name.
std::string executable_dir() {
    char path[4096];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    const std::string exe(path, n > 0 ? size_t(n) : 0);
    return exe.substr(0, exe.rfind('/') + 1);
}

// A missing file yields the marker text instead of an empty string, so one comparison can tell
// "not created" from "created but empty".
std::string read_file(const std::string& path) {
    std::ifstream in(path);
    if (!in) return "<no file>";
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

const char switch_on[] =
    "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\ZEVA\\KALMAtrace]\n\"ContextProtocol\"=dword:"
    "00000001\n";

// Every test process of this program writes the same file, so the tests take turns.
class ContextLogTest : public ManualDriverTest {
  protected:
    // The lock comes first: the log may only be removed or written while this process holds it.
    // Opening the lock file with O_CREAT lets whichever process arrives first create it.
    void SetUp() override {
        lock_ = open((executable_dir() + "ZEVAhdi.lock").c_str(), O_CREAT | O_RDWR, 0644);
        ASSERT_GE(lock_, 0);
        // Blocks until the process now holding the lock lets go.
        ASSERT_EQ(flock(lock_, LOCK_EX), 0);
        std::remove(log_path.c_str());
        ManualDriverTest::SetUp();
        registry_path =
            testing::TempDir() + "zeva_context_log_" + std::to_string(getpid()) + ".reg";
    }
    // The reverse of SetUp: both files are deleted while the lock is still held, so the next
    // process cannot lose a log it has just written.
    void TearDown() override {
        ManualDriverTest::TearDown();
        std::remove(registry_path.c_str());
        std::remove(log_path.c_str());
        flock(lock_, LOCK_UN);
        close(lock_);
    }
    void use_registry(const std::string& text) {
        // The temporary stream is destroyed at the end of this statement, so the text is flushed
        // and the file closed before the driver is pointed at it. A second call in the same test
        // replaces the earlier text.
        std::ofstream(registry_path) << text;
        zp::set_registry_file(registry_path);
    }
    // a device whose window reports these strings, established once
    void establish_with(const char* vendor, const char* renderer, const char* extensions) {
        create_device();
        zp::set_gl_strings(window, {vendor, renderer, extensions});
        establish();
    }

    const std::string log_path = executable_dir() + "ZEVAhdi.txt";
    std::string registry_path;

  private:
    int lock_ = -1;
};

TEST_F(ContextLogTest, WritesTheImplementationAndTheFlagsOfTheDevice) {
    use_registry(switch_on);
    // the swap hint is listed but has no entry point here, so it is unusable
    establish_with("Vendor A", "Renderer B",
                   "GL_EXT_bgra  GL_WIN_swap_hint GL_Vuzadade_bgra_colors");
    // Comparing the whole file also fixes the order of the flags and tokens. The double space
    // after GL_EXT_bgra must not produce an empty token line.
    EXPECT_EQ(read_file(log_path),
              "Context Protocol of ZEVA.hdi:\n"
              "\n"
              "GL_VENDOR   : Vendor A\n"
              "GL_RENDERER : Renderer B\n"
              "relevant supported extensions: \n"
              "  GL_Vuzadade_bgra_colors           : false\n"
              "  GL_Vuzadade_facet_normal          : false\n"
              "  GL_Vuzadade_facet_arrays          : false\n"
              "  GL_Vuzadade_valid_back_buffer_hint: false\n"
              "  GL_EXT_bgra                       : true\n"
              "  GL_KTX_buffer_region              : false\n"
              "  GL_WIN_swap_hint                  : false\n"
              "GL_EXTENSIONS :\n"
              "    GL_EXT_bgra\n"
              "    GL_WIN_swap_hint\n"
              "    GL_Vuzadade_bgra_colors\n");
}

TEST_F(ContextLogTest, FlagsAreTheOnesEstablishComputed) {
    use_registry(switch_on);
    // Must come before the establish, which computes the flags. Without entry points the swap hint
    // would stay false although it is listed, as in the test above.
    zp::offer_recording_entry_points(true);
    establish_with("V", "R", "GL_WIN_swap_hint GL_Vuzadade_facet_normal");
    ASSERT_TRUE(ogl->has_swap_hint);
    ASSERT_TRUE(ogl->has_facet_normal);
    const std::string log = read_file(log_path);
    EXPECT_NE(log.find("  GL_WIN_swap_hint                  : true\n"), std::string::npos) << log;
    EXPECT_NE(log.find("  GL_Vuzadade_facet_normal          : true\n"), std::string::npos) << log;
}

TEST_F(ContextLogTest, AnEmptyExtensionStringGivesNoTokenLines) {
    use_registry(switch_on);
    establish_with("V", "R", "");
    const std::string log = read_file(log_path);
    const std::string last = "GL_EXTENSIONS :\n";
    // Guards the subtraction below: the heading has 16 characters, while the marker for a missing
    // file has 9, and the unsigned difference would wrap.
    ASSERT_GE(log.size(), last.size());
    EXPECT_EQ(log.substr(log.size() - last.size()), last);
}

TEST_F(ContextLogTest, EachEstablishReplacesTheLog) {
    use_registry(switch_on);
    establish_with("First vendor", "R", "GL_EXT_bgra GL_ARB_one GL_ARB_two");
    // The second log is shorter than the first, so writing over the old file without truncating it
    // would leave a tail that the checks below can find.
    zp::set_gl_strings(window, {"Second", "R", "GL_EXT_bgra"});
    device->establish();
    const std::string log = read_file(log_path);
    EXPECT_EQ(log.find("First vendor"), std::string::npos);
    EXPECT_NE(log.find("GL_VENDOR   : Second\n"), std::string::npos) << log;
    EXPECT_EQ(log.find("GL_ARB_one"), std::string::npos) << "nothing of the first log is left";
    // Equal first and last positions mean the heading occurs once, so the second log was not
    // appended.
    EXPECT_EQ(log.find("Context Protocol"), log.rfind("Context Protocol"));
}

TEST_F(ContextLogTest, WithoutTheSwitchNoFileIsCreatedOrChanged) {
    // After the empty text, each entry departs from switch_on in one respect: the key, the value
    // name, the number, then the root.
    const char* const registries[] = {
        "",  // no registry at all
        "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\ZEVA]\n\"ContextProtocol\"=dword:00000001\n",
        "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\ZEVA\\KALMAtrace]\n\"Other\"=dword:00000001\n",
        "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\ZEVA\\KALMAtrace]\n\"ContextProtocol\"=dword:"
        "00000000\n",
        "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\ZEVA\\KALMAtrace]\n\"ContextProtocol\"=dword:"
        "00000001\n",
    };
    for (const char* registry : registries) {
        SCOPED_TRACE(registry);
        // Each registry is tried without a log and with one, since a driver that merely truncated
        // the file would pass the first round.
        for (const bool existing : {false, true}) {
            if (existing) std::ofstream(log_path) << "earlier log\n";
            use_registry(registry);
            establish_with("V", "R", "GL_EXT_bgra");
            EXPECT_EQ(read_file(log_path), existing ? "earlier log\n" : "<no file>");
            close_device();
            std::remove(log_path.c_str());
        }
    }
}

TEST_F(ContextLogTest, SwitchingOffBetweenEstablishesKeepsTheLastLog) {
    use_registry(switch_on);
    establish_with("Kept", "R", "");
    const std::string first = read_file(log_path);
    // The device stays established, so this passes only if the changed switch takes effect at the
    // next establish.
    use_registry("REGEDIT4\n");
    zp::set_gl_strings(window, {"Not written", "R", ""});
    device->establish();
    EXPECT_EQ(read_file(log_path), first);
}

}  // namespace
