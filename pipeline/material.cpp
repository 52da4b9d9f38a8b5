#include "pipeline/material.h"

namespace {

constexpr float byte_scale = 0.003921568859368563f;
constexpr float shininess_per_gloss = 4.0f;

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

// A kind that has no value for a parameter leaves it as last sent.
void read_material(const HT_Material_Data* material, const float* diffuse, Material_Values& v) {
    const int kind = material ? *material->kind() : 0;
    switch (kind) {
        case 1: {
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
    const float diffuse[4] = {float(c >> 16 & 0xFF) * byte_scale, float(c >> 8 & 0xFF) * byte_scale,
                              float(c & 0xFF) * byte_scale, float(c >> 24 & 0xFF) * byte_scale};
    Material_Values v;
    copy4(v.ambient, device.ambient_cache_material);
    copy4(v.specular, device.specular_cache);
    copy4(v.emission, device.emission_cache);
    v.gloss = device.gloss_cache;
    read_material(rendition.colors->material, diffuse, v);

    send_if_changed(GL_DIFFUSE, diffuse, device.diffuse_cache);
    send_if_changed(GL_AMBIENT, v.ambient, device.ambient_cache_material);
    send_if_changed(GL_SPECULAR, v.specular, device.specular_cache);
    if (v.gloss != device.gloss_cache) {
        glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, v.gloss * shininess_per_gloss);
        device.gloss_cache = v.gloss;
    }
    send_if_changed(GL_EMISSION, v.emission, device.emission_cache);
}
