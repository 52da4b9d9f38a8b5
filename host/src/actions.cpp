// The standard routines behind the action slots and dispatch through the table.
// Software drawing is not part of this host: a standard routine records the call
// it receives, so a hand-over can be seen to arrive with its arguments unchanged.
#include "reviv/device.h"

#include <cstdio>
#include <type_traits>

namespace {

template <class T>
void record_argument(HI_Journal_Entry& entry, T* pointer) {
    char text[32];
    std::snprintf(text, sizeof text, "%p", static_cast<const void*>(pointer));
    entry.args.push_back(text);
    entry.raw.push_back(reinterpret_cast<uintptr_t>(pointer));
}

template <class T>
void record_argument(HI_Journal_Entry& entry, const T& value) {
    static_assert(std::is_arithmetic<T>::value || std::is_enum<T>::value, "scalar argument");
    if (std::is_same<T, bool>::value)
        entry.args.push_back(value ? "true" : "false");
    else
        entry.args.push_back(std::to_string(static_cast<long long>(value)));
    entry.raw.push_back(static_cast<uintptr_t>(value));
}

// records one call: HI_Recorder{"name"}(arguments...)
struct HI_Recorder {
    const char* routine;

    template <class... A>
    void operator()(const A&... arguments) const {
        HI_Journal_Entry entry;
        entry.routine = routine;
        (record_argument(entry, arguments), ...);
        HI_Record_Call(std::move(entry));
    }
};

// A geometry record that cannot be drawn is refused: reported on the host's
// error path, never read beyond its arrays.
struct HI_Record_Checker {
    const char* routine;

    template <class... A>
    void operator()(const A&... arguments) const {
        (check(arguments), ...);
    }

    template <class T>
    void check(const T&) const {}
    void check(const HT_Tristrip* p) const { refuse(p, HT_FORM_TRIANGLES); }
    void check(const HT_Linestrip* p) const { refuse(p, HT_FORM_LINES); }
    void check(const HT_Markerstrip* p) const { refuse(p, HT_FORM_MARKERS); }
    void check(const HT_Polytriangle* p) const { refuse(p, HT_FORM_POINTS); }
    void check(const HT_Polyline* p) const { refuse(p, HT_FORM_POINTS); }
    void check(const HT_Polymarker* p) const { refuse(p, HT_FORM_POINTS); }
    void check(const HT_Polygon* p) const { refuse(p, HT_FORM_POINTS); }

    template <class H>
    void refuse(const H* primitive, int form) const {
        if (!primitive || !primitive->data) return;
        if (const char* fault = HT_Record_Fault(*primitive->data, form))
            HI_Report_Error(routine, fault);
    }
};

// calls the slot's routine when enabled, with its owner as renderer, else the standard one
template <class... A>
struct HI_Dispatcher {
    int slot;
    void (*standard)(const HT_Renderer_Data*, A...);

    void operator()(const HT_Renderer_Data* renderer, A... arguments) const {
        const HT_Action_Slot& s = renderer->actions[slot];
        if (s.enabled && s.routine) {
            const HT_Renderer_Data* owner =
                s.owner ? static_cast<const HT_Renderer_Data*>(s.owner) : renderer;
            reinterpret_cast<void (*)(const HT_Renderer_Data*, A...)>(s.routine)(owner,
                                                                                 arguments...);
        } else {
            standard(renderer, arguments...);
        }
    }
};

template <class... A>
HI_Dispatcher<A...> dispatcher(int slot, void (*standard)(const HT_Renderer_Data*, A...)) {
    return HI_Dispatcher<A...>{slot, standard};
}

}  // namespace

#define HT_DEFINE_ACTION(SLOT, NAME, PARAMS, ARGS)    \
    void HD_Standard_##NAME PARAMS {                  \
        HI_Recorder{"HD_Standard_" #NAME} ARGS;       \
        HI_Record_Checker{"HD_Standard_" #NAME} ARGS; \
    }                                                 \
    void HI_##NAME PARAMS {                           \
        dispatcher(SLOT, &HD_Standard_##NAME) ARGS;   \
    }
HT_STANDARD_ACTIONS(HT_DEFINE_ACTION)
#undef HT_DEFINE_ACTION
