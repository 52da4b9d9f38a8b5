// The 73 face patterns: 8 x 8 bitmaps, byte r = row r, bit 7 the leftmost
// pixel, a set bit a gap (ink elsewhere). Pattern 64 is solid.
#include "reviv/base.h"

#include <functional>

namespace {

typedef std::function<bool(int row, int column)> Ink_Rule;

unsigned char patterns[HT_FACE_PATTERN_COUNT][8];

void fill(int n, const Ink_Rule& ink) {
    for (int r = 0; r < 8; ++r) {
        unsigned char byte = 0;
        for (int c = 0; c < 8; ++c)
            if (!ink(r, c)) byte |= static_cast<unsigned char>(0x80 >> c);
        patterns[n][r] = byte;
    }
}

const int bayer[8][8] = {
    {0, 32, 8, 40, 2, 34, 10, 42},  {48, 16, 56, 24, 50, 18, 58, 26},
    {12, 44, 4, 36, 14, 46, 6, 38}, {60, 28, 52, 20, 62, 30, 54, 22},
    {3, 35, 11, 43, 1, 33, 9, 41},  {51, 19, 59, 27, 49, 17, 57, 25},
    {15, 47, 7, 39, 13, 45, 5, 37}, {63, 31, 55, 23, 61, 29, 53, 21},
};

int wrap(int v) {
    return ((v % 8) + 8) % 8;
}

// position across the lines of a hatch: 0 horizontal, 1 vertical, 2 and 3 diagonal
int across(int direction, int r, int c) {
    switch (direction) {
        case 0:
            return r;
        case 1:
            return c;
        case 2:
            return wrap(r + c);
        default:
            return wrap(r - c);
    }
}

struct Spacing {
    int period, width;
};

}  // namespace

void HT_Init_Face_Patterns(const unsigned char* table[HT_FACE_PATTERN_COUNT]) {
    const Spacing straight[] = {{2, 1}, {4, 1}, {4, 2}, {4, 3}, {8, 1}, {8, 2}};
    // period-2 diagonals in both directions are the same checkerboard
    const Spacing slanted[] = {{4, 1}, {4, 2}, {4, 3}, {8, 1}, {8, 2}, {8, 4}};
    const Spacing grids[] = {{4, 1}, {4, 2}, {8, 1}, {8, 2}, {8, 3}, {8, 4}};
    int n = 0;
    // 0-23: hatches of parallel lines
    for (int direction = 0; direction < 4; ++direction)
        for (const Spacing& s : direction < 2 ? straight : slanted)
            fill(n++, [=](int r, int c) { return across(direction, r, c) % s.period < s.width; });
    // 24-35: cross hatches, square and diagonal
    for (int diagonal = 0; diagonal < 2; ++diagonal)
        for (const Spacing& s : grids)
            fill(n++, [=](int r, int c) {
                return across(2 * diagonal, r, c) % s.period < s.width ||
                       across(2 * diagonal + 1, r, c) % s.period < s.width;
            });
    // 36-63: dot screens, ink growing from sparse to dense
    for (int i = 0; n < HT_SOLID_FACE_PATTERN; ++i) {
        const int level = 2 + i * 60 / 27;
        fill(n++, [=](int r, int c) { return bayer[r][c] < level; });
    }
    fill(n++, [](int, int) { return true; });
    // 65-72: checkers, bricks, weave, zigzag, diamonds, staggered blocks, plaid, crosses
    fill(n++, [](int r, int c) { return (r / 4 + c / 4) % 2 == 0; });
    fill(n++, [](int r, int c) { return r % 4 == 3 || (c + (r / 4) * 4) % 8 == 0; });
    fill(n++, [](int r, int c) { return (r < 4) == (c < 4) ? c % 2 == 0 : r % 2 == 0; });
    fill(n++, [](int r, int c) { return r % 4 == (c < 4 ? c : 7 - c); });
    fill(n++, [](int r, int c) { return (r < 4 ? r : 7 - r) + (c < 4 ? c : 7 - c) == 3; });
    fill(n++, [](int r, int c) { return r % 4 < 2 && (c + (r / 4) * 2) % 4 < 2; });
    fill(n++, [](int r, int c) { return r < 2 || c < 2 || (r + c) % 8 == 4; });
    fill(n++,
         [](int r, int c) { return (r == 3 && c >= 1 && c <= 5) || (c == 3 && r >= 1 && r <= 5); });
    for (int i = 0; i < HT_FACE_PATTERN_COUNT; ++i) table[i] = patterns[i];
}
