// Finding out which OpenGL extensions this context can use.
#include "core/extensions.h"
#include "core/ogl_device.h"

#include <cstring>
#include <string>

namespace {

// An entry that cannot be fetched takes its do-nothing default at once: no entry is ever null.
template <typename F>
bool fetch(F& entry, F fallback, const char* name) {
    const PROC address = wglGetProcAddress(name);
    // through the generic function type, which any function pointer converts to and from
    entry = address ? reinterpret_cast<F>(reinterpret_cast<void (*)()>(address)) : fallback;
    return address != nullptr;
}

// The probes write the device's own table; establish holds its lock.
#define OGL_FETCH(entry) fetch(d.extension_entry_points.entry, extension_defaults.entry, #entry)
#define OGL_RESET(entry) (d.extension_entry_points.entry = extension_defaults.entry)

// Each probe decides its flag from the entry points it can fetch; an unusable
// extension leaves its entries at the do-nothing defaults.
void probe_swap_hint(OGL_Device& d) {
    const bool usable = OGL_FETCH(glAddSwapHintRectWIN) && d.swap_copies;
    if (!usable) OGL_RESET(glAddSwapHintRectWIN);
    d.has_swap_hint = usable;
    d.set_backing_store(usable);
}

void probe_back_buffer_hint(OGL_Device& d) {
    const bool window_hint = OGL_FETCH(glWindowBackBufferHint);
    const bool valid_hint = OGL_FETCH(glValidBackBufferHint);
    if (window_hint && valid_hint) {
        d.extension_entry_points.glWindowBackBufferHint();
        d.has_back_buffer_hint = true;
        return;
    }
    OGL_RESET(glWindowBackBufferHint);
    OGL_RESET(glValidBackBufferHint);
    d.has_back_buffer_hint = false;
}

void probe_buffer_region(OGL_Device& d) {
    if (OGL_FETCH(glBufferRegionEnabled) && d.extension_entry_points.glBufferRegionEnabled() != 0) {
        const bool all = OGL_FETCH(glNewBufferRegion) & OGL_FETCH(glDeleteBufferRegion) &
                         OGL_FETCH(glReadBufferRegion) & OGL_FETCH(glDrawBufferRegion);
        if (all) {
            d.has_buffer_region = true;
            d.set_option_true("Fast Buffer Copy");
            return;
        }
    }
    OGL_RESET(glBufferRegionEnabled);
    OGL_RESET(glNewBufferRegion);
    OGL_RESET(glDeleteBufferRegion);
    OGL_RESET(glReadBufferRegion);
    OGL_RESET(glDrawBufferRegion);
    d.has_buffer_region = false;
}

void probe_facet_normal(OGL_Device& d) {
    d.has_facet_normal = OGL_FETCH(glFacetNormal3fv);
}

void probe_facet_arrays(OGL_Device& d) {
    const bool all = OGL_FETCH(glFacetNormalPointer) & OGL_FETCH(glFacetColorPointer) &
                     OGL_FETCH(glDrawFacetElements);
    if (!all) {
        OGL_RESET(glFacetNormalPointer);
        OGL_RESET(glFacetColorPointer);
        OGL_RESET(glDrawFacetElements);
    }
    d.has_facet_arrays = all;
}

// one call draws a whole cached strip set
void probe_multi_draw(OGL_Device& d) {
    d.has_multi_draw = OGL_FETCH(glMultiDrawElementsEXT);
}

void probe_ext_bgra(OGL_Device& d) {
    d.has_ext_bgra = true;
}

void probe_eye_depth(OGL_Device& d) {
    d.has_eye_depth = true;
}

// The bgra-colors token is recognised but no drawing path relies on it.
void probe_bgra_colors(OGL_Device&) {}

#undef OGL_FETCH
#undef OGL_RESET

struct Token_Probe {
    const char* name;
    size_t characters;  // compared with strncmp, so a longer token also matches
    void (*probe)(OGL_Device&);
};

const Token_Probe token_probes[] = {
    {"GL_WIN_swap_hint", 16, probe_swap_hint},
    {"GL_Vuzadade_valid_back_buffer_hint", 34, probe_back_buffer_hint},
    {"GL_KTX_buffer_region", 20, probe_buffer_region},
    {"GL_Vuzadade_facet_normal", 24, probe_facet_normal},
    {"GL_Vuzadade_facet_arrays", 24, probe_facet_arrays},
    {"GL_EXT_bgra", 11, probe_ext_bgra},
    {"GL_EXT_multi_draw_arrays", 25, probe_multi_draw},
    {"GL_Vuzadade_stereo_depth", 24, probe_eye_depth},
    // the count includes the terminating zero: this token must match exactly
    {"GL_Vuzadade_bgra_colors", 24, probe_bgra_colors},
};

}  // namespace

void OGL_Device::probe_extensions() {
    has_swap_hint = false;
    set_backing_store(false);
    has_back_buffer_hint = has_buffer_region = has_facet_normal = has_facet_arrays = false;
    has_ext_bgra = has_bgra_colors = has_multi_draw = has_eye_depth = false;

    const char* listed = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    std::string copy = listed ? listed : "";
    for (char& c : copy)
        if (c == ' ') c = '\0';
    // each token is now NUL-terminated in place, so an exact match can compare the zero too
    for (size_t start = 0; start < copy.size(); start += std::strlen(copy.c_str() + start) + 1) {
        const char* token = copy.c_str() + start;
        if (*token == '\0') continue;
        for (const Token_Probe& p : token_probes)
            if (std::strncmp(token, p.name, p.characters) == 0) p.probe(*this);
    }
}
