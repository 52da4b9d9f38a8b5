// Immediate-mode walkers of a triangle strip list, for data that varies per
// triangle next to data per vertex. Without the facet extension they wind every
// triangle to face its normal; with its entry (null: no extension) they tell
// OpenGL the facet normal.
// P is HT_Point (glVertex3fv) or HT_Point_D (glVertex3dv); both are instantiated.
#pragma once

#include "core/ogl_device.h"

template <class P>
void emit_vertex_rgb_segment_normals(const int* list, const HT_Vector* segment_normals,
                                     const P* points, const HT_RGB* vertex_rgb,
                                     OGL_Facet_Normal_Entry facet_normal);
// segment_normals may be null: then the triangles are always wound by their normals
template <class P>
void emit_segment_rgb_vertex_normals(const int* list, const HT_Vector* segment_normals,
                                     const HT_RGB* segment_rgb, const P* points,
                                     const HT_Vector* vertex_normals,
                                     OGL_Facet_Normal_Entry facet_normal);
template <class P>
void emit_segment_rgb_segment_normals(const int* list, const HT_Vector* segment_normals,
                                      const HT_RGB* segment_rgb, const P* points,
                                      OGL_Facet_Normal_Entry facet_normal);
template <class P>
void emit_segment_normals(const int* list, const HT_Vector* segment_normals, const P* points,
                          OGL_Facet_Normal_Entry facet_normal);
template <class P>
void emit_segment_rgb(const int* list, const HT_RGB* segment_rgb, const P* points);

// The facet form only, for the facet-normal extension without facet arrays.
template <class P>
void emit_vertex_rgb_vertex_normals_facets(const int* list, const HT_Vector* segment_normals,
                                           const P* points, const HT_Vector* vertex_normals,
                                           const HT_RGB* vertex_rgb,
                                           OGL_Facet_Normal_Entry facet_normal);
template <class P>
void emit_vertex_normals_facets(const int* list, const HT_Vector* segment_normals, const P* points,
                                const HT_Vector* vertex_normals,
                                OGL_Facet_Normal_Entry facet_normal);
template <class P>
void emit_segment_rgb_facets(const int* list, const HT_RGB* segment_rgb, const P* points,
                             const HT_Vector* segment_normals, OGL_Facet_Normal_Entry facet_normal);
template <class P>
void emit_facets(const int* list, const P* points, const HT_Vector* segment_normals,
                 OGL_Facet_Normal_Entry facet_normal);
