// The modules as the system's loader sees them: ZEVA.hdi exports HD_Device alone, undecorated;
// reviv6.dll exports the host and none of the C++ runtime linked into it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pe_image.h"

namespace {

struct Module {
    explicit Module(const char* name) : handle(LoadLibraryA(name)) {}
    ~Module() {
        if (handle) FreeLibrary(handle);
    }
    Module(const Module&) = delete;
    Module& operator=(const Module&) = delete;
    HMODULE handle;
};

const IMAGE_NT_HEADERS& headers(HMODULE module) {
    const BYTE* base = reinterpret_cast<const BYTE*>(module);
    return *reinterpret_cast<const IMAGE_NT_HEADERS*>(
        base + reinterpret_cast<const IMAGE_DOS_HEADER*>(base)->e_lfanew);
}

TEST(ExportTable, TheDriverIsA32BitDllExportingHdDeviceAlone) {
    const Module driver("ZEVA.hdi");
    ASSERT_NE(driver.handle, nullptr) << "LoadLibraryA(\"ZEVA.hdi\") failed";
    EXPECT_EQ(headers(driver.handle).FileHeader.Machine, IMAGE_FILE_MACHINE_I386);
    EXPECT_TRUE(headers(driver.handle).FileHeader.Characteristics & IMAGE_FILE_DLL);
    EXPECT_EQ(exported_names(driver.handle), std::vector<std::string>{"HD_Device"});
    EXPECT_NE(GetProcAddress(driver.handle, "HD_Device"), nullptr);
}

// The host's names are C++ ones that carry its prefixes; a runtime name (_Unwind_Resume,
// pthread_mutex_lock, std:: members) has none of them.
TEST(ExportTable, TheHostExportsItsOwnNamesAndNoRuntime) {
    const Module host("reviv6.dll");
    ASSERT_NE(host.handle, nullptr) << "LoadLibraryA(\"reviv6.dll\") failed";
    const std::vector<std::string> names = exported_names(host.handle);
    EXPECT_GT(names.size(), 100u);
    for (const std::string& name : names) {
        const bool own = name.find("HT_") != std::string::npos ||
                         name.find("HI_") != std::string::npos ||
                         name.find("HD_") != std::string::npos || name.find("REVIV") == 0 ||
                         name.find("Reviv") != std::string::npos;
        EXPECT_TRUE(own) << name << " is exported by reviv6.dll";
    }
}

}  // namespace
