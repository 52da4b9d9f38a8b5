// The user's and the system's language ids, by default taken from the POSIX locale variables.
#include <cstdlib>
#include <cstring>
#include <optional>

#include "platform_internal.h"

namespace zp {
namespace {

// Used when the locale names no language in the table below, and installed by reset_languages.
constexpr LANGID english_us = MAKELANGID(LANG_ENGLISH, SUBLANG_DEFAULT);

// ISO 639-1 codes and the Windows primary language ids they stand for.
struct Primary {
    const char* code;
    WORD primary;
};
constexpr Primary primaries[] = {
    {"ar", 0x01}, {"bg", 0x02}, {"ca", 0x03}, {"zh", 0x04}, {"cs", 0x05}, {"da", 0x06},
    {"de", 0x07}, {"el", 0x08}, {"en", 0x09}, {"es", 0x0A}, {"fi", 0x0B}, {"fr", 0x0C},
    {"he", 0x0D}, {"hu", 0x0E}, {"is", 0x0F}, {"it", 0x10}, {"ja", 0x11}, {"ko", 0x12},
    {"nl", 0x13}, {"no", 0x14}, {"nb", 0x14}, {"nn", 0x14}, {"pl", 0x15}, {"pt", 0x16},
    {"ro", 0x18}, {"ru", 0x19}, {"hr", 0x1A}, {"sk", 0x1B}, {"sq", 0x1C}, {"sv", 0x1D},
    {"th", 0x1E}, {"tr", 0x1F}, {"ur", 0x20}, {"id", 0x21}, {"uk", 0x22}, {"be", 0x23},
    {"sl", 0x24},
};

// "de_DE.UTF-8" -> German with the default sublanguage; C, POSIX and unknown names -> none.
std::optional<LANGID> lang_id_of_locale(const char* locale) {
    // The length test comes first so that locale[2] can be read, if only as the terminator. "de"
    // and "de@euro" pass; "C" is too short, and "POSIX" and "deu" fail because their third
    // character is a letter.
    if (!locale || std::strlen(locale) < 2 ||
        (locale[2] && std::strchr("_.@", locale[2]) == nullptr))
        return std::nullopt;
    // The territory is ignored: "de_AT" and "de_DE" both give primary 0x07 with the default
    // sublanguage, 0x0407. The comparison is case-sensitive, so "DE" finds nothing.
    for (const Primary& p : primaries)
        if (std::strncmp(locale, p.code, 2) == 0) return MAKELANGID(p.primary, SUBLANG_DEFAULT);
    return std::nullopt;
}

// An empty variable counts as unset. The first non-empty one wins even if its value is unknown:
// LC_ALL=C gives English although LANG says "de_DE".
const char* first_set(std::initializer_list<const char*> names) {
    for (const char* name : names) {
        const char* value = std::getenv(name);
        if (value && *value) return value;
    }
    return nullptr;
}

// The environment is read once, on the first call, so later changes to it go unnoticed. The
// reference points at shared state, so callers hold detail::lock() while they read or write
// through it.
LANGID& user_setting() {
    static LANGID id =
        lang_id_of_locale(first_set({"LC_ALL", "LC_MESSAGES", "LANG"})).value_or(english_us);
    return id;
}

LANGID& system_setting() {
    static LANGID id = lang_id_of_locale(std::getenv("LANG")).value_or(english_us);
    return id;
}

}  // namespace

void set_user_default_lang_id(LANGID id) {
    std::lock_guard<std::recursive_mutex> guard(detail::lock());
    user_setting() = id;
}

void set_system_default_lang_id(LANGID id) {
    std::lock_guard<std::recursive_mutex> guard(detail::lock());
    system_setting() = id;
}

// Both ids become US English instead of being read from the environment again, so results after a
// reset do not depend on the machine's locale.
void detail::reset_languages() {
    set_user_default_lang_id(english_us);
    set_system_default_lang_id(english_us);
}

}  // namespace zp

extern "C" {

LANGID WINAPI GetUserDefaultLangID(void) {
    std::lock_guard<std::recursive_mutex> guard(zp::detail::lock());
    return zp::user_setting();
}

LANGID WINAPI GetSystemDefaultLangID(void) {
    std::lock_guard<std::recursive_mutex> guard(zp::detail::lock());
    return zp::system_setting();
}

}  // extern "C"
