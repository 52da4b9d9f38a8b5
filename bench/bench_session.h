// A device established on a window with an open picture, for the benchmarks.
#pragma once

#include <benchmark/benchmark.h>
#include <zeva_platform.h>

#include <reviv/reviv.h>

#include <string>
#include <vector>

// A grid of n x n vertices as one tristrip per row pair, the shape of a shaded surface.
HT_Tristrip grid_tristrip(int n);

struct Bench_Session {
    Bench_Session(int width, int height);
    // a window offering only these pixel formats
    Bench_Session(int width, int height, std::vector<PIXELFORMATDESCRIPTOR> formats);
    ~Bench_Session();
    Bench_Session(const Bench_Session&) = delete;
    Bench_Session& operator=(const Bench_Session&) = delete;

    int width, height;
    HWND window;
    HDC dc;
    HT_Device_Data* device;
    HT_Rendition rendition;
};
