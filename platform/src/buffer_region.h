// The platform's own "GL_KTX_buffer_region": rectangles of a window's colour or depth buffer saved
// on the board and put back later, for windows whose configuration asks for the emulation.
#pragma once

#include <string>

#include "platform_internal.h"

namespace zp::detail {

// The emulated entry point of that name, when the window emulates board extensions and its
// extension override lists the one the entry point belongs to; null otherwise.
PROC emulated_entry_point(const std::string& name, const Window& window);

// Whether zp::emulate_board_extensions is on for the window.
bool emulates_board_extensions(const Window& window);

// A context's regions die with it, as they do on a board.
void release_buffer_regions(const Context& context);

}  // namespace zp::detail
