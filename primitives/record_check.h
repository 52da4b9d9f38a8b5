// The first thing every 3D action does with its record: a record whose counts,
// strip lengths or strip list disagree with its arrays is never read by the
// driver; it goes unchanged to the host routine, which refuses it.
#pragma once

#include "core/ogl_device.h"

// True when the record went to the host. form: the HT_Record_Form it is drawn in.
template <class H, class Host>
bool hand_over_inconsistent(const HT_Renderer_Data* renderer, const HT_Rendition* rendition,
                            const H* primitive, Host host, int form) {
    if (ogl_device(renderer)->record_verdicts.consistent(*primitive->data, form)) return false;
    host(renderer, rendition, primitive);
    return true;
}
