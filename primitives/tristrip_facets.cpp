// The tristrip's facet path: native strips in list order with the facet
// front face, drawn from the facet client arrays where the board has them and
// through the facet forms of the emitters otherwise; once, or once per eye.
#include "primitives/tristrip_facets.h"

#include "primitives/facet_arrays.h"
#include "primitives/tristrip_draw.h"

namespace {

// Draws strips that carry facet normals, from client arrays or through emitters, one table row at
// a time. The entry routine hands stereo to its variant; otherwise it classifies planes and
// lights, gives the host what cannot be drawn, and runs the shared body. The body sets culling,
// contrast pass, stipple and lighting in that order, then the row table calls back with a row
// number. Mono and stereo share this body and differ only in the step and host callables they pass
// in.
template <class P>
void emit_facet_row(int row, const int* list, const HT_Segment_Set_Data& g, const P* points,
                    OGL_Facet_Normal_Entry fn) {
    const HT_Vector* sn = g.segment_normals;
    switch (row) {
        case 2:
            return emit_vertex_rgb_vertex_normals_facets(list, sn, points, g.vertex_normals,
                                                         g.vertex_rgb, fn);
        // Rows 3 and 4 send the same data, so one emitter serves both.
        case 3:
        case 4:
            return emit_vertex_rgb_segment_normals(list, sn, points, g.vertex_rgb, fn);
        case 5:
            return emit_segment_rgb_vertex_normals(list, sn, g.segment_rgb, points,
                                                   g.vertex_normals, fn);
        case 6:
            return emit_segment_rgb_segment_normals(list, sn, g.segment_rgb, points, fn);
        case 7:
            return emit_segment_rgb_facets(list, g.segment_rgb, points, sn, fn);
        case 8:
            return emit_vertex_normals_facets(list, sn, points, g.vertex_normals, fn);
        case 9:
            return emit_segment_normals(list, sn, points, fn);
        // A row without a case of its own, such as 1, sends points and facet normals but no
        // colours or vertex normals.
        default:
            return emit_facets(list, points, sn, fn);
    }
}

// One row of the facet path table, from the arrays or through its emitter.
template <class Step>
void draw_facet_row(OGL_Device& device, const HT_Tristrip& tristrip, int row, Step step) {
    if (device.has_facet_arrays) {
        // The callback builds the strip list if it is missing and reports whether there is one to
        // draw by.
        draw_facet_arrays(
            device, tristrip, GL_TRIANGLE_STRIP, OGL_TRIANGLE_STRIPS, facet_row_data(row).arrays,
            [&] { return tristrip_connectivity(tristrip) != nullptr; }, step);
        return;
    }
    const OGL_Facet_Normal_Entry fn = device.extension_entry_points.glFacetNormal3fv;
    draw_tristrip_emitter(device, tristrip, step,
                          [row, fn](const int* list, const HT_Segment_Set_Data& g, const auto* p) {
                              emit_facet_row(row, list, g, p, fn);
                          });
}

// Everything after the view and the cutting planes: culling, the contrast pass,
// the stipple, lighting and material, then the row of the facet path table.
template <class Step, class Host>
void draw_facets_body(OGL_Device& device, const HT_Rendition_Data& r, const HT_Tristrip& tristrip,
                      Step step, Host host) {
    // Comes before any reference to the record is taken, since deriving colours may give the
    // tristrip another record.
    validate_tristrip_colors(tristrip);
    // Needs no test for normals, unlike the plain tristrip body: only records with segment_normals
    // are sent down this path.
    const bool culling = r.pattern_style->cull_back_faces;
    cull_back_faces(device, culling);

    const int pattern = r.face->pattern;
    const int mode = r.pattern_style->mode;
    if (pattern != HT_SOLID_FACE_PATTERN && (mode & 1)) {
        set_contrast_state(device, r,
                           [&] { select_polygon_stipple(device, HT_SOLID_FACE_PATTERN); });
        // The contrast pass uses this row whatever colours the record has, because its single
        // colour is already current.
        draw_facet_row(device, tristrip, OGL_FACET_NORMALS_ROW, step);
    }
    // Bit 1 of mode asks for the contrast pass and bit 2 for the complemented pattern. For a
    // non-solid pattern 5 with mode 3, the contrast pass runs first and the selection then gets
    // ~5, which is -6.
    select_polygon_stipple(device, (mode & 2) ? ~pattern : pattern);
    if (pattern != HT_SOLID_FACE_PATTERN) glEnable(GL_POLYGON_STIPPLE);

    // Taken only after the contrast pass, which may build strips and so replace the record an
    // earlier reference would point to.
    const HT_Segment_Set_Data& g = *tristrip.data;
    // A light_state of 2 does not get this far: tristrip_drawable refuses it for a record with
    // normals.
    const bool lit = device.light_state == 1;
    light_strip(device, r, lit, g.vertex_rgb || g.segment_rgb);
    if (g.vertex_extras) {
        device.set_shade_model(GL_SMOOTH);
        host();
    } else {
        draw_facet_table_row(device, r, g, lit,
                             [&](int row) { draw_facet_row(device, tristrip, row, step); });
    }
    // Pairs with the enable above on both branches, so the stipple does not carry over into later
    // primitives.
    if (pattern != HT_SOLID_FACE_PATTERN) glDisable(GL_POLYGON_STIPPLE);
}

}  // namespace

void draw_tristrip_facets(const HT_Renderer_Data* renderer, const HT_Rendition* rendition,
                          const HT_Tristrip* tristrip) {
    OGL_Device& device = *ogl_device(renderer);
    const HT_Rendition_Data& r = rendition_data(rendition);
    // Decided before any state is touched, because the stereo frame does its own classifying and
    // view set-up.
    if (wants_stereo(device, r)) {
        draw_tristrip_facets_stereo(renderer, rendition, tristrip);
        return;
    }
    device.select_back_buffer();
    classify_cutting_planes(device, r);
    classify_lights(device, r);
    // The last argument asks for the facet front face; the plain mono path passes false here.
    if (!tristrip_drawable(device, r, *tristrip->data) || !ensure_3d_view(device, r, true)) {
        HD_Standard_Draw_3D_Tristrip(renderer, rendition, tristrip);
        return;
    }
    apply_cutting_planes(device, r);
    draw_facets_body(
        device, r, *tristrip, [](const auto& draw) { draw(); },
        [=] { HD_Standard_Draw_3D_Tristrip(renderer, rendition, tristrip); });
}

void draw_tristrip_facets_stereo(const HT_Renderer_Data* renderer, const HT_Rendition* rendition,
                                 const HT_Tristrip* tristrip) {
    OGL_Device& device = *ogl_device(renderer);
    const HT_Rendition_Data& r = rendition_data(rendition);
    // The frame runs the fall-back tests, then supplies a step that draws for both eyes and a host
    // call that does the same.
    draw_tristrip_stereo_frame(renderer, rendition, tristrip, true, [&](auto step, auto host) {
        draw_facets_body(device, r, *tristrip, step, host);
    });
}
