/*
 * Turns the command line into a Render_Options and refuses, with a reason on stderr, what cannot
 * be run. One table drives both the parsing and the option list of the help: each entry has a
 * name, a placeholder for its value and a reader that stores the value or returns what it must be.
 * parse_options takes the arguments through the table one by one and then checks how they combine,
 * unless help or the list was asked for. check_output stands apart because it touches the file
 * system; main calls it once parsing has succeeded.
 */
#include "options.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <sys/stat.h>

namespace {

// empty when the value fits the option, else what it must be
using Reader = std::string (*)(const char* value, Render_Options& options);

// A non-null value does two things: it is shown in the help, and it makes parse_options take the
// next argument. A flag's reader is called with a null value.
struct Option {
    const char* name;
    const char* value;  // nullptr for a flag
    const char* help;
    Reader read;
};

// Leaves count alone on failure. The range is tested on the long, before it is narrowed to int.
std::string read_count(const char* text, int& count, const char* unit, int most) {
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it, so an older error would otherwise count
    // as this one's.
    errno = 0;
    const long v = std::strtol(text, &end, 10);
    // The first test catches text without a number, the second a rest such as the "px" in "640px".
    if (end == text || *end != '\0' || errno == ERANGE || v < 1 || v > most)
        return std::string("a whole number of ") + unit + " from 1 to " + std::to_string(most);
    count = int(v);
    return {};
}

// The field is a template argument, so each use is a plain function that fits the Reader pointer.
// The lambdas in the table fit it too, as long as they capture nothing.
template <std::string Render_Options::*field>
std::string set_text(const char* value, Render_Options& o) {
    o.*field = value;
    return {};
}

template <bool Render_Options::*field>
std::string set_flag(const char*, Render_Options& o) {
    o.*field = true;
    return {};
}

template <int Render_Options::*field>
std::string set_pixels(const char* value, Render_Options& o) {
    return read_count(value, o.*field, "pixels", max_size);
}

template <int Render_Options::*field>
std::string set_pictures(const char* value, Render_Options& o) {
    return read_count(value, o.*field, "pictures", max_repeat);
}

// The help lists the options in this order. A new entry is parsed and listed at once, but the
// usage lines in print_help are written by hand.
const Option options[] = {
    {"--scene", "NAME", "the scene to render (--list names them)",
     set_text<&Render_Options::scene>},
    {"--out", "FILE.png", "the PNG file to write", set_text<&Render_Options::out>},
    {"--width", "W", "window width in pixels, 1 to 8192 (default 640; a stereo scene writes 2W)",
     set_pixels<&Render_Options::width>},
    {"--height", "H", "window height in pixels, 1 to 8192 (default 480)",
     set_pixels<&Render_Options::height>},
    {"--repeat", "N", "draw the picture N times on one device; each must equal the first",
     set_pictures<&Render_Options::repeat>},
    {"--board", "KIND",
     "plain: Mesa's extensions (default); emulated: the board's buffer region and facet "
     "extensions too, as the platform emulates them",
     [](const char* v, Render_Options& o) {
         // strcmp gives zero for equal strings, so this holds only when the value is neither word.
         if (std::strcmp(v, "plain") && std::strcmp(v, "emulated"))
             return std::string("plain or emulated");
         o.emulated_board = !std::strcmp(v, "emulated");
         return std::string();
     }},
    {"--model", "FILE", "render a model file (OBJ, PLY, STL, glTF ...) instead of a scene",
     set_text<&Render_Options::model>},
    {"--frames", "N", "with --model: N pictures turning the camera once around, with the rates",
     set_pictures<&Render_Options::frames>},
    {"--stereo", nullptr, "with --model: both eyes side by side (the file is 2W wide)",
     set_flag<&Render_Options::stereo>},
    {"--anaglyph", nullptr, "with --model: both eyes in one red and cyan picture",
     [](const char*, Render_Options& o) {
         // Setting stereo as well gives the model a stereo window to take both eyes from, and lets
         // check_combination test stereo alone.
         o.stereo = o.anaglyph = true;
         return std::string();
     }},
    {"--list", nullptr, "name the scenes and exit", set_flag<&Render_Options::list>},
    {"--verbose", nullptr, "report each step with its time on stderr",
     set_flag<&Render_Options::verbose>},
    {"--help", nullptr, "show this help and exit", set_flag<&Render_Options::help>},
};

// Names must match in full, so "--width=640" is unknown.
const Option* find_option(const char* name) {
    for (const Option& o : options)
        if (!std::strcmp(o.name, name)) return &o;
    return nullptr;
}

// Returns false in each case, so a caller can report and give up in one statement.
bool fail(const std::string& message) {
    std::fprintf(stderr, "zeva-render: %s (--help shows the options)\n", message.c_str());
    return false;
}

// a scene or a model; the model's options only with a model
bool check_combination(Render_Options& o) {
    if (!o.model.empty()) {
        if (!o.scene.empty()) return fail("--scene and --model exclude each other");
        // Values are compared, not whether the option was given: "--repeat 1" passes with a model.
        if (o.repeat > 1) return fail("--repeat is for scenes; --frames turns a model");
        if (o.out.empty()) o.out = "zeva.png";
        return true;
    }
    if (o.frames > 1 || o.stereo) return fail("--frames, --stereo and --anaglyph need --model");
    if (o.scene.empty()) return fail("--scene NAME or --model FILE is needed");
    if (o.out.empty()) return fail("--out FILE.png is needed");
    return true;
}

}  // namespace

void print_help(std::FILE* to) {
    std::fprintf(to,
                 "usage: zeva-render --scene NAME --out FILE.png [--width W] [--height H] "
                 "[--repeat N] [--board KIND] [--verbose]\n"
                 "       zeva-render --model FILE [--out FILE.png] [--width W] [--height H] "
                 "[--frames N] [--stereo | --anaglyph]\n"
                 "       zeva-render --list | --help\n\n"
                 "Renders a scene or a model file through the Reviv host and the ZEVA driver to a "
                 "PNG file.\n\n");
    for (const Option& o : options) {
        const std::string head = std::string(o.name) + (o.value ? std::string(" ") + o.value : "");
        std::fprintf(to, "  %-18s %s\n", head.c_str(), o.help);
    }
}

bool parse_options(int argc, char** argv, Render_Options& result) {
    for (int i = 1; i < argc; ++i) {
        const Option* option = find_option(argv[i]);
        if (!option) return fail(std::string("unknown argument \"") + argv[i] + "\"");
        const char* value = nullptr;
        if (option->value) {
            if (i + 1 >= argc) return fail(std::string(option->name) + " needs " + option->value);
            // Taken whatever it looks like: "--out --list" names a file "--list". An option given
            // twice keeps its last value.
            value = argv[++i];
        }
        // Only a reader that gets a value may return a complaint, because the message below
        // appends value, which is null for a flag.
        const std::string wrong = option->read(value, result);
        if (!wrong.empty())
            return fail(std::string(option->name) + " " + value + ": must be " + wrong);
    }
    if (result.help || result.list) return true;
    return check_combination(result);
}

std::string check_output(const std::string& path) {
    const size_t dot = path.rfind('.');
    const size_t slash = path.rfind('/');
    // A dot before the last slash belongs to a directory, so "out.d/picture" has no extension.
    // Upper case ".PNG" is accepted.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash) ||
        strcasecmp(path.c_str() + dot, ".png") != 0)
        return "only PNG is written: name the file FILE.png";
    struct stat existing {};
    if (stat(path.c_str(), &existing) == 0 && S_ISDIR(existing.st_mode)) return "is a directory";
    // Noted before the file is opened, because opening for appending creates a missing file.
    const bool existed = stat(path.c_str(), &existing) == 0;
    // opened for appending, so an existing file keeps its content until the picture replaces it
    std::FILE* file = std::fopen(path.c_str(), "ab");
    if (!file) return std::string("cannot be written: ") + std::strerror(errno);
    std::fclose(file);
    // Removes the empty file that the test itself made, so a run that fails later leaves none
    // behind.
    if (!existed) std::remove(path.c_str());
    return {};
}
