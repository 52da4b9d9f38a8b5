// A module with a string table, for LoadStringA and LoadLibraryA.
#include <windows.h>

ZP_STRING_TABLE = {
    {1, "one"},
    {2, ""},
    {300, "three hundred"},
    {0, nullptr},
};

extern "C" __attribute__((visibility("default"))) int strings_module_marker() {
    return 1;
}
