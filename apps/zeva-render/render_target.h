// Where zeva-render draws: a window of the system, its picture read and written to a PNG.
#pragma once

#include <windows.h>

#include <string>

struct Render_Target;

// ZEVA.hdi beside the program
std::string driver_path();
// A window of width x height with its device context; stereo asks for a stereo pixel format
// where the system has one.
Render_Target* open_target(int width, int height, bool stereo);
HWND target_window(const Render_Target* target);
HDC target_dc(const Render_Target* target);
// Called after the scene's actions, while the picture is still open and its context current.
void picture_drawn(Render_Target* target);
// After update: writes the picture (a stereo window's eyes side by side); false on failure.
bool write_picture(Render_Target* target, const std::string& path);
void close_target(Render_Target* target);
