// The command line of zeva-render: one table of options, each checked as it is read, so that a bad
// argument is named with its limit before anything is rendered.
#pragma once

#include <cstdio>
#include <string>

struct Render_Options {
    std::string scene, out;
    int width = 640, height = 480;
    int repeat = 1;  // pictures drawn on one device, each to equal the first
    bool list = false, help = false, verbose = false;
    bool emulated_board = false;  // the board's extensions the platform emulates are offered
    // a model file instead of a scene: pictures turning the camera once around, eyes
    std::string model;
    int frames = 1;
    bool stereo = false, anaglyph = false;
};

// false after a message on stderr naming the bad argument or the combination that does not fit
bool parse_options(int argc, char** argv, Render_Options& options);
void print_help(std::FILE* to);

// checks on the output file made before rendering: empty when it can be written, else the reason
std::string check_output(const std::string& path);

// the largest width or height of a window, and the most pictures of one run
constexpr int max_size = 8192;
constexpr int max_repeat = 8192;
