// A module without a string table of its own that depends on one with a table.
extern "C" int strings_module_marker();

extern "C" __attribute__((visibility("default"))) int no_strings_module_marker() {
    return strings_module_marker() + 1;
}
