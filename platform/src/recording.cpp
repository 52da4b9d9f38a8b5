// Recording entry points: stand-ins for board extensions the platform does not implement. Each one
// reports its call to the trace and returns the result a test configured.
#include <map>

#include "platform_internal.h"
#include "trace.h"
#include "zeva_gl_ext.h"

namespace zp::detail {

namespace {

struct Recording {
    std::mutex mutex;
    bool offered = false;
    std::map<std::string, uintptr_t> results;
};

Recording& recording() {
    static Recording r;
    return r;
}

uintptr_t result_of(const char* name) {
    Recording& r = recording();
    std::lock_guard<std::mutex> guard(r.mutex);
    auto it = r.results.find(name);
    return it == r.results.end() ? 0 : it->second;
}

// result, name, extension, kinds, (parameters), (arguments)
#define ZP_RECORDING_ENTRY_POINTS(X)                                                              \
    X(void, glAddSwapHintRectWIN, "GL_WIN_swap_hint", "iiii",                                     \
      (GLint x, GLint y, GLsizei width, GLsizei height), (x, y, width, height))                   \
    X(void, glWindowBackBufferHint, "GL_Vuzadade_valid_back_buffer_hint", "", (void), ())         \
    X(GLboolean, glValidBackBufferHint, "GL_Vuzadade_valid_back_buffer_hint", "iiii",             \
      (GLint x, GLint y, GLsizei width, GLsizei height), (x, y, width, height))                   \
    X(GLuint, glBufferRegionEnabled, "GL_KTX_buffer_region", "", (void), ())                      \
    X(GLuint, glNewBufferRegion, "GL_KTX_buffer_region", "u", (GLenum type), (type))              \
    X(void, glDeleteBufferRegion, "GL_KTX_buffer_region", "u", (GLuint region), (region))         \
    X(void, glReadBufferRegion, "GL_KTX_buffer_region", "uiiii",                                  \
      (GLuint region, GLint x, GLint y, GLsizei width, GLsizei height),                           \
      (region, x, y, width, height))                                                              \
    X(void, glDrawBufferRegion, "GL_KTX_buffer_region", "uiiiiii",                                \
      (GLuint region, GLint x, GLint y, GLsizei width, GLsizei height, GLint x_dest,              \
       GLint y_dest),                                                                             \
      (region, x, y, width, height, x_dest, y_dest))                                              \
    X(void, glFacetNormal3fv, "GL_Vuzadade_facet_normal", "p", (const GLfloat* normal), (normal)) \
    X(void, glFacetNormalPointer, "GL_Vuzadade_facet_arrays", "Eip",                              \
      (GLenum type, GLsizei stride, const void* pointer), (type, stride, pointer))                \
    X(void, glFacetColorPointer, "GL_Vuzadade_facet_arrays", "iEip",                              \
      (GLint size, GLenum type, GLsizei stride, const void* pointer),                             \
      (size, type, stride, pointer))                                                              \
    X(void, glDrawFacetElements, "GL_Vuzadade_facet_arrays", "MiEpp",                             \
      (GLenum mode, GLsizei count, GLenum type, const void* indices, const void* facets),         \
      (mode, count, type, indices, facets))

#define ZP_RECORDING_FUNCTION(ret, name, extension, kinds, params, args)           \
    static_assert(kinds_match(kinds, static_cast<ret(APIENTRY*) params>(nullptr)), \
                  "kinds of " #name " do not fit its parameters");                 \
    ret APIENTRY record_##name params {                                            \
        ZP_TRACE(name, kinds, args);                                               \
        return static_cast<ret>(result_of(#name));                                 \
    }
ZP_RECORDING_ENTRY_POINTS(ZP_RECORDING_FUNCTION)
#undef ZP_RECORDING_FUNCTION

const OfferedEntryPoint entry_points[] = {
#define ZP_RECORDING_ROW(ret, name, extension, kinds, params, args) \
    {#name, extension, zeva_function_cast<PROC>(&record_##name)},
    ZP_RECORDING_ENTRY_POINTS(ZP_RECORDING_ROW)
#undef ZP_RECORDING_ROW
};

}  // namespace

PROC recording_entry_point(const std::string& name, const std::string& extensions) {
    Recording& r = recording();
    {
        std::lock_guard<std::mutex> guard(r.mutex);
        if (!r.offered) return nullptr;
    }
    return offered_entry_point(entry_points, name, extensions);
}

void reset_recording() {
    Recording& r = recording();
    std::lock_guard<std::mutex> guard(r.mutex);
    r.offered = false;
    r.results.clear();
}

}  // namespace zp::detail

namespace zp {

void offer_recording_entry_points(bool offer) {
    detail::Recording& r = detail::recording();
    std::lock_guard<std::mutex> guard(r.mutex);
    r.offered = offer;
}

void set_entry_point_result(const std::string& name, uintptr_t result) {
    detail::Recording& r = detail::recording();
    std::lock_guard<std::mutex> guard(r.mutex);
    r.results[name] = result;
}

}  // namespace zp
