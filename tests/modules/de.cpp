// German messages of the driver, as a language module carries them.
#include <windows.h>

ZP_STRING_TABLE = {
    {1,
     "Die Grafikkarte kann bei dieser Aufl\xF6sung und Farbtiefe keine 3D-Hardwarebeschleunigung "
     "bieten.\nDeshalb wird Software-OpenGL verwendet. Die Darstellung wird deutlich langsamer!"},
    {2, "ZEVA KALMAtrace Hardware Renderer: Warnung"},
    {7, "\nWir empfehlen eine h\xF6here Farbtiefe (True Color)."},
    {0, nullptr},
};
