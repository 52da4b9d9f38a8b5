/*
 * Turns a rendition's packed colour and optional material record into one full set of OpenGL
 * material values, then brings the context up to date. apply_material presets the values, lets
 * read_material overwrite those the material's kind supplies, and limits the gloss before anything
 * is compared. The caches in the device stand for the context's state, so each send must also
 * update its cache.
 */
#include "pipeline/material.h"

namespace {

constexpr float byte_scale = 0.003921568859368563f;
constexpr float shininess_per_gloss = 4.0f;
// OpenGL refuses a shininess outside 0..128 and keeps the old one
constexpr float max_shininess = 128.0f;

// What a new context holds; a kind without a parameter gets this value, so its
// primitive never shows a parameter an earlier primitive or picture left.
constexpr float gl_default_ambient[4] = {0.2f, 0.2f, 0.2f, 1.0f};
constexpr float gl_default_specular[4] = {0.0f, 0.0f, 0.0f, 1.0f};
constexpr float gl_default_emission[4] = {0.0f, 0.0f, 0.0f, 1.0f};

// Diffuse is absent because it comes from the rendition's colour for every kind.
struct Material_Values {
    float ambient[4], specular[4], emission[4];
    float gloss;
};

void set3(float* out, const float* rgb, float a) {
    out[0] = rgb[0];
    out[1] = rgb[1];
    out[2] = rgb[2];
    out[3] = a;
}

void copy4(float* out, const float* in) {
    for (int k = 0; k < 4; ++k) out[k] = in[k];
}

// The shininess OpenGL takes for a gloss, as the unscaled gloss it stands for.
float accepted_gloss(float gloss) {
    const float shininess = gloss * shininess_per_gloss;
    // Written as a negated test so that a NaN gloss also ends as 0, not only zero and negative
    // ones.
    if (!(shininess > 0.0f)) return 0.0f;
    // A gloss of 40 gives 160, over the limit, so 32 is returned, which scales back to exactly
    // 128.
    return shininess > max_shininess ? max_shininess / shininess_per_gloss : gloss;
}

// Compared exactly: a parameter goes to OpenGL only when a component changed.
void send_if_changed(GLenum name, const float* values, float* cache) {
    for (int k = 0; k < 4; ++k) {
        if (values[k] != cache[k]) {
            glMaterialfv(GL_FRONT_AND_BACK, name, values);
            copy4(cache, values);
            return;
        }
    }
}

// Writes only what the kind supplies, so the caller must fill v first; a null material or unlisted
// kind leaves it untouched.
void read_material(const HT_Material_Data* material, const float* diffuse, Material_Values& v) {
    const int kind = material ? *material->kind() : 0;
    switch (kind) {
        case 1: {
            // The kind number alone picks the derived type, so each case must match its record
            // class.
            const auto& m = static_cast<const HT_Material_Specular&>(*material);
            copy4(v.ambient, diffuse);
            set3(v.specular, m.specular, 1.0f);
            v.gloss = m.gloss;
            break;
        }
        case 2: {
            const auto& m = static_cast<const HT_Material_Ambient&>(*material);
            set3(v.ambient, m.ambient, m.alpha);
            set3(v.specular, m.specular, m.alpha);
            v.gloss = m.gloss;
            break;
        }
        case 3: {
            const auto& m = static_cast<const HT_Material_Mapped&>(*material);
            copy4(v.ambient, diffuse);
            set3(v.specular, m.specular, 1.0f);
            v.gloss = m.gloss;
            break;
        }
        case 4: {
            const auto& m = static_cast<const HT_Material_Emissive&>(*material);
            copy4(v.ambient, diffuse);
            set3(v.specular, m.specular, m.alpha);
            set3(v.emission, m.emission, m.alpha);
            v.gloss = m.gloss;
            break;
        }
        default:
            break;
    }
}

}  // namespace

void apply_material(OGL_Device& device, const HT_Rendition_Data& rendition) {
    const HT_RGB32 c = rendition.colors->color;
    // Alpha sits in the top byte, then red, green and blue: 0x80FF0000 gives red 1.0 and alpha
    // about 0.502.
    const float diffuse[4] = {float(c >> 16 & 0xFF) * byte_scale, float(c >> 8 & 0xFF) * byte_scale,
                              float(c & 0xFF) * byte_scale, float(c >> 24 & 0xFF) * byte_scale};
    Material_Values v;
    copy4(v.ambient, gl_default_ambient);
    copy4(v.specular, gl_default_specular);
    copy4(v.emission, gl_default_emission);
    v.gloss = 0.0f;
    read_material(rendition.colors->material, diffuse, v);
    v.gloss = accepted_gloss(v.gloss);

    send_if_changed(GL_DIFFUSE, diffuse, device.diffuse_cache);
    send_if_changed(GL_AMBIENT, v.ambient, device.ambient_cache_material);
    send_if_changed(GL_SPECULAR, v.specular, device.specular_cache);
    // The cache holds the limited gloss, so going from 40 to 50 compares 32 with 32 and sends
    // nothing.
    if (v.gloss != device.gloss_cache) {
        glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, v.gloss * shininess_per_gloss);
        device.gloss_cache = v.gloss;
    }
    send_if_changed(GL_EMISSION, v.emission, device.emission_cache);
}
