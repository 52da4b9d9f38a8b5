// Facet normals and facet arrays emulated over Mesa. While the facet front face is in force,
// immediate-mode blocks are held back until glEnd and array draws are read back from the client
// arrays; every triangle is then sent alone, wound so that GL_CCW makes it front exactly when its
// facet normal faces the eye, with its facet colour and, where it has no normal of its own, its
// facet normal. The calls the platform makes to Mesa here never reach the trace.
#include "facets.h"

#include <GL/glext.h>

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "buffer_region.h"
#include "facet_view.h"
#include "trace.h"
#include "zeva_gl_ext.h"

namespace zp::detail {

namespace {

using namespace facet_view;
using Color = std::array<float, 4>;

struct Vertex {
    Position position{0, 0, 0, 1};
    Color color{1, 1, 1, 1};
    Normal normal{0, 0, 1};
    bool own_normal = false;
    // of the point, segment or triangle this vertex completes
    Normal facet{0, 0, 1};
    bool has_facet_color = false;
    Color facet_color{};
};

struct FacetArray {
    bool on = false;
    GLint size = 3;
    GLsizei stride = 0;
    const void* pointer = nullptr;
};

struct State {
    bool offered = false;  // an entry point of the extensions was handed out in this context
    bool facet_front = false;
    Normal facet{0, 0, 1};
    FacetArray facet_normals, facet_colors;
    // an immediate-mode block held back until glEnd
    bool buffering = false;
    GLenum mode = 0;
    Color color{};
    Normal normal{};
    bool block_normals = false;
    std::vector<Vertex> block;
};

std::map<const Context*, std::unique_ptr<State>>& states() {
    static std::map<const Context*, std::unique_ptr<State>> s;
    return s;
}

// The current context's state; the last one found is kept per thread so that the vertex calls
// cost a comparison.
thread_local const Context* cached_context = nullptr;
thread_local State* cached_state = nullptr;

State* state() {
    const Context* c = current_context();
    if (!c) return nullptr;
    if (c != cached_context) {
        std::lock_guard<std::recursive_mutex> guard(lock());
        std::unique_ptr<State>& s = states()[c];
        if (!s) s = std::make_unique<State>();
        cached_context = c;
        cached_state = s.get();
    }
    return cached_state;
}

State* buffering() {
    State* s = state();
    return s && s->buffering ? s : nullptr;
}

void set_error(GLenum error) {
    if (Context* c = current_context()) c->set_error(error);
}

// Positive when the triangle winds counter-clockwise on screen (vertices in front of the eye).
double screen_winding(const View& view, const Vertex& a, const Vertex& b, const Vertex& c) {
    return dot(clip_xyw(view, a.position),
               cross(clip_xyw(view, b.position), clip_xyw(view, c.position)));
}

// ---- sending what was gathered ----

// A vertex as part of the primitive that completing closes.
void send(const Vertex& v, const Vertex& completing) {
    real.glColor4fv(completing.has_facet_color ? completing.facet_color.data() : v.color.data());
    real.glNormal3fv(v.own_normal ? v.normal.data() : completing.facet.data());
    real.glVertex4dv(v.position.data());
}

bool facet_mode(GLenum mode) {
    return mode == GL_POINTS || mode == GL_LINES || mode == GL_LINE_STRIP || mode == GL_TRIANGLES ||
           mode == GL_TRIANGLE_STRIP;
}

// Points are culled by their facet normals the way GL culls triangles.
bool culled(const State& s, const View& view, const Vertex& v) {
    if (!s.facet_front || !real.glIsEnabled(GL_CULL_FACE)) return false;
    GLint mode = GL_BACK;
    real.glGetIntegerv(GL_CULL_FACE_MODE, &mode);
    const int f = facing(view, v.facet, affine(v.position));
    return mode == GL_FRONT_AND_BACK || (mode == GL_BACK && f < 0) || (mode == GL_FRONT && f > 0);
}

void send_triangle(const State& s, const View& view, const Vertex* a, const Vertex* b,
                   const Vertex& c) {
    if (s.facet_front) {
        std::array<double, 3> centre{};
        for (const Vertex* v : {a, b, &c})
            for (int i = 0; i < 3; ++i) centre[i] += affine(v->position)[i] / 3;
        const int f = facing(view, c.facet, centre);
        if (f * screen_winding(view, *a, *b, c) < 0) std::swap(a, b);
    }
    send(*a, c);
    send(*b, c);
    send(c, c);
}

// Under GL_FLAT a segment shows its last vertex's values; otherwise only vertices that need
// nothing from their segments can be shared between two of them.
bool whole_strip(const std::vector<Vertex>& v) {
    GLint shade = GL_SMOOTH;
    real.glGetIntegerv(GL_SHADE_MODEL, &shade);
    if (shade == GL_FLAT) return true;
    for (const Vertex& x : v)
        if (x.has_facet_color || !x.own_normal) return false;
    return true;
}

// Draws mode over the vertices as GL would, one primitive at a time.
void emit(const State& s, GLenum mode, const std::vector<Vertex>& v) {
    const View view = current_view();
    const size_t n = v.size();
    switch (mode) {
        case GL_POINTS:
            real.glBegin(GL_POINTS);
            for (const Vertex& p : v)
                if (!culled(s, view, p)) send(p, p);
            break;
        case GL_LINE_STRIP:
            // a strip keeps its stipple running from segment to segment; it can carry the
            // segments' values where each vertex gives them to the segment it completes
            if (whole_strip(v)) {
                real.glBegin(GL_LINE_STRIP);
                for (size_t k = 0; k < n; ++k) send(v[k], v[k ? k : std::min<size_t>(1, n - 1)]);
                break;
            }
            [[fallthrough]];
        case GL_LINES:
            real.glBegin(GL_LINES);
            for (size_t k = 1; k < n; k += mode == GL_LINES ? 2 : 1) {
                send(v[k - 1], v[k]);
                send(v[k], v[k]);
            }
            break;
        default:
            real.glBegin(GL_TRIANGLES);
            for (size_t k = 2; k < n; k += mode == GL_TRIANGLES ? 3 : 1) {
                // odd triangles of a strip wind the other way, as GL draws them
                const bool odd = mode == GL_TRIANGLE_STRIP && k % 2 == 1;
                send_triangle(s, view, &v[odd ? k - 1 : k - 2], &v[odd ? k - 2 : k - 1], v[k]);
            }
            break;
    }
    real.glEnd();
}

// ---- client arrays, read back from Mesa ----

struct Source {
    bool on = false;
    GLint size = 3;
    GLenum type = GL_FLOAT;
    GLsizei stride = 0;
    const char* pointer = nullptr;
};

Source source(GLenum cap, GLenum size, GLenum type, GLenum stride, GLenum pointer) {
    Source s;
    s.on = real.glIsEnabled(cap);
    if (!s.on) return s;
    if (size) real.glGetIntegerv(size, &s.size);
    GLint t = 0, st = 0;
    real.glGetIntegerv(type, &t);
    real.glGetIntegerv(stride, &st);
    s.type = GLenum(t);
    s.stride = st;
    GLvoid* p = nullptr;
    real.glGetPointerv(pointer, &p);
    s.pointer = static_cast<const char*>(p);
    return s;
}

size_t type_size(GLenum type) {
    switch (type) {
        case GL_DOUBLE:
            return sizeof(GLdouble);
        case GL_UNSIGNED_BYTE:
            return 1;
        case GL_SHORT:
            return sizeof(GLshort);
        default:
            return 4;
    }
}

bool readable(const Source& s, bool bytes_allowed) {
    return !s.on || s.type == GL_FLOAT || s.type == GL_DOUBLE || s.type == GL_INT ||
           s.type == GL_SHORT || (bytes_allowed && s.type == GL_UNSIGNED_BYTE);
}

double component(const Source& s, size_t element, int c) {
    const size_t step = s.stride ? size_t(s.stride) : size_t(s.size) * type_size(s.type);
    const char* at = s.pointer + element * step + size_t(c) * type_size(s.type);
    switch (s.type) {
        case GL_DOUBLE:
            return *reinterpret_cast<const GLdouble*>(at);
        case GL_INT:
            return *reinterpret_cast<const GLint*>(at);
        case GL_SHORT:
            return *reinterpret_cast<const GLshort*>(at);
        case GL_UNSIGNED_BYTE:
            return *reinterpret_cast<const GLubyte*>(at) / 255.0;
        default:
            return *reinterpret_cast<const GLfloat*>(at);
    }
}

struct Arrays {
    Source vertex, normal, color;
    Color current_color{};
    Normal current_normal{};
};

// False when an array holds a type the emulation does not read; the draw then goes to Mesa.
bool read_arrays(Arrays& a) {
    a.vertex = source(GL_VERTEX_ARRAY, GL_VERTEX_ARRAY_SIZE, GL_VERTEX_ARRAY_TYPE,
                      GL_VERTEX_ARRAY_STRIDE, GL_VERTEX_ARRAY_POINTER);
    a.normal = source(GL_NORMAL_ARRAY, 0, GL_NORMAL_ARRAY_TYPE, GL_NORMAL_ARRAY_STRIDE,
                      GL_NORMAL_ARRAY_POINTER);
    a.color = source(GL_COLOR_ARRAY, GL_COLOR_ARRAY_SIZE, GL_COLOR_ARRAY_TYPE,
                     GL_COLOR_ARRAY_STRIDE, GL_COLOR_ARRAY_POINTER);
    real.glGetFloatv(GL_CURRENT_COLOR, a.current_color.data());
    real.glGetFloatv(GL_CURRENT_NORMAL, a.current_normal.data());
    return readable(a.vertex, false) && readable(a.normal, false) && readable(a.color, true);
}

Vertex fetch(const Arrays& a, size_t index) {
    Vertex v;
    for (int c = 0; c < a.vertex.size && c < 4; ++c) v.position[c] = component(a.vertex, index, c);
    v.color = a.current_color;
    if (a.color.on)
        for (int c = 0; c < a.color.size && c < 4; ++c)
            v.color[c] = float(component(a.color, index, c));
    v.normal = a.current_normal;
    v.own_normal = a.normal.on;
    if (a.normal.on)
        for (int c = 0; c < 3; ++c) v.normal[c] = float(component(a.normal, index, c));
    return v;
}

const GLfloat* facet_element(const FacetArray& f, size_t facet) {
    const size_t step = f.stride ? size_t(f.stride) : size_t(f.size) * sizeof(GLfloat);
    return reinterpret_cast<const GLfloat*>(static_cast<const char*>(f.pointer) + facet * step);
}

void attach_facet(const State& s, Vertex& v, size_t facet) {
    v.facet = s.facet;
    if (s.facet_normals.on && s.facet_normals.pointer) {
        const GLfloat* n = facet_element(s.facet_normals, facet);
        v.facet = {n[0], n[1], n[2]};
    }
    if (s.facet_colors.on && s.facet_colors.pointer) {
        const GLfloat* c = facet_element(s.facet_colors, facet);
        v.has_facet_color = true;
        v.facet_color = {c[0], c[1], c[2], s.facet_colors.size == 4 ? c[3] : 1.0f};
    }
}

// In glDrawArrays and glDrawElements a point's facet is its vertex, and the j-th segment or
// triangle of the draw takes facet j.
size_t natural_facet(GLenum mode, size_t position, size_t vertex) {
    switch (mode) {
        case GL_POINTS:
            return vertex;
        case GL_LINES:
            return position / 2;
        case GL_LINE_STRIP:
            return position ? position - 1 : 0;
        case GL_TRIANGLES:
            return position / 3;
        default:
            return position >= 2 ? position - 2 : 0;
    }
}

// Draws count vertices from the client arrays; vertex_of and facet_of map a position in the draw
// to its vertex and to the facet of the primitive it completes.
template <typename VertexOf, typename FacetOf>
void draw_arrays(const State& s, const Arrays& a, GLenum mode, GLsizei count, VertexOf vertex_of,
                 FacetOf facet_of) {
    std::vector<Vertex> v;
    if (a.vertex.on && a.vertex.pointer) {
        v.reserve(size_t(count));
        for (GLsizei k = 0; k < count; ++k) {
            v.push_back(fetch(a, vertex_of(size_t(k))));
            attach_facet(s, v.back(), facet_of(size_t(k)));
        }
    }
    emit(s, mode, v);
    real.glColor4fv(a.current_color.data());
    real.glNormal3fv(a.current_normal.data());
}

// Array draws take the facet route while the facet front face is in force and no texture
// coordinates (which the route does not carry) are drawn. Facet arrays left on behind an ordinary
// winding are not read: their pointers may belong to geometry long gone.
State* facet_array_draw(GLenum mode, Arrays& a) {
    State* s = state();
    if (!s || !s->facet_front || !facet_mode(mode) || real.glIsEnabled(GL_TEXTURE_COORD_ARRAY) ||
        !read_arrays(a))
        return nullptr;
    return s;
}

size_t index_at(GLenum type, const GLvoid* indices, size_t k) {
    switch (type) {
        case GL_UNSIGNED_BYTE:
            return static_cast<const GLubyte*>(indices)[k];
        case GL_UNSIGNED_SHORT:
            return static_cast<const GLushort*>(indices)[k];
        default:
            return static_cast<const GLuint*>(indices)[k];
    }
}

// ---- the extension's entry points ----

void APIENTRY emulated_glFacetNormal3fv(const GLfloat* normal) {
    ZP_TRACE(glFacetNormal3fv, "p", (normal));
    State* s = state();
    if (s && normal) s->facet = {normal[0], normal[1], normal[2]};
}

void APIENTRY emulated_glFacetNormalPointer(GLenum type, GLsizei stride, const void* pointer) {
    ZP_TRACE(glFacetNormalPointer, "Eip", (type, stride, pointer));
    State* s = state();
    if (!s) return;
    if (type != GL_FLOAT) return set_error(GL_INVALID_ENUM);
    if (stride < 0) return set_error(GL_INVALID_VALUE);
    s->facet_normals.size = 3;
    s->facet_normals.stride = stride;
    s->facet_normals.pointer = pointer;
}

void APIENTRY emulated_glFacetColorPointer(GLint size, GLenum type, GLsizei stride,
                                           const void* pointer) {
    ZP_TRACE(glFacetColorPointer, "iEip", (size, type, stride, pointer));
    State* s = state();
    if (!s) return;
    if (type != GL_FLOAT) return set_error(GL_INVALID_ENUM);
    if ((size != 3 && size != 4) || stride < 0) return set_error(GL_INVALID_VALUE);
    s->facet_colors.size = size;
    s->facet_colors.stride = stride;
    s->facet_colors.pointer = pointer;
}

void APIENTRY emulated_glDrawFacetElements(GLenum mode, GLsizei count, GLenum type,
                                           const void* indices, const void* facets) {
    ZP_TRACE(glDrawFacetElements, "MiEpp", (mode, count, type, indices, facets));
    State* s = state();
    if (!s) return;
    if (!facet_mode(mode) || type != GL_UNSIGNED_INT) return set_error(GL_INVALID_ENUM);
    if (count < 0) return set_error(GL_INVALID_VALUE);
    Arrays a;
    if (!read_arrays(a)) return set_error(GL_INVALID_OPERATION);
    const GLuint* vertex = static_cast<const GLuint*>(indices);
    const GLuint* facet = static_cast<const GLuint*>(facets);
    draw_arrays(
        *s, a, mode, count, [&](size_t k) { return size_t(vertex[k]); },
        [&](size_t k) { return size_t(facet[k]); });
}

const OfferedEntryPoint emulated[] = {
    {"glFacetNormal3fv", "GL_Vuzadade_facet_normal",
     zeva_function_cast<PROC>(&emulated_glFacetNormal3fv)},
    {"glFacetNormalPointer", "GL_Vuzadade_facet_arrays",
     zeva_function_cast<PROC>(&emulated_glFacetNormalPointer)},
    {"glFacetColorPointer", "GL_Vuzadade_facet_arrays",
     zeva_function_cast<PROC>(&emulated_glFacetColorPointer)},
    {"glDrawFacetElements", "GL_Vuzadade_facet_arrays",
     zeva_function_cast<PROC>(&emulated_glDrawFacetElements)},
};

FacetArray* facet_array(State& s, GLenum cap) {
    if (!s.offered) return nullptr;
    return cap == GL_FACET_NORMAL_ARRAY_VUZ  ? &s.facet_normals
           : cap == GL_FACET_COLOR_ARRAY_VUZ ? &s.facet_colors
                                             : nullptr;
}

void vertex(State& s, double x, double y, double z) {
    Vertex v;
    v.position = {x, y, z, 1};
    v.color = s.color;
    v.normal = s.normal;
    v.own_normal = s.block_normals;
    v.facet = s.facet;
    s.block.push_back(v);
}

void color(State& s, float r, float g, float b, float a) {
    s.color = {r, g, b, a};
}

void normal(State& s, float x, float y, float z) {
    s.normal = {x, y, z};
    s.block_normals = true;
}

}  // namespace

PROC facet_entry_point(const std::string& name, const Window& window) {
    if (!window.strings.extensions || !emulates_board_extensions(window)) return nullptr;
    PROC address = offered_entry_point(emulated, name, *window.strings.extensions);
    if (!address) return nullptr;
    if (State* s = state()) s->offered = true;
    return address;
}

void release_facet_state(const Context& context) {
    std::lock_guard<std::recursive_mutex> guard(lock());
    auto it = states().find(&context);
    if (it != states().end()) *it->second = State{};
}

bool facet_front_face_in_force() {
    const State* s = state();
    return s && s->facet_front;
}

namespace own {

void glFrontFace(GLenum mode) {
    State* s = state();
    if (s && s->offered && mode == GL_FACET_FRONT_FACE_VUZ) {
        s->facet_front = true;
        return real.glFrontFace(GL_CCW);
    }
    if (s && (mode == GL_CW || mode == GL_CCW)) s->facet_front = false;
    real.glFrontFace(mode);
}

void glEnableClientState(GLenum cap) {
    State* s = state();
    if (FacetArray* f = s ? facet_array(*s, cap) : nullptr) {
        f->on = true;
        return;
    }
    real.glEnableClientState(cap);
}

void glDisableClientState(GLenum cap) {
    State* s = state();
    if (FacetArray* f = s ? facet_array(*s, cap) : nullptr) {
        f->on = false;
        return;
    }
    real.glDisableClientState(cap);
}

void glBegin(GLenum mode) {
    State* s = state();
    if (!s || !s->facet_front || s->buffering) return real.glBegin(mode);
    s->buffering = true;
    s->mode = mode;
    s->block.clear();
    s->block_normals = false;
    real.glGetFloatv(GL_CURRENT_COLOR, s->color.data());
    real.glGetFloatv(GL_CURRENT_NORMAL, s->normal.data());
}

void glEnd() {
    State* s = buffering();
    if (!s) return real.glEnd();
    s->buffering = false;
    if (facet_mode(s->mode)) {
        emit(*s, s->mode, s->block);
    } else {
        real.glBegin(s->mode);
        for (const Vertex& v : s->block) {
            real.glColor4fv(v.color.data());
            if (v.own_normal) real.glNormal3fv(v.normal.data());
            real.glVertex4dv(v.position.data());
        }
        real.glEnd();
    }
    // GL's current colour and normal are the last ones the block sent
    real.glColor4fv(s->color.data());
    real.glNormal3fv(s->normal.data());
}

// The attribute calls: held in the block while one is being buffered, else straight to Mesa.
#define ZP_FACET_ATTRIBUTE(name, params, args, hold) \
    void name params {                               \
        if (State* s = buffering()) return hold;     \
        real.name args;                              \
    }
ZP_FACET_ATTRIBUTE(glVertex2f, (GLfloat x, GLfloat y), (x, y), vertex(*s, x, y, 0))
ZP_FACET_ATTRIBUTE(glVertex2i, (GLint x, GLint y), (x, y), vertex(*s, x, y, 0))
ZP_FACET_ATTRIBUTE(glVertex3d, (GLdouble x, GLdouble y, GLdouble z), (x, y, z), vertex(*s, x, y, z))
ZP_FACET_ATTRIBUTE(glVertex3f, (GLfloat x, GLfloat y, GLfloat z), (x, y, z), vertex(*s, x, y, z))
ZP_FACET_ATTRIBUTE(glVertex3i, (GLint x, GLint y, GLint z), (x, y, z), vertex(*s, x, y, z))
ZP_FACET_ATTRIBUTE(glVertex2fv, (const GLfloat* v), (v), vertex(*s, v[0], v[1], 0))
ZP_FACET_ATTRIBUTE(glVertex2iv, (const GLint* v), (v), vertex(*s, v[0], v[1], 0))
ZP_FACET_ATTRIBUTE(glVertex3dv, (const GLdouble* v), (v), vertex(*s, v[0], v[1], v[2]))
ZP_FACET_ATTRIBUTE(glVertex3fv, (const GLfloat* v), (v), vertex(*s, v[0], v[1], v[2]))
ZP_FACET_ATTRIBUTE(glVertex3iv, (const GLint* v), (v), vertex(*s, v[0], v[1], v[2]))
ZP_FACET_ATTRIBUTE(glNormal3f, (GLfloat x, GLfloat y, GLfloat z), (x, y, z), normal(*s, x, y, z))
ZP_FACET_ATTRIBUTE(glNormal3fv, (const GLfloat* v), (v), normal(*s, v[0], v[1], v[2]))
ZP_FACET_ATTRIBUTE(glColor3f, (GLfloat r, GLfloat g, GLfloat b), (r, g, b), color(*s, r, g, b, 1))
ZP_FACET_ATTRIBUTE(glColor4f, (GLfloat r, GLfloat g, GLfloat b, GLfloat a), (r, g, b, a),
                   color(*s, r, g, b, a))
ZP_FACET_ATTRIBUTE(glColor3ub, (GLubyte r, GLubyte g, GLubyte b), (r, g, b),
                   color(*s, r / 255.0f, g / 255.0f, b / 255.0f, 1))
ZP_FACET_ATTRIBUTE(glColor4ub, (GLubyte r, GLubyte g, GLubyte b, GLubyte a), (r, g, b, a),
                   color(*s, r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f))
ZP_FACET_ATTRIBUTE(glColor3fv, (const GLfloat* v), (v), color(*s, v[0], v[1], v[2], 1))
ZP_FACET_ATTRIBUTE(glColor4fv, (const GLfloat* v), (v), color(*s, v[0], v[1], v[2], v[3]))
#undef ZP_FACET_ATTRIBUTE

void glDrawArrays(GLenum mode, GLint first, GLsizei count) {
    Arrays a;
    State* s = first >= 0 && count >= 0 ? facet_array_draw(mode, a) : nullptr;
    if (!s) return real.glDrawArrays(mode, first, count);
    draw_arrays(
        *s, a, mode, count, [&](size_t k) { return size_t(first) + k; },
        [&](size_t k) { return natural_facet(mode, k, size_t(first) + k); });
}

void glDrawElements(GLenum mode, GLsizei count, GLenum type, const GLvoid* indices) {
    Arrays a;
    const bool typed =
        type == GL_UNSIGNED_BYTE || type == GL_UNSIGNED_SHORT || type == GL_UNSIGNED_INT;
    State* s = typed && count >= 0 && indices ? facet_array_draw(mode, a) : nullptr;
    if (!s) return real.glDrawElements(mode, count, type, indices);
    draw_arrays(
        *s, a, mode, count, [&](size_t k) { return index_at(type, indices, k); },
        [&](size_t k) { return natural_facet(mode, k, index_at(type, indices, k)); });
}

}  // namespace own

}  // namespace zp::detail
