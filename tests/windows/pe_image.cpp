// PE tables of a module mapped by the system's loader.
#include "pe_image.h"

#include <cstring>

namespace {

// Reads the export and import tables of a loaded module in memory, and can redirect one import.
// Both public functions find their table through the module's headers, and a directory address of
// zero means that the module has no such table. The module handle is the image's base address, to
// which table offsets are added.
const IMAGE_DATA_DIRECTORY& directory(HMODULE module, int entry) {
    const BYTE* base = reinterpret_cast<const BYTE*>(module);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    return nt->OptionalHeader.DataDirectory[entry];
}

// The loader has placed the sections at their relative addresses, so adding the base is enough and
// no file offset is needed.
template <class T>
T* at(HMODULE module, DWORD rva) {
    return reinterpret_cast<T*>(reinterpret_cast<BYTE*>(module) + rva);
}

}  // namespace

std::vector<std::string> exported_names(HMODULE module) {
    std::vector<std::string> names;
    const IMAGE_DATA_DIRECTORY& dir = directory(module, IMAGE_DIRECTORY_ENTRY_EXPORT);
    if (!dir.VirtualAddress) return names;
    const auto* exports = at<IMAGE_EXPORT_DIRECTORY>(module, dir.VirtualAddress);
    const DWORD* name_rvas = at<DWORD>(module, exports->AddressOfNames);
    for (DWORD i = 0; i < exports->NumberOfNames; ++i)
        names.push_back(at<const char>(module, name_rvas[i]));
    // an export by ordinal alone has no name: it still counts
    for (DWORD i = exports->NumberOfNames; i < exports->NumberOfFunctions; ++i)
        names.push_back("#" + std::to_string(exports->Base + i));
    return names;
}

// Returns the former address, which can be passed back in to undo the change, or null when no
// import matches. The DLL name is compared without regard to case, the function name exactly.
void* replace_import(HMODULE module, const char* dll, const char* function, void* replacement) {
    const IMAGE_DATA_DIRECTORY& dir = directory(module, IMAGE_DIRECTORY_ENTRY_IMPORT);
    if (!dir.VirtualAddress) return nullptr;
    for (auto* imp = at<IMAGE_IMPORT_DESCRIPTOR>(module, dir.VirtualAddress); imp->Name; ++imp) {
        if (_stricmp(at<const char>(module, imp->Name), dll) != 0) continue;
        // The loader overwrites the second array with addresses, so names are read from the first;
        // both advance together.
        auto* names = at<IMAGE_THUNK_DATA>(module, imp->OriginalFirstThunk);
        auto* slots = at<IMAGE_THUNK_DATA>(module, imp->FirstThunk);
        for (; names->u1.AddressOfData; ++names, ++slots) {
            // An import by ordinal holds a number here and not the address of a name.
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
            const auto* by_name = at<IMAGE_IMPORT_BY_NAME>(module, DWORD(names->u1.AddressOfData));
            if (std::strcmp(reinterpret_cast<const char*>(by_name->Name), function) != 0) continue;
            DWORD protection = 0;
            // Import slots may be in read-only memory, so the page is opened for the write and its
            // former protection put back afterwards.
            VirtualProtect(&slots->u1.Function, sizeof slots->u1.Function, PAGE_READWRITE,
                           &protection);
            void* previous = reinterpret_cast<void*>(slots->u1.Function);
            slots->u1.Function = reinterpret_cast<ULONG_PTR>(replacement);
            VirtualProtect(&slots->u1.Function, sizeof slots->u1.Function, protection, &protection);
            return previous;
        }
    }
    return nullptr;
}
