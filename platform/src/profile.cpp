// INI files through GetPrivateProfileStringA: read from disk at every call; names without a
// directory are found in the Windows directory. Sections and keys compare case-insensitively,
// the first of equal names counts.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "platform_internal.h"

namespace zp {
namespace {

std::string& directory_setting() {
    static std::string path = [] {
        const char* home = std::getenv("HOME");
        return home && *home ? std::string(home) + "/.zeva" : std::string();
    }();
    return path;
}

std::string trim(const std::string& s) {
    const size_t first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

bool same_name(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

struct Entry {
    std::string key, value;
};
struct Section {
    std::string name;
    std::vector<Entry> entries;
};

std::string file_path(const char* file_name) {
    std::string name = file_name ? file_name : "";
    if (name.find_first_of("/\\") != std::string::npos) {
        for (char& c : name)
            if (c == '\\') c = '/';
        return name;
    }
    std::lock_guard<std::recursive_mutex> guard(detail::lock());
    const std::string& dir = directory_setting();
    return dir.empty() || name.empty() ? std::string() : dir + "/" + name;
}

std::vector<Section> read_ini(const std::string& path) {
    std::vector<Section> sections;
    std::ifstream in(path);
    if (path.empty() || !in) return sections;
    std::string line;
    while (std::getline(in, line)) {
        line = trim(line);
        if (line.empty() || line[0] == ';') continue;
        if (line[0] == '[') {
            const size_t end = line.find(']');
            sections.push_back(
                {trim(line.substr(1, end == std::string::npos ? end : end - 1)), {}});
            continue;
        }
        const size_t equals = line.find('=');
        if (sections.empty() || equals == std::string::npos) continue;
        std::string value = trim(line.substr(equals + 1));
        // one pair of enclosing quotes is taken off
        if (value.size() >= 2 && (value[0] == '"' || value[0] == '\'') && value.back() == value[0])
            value = value.substr(1, value.size() - 2);
        sections.back().entries.push_back({trim(line.substr(0, equals)), value});
    }
    return sections;
}

const Section* find_section(const std::vector<Section>& sections, const std::string& name) {
    for (const Section& s : sections)
        if (same_name(s.name, name)) return &s;
    return nullptr;
}

// One string, truncated to size - 1 characters; returns the characters copied.
DWORD copy_string(const std::string& s, LPSTR out, DWORD size) {
    const size_t n = std::min<size_t>(s.size(), size - 1);
    std::memcpy(out, s.data(), n);
    out[n] = '\0';
    return DWORD(n);
}

// Names one after the other, each ended by a null, the list by a second null; the count leaves
// out the last null. A list that does not fit is cut, ended with two nulls and counted size - 2.
DWORD copy_list(const std::vector<std::string>& names, LPSTR out, DWORD size) {
    std::string list;
    for (const std::string& n : names) list += n + '\0';
    if (list.size() + 1 <= size) {
        std::memcpy(out, list.data(), list.size());
        out[list.size()] = '\0';
        return DWORD(list.size());
    }
    if (size < 2) {
        out[0] = '\0';
        return 0;
    }
    std::memcpy(out, list.data(), size - 2);
    out[size - 2] = out[size - 1] = '\0';
    return size - 2;
}

}  // namespace

void set_windows_directory(const std::string& path) {
    std::lock_guard<std::recursive_mutex> guard(detail::lock());
    directory_setting() = path;
}

std::string windows_directory() {
    std::lock_guard<std::recursive_mutex> guard(detail::lock());
    return directory_setting();
}

void detail::reset_profiles() {
    set_windows_directory("");
}

}  // namespace zp

using namespace zp;

extern "C" DWORD WINAPI GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR fallback,
                                                 LPSTR out, DWORD size, LPCSTR file_name) {
    if (!out || size == 0) return 0;
    const std::vector<Section> sections = read_ini(file_path(file_name));
    if (!section) {
        std::vector<std::string> names;
        for (const Section& s : sections) names.push_back(s.name);
        return copy_list(names, out, size);
    }
    const Section* found = find_section(sections, section);
    if (!key) {
        std::vector<std::string> names;
        if (found)
            for (const Entry& e : found->entries) names.push_back(e.key);
        return copy_list(names, out, size);
    }
    if (found)
        for (const Entry& e : found->entries)
            if (same_name(e.key, key)) return copy_string(e.value, out, size);
    // the default loses its trailing blanks
    std::string d = fallback ? fallback : "";
    d.erase(d.find_last_not_of(' ') + 1);
    return copy_string(d, out, size);
}
