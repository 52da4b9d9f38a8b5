// Where zeva-render draws: a window of the system, its picture read and written to a PNG.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

struct Render_Target;

// A picture as read from the window, row 0 the bottom row.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    uint32_t pixel(int x, int y) const {  // r | g<<8 | b<<16 | a<<24
        const uint8_t* p = &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
        return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    }
};

// the directory of the running program, with its separator at the end; empty when unknown
std::string program_directory();
// A window of width x height with its device context; stereo asks for a stereo pixel format
// where the system has one.
Render_Target* open_target(int width, int height, bool stereo);
HWND target_window(const Render_Target* target);
HDC target_dc(const Render_Target* target);
// Offers the board extensions the platform emulates with real effect on pixels, where it does.
void offer_emulated_board(Render_Target* target);
// Called after the scene's actions, while the picture is still open and its context current.
void picture_drawn(Render_Target* target);
// After update: the picture presented (a stereo window's eyes side by side).
Picture read_picture(Render_Target* target);
// A PNG of the picture, top row first; false on failure.
bool write_picture(const Picture& picture, const std::string& path);
void close_target(Render_Target* target);
