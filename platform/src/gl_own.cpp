// The window-facing part of GL: buffer names map onto the window's colour attachments, and the
// queries a real window answers from its pixel format are answered the same way here.
#include "gl_own.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <vector>

#include "facets.h"
#include "platform_internal.h"
#include "zeva_gl_ext.h"

namespace zp::detail {

namespace {

// Enough for any name, because draw_selection adds each colour index at most once.
constexpr int max_selection = color_count;

// Only the first count entries are meaningful; a count of zero means drawing to no colour buffer.
struct Selection {
    int count = 0;
    GLenum attachments[max_selection] = {};
};

// The colour buffers a buffer name selects on a window of this layout, as a bit set of ColorIndex.
// -1: not a buffer name at all.
int named_buffers(GLenum mode) {
    // Bit i stands for colour index i, which lets the selection loops test a name with 1 << i and
    // reach its attachment as GL_COLOR_ATTACHMENT0 + i.
    constexpr int fl = 1 << front_left, bl = 1 << back_left, fr = 1 << front_right,
                  br = 1 << back_right;
    switch (mode) {
        case GL_NONE:
            return 0;
        case GL_FRONT_LEFT:
            return fl;
        case GL_FRONT_RIGHT:
            return fr;
        case GL_BACK_LEFT:
            return bl;
        case GL_BACK_RIGHT:
            return br;
        case GL_FRONT:
            return fl | fr;
        case GL_BACK:
            return bl | br;
        case GL_LEFT:
            return fl | bl;
        case GL_RIGHT:
            return fr | br;
        case GL_FRONT_AND_BACK:
            return fl | fr | bl | br;
        default:
            return -1;
    }
}

// Front left exists on every layout. The default case is back right, which needs both stereo and
// double buffering.
bool layout_has(const BufferLayout& s, int index) {
    switch (index) {
        case front_left:
            return true;
        case back_left:
            return s.doublebuffer;
        case front_right:
            return s.stereo;
        default:
            return s.stereo && s.doublebuffer;
    }
}

// Buffers of a name that exist on the window; GL_AUXi never does (no aux buffers).
GLenum draw_selection(const BufferLayout& s, GLenum mode, Selection& out) {
    const int named = named_buffers(mode);
    // GL_AUX0 to GL_AUX3 are legal names without a buffer here, hence an invalid operation; any
    // other unknown value is an invalid enum.
    if (named < 0)
        return mode >= GL_AUX0 && mode <= GL_AUX3 ? GL_INVALID_OPERATION : GL_INVALID_ENUM;
    // Missing buffers are dropped silently as long as one remains: GL_BACK on a double-buffered
    // window without stereo names both back buffers and keeps only the left, so count is 1.
    for (int i = 0; i < color_count; ++i)
        if ((named & (1 << i)) && layout_has(s, i))
            out.attachments[out.count++] = GL_COLOR_ATTACHMENT0 + i;
    // GL_NONE succeeds with an empty selection, while a name whose buffers are all missing, such
    // as GL_BACK on a single-buffered window, is an error.
    return named != 0 && out.count == 0 ? GL_INVALID_OPERATION : GL_NO_ERROR;
}

// A read buffer is one buffer: a name of several reads the first (front before back, left
// before right), as GL_FRONT reads the front left buffer.
GLenum read_selection(const BufferLayout& s, GLenum mode, GLenum& attachment) {
    const int named = named_buffers(mode);
    if (named < 0)
        return mode >= GL_AUX0 && mode <= GL_AUX3 ? GL_INVALID_OPERATION : GL_INVALID_ENUM;
    attachment = GL_NONE;
    if (named == 0) return GL_NO_ERROR;
    // The list spells out the precedence, so it does not depend on the order of the colour
    // indices. Only the first named buffer counts, with no fallback to a later one: GL_RIGHT on a
    // window without stereo stops at front right and fails.
    for (int i : {front_left, front_right, back_left, back_right}) {
        if (!(named & (1 << i))) continue;
        if (!layout_has(s, i)) return GL_INVALID_OPERATION;
        attachment = GL_COLOR_ATTACHMENT0 + i;
        return GL_NO_ERROR;
    }
    // Not reached in practice, as a non-zero set holds at least one of the four bits.
    return GL_INVALID_OPERATION;
}

// glDrawBuffer takes a single attachment, so two or more, as GL_BACK gives on a double-buffered
// stereo window, have to go through glDrawBuffers.
void select_draw(const Selection& sel) {
    if (sel.count <= 1) {
        real.glDrawBuffer(sel.count ? sel.attachments[0] : GL_NONE);
    } else {
        real.glDrawBuffers(sel.count, sel.attachments);
    }
}

// Queries a window answers from its format; false for everything else.
bool window_query(GLenum pname, GLint& value) {
    Context* c = current_context();
    // Without a window there is no layout to answer from, and the caller falls through to the
    // driver.
    if (!c || !c->window) return false;
    const BufferLayout& s = c->layout;
    switch (pname) {
        case GL_DRAW_BUFFER:
        case GL_DRAW_BUFFER0:
            // Answers with the name the application set, such as GL_BACK; the driver would report
            // the colour attachment it was mapped to.
            value = static_cast<GLint>(c->draw_buffer);
            return true;
        case GL_READ_BUFFER:
            value = static_cast<GLint>(c->read_buffer);
            return true;
        case GL_DOUBLEBUFFER:
            value = s.doublebuffer;
            return true;
        case GL_STEREO:
            value = s.stereo;
            return true;
        case GL_RED_BITS:
            value = s.red;
            return true;
        case GL_GREEN_BITS:
            value = s.green;
            return true;
        case GL_BLUE_BITS:
            value = s.blue;
            return true;
        case GL_ALPHA_BITS:
            value = s.alpha;
            return true;
        case GL_DEPTH_BITS:
            value = s.depth;
            return true;
        case GL_STENCIL_BITS:
            value = s.stencil;
            return true;
        default:
            return false;
    }
}

// Window queries, and bindings of a context's own texture 0, answered in the caller's type.
template <typename T>
bool answer_window_query(GLenum pname, T* params) {
    GLint value = 0;
    const bool facet = pname == GL_FRONT_FACE && facet_front_face_in_force();
    if (facet) value = GL_FACET_FRONT_FACE_VUZ;
    // The first source that knows the name fills value, the facet front face taking precedence.
    // Null params also returns false, which leaves that case to the driver.
    if (!params || !(facet || window_query(pname, value) || default_texture_query(pname, value)))
        return false;
    // Booleans collapse to true or false, so 24 depth bits read as GL_TRUE and not as 24.
    if constexpr (std::is_same_v<T, GLboolean>) {
        *params = value ? GL_TRUE : GL_FALSE;
    } else {
        *params = static_cast<T>(value);
    }
    return true;
}

}  // namespace

// Maps the stored name onto the driver again through the context's layout. A name the layout
// cannot satisfy leaves the driver's selection as it is and records no error.
void apply_draw_buffer(Context& c) {
    Selection sel;
    if (draw_selection(c.layout, c.draw_buffer, sel) != GL_NO_ERROR) return;
    follow_eye_depth(c, c.draw_buffer);
    select_draw(sel);
}

void apply_read_buffer(Context& c) {
    GLenum attachment = GL_NONE;
    if (read_selection(c.layout, c.read_buffer, attachment) == GL_NO_ERROR)
        real.glReadBuffer(attachment);
}

namespace own {

void glDrawBuffer(GLenum mode) {
    Context* c = current_context();
    if (!c || !c->window) return real.glDrawBuffer(mode);
    Selection sel;
    // A rejected name returns before anything is stored, so the previous draw buffer stays in
    // force, as GL requires of a failed command.
    if (GLenum error = draw_selection(c->layout, mode, sel)) return c->set_error(error);
    c->draw_buffer = mode;
    // Kept in the same order as in apply_draw_buffer: the eye's depth is followed first, then the
    // colour attachments are selected.
    follow_eye_depth(*c, mode);
    select_draw(sel);
}

void glClear(GLbitfield mask) {
    real.glClear(mask);
    // Runs after the driver's clear and gets the same mask; without a current context only the
    // driver's clear happens.
    if (Context* c = current_context()) clear_other_eye_depth(*c, mask);
}

void glReadBuffer(GLenum mode) {
    Context* c = current_context();
    if (!c || !c->window) return real.glReadBuffer(mode);
    GLenum attachment = GL_NONE;
    if (GLenum error = read_selection(c->layout, mode, attachment)) return c->set_error(error);
    // Stores the name the application used, while the driver receives the attachment; window_query
    // and apply_read_buffer rely on the stored name.
    c->read_buffer = mode;
    real.glReadBuffer(attachment);
}

void glGetBooleanv(GLenum pname, GLboolean* params) {
    if (!answer_window_query(pname, params)) real.glGetBooleanv(pname, params);
}

void glGetIntegerv(GLenum pname, GLint* params) {
    if (!answer_window_query(pname, params)) real.glGetIntegerv(pname, params);
}

void glGetFloatv(GLenum pname, GLfloat* params) {
    if (!answer_window_query(pname, params)) real.glGetFloatv(pname, params);
}

void glGetDoublev(GLenum pname, GLdouble* params) {
    if (!answer_window_query(pname, params)) real.glGetDoublev(pname, params);
}

// A window may override vendor, renderer and extensions; any other name goes to the driver. The
// test is whether an override is set, so one set to empty text is still returned. The pointer
// refers to the window's own string and lasts only while that string is unchanged.
const GLubyte* glGetString(GLenum name) {
    Context* c = current_context();
    if (c && c->window) {
        const GLStrings& s = c->window->strings;
        const std::optional<std::string>* chosen = name == GL_VENDOR       ? &s.vendor
                                                   : name == GL_RENDERER   ? &s.renderer
                                                   : name == GL_EXTENSIONS ? &s.extensions
                                                                           : nullptr;
        if (chosen && *chosen) return reinterpret_cast<const GLubyte*>((*chosen)->c_str());
    }
    return real.glGetString(name);
}

GLenum glGetError() {
    Context* c = current_context();
    // An error recorded here is reported once and before the driver's, which stays queued: with
    // one of each, two calls are needed to collect both.
    if (c && c->pending_error != GL_NO_ERROR) {
        const GLenum e = c->pending_error;
        c->pending_error = GL_NO_ERROR;
        return e;
    }
    return real.glGetError();
}

// The attribute stack saves the draw buffer (GL_COLOR_BUFFER_BIT) and the read buffer
// (GL_PIXEL_MODE_BIT); the names kept here follow it, but only when GL really pushed or popped.
void glPushAttrib(GLbitfield mask) {
    Context* c = current_context();
    GLint before = 0, after = 0;
    // Comparing the depth before and after shows whether the driver accepted the push. On a full
    // stack the depth stays the same and nothing is saved, which keeps both stacks level.
    if (c) real.glGetIntegerv(GL_ATTRIB_STACK_DEPTH, &before);
    real.glPushAttrib(mask);
    if (!c) return;
    real.glGetIntegerv(GL_ATTRIB_STACK_DEPTH, &after);
    // Both names are saved whatever the mask holds; the mask travels along so that the matching
    // pop can decide which to restore.
    if (after > before) c->attrib_stack.push_back({mask, {c->draw_buffer, c->read_buffer}});
}

void glPopAttrib() {
    Context* c = current_context();
    GLint before = 0, after = 0;
    if (c) real.glGetIntegerv(GL_ATTRIB_STACK_DEPTH, &before);
    real.glPopAttrib();
    if (!c) return;
    real.glGetIntegerv(GL_ATTRIB_STACK_DEPTH, &after);
    // An underflowing pop leaves the depth unchanged and must not consume a saved entry. The empty
    // test protects the back() call below.
    if (after >= before || c->attrib_stack.empty()) return;
    auto [mask, buffers] = c->attrib_stack.back();
    c->attrib_stack.pop_back();
    // The mask is the one given to the matching push: after pushing GL_COLOR_BUFFER_BIT alone,
    // read_buffer keeps its current name.
    if (mask & GL_COLOR_BUFFER_BIT) c->draw_buffer = buffers.first;
    if (mask & GL_PIXEL_MODE_BIT) c->read_buffer = buffers.second;
}

}  // namespace own

}  // namespace zp::detail
