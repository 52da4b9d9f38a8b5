// The driver's own English messages; translations live in ZEVA_<code>.dll with the same ids.
#include <windows.h>

ZP_STRING_TABLE = {
    {1,
     "The graphics board is unable to support 3D hardware acceleration with this resolution and "
     "color depth.\nTherefore software OpenGL will be used instead. This will lead to "
     "significantly slower rendering!"},
    {2, "ZEVA KALMAtrace Hardware Renderer: Warning"},
    {7, "\nWe recommend to use a higher color depth (true color)."},
    {0, nullptr},
};
