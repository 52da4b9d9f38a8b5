// Drawing that is the same for both eyes of a stereo picture but tests or writes
// depth (orthographic views with hidden surfaces, depth rasters and spans, depth
// region images): drawn once into GL_BACK it would reach one eye's depth only,
// so it is drawn once per eye, each against that eye's depth.
#pragma once

#include "core/ogl_device.h"

// A stereo picture, outside a stereo routine (which draws for the eye in
// progress) and outside another eye pass.
inline bool wants_eye_passes(const OGL_Device& device) {
    return device.stereo_on && !device.stereo_pass && !device.eye_passes;
}

// draw() for the eye whose depth the board holds, then for the other, which
// stays the current eye with its depth on the board; GL_BACK is selected again,
// since an action that finds its view loaded selects no buffer. draw() once
// where no eye pass is wanted.
template <class Draw>
void draw_each_eye(OGL_Device& device, Draw draw) {
    if (!wants_eye_passes(device)) {
        draw();
        return;
    }
    device.eye_passes = true;
    const int first = device.depth_eye;
    for (int eye : {first, 1 - first}) {
        device.select_eye(eye);
        draw();
    }
    device.eye_passes = false;
    device.select_back_buffer();
}
