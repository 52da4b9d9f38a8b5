// Formatting of traced calls and the hook that receives them.
#include "trace.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <unordered_map>

#include "zeva_gl_ext.h"
#include "zeva_platform.h"

namespace zp::detail {

// Turns a traced call into a GLCall holding its name, readable text and raw arguments, and passes
// it to the one installed hook. The flag here mirrors whether a hook is set, so ZP_TRACE can skip
// the work with a single test. A Trace object is such a hook: it collects calls in its own list
// and puts the previous hook back when it ends, so nested ones must end in reverse order.
std::atomic<bool> tracing{false};

namespace {

// Held while the hook runs, and not recursive: a hook must not call set_trace_hook or trace_hook.
std::mutex hook_mutex;
TraceHook hook;
// Per thread, so calls other threads make meanwhile are still traced; they wait for the mutex.
thread_local bool inside_hook = false;

const std::unordered_map<GLenum, const char*>& enum_names() {
    static const std::unordered_map<GLenum, const char*> names = [] {
        std::unordered_map<GLenum, const char*> m;
// emplace keeps the first entry for a number, so where several names share a value the one listed
// first is printed.
#define ZP_ENUM(name) m.emplace(static_cast<GLenum>(name), #name);
#include "gl_enum_names.inc"
#undef ZP_ENUM
        m.emplace(GL_FACET_NORMAL_ARRAY_VUZ, "GL_FACET_NORMAL_ARRAY_VUZ");
        m.emplace(GL_FACET_COLOR_ARRAY_VUZ, "GL_FACET_COLOR_ARRAY_VUZ");
        return m;
    }();
    return names;
}

struct BitName {
    GLbitfield bit;
    const char* name;
};

// Buffer bits first, so glClear reads the way it is usually written.
constexpr BitName attrib_bits[] = {
    {GL_COLOR_BUFFER_BIT, "GL_COLOR_BUFFER_BIT"},
    {GL_DEPTH_BUFFER_BIT, "GL_DEPTH_BUFFER_BIT"},
    {GL_STENCIL_BUFFER_BIT, "GL_STENCIL_BUFFER_BIT"},
    {GL_ACCUM_BUFFER_BIT, "GL_ACCUM_BUFFER_BIT"},
    {GL_CURRENT_BIT, "GL_CURRENT_BIT"},
    {GL_POINT_BIT, "GL_POINT_BIT"},
    {GL_LINE_BIT, "GL_LINE_BIT"},
    {GL_POLYGON_BIT, "GL_POLYGON_BIT"},
    {GL_POLYGON_STIPPLE_BIT, "GL_POLYGON_STIPPLE_BIT"},
    {GL_PIXEL_MODE_BIT, "GL_PIXEL_MODE_BIT"},
    {GL_LIGHTING_BIT, "GL_LIGHTING_BIT"},
    {GL_FOG_BIT, "GL_FOG_BIT"},
    {GL_VIEWPORT_BIT, "GL_VIEWPORT_BIT"},
    {GL_TRANSFORM_BIT, "GL_TRANSFORM_BIT"},
    {GL_ENABLE_BIT, "GL_ENABLE_BIT"},
    {GL_HINT_BIT, "GL_HINT_BIT"},
    {GL_EVAL_BIT, "GL_EVAL_BIT"},
    {GL_LIST_BIT, "GL_LIST_BIT"},
    {GL_TEXTURE_BIT, "GL_TEXTURE_BIT"},
    {GL_SCISSOR_BIT, "GL_SCISSOR_BIT"},
};
constexpr BitName client_bits[] = {
    {GL_CLIENT_PIXEL_STORE_BIT, "GL_CLIENT_PIXEL_STORE_BIT"},
    {GL_CLIENT_VERTEX_ARRAY_BIT, "GL_CLIENT_VERTEX_ARRAY_BIT"},
};
// Indexed by the mode's value, from GL_POINTS at 0 to GL_POLYGON at 9. A table of its own is
// needed because such small numbers have other names too: 1 is both GL_LINES and GL_ONE.
constexpr const char* primitive_modes[] = {
    "GL_POINTS",         "GL_LINES",        "GL_LINE_LOOP", "GL_LINE_STRIP", "GL_TRIANGLES",
    "GL_TRIANGLE_STRIP", "GL_TRIANGLE_FAN", "GL_QUADS",     "GL_QUAD_STRIP", "GL_POLYGON",
};

// Pads to four digits, so 0x1F prints as 0x001F; larger values take as many digits as they need.
std::string hex(uint64_t v) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "0x%04llX", static_cast<unsigned long long>(v));
    return buf;
}

std::string enum_text(GLenum v) {
    if (v == 0) return "GL_NONE";
    auto it = enum_names().find(v);
    return it != enum_names().end() ? it->second : hex(v);
}

// All bits set gives all_name and no bits give "0". Otherwise known names come in table order,
// followed by the rest in hex: 0x80004000 gives "GL_COLOR_BUFFER_BIT|0x80000000".
template <size_t N>
std::string bits_text(GLbitfield v, const BitName (&table)[N], const char* all_name) {
    if (v == 0xFFFFFFFFu) return all_name;
    if (v == 0) return "0";
    std::string s;
    for (const BitName& b : table) {
        if (!(v & b.bit)) continue;
        if (!s.empty()) s += '|';
        s += b.name;
        // Clearing the named bits leaves in v just those the table does not know.
        v &= ~b.bit;
    }
    if (v != 0) {
        if (!s.empty()) s += '|';
        s += hex(v);
    }
    return s;
}

// The kind letter picks the wording; letters without a case of their own, such as i and u, end at
// the plain number below.
std::string format_arg(char kind, const TraceArg& a) {
    char buf[48];
    switch (kind) {
        case 'E':
            return enum_text(static_cast<GLenum>(a.u));
        case 'M':
            if (a.u < std::size(primitive_modes)) return primitive_modes[a.u];
            return enum_text(static_cast<GLenum>(a.u));
        case 'F':
            // Must come before the general lookup, which prints 0 as GL_NONE.
            if (a.u == GL_ZERO) return "GL_ZERO";
            if (a.u == GL_ONE) return "GL_ONE";
            return enum_text(static_cast<GLenum>(a.u));
        case 'B':
            return bits_text(static_cast<GLbitfield>(a.u), attrib_bits, "GL_ALL_ATTRIB_BITS");
        case 'C':
            return bits_text(static_cast<GLbitfield>(a.u), client_bits,
                             "GL_CLIENT_ALL_ATTRIB_BITS");
        case 'b':
            // A GLboolean that is neither 0 nor 1 is printed as a number, so an odd value stays
            // visible.
            if (a.u == GL_TRUE) return "GL_TRUE";
            if (a.u == GL_FALSE) return "GL_FALSE";
            break;
        case 'f':
            std::snprintf(buf, sizeof buf, "%g", a.f);
            return buf;
        case 'p':
            // A fixed word keeps texts comparable between runs, where addresses differ; the
            // address itself is in raw.
            return "ptr";
        default:
            break;
    }
    if (a.type == TraceArg::Type::integer) {
        std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(a.i));
    } else {
        std::snprintf(buf, sizeof buf, "%llu", static_cast<unsigned long long>(a.u));
    }
    return buf;
}

}  // namespace

// kinds must hold at least count letters, since it is indexed without a length check; kinds_match
// tests this at compile time.
void emit_trace(const char* name, const char* kinds, const TraceArg* args, size_t count) {
    // A hook that calls GL itself must not see its own calls (nor recurse into itself).
    if (inside_hook) return;
    GLCall call;
    call.name = name;
    call.text = name;
    call.text += '(';
    for (size_t i = 0; i < count; ++i) {
        call.args.push_back(format_arg(kinds[i], args[i]));
        call.raw.push_back(args[i].raw);
        if (i) call.text += ", ";
        call.text += call.args.back();
    }
    call.text += ')';
    std::lock_guard<std::mutex> lock(hook_mutex);
    // The caller tested the flag without the mutex, so the hook may have been removed since then.
    if (!hook) return;
    inside_hook = true;
    hook(call);
    inside_hook = false;
}

}  // namespace zp::detail

namespace zp {

void set_trace_hook(TraceHook h) {
    std::lock_guard<std::mutex> lock(detail::hook_mutex);
    detail::hook = std::move(h);
    // Relaxed order is enough because the flag is just a hint; the hook itself is read under the
    // mutex.
    detail::tracing.store(static_cast<bool>(detail::hook), std::memory_order_relaxed);
}

TraceHook trace_hook() {
    std::lock_guard<std::mutex> lock(detail::hook_mutex);
    return detail::hook;
}

// The old hook is saved before it is replaced. The new one captures this, so the object must stay
// at its address while installed.
Trace::Trace() : previous_(trace_hook()) {
    set_trace_hook([this](const GLCall& call) {
        std::lock_guard<std::mutex> lock(mutex_);
        calls_.push_back(call);
    });
}

Trace::~Trace() {
    // This waits for a hook call in progress, so no other thread is still appending to calls_ when
    // the members are destroyed.
    set_trace_hook(std::move(previous_));
}

const std::vector<GLCall>& Trace::calls() const {
    return calls_;
}

size_t Trace::count(std::string_view name) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return std::count_if(calls_.begin(), calls_.end(),
                         [&](const GLCall& c) { return c.name == name; });
}

std::vector<std::string> Trace::texts() const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> out;
    for (const GLCall& c : calls_) out.push_back(c.text);
    return out;
}

std::vector<GLCall> Trace::named(std::string_view name) const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<GLCall> out;
    for (const GLCall& c : calls_)
        if (c.name == name) out.push_back(c);
    return out;
}

void Trace::clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    calls_.clear();
}

}  // namespace zp
