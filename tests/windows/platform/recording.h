// The recording entry points of the Windows test programs (see recording.cpp).
#pragma once

#include <windows.h>

#include <string>

// Takes over driver's wglGetProcAddress; extensions_of gives a window's extension override
// (null without one) by its device context.
void offer_recordings_to(HMODULE driver, const std::string* (*extensions_of)(HDC dc));
void reset_recordings();
