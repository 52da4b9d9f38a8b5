/*
 * Sends a triangle strip list to OpenGL one vertex at a time, with the colours and normals that
 * belong to a vertex or a triangle in between. One walker decodes the list and drives one of three
 * visitors: strips as listed, triangles on their own, or strips kept as long as their winding
 * fits. The public templates at the end choose the visitor and hand it small lambdas that send or
 * look up the attributes. Colours and normals go straight to OpenGL without telling an OGL_Device,
 * so a current colour remembered there no longer holds after an emitter that sends colours.
 */
#include "primitives/emitters.h"

#include "core/extensions.h"
#include "pipeline/strip_cache.h"

#include <utility>

namespace {

// The send functions pass the address of the first member, so OpenGL reads three consecutive
// values from there; each struct must keep its three components side by side in that order.
void send_point(const HT_Point& p) {
    glVertex3fv(&p.x);
}
void send_point(const HT_Point_D& p) {
    glVertex3dv(&p.x);
}
void send_rgb(const HT_RGB& c) {
    glColor3fv(&c.red);
}
void send_normal(const HT_Vector& n) {
    glNormal3fv(&n.x);
}

// Walks the list: strip(first) before each strip, lead(v) for i0 and i1,
// triangle(a, b, c, t) for every later vertex c completing facet t, end() after.
template <class Visitor>
void walk_triangle_strips(const int* list, Visitor& visit) {
    // A strip is i0, i1, then pairs of vertex and facet. For the list 4 5 6 0 ~7 ~1 the visitor
    // gets lead(4), lead(5), triangle(4, 5, 6, 0), triangle(5, 6, 7, 1) and end(). The first pair
    // is read without a test, so a list needs at least one strip and each strip at least one
    // triangle.
    for (;;) {
        int a = *list++;
        int b = *list++;
        visit.begin();
        visit.lead(a);
        visit.lead(b);
        for (;;) {
            const int v = *list++;
            const int f = *list++;
            // The last vertex of a strip is stored as its complement, not its negative, so that
            // index 0 can be marked too: ~0 is -1.
            const int c = v < 0 ? ~v : v;
            visit.triangle(a, b, c, f < 0 ? ~f : f);
            // The pair slides on in list order, without the swap OpenGL makes for every second
            // triangle of a strip; visitors that care about winding must allow for that.
            a = b;
            b = c;
            if (v < 0) break;
        }
        visit.end();
        // list[-1] is the facet of the strip's last pair, and its sign ends the whole list. A
        // negative facet earlier in a strip is decoded but ends nothing.
        if (list[-1] < 0) return;
    }
}

// Native strips in list order; with facet normals each later vertex is
// preceded by its triangle's facet normal, then its own attributes.
template <class P, class Lead, class Later>
struct Native_Strips {
    const P* points;
    const HT_Vector* facet_normals;  // null: no facet normal is sent
    OGL_Facet_Normal_Entry facet_normal;
    Lead lead_attributes;
    Later later_attributes;

    void begin() { glBegin(GL_TRIANGLE_STRIP); }
    void lead(int v) {
        lead_attributes(v);
        send_point(points[v]);
    }
    void triangle(int, int, int c, int t) {
        // A non-null facet_normals needs a non-null entry as well, since only the array is tested
        // here.
        if (facet_normals) facet_normal(&facet_normals[t].x);
        // glVertex takes the attributes current at that moment, so they must be sent before the
        // point.
        later_attributes(c, t);
        send_point(points[c]);
    }
    void end() { glEnd(); }
};

template <class P, class Lead, class Later>
void native_strips(const int* list, const P* points, const HT_Vector* facet_normals,
                   OGL_Facet_Normal_Entry facet_normal, Lead lead, Later later) {
    Native_Strips<P, Lead, Later> visit{points, facet_normals, facet_normal, lead, later};
    walk_triangle_strips(list, visit);
}

// For data per triangle: i0 and i1 complete no triangle, and under flat shading a strip triangle
// takes its colour from its last vertex, so they need no attributes.
const auto nothing = [](int) {};

// Every triangle on its own, so that what it has per triangle is all its own: wound to face
// its reference normal, or in the facet form (facet_normal not null) told its facet normal and
// left in list order.
template <class P, class PerTriangle, class Reference, class PerVertex>
struct Separate_Triangles {
    const P* points;
    const HT_Vector* facet_normals;
    OGL_Facet_Normal_Entry facet_normal;
    PerTriangle per_triangle;
    Reference reference;
    PerVertex per_vertex;

    void begin() { glBegin(GL_TRIANGLES); }
    void lead(int) {}
    void triangle(int a, int b, int c, int t) {
        if (facet_normal) facet_normal(&facet_normals[t].x);
        per_triangle(t);
        if (!facet_normal) {
            // The reference normal is looked up by the newest vertex c or by the facet t, as the
            // caller's lambda chooses. Values within the threshold on either side of zero count as
            // edge-on, and the triangle is dropped before any vertex is sent.
            const float d = triangle_facing(points, a, b, c, reference(c, t));
            if (d <= OGL_FACING_THRESHOLD && d >= -OGL_FACING_THRESHOLD) return;
            // Swapping a and b turns the winding round and leaves c last, the vertex flat shading
            // reads.
            if (!(d > OGL_FACING_THRESHOLD)) std::swap(a, b);
        }
        for (int v : {a, b, c}) {
            per_vertex(v);
            send_point(points[v]);
        }
    }
    void end() { glEnd(); }
};

template <class P, class PerTriangle, class Reference, class PerVertex>
void separate_triangles(const int* list, const P* points, const HT_Vector* facet_normals,
                        OGL_Facet_Normal_Entry facet_normal, PerTriangle per_triangle,
                        Reference reference, PerVertex per_vertex) {
    Separate_Triangles<P, PerTriangle, Reference, PerVertex> visit{
        points, facet_normals, facet_normal, per_triangle, reference, per_vertex};
    walk_triangle_strips(list, visit);
}

// Strips kept while the winding OpenGL gives each triangle faces its facet
// normal; a triangle facing away is drawn alone, an edge-on one dropped.
template <class P>
struct Strip_Keeping {
    const P* points;
    const HT_Vector* facet_normals;
    const HT_RGB* facet_rgb;  // null: no colour
    // open: the current strip already holds a triangle. odd: it holds an odd number of them, so
    // OpenGL will reverse the winding of the next. odd is false whenever open is.
    bool open = false, odd = false;

    void restart() {
        glEnd();
        glBegin(GL_TRIANGLE_STRIP);
    }
    void send(int a, int b, int c) {
        send_point(points[a]);
        send_point(points[b]);
        send_point(points[c]);
    }
    void begin() {
        open = odd = false;
        glBegin(GL_TRIANGLE_STRIP);
    }
    void lead(int) {}
    void triangle(int a, int b, int c, int t) {
        // Sent ahead of the facing test, so they are current for whichever branch sends c. When a
        // strip is extended only c carries them, which is enough under flat shading.
        send_normal(facet_normals[t]);
        if (facet_rgb) send_rgb(facet_rgb[t]);
        float d = triangle_facing(points, a, b, c, facet_normals[t]);
        // d is measured for a, b, c in list order; in an odd strip OpenGL would draw b, a, c, so
        // the sign is turned to match what would be seen.
        if (open && odd) d = -d;
        if (d > OGL_FACING_THRESHOLD) {
            if (open) {
                // One more point extends the strip; its two predecessors are already a and b.
                send_point(points[c]);
                odd = !odd;
            } else {
                send(a, b, c);
                open = odd = true;
            }
        } else if (d >= -OGL_FACING_THRESHOLD) {
            // The strip must be broken even though nothing is drawn, or the next triangle's points
            // would join on to the old ones.
            if (open) restart();
            open = odd = false;
        } else {
            // Taken before the restart because it tells whether d was negated. If it was, a
            // negative d means a, b, c faces the normal as listed; if not, b, a, c does.
            const bool strip_odd = open && odd;
            if (open) restart();
            if (strip_odd)
                send(a, b, c);
            else
                send(b, a, c);
            // Closes the lone triangle so that the next one starts afresh. If none follows, end()
            // closes an empty strip, which draws nothing.
            restart();
            open = odd = false;
        }
    }
    void end() { glEnd(); }
};

template <class P>
void strip_keeping(const int* list, const P* points, const HT_Vector* facet_normals,
                   const HT_RGB* facet_rgb) {
    Strip_Keeping<P> visit{points, facet_normals, facet_rgb};
    walk_triangle_strips(list, visit);
}

}  // namespace

// A strip's vertices are shared by its triangles, so a normal or colour per triangle next to
// per-vertex data needs separate triangles in the facet form too.
template <class P>
void emit_vertex_rgb_segment_normals(const int* list, const HT_Vector* segment_normals,
                                     const P* points, const HT_RGB* vertex_rgb,
                                     OGL_Facet_Normal_Entry facet_normal) {
    // The facet normal serves both as the normal sent and as the winding reference, so
    // segment_normals is needed with or without the entry.
    separate_triangles(
        list, points, segment_normals, facet_normal,
        [segment_normals](int t) { send_normal(segment_normals[t]); },
        [segment_normals](int, int t) { return segment_normals[t]; },
        [vertex_rgb](int v) { send_rgb(vertex_rgb[v]); });
}

template <class P>
void emit_segment_rgb_vertex_normals(const int* list, const HT_Vector* segment_normals,
                                     const HT_RGB* segment_rgb, const P* points,
                                     const HT_Vector* vertex_normals,
                                     OGL_Facet_Normal_Entry facet_normal) {
    // Without segment normals the entry is withheld, which switches the visitor to winding each
    // triangle by the vertex normal of its newest vertex c.
    separate_triangles(
        list, points, segment_normals, segment_normals ? facet_normal : nullptr,
        [segment_rgb](int t) { send_rgb(segment_rgb[t]); },
        [vertex_normals](int c, int) { return vertex_normals[c]; },
        [vertex_normals](int v) { send_normal(vertex_normals[v]); });
}

template <class P>
void emit_segment_rgb_segment_normals(const int* list, const HT_Vector* segment_normals,
                                      const HT_RGB* segment_rgb, const P* points,
                                      OGL_Facet_Normal_Entry facet_normal) {
    // With the entry, strips can stay whole whatever their winding; without it, strip_keeping
    // breaks them where a triangle faces away or is edge-on.
    if (facet_normal) {
        native_strips(list, points, segment_normals, facet_normal, nothing, [&](int, int t) {
            send_normal(segment_normals[t]);
            send_rgb(segment_rgb[t]);
        });
        return;
    }
    strip_keeping(list, points, segment_normals, segment_rgb);
}

template <class P>
void emit_segment_normals(const int* list, const HT_Vector* segment_normals, const P* points,
                          OGL_Facet_Normal_Entry facet_normal) {
    if (facet_normal) {
        native_strips(list, points, segment_normals, facet_normal, nothing,
                      [&](int, int t) { send_normal(segment_normals[t]); });
        return;
    }
    strip_keeping(list, points, segment_normals, static_cast<const HT_RGB*>(nullptr));
}

template <class P>
void emit_segment_rgb(const int* list, const HT_RGB* segment_rgb, const P* points) {
    // With no normals at hand nothing is tested or turned: the strips go out with the winding the
    // list gives them.
    native_strips(list, points, static_cast<const HT_Vector*>(nullptr), nullptr, nothing,
                  [&](int, int t) { send_rgb(segment_rgb[t]); });
}

template <class P>
void emit_vertex_rgb_vertex_normals_facets(const int* list, const HT_Vector* segment_normals,
                                           const P* points, const HT_Vector* vertex_normals,
                                           const HT_RGB* vertex_rgb,
                                           OGL_Facet_Normal_Entry facet_normal) {
    // Used for i0 and i1 as well as the later vertices, since here every vertex has data of its
    // own.
    const auto both = [&](int v) {
        send_rgb(vertex_rgb[v]);
        send_normal(vertex_normals[v]);
    };
    native_strips(list, points, segment_normals, facet_normal, both, [&](int v, int) { both(v); });
}

template <class P>
void emit_vertex_normals_facets(const int* list, const HT_Vector* segment_normals, const P* points,
                                const HT_Vector* vertex_normals,
                                OGL_Facet_Normal_Entry facet_normal) {
    const auto normal = [vertex_normals](int v) { send_normal(vertex_normals[v]); };
    native_strips(list, points, segment_normals, facet_normal, normal,
                  [&](int v, int) { normal(v); });
}

template <class P>
void emit_segment_rgb_facets(const int* list, const HT_RGB* segment_rgb, const P* points,
                             const HT_Vector* segment_normals,
                             OGL_Facet_Normal_Entry facet_normal) {
    native_strips(list, points, segment_normals, facet_normal, nothing,
                  [&](int, int t) { send_rgb(segment_rgb[t]); });
}

template <class P>
void emit_facets(const int* list, const P* points, const HT_Vector* segment_normals,
                 OGL_Facet_Normal_Entry facet_normal) {
    // Only facet normals and points are sent; colour and vertex normal stay as the caller left
    // them.
    native_strips(list, points, segment_normals, facet_normal, nothing, [](int, int) {});
}

// The template bodies are visible only in this source file, so each emitter needs an explicit
// instantiation for other files to link against. A new emitter, or a changed signature, must be
// entered here as well as in the header; P is deduced from the parameter types.
#define OGL_INSTANTIATE_EMITTERS(P)                                                              \
    template void emit_vertex_rgb_segment_normals(const int*, const HT_Vector*, const P*,        \
                                                  const HT_RGB*, OGL_Facet_Normal_Entry);        \
    template void emit_segment_rgb_vertex_normals(const int*, const HT_Vector*, const HT_RGB*,   \
                                                  const P*, const HT_Vector*,                    \
                                                  OGL_Facet_Normal_Entry);                       \
    template void emit_segment_rgb_segment_normals(const int*, const HT_Vector*, const HT_RGB*,  \
                                                   const P*, OGL_Facet_Normal_Entry);            \
    template void emit_segment_normals(const int*, const HT_Vector*, const P*,                   \
                                       OGL_Facet_Normal_Entry);                                  \
    template void emit_segment_rgb(const int*, const HT_RGB*, const P*);                         \
    template void emit_vertex_rgb_vertex_normals_facets(const int*, const HT_Vector*, const P*,  \
                                                        const HT_Vector*, const HT_RGB*,         \
                                                        OGL_Facet_Normal_Entry);                 \
    template void emit_vertex_normals_facets(const int*, const HT_Vector*, const P*,             \
                                             const HT_Vector*, OGL_Facet_Normal_Entry);          \
    template void emit_segment_rgb_facets(const int*, const HT_RGB*, const P*, const HT_Vector*, \
                                          OGL_Facet_Normal_Entry);                               \
    template void emit_facets(const int*, const P*, const HT_Vector*, OGL_Facet_Normal_Entry);

OGL_INSTANTIATE_EMITTERS(HT_Point)
OGL_INSTANTIATE_EMITTERS(HT_Point_D)
