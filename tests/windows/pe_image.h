// Reading and changing the tables of a loaded PE module: the names it exports, and the addresses
// it imports (so a test can put its own function where the driver calls the system's).
#pragma once

#include <windows.h>

#include <string>
#include <vector>

std::vector<std::string> exported_names(HMODULE module);
// Puts replacement into module's import slot for function of dll (e.g. "USER32.dll"), whatever
// the letter case of the DLL's name; returns the address it held, null when there is no such
// import.
void* replace_import(HMODULE module, const char* dll, const char* function, void* replacement);

template <class F>
F replace_import(HMODULE module, const char* dll, const char* function, F replacement) {
    return reinterpret_cast<F>(
        replace_import(module, dll, function, reinterpret_cast<void*>(replacement)));
}
