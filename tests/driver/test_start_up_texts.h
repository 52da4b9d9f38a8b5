// The software-renderer warning as the message modules word it, shared by the start-up tests of
// both builds. Backslash-n is the two characters the string tables hold.
#pragma once

#include <string>

inline const std::string english_text =
    "The graphics board is unable to support 3D hardware acceleration with this resolution and "
    "color depth.\\nTherefore software OpenGL will be used instead. This will lead to "
    "significantly slower rendering!";
inline const std::string english_advice =
    "\\nWe recommend to use a higher color depth (true color).";
inline const std::string german_text =
    "Die Grafikkarte kann bei dieser Aufl\\xF6sung und Farbtiefe keine "
    "3D-Hardwarebeschleunigung bieten.\\nDeshalb wird Software-OpenGL verwendet. Die Darstellung "
    "wird deutlich langsamer!";
inline const std::string english_caption = "ZEVA KALMAtrace Hardware Renderer: Warning";
inline const std::string german_caption = "ZEVA KALMAtrace Hardware Renderer: Warnung";
inline const std::string italian_caption = "ZEVA KALMAtrace Hardware Renderer: Avviso";
// the vendor string of the system's own software renderer
inline const std::string software_vendor = "Microsoft Corporation";
