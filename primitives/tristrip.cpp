// The tristrip action: dispatch and the mono path.
#include "primitives/tristrip.h"

#include "primitives/record_check.h"
#include "primitives/tristrip_draw.h"
#include "primitives/tristrip_facets.h"

// Sorts tristrips onto their paths: inconsistent records go to the host, facet normals on a board
// with the extension to the facet path, and the rest to stereo or mono. The mono routine
// classifies planes and lights, tests the result, and only then loads the planes and draws. Two
// helpers fill in a missing strip list or float colours on a record made ready for change.
const int* tristrip_connectivity(const HT_Tristrip& tristrip) {
    if (!tristrip->connectivity) {
        if (HT_Segment_Set_Data* g = modify_geometry(tristrip)) g->set_natural_connectivity(2);
    }
    return tristrip->connectivity;
}

void validate_tristrip_colors(const HT_Tristrip& tristrip) {
    if (!tristrip->vertex_rgb && tristrip->vertex_colors) {
        if (HT_Segment_Set_Data* g = modify_geometry(tristrip)) g->validate_vertex_rgb();
    }
    // Facet colours are derived only when vertex colours are still missing, matching the path
    // table, which tests vertex_rgb first.
    if (!tristrip->vertex_rgb && !tristrip->segment_rgb && tristrip->segment_colors) {
        if (HT_Segment_Set_Data* g = modify_geometry(tristrip)) g->validate_segment_rgb();
    }
}

namespace {

void draw_tristrip_mono(const HT_Renderer_Data* renderer, const HT_Rendition* rendition,
                        const HT_Tristrip* tristrip) {
    OGL_Device& device = *ogl_device(renderer);
    const HT_Rendition_Data& r = rendition_data(rendition);
    device.select_back_buffer();
    classify_cutting_planes(device, r);
    classify_lights(device, r);
    // Reads cutting_state and light_state, so both classify calls must come before it.
    if (!tristrip_drawable(device, r, *tristrip->data) || !ensure_3d_view(device, r, false)) {
        HD_Standard_Draw_3D_Tristrip(renderer, rendition, tristrip);
        return;
    }
    apply_cutting_planes(device, r);
    draw_tristrip_body(
        device, r, *tristrip, [](const auto& draw) { draw(); },
        [=] { HD_Standard_Draw_3D_Tristrip(renderer, rendition, tristrip); });
}

}  // namespace

void OGL_Draw_3D_Tristrip(const HT_Renderer_Data* renderer, const HT_Rendition* rendition,
                          const HT_Tristrip* tristrip) {
    const HT_Segment_Set_Data* g = tristrip->data;
    // Fewer than three points make no triangle, so the record is dropped without a host call.
    if (!g || g->point_count < 3) return;
    if (hand_over_inconsistent(renderer, rendition, tristrip, HD_Standard_Draw_3D_Tristrip,
                               HT_FORM_TRIANGLES))
        return;
    // Tested before stereo because the facet path makes its own choice between mono and stereo.
    if (ogl_device(renderer)->has_facet_normal && g->segment_normals) {
        draw_tristrip_facets(renderer, rendition, tristrip);
        return;
    }
    if (wants_stereo(*ogl_device(renderer), rendition_data(rendition))) {
        draw_tristrip_stereo(renderer, rendition, tristrip);
        return;
    }
    draw_tristrip_mono(renderer, rendition, tristrip);
}
