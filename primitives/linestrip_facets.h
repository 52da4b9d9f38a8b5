// Linestrips with segment normals on boards that offer the facet-normal
// extension: every segment's normal told to OpenGL as its facet normal.
#pragma once

#include "core/ogl_device.h"

void draw_linestrip_facets(const HT_Renderer_Data* renderer, const HT_Rendition* rendition,
                           const HT_Linestrip* linestrip);
// The perspective stereo variant: every drawing step once per eye.
void draw_linestrip_facets_stereo(const HT_Renderer_Data* renderer, const HT_Rendition* rendition,
                                  const HT_Linestrip* linestrip);
