// 3D markerstrips: one OpenGL point per marked vertex straight from the host's
// arrays, lit when the vertices carry normals, culled through the facet-normal
// extension when it is there; once, or once per eye.
#include "core/extensions.h"
#include "pipeline/lighting.h"
#include "primitives/draw_3d.h"
#include "primitives/markerstrip.h"
#include "primitives/strip_frame.h"

namespace {

// The client arrays of the draw; the facet-normal array, once on, stays on.
void point_arrays(OGL_Device& device, const HT_Segment_Set_Data& g, bool lit,
                  bool cull_with_facets) {
    if (cull_with_facets) {
        ogl_client_state(device.facet_normal_array_on, OGL_FACET_NORMAL_ARRAY, true);
        device.extension_entry_points.glFacetNormalPointer(GL_FLOAT, 0, g.vertex_normals);
    }
    ogl_client_state(device.normal_array_on, GL_NORMAL_ARRAY, lit);
    if (lit) glNormalPointer(GL_FLOAT, 0, g.vertex_normals);
    ogl_client_state(device.color_array_on, GL_COLOR_ARRAY, g.vertex_rgb != nullptr);
    if (g.vertex_rgb) glColorPointer(3, GL_FLOAT, 0, g.vertex_rgb);
    ogl_client_state(device.vertex_array_on, GL_VERTEX_ARRAY, true);
    point_pointer(g);
}

// Everything after the view and the cutting planes, for one eye or both.
void draw_markerstrip(const OGL_Strip_Frame& frame, const HT_Markerstrip& markerstrip, bool facet) {
    OGL_Device& device = frame.device;
    const HT_Rendition_Data& r = frame.r;
    if (!derive_colors(markerstrip, false)) return;

    const bool cull_with_facets = facet && r.pattern_style->cull_back_faces;
    cull_back_faces(device, cull_with_facets);

    const bool lit = markerstrip->vertex_normals && device.light_state == 1;
    light_strip(device, r, lit, markerstrip->vertex_rgb != nullptr);
    device.set_shade_model(GL_FLAT);
    if (markerstrip->vertex_extras) {
        frame.host(HD_Standard_Draw_3D_Markerstrip, &markerstrip);
        return;
    }

    // marked vertices other than all in order come from the cache; a record
    // without its marker list gets the host's list of every vertex
    const OGL_Strip_Cache* cache = nullptr;
    if (!markerstrip->natural) {
        if (!strip_list(markerstrip, OGL_MARKER_STRIPS)) return;
        cache = device_strip_cache(device, markerstrip, OGL_MARKER_STRIPS, facet);
        if (!cache) return;
    }
    const HT_Segment_Set_Data& g = *markerstrip.data;
    point_arrays(device, g, lit, cull_with_facets);
    const int n = g.point_count;
    frame.each_eye([cache, n] {
        if (cache)
            glDrawElements(GL_POINTS, cache->index_count, GL_UNSIGNED_INT, cache->indices);
        else
            glDrawArrays(GL_POINTS, 0, n);
    });
    // OpenGL leaves the current colour undefined after a colour array
    if (g.vertex_rgb) device.current_color = 0;
}

}  // namespace

void OGL_Draw_3D_Markerstrip(const HT_Renderer_Data* renderer, const HT_Rendition* rendition,
                             const HT_Markerstrip* markerstrip) {
    const HT_Segment_Set_Data* g = markerstrip->data;
    if (!g || g->point_count < 1) return;
    if (hand_over_inconsistent(renderer, rendition, markerstrip, HD_Standard_Draw_3D_Markerstrip,
                               HT_FORM_MARKERS))
        return;
    OGL_Device& device = *ogl_device(renderer);
    const HT_Rendition_Data& r = rendition_data(rendition);
    const bool has_normals = g->vertex_normals != nullptr;
    const bool facet = has_normals && device.has_facet_normal;
    // only the point symbol, and normals only under lights OpenGL can take
    const auto accepts = [&] {
        classify_lights(device, r);
        return r.marker->symbol == 0 && !(has_normals && device.light_state == 2);
    };
    const auto draw = [&](const OGL_Strip_Frame& frame) {
        draw_markerstrip(frame, *markerstrip, facet);
    };
    if (wants_stereo(device, r))
        draw_strip_stereo(renderer, rendition, markerstrip, HD_Standard_Draw_3D_Markerstrip, facet,
                          accepts, draw);
    else
        draw_strip_mono(renderer, rendition, markerstrip, HD_Standard_Draw_3D_Markerstrip, facet,
                        accepts, draw);
}
