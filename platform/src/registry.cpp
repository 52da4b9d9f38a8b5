// The registry: a REGEDIT4 text file, read again whenever a key is opened, so a program (or a
// test) sees the file as it stands at that moment. An open key holds a copy of its values.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform_internal.h"

namespace zp {
namespace {

// Serves the registry calls from a text file. Opening a key parses the file into a map of
// lower-case paths, copies the matching values into a heap object and hands out that object's
// address as the handle; queries then read the copy and closing frees it. A set of the open
// objects tells live handles from stale ones, so it is consulted before a handle is dereferenced.
// The set and the file path are shared by all threads and guarded by the platform lock.
struct Value {
    DWORD type = REG_NONE;
    std::vector<BYTE> data;
};
using Values = std::map<std::string, Value>;  // by lower-case name; "" is the default value
using Keys = std::map<std::string, Values>;   // by lower-case full path

// The address of this object is the HKEY a caller holds. It belongs to open_keys() from
// RegOpenKeyExA until RegCloseKey deletes it.
struct Key {
    std::string path;  // lower case, "hkey_current_user\software\..."
    Values values;
};

// The default is worked out on first use and returned by reference, so set_registry_file can
// replace it. It is empty when HOME is unset or empty, and an empty path reads as a registry
// without keys.
std::string& file_setting() {
    static std::string path = [] {
        const char* home = std::getenv("HOME");
        return home && *home ? std::string(home) + "/.zeva/registry.reg" : std::string();
    }();
    return path;
}

// Owns its pointers: whoever takes one out must delete it.
std::set<Key*>& open_keys() {
    static std::set<Key*> keys;
    return keys;
}

std::string lower(std::string s) {
    // std::tolower is undefined for negative values, which a plain char above 127 may have, hence
    // the cast.
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Also drops the \r that std::getline leaves on lines ending in \r\n. Text made of blanks alone
// gives an empty string.
std::string trim(const std::string& s) {
    const size_t first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

// A quoted string with \\ and \" escapes starting at s[at]; at ends past the closing quote.
bool read_quoted(const std::string& s, size_t& at, std::string& out) {
    if (at >= s.size() || s[at] != '"') return false;
    out.clear();
    for (++at; at < s.size(); ++at) {
        if (s[at] == '"') {
            ++at;
            return true;
        }
        // The character after a backslash is taken as it stands, so \" does not end the string and
        // \n yields a plain n.
        if (s[at] == '\\' && at + 1 < s.size()) ++at;
        out += s[at];
    }
    // The closing quote is missing; callers then drop the whole line.
    return false;
}

// Parses a comma-separated list: "01,ff, 0a" gives three bytes, and empty text gives none and
// succeeds. An empty item between commas, as in "1,,2", fails. Bytes read before the failure stay
// in out, so the caller must discard it.
bool read_hex_bytes(const std::string& text, std::vector<BYTE>& out) {
    size_t at = 0;
    while (at < text.size()) {
        const size_t comma = text.find(',', at);
        // For the last item comma is npos, and substr cuts the huge length down to the rest of the
        // text.
        const std::string byte = trim(text.substr(at, comma - at));
        char* end = nullptr;
        const unsigned long v = std::strtoul(byte.c_str(), &end, 16);
        if (byte.empty() || byte.size() > 2 || *end) return false;
        out.push_back(BYTE(v));
        if (comma == std::string::npos) break;
        at = comma + 1;
    }
    return true;
}

// The data after '=': "text", dword:xxxxxxxx, hex:..., hex(n):...
bool read_data(const std::string& text, Value& value) {
    if (!text.empty() && text[0] == '"') {
        size_t at = 0;
        std::string s;
        if (!read_quoted(text, at, s)) return false;
        value.type = REG_SZ;
        value.data.assign(s.begin(), s.end());
        // The terminating zero counts as data, so "ab" is stored, and later reported, as 3 bytes.
        value.data.push_back(0);
        return true;
    }
    const std::string t = lower(text);
    if (t.rfind("dword:", 0) == 0) {
        const std::string digits = t.substr(6);
        char* end = nullptr;
        const unsigned long v = std::strtoul(digits.c_str(), &end, 16);
        if (digits.empty() || digits.size() > 8 || *end) return false;
        value.type = REG_DWORD;
        // Lowest byte first: dword:00000102 becomes 02 01 00 00.
        for (int i = 0; i < 4; ++i) value.data.push_back(BYTE(v >> (8 * i)));
        return true;
    }
    if (t.rfind("hex", 0) != 0) return false;
    size_t colon = t.find(':');
    if (colon == std::string::npos) return false;
    value.type = REG_BINARY;
    // t[3] exists because the text starts with "hex" and has a colon after that. For hex(7): the
    // number 7 itself becomes the type, and the closing bracket must stand directly before the
    // colon.
    if (t[3] == '(') {
        char* end = nullptr;
        value.type = DWORD(std::strtoul(t.c_str() + 4, &end, 16));
        if (*end != ')' || end + 1 != t.c_str() + colon) return false;
    } else if (colon != 3) {
        return false;
    }
    return read_hex_bytes(t.substr(colon + 1), value.data);
}

void erase_tree(Keys& keys, const std::string& path) {
    for (auto it = keys.begin(); it != keys.end();) {
        // The backslash in the prefix keeps siblings apart: removing "hkey_users\a" takes
        // "hkey_users\a\b" too but leaves "hkey_users\ab".
        const bool inside = it->first == path || it->first.rfind(path + "\\", 0) == 0;
        it = inside ? keys.erase(it) : std::next(it);
    }
}

// Lines ending in a backslash go on in the next line (long hex values).
std::vector<std::string> logical_lines(std::istream& in) {
    std::vector<std::string> lines;
    std::string line, pending;
    while (std::getline(in, line)) {
        // Trimming before joining removes the indent of continuation lines: "hex:01,\" followed by
        // "  02" becomes "hex:01,02".
        line = trim(line);
        if (!pending.empty()) {
            line = pending + line;
            pending.clear();
        }
        if (!line.empty() && line.back() == '\\') {
            line.pop_back();
            pending = line;
            continue;
        }
        lines.push_back(line);
    }
    if (!pending.empty()) lines.push_back(pending);
    return lines;
}

Keys read_registry_file(const std::string& path) {
    Keys keys;
    std::ifstream in(path);
    if (path.empty() || !in) return keys;
    const std::vector<std::string> lines = logical_lines(in);
    size_t i = 0;
    while (i < lines.size() && lines[i].empty()) ++i;
    // Without one of the two known headers as the first non-blank line, the whole file counts as
    // empty.
    if (i == lines.size() ||
        (lines[i] != "REGEDIT4" && lines[i] != "Windows Registry Editor Version 5.00"))
        return keys;
    Values* section = nullptr;
    for (++i; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (line.empty() || line[0] == ';') continue;
        if (line[0] == '[' && line.back() == ']') {
            const bool remove = line.size() > 2 && line[1] == '-';
            // Cuts off the brackets and, for a removal, the minus sign: "[HKEY_USERS]" has 12
            // characters, of which 10 are kept from position 1.
            const std::string key =
                lower(line.substr(remove ? 2 : 1, line.size() - (remove ? 3 : 2)));
            if (remove) {
                erase_tree(keys, key);
                // Value lines after a removal have no key to go to and are skipped until the next
                // header.
                section = nullptr;
            } else {
                // A repeated header adds to the values already read. The pointer stays good while
                // other keys are inserted, because std::map does not move its elements.
                section = &keys[key];
            }
            continue;
        }
        if (!section) continue;
        std::string name;
        size_t at = 0;
        if (line[0] == '@') {
            at = 1;
        } else if (!read_quoted(line, at, name)) {
            continue;
        }
        while (at < line.size() && line[at] == ' ') ++at;
        if (at >= line.size() || line[at] != '=') continue;
        const std::string data = trim(line.substr(at + 1));
        if (data == "-") {
            // The file is applied from top to bottom, so this removes a value set earlier, and a
            // later line can set it again.
            section->erase(lower(name));
            continue;
        }
        Value value;
        // Data that cannot be parsed leaves an earlier value of the same name in place.
        if (read_data(data, value)) (*section)[lower(name)] = std::move(value);
    }
    return keys;
}

const char* root_name(HKEY key) {
    if (key == HKEY_CLASSES_ROOT) return "hkey_classes_root";
    if (key == HKEY_CURRENT_USER) return "hkey_current_user";
    if (key == HKEY_LOCAL_MACHINE) return "hkey_local_machine";
    if (key == HKEY_USERS) return "hkey_users";
    return nullptr;
}

// The cast pointer is just compared with the set, so a stale or made-up handle gives null without
// being dereferenced.
Key* open_key(HKEY key) {
    Key* k = reinterpret_cast<Key*>(key);
    return open_keys().count(k) ? k : nullptr;
}

}  // namespace

// Keys already open keep the values they were opened with; the new path counts from the next
// RegOpenKeyExA.
void set_registry_file(const std::string& path) {
    std::lock_guard<std::recursive_mutex> guard(detail::lock());
    file_setting() = path;
}

std::string registry_file() {
    std::lock_guard<std::recursive_mutex> guard(detail::lock());
    return file_setting();
}

// Sets an empty path rather than the HOME default, so afterwards just the predefined roots can be
// opened.
void detail::reset_registry() {
    set_registry_file("");
}

}  // namespace zp

using namespace zp;

extern "C" {

LSTATUS WINAPI RegOpenKeyExA(HKEY key, LPCSTR sub_key, DWORD, REGSAM, PHKEY result) {
    if (!result) return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    std::lock_guard<std::recursive_mutex> guard(detail::lock());
    std::string path;
    if (const char* root = root_name(key)) {
        path = root;
    } else if (Key* parent = open_key(key)) {
        path = parent->path;
    } else {
        return ERROR_INVALID_HANDLE;
    }
    std::string sub = lower(sub_key ? sub_key : "");
    while (!sub.empty() && sub.back() == '\\') sub.pop_back();
    if (!sub.empty() && sub[0] == '\\') return ERROR_INVALID_PARAMETER;
    // Opening "Software\App" below HKEY_CURRENT_USER looks for "hkey_current_user\software\app".
    // An empty or null sub_key opens the same key a second time under a new handle.
    if (!sub.empty()) path += "\\" + sub;

    const Keys keys = read_registry_file(file_setting());
    auto found = keys.find(path);
    // a key also exists when only keys below it are written down
    const bool exists = path.find('\\') == std::string::npos || found != keys.end() ||
                        std::any_of(keys.begin(), keys.end(), [&](const auto& k) {
                            return k.first.rfind(path + "\\", 0) == 0;
                        });
    if (!exists) return ERROR_FILE_NOT_FOUND;
    auto opened = std::make_unique<Key>();
    opened->path = path;
    // A key known just through its subkeys opens without values.
    if (found != keys.end()) opened->values = found->second;
    *result = reinterpret_cast<HKEY>(opened.get());
    open_keys().insert(opened.release());
    return ERROR_SUCCESS;
}

LSTATUS WINAPI RegQueryValueExA(HKEY key, LPCSTR value_name, LPDWORD reserved, LPDWORD type,
                                LPBYTE data, LPDWORD data_size) {
    if (reserved || (data && !data_size)) return ERROR_INVALID_PARAMETER;
    std::lock_guard<std::recursive_mutex> guard(detail::lock());
    Key* k = open_key(key);
    if (!k) return ERROR_INVALID_HANDLE;
    // A null name looks up "", the entry an @ line fills.
    auto found = k->values.find(lower(value_name ? value_name : ""));
    if (found == k->values.end()) return ERROR_FILE_NOT_FOUND;
    const Value& v = found->second;
    if (type) *type = v.type;
    const DWORD size = DWORD(v.data.size());
    // Nothing is copied when the buffer is too small, but the caller learns the size to retry
    // with. Passing null data with a data_size asks for the size alone and succeeds.
    if (data && *data_size < size) {
        *data_size = size;
        return ERROR_MORE_DATA;
    }
    if (data) std::memcpy(data, v.data.data(), size);
    if (data_size) *data_size = size;
    return ERROR_SUCCESS;
}

LSTATUS WINAPI RegCloseKey(HKEY key) {
    if (root_name(key)) return ERROR_SUCCESS;
    std::lock_guard<std::recursive_mutex> guard(detail::lock());
    Key* k = open_key(key);
    if (!k) return ERROR_INVALID_HANDLE;
    // Taken out of the set before the delete, so the set does not keep a pointer to freed memory.
    open_keys().erase(k);
    delete k;
    return ERROR_SUCCESS;
}

}  // extern "C"
