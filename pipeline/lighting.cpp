/*
 * Turns a rendition's light list into OpenGL lights and one global ambient colour. classify_lights
 * decides through light_state whether OpenGL can take the list, and apply_lights, which expects a
 * list to exist, loads it. The device remembers the untransformed lights and the ids of the list
 * and view they were sent for, so an unchanged list is only sent under a new view or switched on
 * again. Positions and axes are brought to eye space here, which is why they are sent under an
 * identity modelview matrix.
 */
#include "pipeline/lighting.h"

#include "pipeline/view_3d.h"

namespace {

// OpenGL accepts spot cutoffs from 0 to 90 degrees, or exactly 180, and exponents from 0 to 128.
// load_light lowers larger values to these limits.
constexpr float spot_cutoff_limit = 90.0f;
constexpr float spot_exponent_limit = 128.0f;
// A spread of exactly this value leaves the cutoff at 180, with which OpenGL shines in all
// directions.
constexpr float spread_of_no_cone = 3.1415927f;
constexpr float degrees_per_radian = 57.2957763671875f;

int light_type(const HT_Light_Data& light) {
    return *light.type();
}

// The eye-space form of gl_view_matrix: OpenGL looks down -z.
void send_light_vector(GLenum light, GLenum name, const HT_Vector& v, float w) {
    // A w of 0 makes OpenGL read the vector as a direction towards the light, a w of 1 as a
    // position.
    const GLfloat values[4] = {v.x, v.y, -v.z, w};
    glLightfv(light, name, values);
}

// Directions go through the adjoint of the viewing matrix.
HT_Vector view_direction(HT_Matrix_Data& view, const HT_Point& direction) {
    const HT_Vector in{direction.x, direction.y, direction.z};
    HT_Vector out{0, 0, 0};
    // precision names the concrete matrix type, so it has to be tested before the cast. The
    // adjoint is requested only when the matrix has none yet.
    if (view.precision == 1) {
        auto& m = static_cast<HT_Matrix_Double_Data&>(view);
        if (!m.adjoint) m.validate_adjoint();
        m.adjoint->transform(in, out);
    } else {
        auto& m = static_cast<HT_Matrix_Single_Data&>(view);
        if (!m.adjoint) m.validate_adjoint();
        m.adjoint->transform(in, out);
    }
    return out;
}

// Positions go through the viewing matrix in its own precision; a perspective
// eye sits the eye distance in front of the target, as in gl_view_matrix.
HT_Vector view_position(const HT_Window_Data& window, const HT_Matrix_Data& view,
                        const HT_Point& position) {
    HT_Vector out{0, 0, 0};
    if (view.precision == 1) {
        const HT_Point_D in{position.x, position.y, position.z};
        HT_Point_D p{0, 0, 0};
        static_cast<const HT_Matrix_Double_Data&>(view).transform(in, p, nullptr, 0.0);
        out = HT_Vector{float(p.x), float(p.y), float(p.z)};
    } else {
        HT_Point p{0, 0, 0};
        static_cast<const HT_Matrix_Single_Data&>(view).transform(position, p, nullptr, 0.0f);
        out = HT_Vector{p.x, p.y, p.z};
    }
    const HT_Camera_Data* camera = window.camera.data;
    // With an eye distance of 5, a transformed z of -2 becomes 3, and send_light_vector then sends
    // it as -3.
    if (camera && camera->projection == 0)
        out.z = float(double(out.z) + window.camera.eye_distance());
    return out;
}

// Where the light sits and points in the view's eye space.
void send_light_geometry(const OGL_Loaded_Light& light, const HT_Window_Data& window,
                         HT_Matrix_Data& view) {
    // A distant light has no place: its position field holds a direction, so it takes the
    // direction path and needs no axis.
    if (light.type == HT_LIGHT_DISTANT) {
        send_light_vector(light.number, GL_POSITION, view_direction(view, light.position), 0.0f);
        return;
    }
    send_light_vector(light.number, GL_POSITION, view_position(window, view, light.position), 1.0f);
    if (light.type != HT_LIGHT_SPOT) return;
    const HT_Vector axis = view_direction(view, light.direction);
    const GLfloat spot[3] = {axis.x, axis.y, -axis.z};
    glLightfv(light.number, GL_SPOT_DIRECTION, spot);
}

HT_Matrix_Data& view_matrix(const HT_Window_Data& window) {
    // Has to come before the handle's data is dereferenced.
    window.view_matrix.allocate(1, true);
    return *window.view_matrix.data;
}

void load_light(const OGL_Loaded_Light& loaded, const HT_Light_Data& light,
                const HT_Window_Data& window, HT_Matrix_Data& view) {
    const GLenum number = loaded.number;
    const GLfloat color[4] = {light.color.red, light.color.green, light.color.blue, 1.0f};
    // Diffuse and specular share the light's colour. Ambient is not set per light; load_lights
    // gathers it for the light model.
    glLightfv(number, GL_DIFFUSE, color);
    glLightfv(number, GL_SPECULAR, color);
    send_light_geometry(loaded, window, view);
    if (loaded.type == HT_LIGHT_SPOT) {
        glLightf(
            number, GL_SPOT_EXPONENT,
            light.concentration >= spot_exponent_limit ? spot_exponent_limit : light.concentration);
        // The spread is in radians and the cutoff in degrees: 0.5 gives about 28.6, while 2.0
        // would give about 114.6 and is held at 90.
        float cutoff = 180.0f;
        if (light.spread != spread_of_no_cone) {
            cutoff = light.spread * degrees_per_radian;
            if (cutoff >= spot_cutoff_limit) cutoff = spot_cutoff_limit;
        }
        glLightf(number, GL_SPOT_CUTOFF, cutoff);
    } else {
        // the OpenGL light may have held a spot of an earlier list
        glLightf(number, GL_SPOT_CUTOFF, 180.0f);
    }
}

// Positions and axes of the loaded lights again, under another view.
void send_lights_geometry(OGL_Device& device, const HT_Window_Data& window) {
    // Recorded even when no lights are loaded, so a list of ambient lights alone does not come
    // back here for the same view.
    device.light_view_id = window.id;
    if (device.loaded_lights.empty()) return;
    HT_Matrix_Data& view = view_matrix(window);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    // glLightfv transforms positions and spot directions by the current modelview matrix. These
    // are already in eye space, so any other matrix would move them twice.
    glLoadIdentity();
    for (const OGL_Loaded_Light& light : device.loaded_lights)
        send_light_geometry(light, window, view);
    glPopMatrix();
}

// Lights, their colours and positions survive being disabled, so switching them on restores the
// loaded list.
void enable_loaded_lights(OGL_Device& device) {
    for (int i = 0; i < device.lights_on; ++i) glEnable(GLenum(GL_LIGHT0 + i));
    glEnable(GL_LIGHTING);
    device.lighting_on = true;
}

// Relies on classify_lights having compared the number of lights with max_lights, as no limit is
// tested here.
void load_lights(OGL_Device& device, const HT_Light_List& list, const HT_Window_Data& window) {
    ogl_enable(device.lighting_on, GL_LIGHTING, false);
    // Uses the count of the earlier list; without this, going from 5 lights to 2 would leave
    // lights 2 to 4 shining.
    for (int i = 0; i < device.lights_on; ++i) glDisable(GLenum(GL_LIGHT0 + i));
    device.lights_on = 0;

    device.loaded_lights.clear();
    HT_Matrix_Data& view = view_matrix(window);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    float ambient[4] = {0, 0, 0, 0};
    int ambient_count = 0;
    int number = 0;
    HT_Filter light;
    for (const HT_List_Node<HT_Light_Data>* node = list.head; node; node = node->next) {
        light.set(node->element);
        const int type = light_type(*light.data);
        if (type == HT_LIGHT_AMBIENT) {
            ambient[0] += light->color.red;
            ambient[1] += light->color.green;
            ambient[2] += light->color.blue;
            // The fourth component counts along with the lights, so averaging brings it back to 1;
            // it stays 0 when there is no ambient light.
            ambient[3] += 1.0f;
            ++ambient_count;
        } else if (type >= HT_LIGHT_DISTANT && type <= HT_LIGHT_SPOT) {
            // Only lights that take an OpenGL light advance number, which keeps the numbers
            // without gaps as the enabling loop needs. For ambient, distant, spot, the distant
            // light gets GL_LIGHT0 and the spot GL_LIGHT1.
            const OGL_Loaded_Light loaded{GLenum(GL_LIGHT0 + number), type, light->position,
                                          light->direction};
            device.loaded_lights.push_back(loaded);
            load_light(loaded, *light.data, window, view);
            ++number;
        }
    }
    glPopMatrix();
    device.lights_on = number;
    device.light_view_id = window.id;

    // Several ambient lights are averaged rather than summed: reds of 0.2 and 0.6 give 0.4.
    if (ambient_count > 1) {
        const float scale = 1.0f / float(ambient_count);
        for (float& c : ambient) c *= scale;
    }
    bool changed = false;
    // The light model is sent only when a component differs from the value last sent.
    for (int k = 0; k < 4; ++k) changed = changed || ambient[k] != device.ambient_cache[k];
    if (changed) {
        glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
        for (int k = 0; k < 4; ++k) device.ambient_cache[k] = ambient[k];
    }
    enable_loaded_lights(device);
    device.applied_light_id = list.id;
}

}  // namespace

// Sets light_state to 0 for no lights, 1 when OpenGL can take the list, and 2 when a type is
// outside the known range or there are too many lights. A list that is already loaded skips the
// walk.
void classify_lights(OGL_Device& device, const HT_Rendition_Data& rendition) {
    const HT_Light_List* list = rendition.colors->lights;
    if (!list || list->count < 1) {
        device.light_state = 0;
        return;
    }
    if (list->id == device.applied_light_id) {
        device.light_state = 1;
        return;
    }
    int count = 0;
    HT_Filter light;
    for (const HT_List_Node<HT_Light_Data>* node = list->head; node; node = node->next) {
        light.set(node->element);
        const int type = light_type(*light.data);
        if (type < HT_LIGHT_AMBIENT || type > HT_LIGHT_SPOT) {
            device.light_state = 2;
            return;
        }
        // Ambient lights take up no OpenGL light: with max_lights at 8, eight distant and three
        // ambient lights still give state 1.
        if (type != HT_LIGHT_AMBIENT) ++count;
    }
    device.light_state = count > device.max_lights ? 2 : 1;
}

void apply_lights(OGL_Device& device, const HT_Rendition_Data& rendition) {
    const HT_Light_List& list = *rendition.colors->lights;
    const HT_Window_Data& window = drawn_view(device, rendition);
    if (list.id != device.applied_light_id) {
        load_lights(device, list, window);
    } else {
        // The geometry is brought up to date before lighting goes on; a full load above does both
        // itself.
        if (device.light_view_id != window.id) send_lights_geometry(device, window);
        if (!device.lighting_on) enable_loaded_lights(device);
    }
    if (device.normalize_wanted) ogl_enable(device.normalize_on, GL_NORMALIZE, true);
}

// With lighting off nothing is sent. light_view_id then still names the old view, so the next
// apply_lights notices the difference.
void lights_follow_view(OGL_Device& device, const HT_Window_Data& window) {
    if (device.lighting_on && device.light_view_id != window.id)
        send_lights_geometry(device, window);
}

void disable_lighting(OGL_Device& device) {
    device.lighting_off();
}

// Tracking overwrites the material's ambient and diffuse; switching it off puts
// back the values the material caches say OpenGL holds.
void set_color_material(OGL_Device& device, bool own_colors) {
    if (own_colors) {
        if (device.color_material_on) return;
        device.color_material_on = true;
        // The tracked properties are chosen before tracking is enabled, because it takes effect at
        // once with whatever mode is set.
        glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
        glEnable(GL_COLOR_MATERIAL);
        return;
    }
    if (!device.color_material_on) return;
    device.color_material_on = false;
    // Tracking has to be off before the values are put back, or the current colour would keep
    // overriding them.
    glDisable(GL_COLOR_MATERIAL);
    // A negative first component marks a cache with no known value, and that property is left
    // alone.
    if (device.diffuse_cache[0] >= 0.0f)
        glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, device.diffuse_cache);
    if (device.ambient_cache_material[0] >= 0.0f)
        glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, device.ambient_cache_material);
}
