// The driver's entries in the host's action table.
#pragma once

#include <reviv/reviv.h>

#include <vector>

struct OGL_Action {
    int slot;
    HT_Routine routine;
};

// set by construction; every routine is non-null, so every slot is enabled
extern const std::vector<OGL_Action> construction_actions;
// set by every establish that finds "Disable 3d" false
extern const std::vector<OGL_Action> establish_actions;

template <typename F>
constexpr HT_Routine ogl_routine(F* routine) {
    return reinterpret_cast<HT_Routine>(routine);
}
