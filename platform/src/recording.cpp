// Recording entry points: stand-ins for board extensions the platform does not implement. Each one
// reports its call to the trace and returns the result a test configured.
#include <map>

#include "platform_internal.h"
#include "recording_entry_points.h"
#include "trace.h"
#include "zeva_gl_ext.h"

namespace zp::detail {

namespace {

// Shared by the test's setters and the recording functions, which may run on different threads;
// every access to offered and results holds this mutex, not the registry's lock.
struct Recording {
    std::mutex mutex;
    bool offered = false;
    std::map<std::string, uintptr_t> results;
};

Recording& recording() {
    static Recording r;
    return r;
}

// A name without a configured result gives 0, and looking it up adds no entry.
uintptr_t result_of(const char* name) {
    Recording& r = recording();
    std::lock_guard<std::mutex> guard(r.mutex);
    auto it = r.results.find(name);
    return it == r.results.end() ? 0 : it->second;
}

// The null pointer cast to the function's type only carries the parameter types into kinds_match;
// nothing is called. A row whose kinds do not fit stops the build.
#define ZP_RECORDING_CHECKED(ret, name, extension, kinds, params, args)            \
    static_assert(kinds_match(kinds, static_cast<ret(APIENTRY*) params>(nullptr)), \
                  "kinds of " #name " do not fit its parameters");                 \
    ZP_RECORDING_FUNCTION(ret, name, extension, kinds, params, args)
// The same list is expanded again for the table below, so a new row there gets both its function
// and its table entry.
ZP_RECORDING_ENTRY_POINTS(ZP_RECORDING_CHECKED)
#undef ZP_RECORDING_CHECKED

const OfferedEntryPoint entry_points[] = {
#define ZP_RECORDING_ROW(ret, name, extension, kinds, params, args) \
    {#name, extension, zeva_function_cast<PROC>(&record_##name)},
    ZP_RECORDING_ENTRY_POINTS(ZP_RECORDING_ROW)
#undef ZP_RECORDING_ROW
};

}  // namespace

// Two conditions must hold: recording is switched on and the extension string lists the entry
// point's extension. The mutex covers only the flag, as the table is constant.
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

// Switching this off only stops further lookups; pointers already handed out and configured
// results remain.
void offer_recording_entry_points(bool offer) {
    detail::Recording& r = detail::recording();
    std::lock_guard<std::mutex> guard(r.mutex);
    r.offered = offer;
}

// A later result for the same name replaces the earlier one, and it can be set before the entry
// points are offered.
void set_entry_point_result(const std::string& name, uintptr_t result) {
    detail::Recording& r = detail::recording();
    std::lock_guard<std::mutex> guard(r.mutex);
    r.results[name] = result;
}

}  // namespace zp
