// Tristrips with facet normals on boards that offer the facet-normal extension:
// facing left to OpenGL's facet rule, every strip sent as it is.
#pragma once

#include "core/ogl_device.h"

void draw_tristrip_facets(const HT_Renderer_Data* renderer, const HT_Rendition* rendition,
                          const HT_Tristrip* tristrip);
// The perspective stereo variant: every drawing step once per eye.
void draw_tristrip_facets_stereo(const HT_Renderer_Data* renderer, const HT_Rendition* rendition,
                                 const HT_Tristrip* tristrip);
