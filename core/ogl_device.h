// The driver's device: the host's device object extended by the driver's own
// fields, its OpenGL state mirror and its virtual operations.
#pragma once

#include <windows.h>
#include <GL/gl.h>
#include <reviv/reviv.h>

#include <cstdint>
#include <vector>

#include "core/extensions.h"
#include "core/record_verdicts.h"
#include "core/scratch_buffer.h"

// What eye space holds of a loaded light, in world coordinates, so that its
// position and axis can be sent again under another view.
struct OGL_Loaded_Light {
    GLenum number;
    int type;
    HT_Point position, direction;
};

struct OGL_Line_Stipple {
    int factor;
    uint16_t pattern;
};

class OGL_Region_Image;

// One OpenGL polygon stipple: 32 rows of 4 bytes, first row first.
struct OGL_Stipple {
    GLubyte rows[128];
};

class OGL_Device : public HT_Device_Data {
  public:
    OGL_Device();
    ~OGL_Device() override;
    OGL_Device(const OGL_Device&) = delete;
    OGL_Device& operator=(const OGL_Device&) = delete;

    // virtual operations the driver replaces
    int establish() override;
    void begin_picture(HT_Document_Info* info) override;
    void end_picture() override;
    void update(const HT_Int_Rectangle& area) override;
    void idle() override {}

    // action table: a null routine only disables the slot
    void set_action_slot(int slot, HT_Routine routine);
    void install_3d_actions();

    // what establish reads from and writes to the host part
    HWND device_window() const;
    HDC device_context() const;
    HT_Int_XY current_window_size() const;
    int current_buffer_depth() const;
    void set_constructed_buffer_depth(int depth);
    void set_backing_store(bool on);

    // establishment
    void choose_pixel_format();
    void init_gl_state();
    void probe_extensions();
    void build_stipple_tables();
    bool read_option(const char* name);
    void set_option_true(const char* name);

    // the OpenGL state mirror
    void forget_cached_state();
    void set_color(HT_RGB32 c);
    void set_polygon_stipple(int i);
    void set_line_stipple(int i);
    void set_scissor(const HT_Int_Rectangle& rect);
    void scissor_off();
    void lighting_off();
    void select_back_buffer();
    // every draw-buffer choice of the driver goes through here (eye_depth.cpp)
    void select_draw_buffer(GLenum buffer);
    void clear_other_eye_depth(const HT_Int_Rectangle& box);
    void follow_eye_depth(int eye);
    // outside a stereo routine: one eye's buffer, the board holding its depth
    void select_eye(int eye);
    // a depth capture in stereo reads the left eye's depth
    void select_left_eye_depth();
    void set_shade_model(GLenum mode);
    void set_front_face(GLenum mode);
    void set_cull_face_mode(GLenum mode);
    void set_line_width(int width);
    void set_polygon_offset_units(int units);
    void set_point_smooth(bool on);
    void set_depth_test(bool on);
    void disable_clip_planes();
    const GLubyte* polygon_stipple_bits(int i) const;

    // per-draw helpers shared by the actions
    void use_vertex_array_only();

    // destruction: the live region images become inert, deferred regions are dropped
    void orphan_region_images();

    // fields, in the device's documented order
    HDC dc = nullptr;
    HPALETTE dc_palette = nullptr;
    HGLRC gl_context = nullptr;
    CRITICAL_SECTION device_lock;
    HWND window = nullptr;
    int window_width = 0, window_height = 0;
    int view_key = 0;
    int applied_cutting_id = 0, applied_clip_id = 0, applied_light_id = 0, applied_texture_id = 0;
    OGL_Line_Stipple line_stipples[17] = {};
    OGL_Stipple stipple_patterns[73];
    OGL_Stipple stipple_inverses[73];
    int depth_test_on = 0;
    int depth_bits = 0;
    double depth_scale = 0.0;
    int color_bits = 0;
    float gl_view_matrix[16] = {};
    HT_RGB32 current_color = 0;  // 0 = nothing sent yet
    GLenum shade_model = GL_FLAT;
    GLenum front_face = GL_CCW;
    GLenum front_face_saved = GL_CCW;
    bool stencil_test_on = false, blend_on = false, point_smooth_on = false,
         polygon_offset_on = false;
    int polygon_offset_units = 0;
    int polygon_stipple = 64;
    int line_stipple = 0;
    int line_width = 1;
    // left, right, bottom, top as sent; an empty box is sent as {0, -1, 0, -1}, so the
    // reset value, empty in another way, matches no box a request can give
    static constexpr int unknown_scissor_box[4] = {1, 0, 1, 0};
    int scissor_box[4] = {1, 0, 1, 0};
    bool cull_face_on = false;
    GLenum cull_face_mode = GL_BACK;
    bool scissor_test_on = false;
    bool vertex_array_on = false, normal_array_on = false, color_array_on = false,
         texcoord_array_on = false;
    OGL_Scratch_Buffer scratch_a{64}, scratch_b{64}, scratch_c{64};
    int cutting_state = 2;
    int max_clip_planes = 0;
    int clip_plane_count = 0;
    bool cutting_active = false;
    // the loaded planes as OpenGL takes them, and the window whose view put them in eye space
    std::vector<HT_Plane_D> loaded_planes;
    int cutting_view_id = 0;
    int light_state = 2;
    float ambient_cache[4] = {-1.0f, -1.0f, -1.0f, -1.0f};
    int max_lights = 0;
    int max_texture_size = 0;  // GL_MAX_TEXTURE_SIZE; larger images go to the host
    int lights_on = 0;
    // the loaded lights' geometry, and the window whose view put it in eye space
    std::vector<OGL_Loaded_Light> loaded_lights;
    int light_view_id = 0;
    bool lighting_on = false, color_material_on = false;
    float diffuse_cache[4] = {}, ambient_cache_material[4] = {}, specular_cache[4] = {};
    float gloss_cache = 0.0f;
    float emission_cache[4] = {};
    bool normalize_wanted = false;
    bool normalize_on = false;
    bool swap_copies = false;
    bool has_swap_hint = false, has_back_buffer_hint = false, has_buffer_region = false,
         has_facet_normal = false, has_facet_arrays = false;
    bool facet_normal_array_on = false, facet_color_array_on = false;
    bool has_ext_bgra = false, has_bgra_colors = false;
    bool has_multi_draw = false;  // GL_EXT_multi_draw_arrays
    bool has_eye_depth = false;   // "GL_Vuzadade_stereo_depth": a depth buffer per eye
    bool stereo_pass = false;
    bool eye_passes = false;  // drawing once per eye outside a stereo routine (eye_passes.h)
    bool left_eye = true;
    bool back_buffer_selected = true;
    bool stereo_requested = false;
    bool stereo_on = false;
    int stereo_key = 0;
    // counted references, dropped by the destructor, cameras first
    HT_Rendition left_rendition, right_rendition;
    HT_Camera left_camera, right_camera;
    float left_modelview[16] = {}, right_modelview[16] = {};
    // without a depth buffer per eye the board's holds depth_eye's (0 left,
    // 1 right) while the other eye's waits here (eye_depth.cpp)
    int depth_eye = 0;
    std::vector<GLfloat> eye_depth[2];

    // The entry points of this device's context, which only establish writes (device lock
    // held): another device's establish never touches them.
    OGL_Extension_Entry_Points extension_entry_points = extension_defaults;
    // The region images made here that are still alive, and the regions of those that died
    // while another thread held the device lock; both under the region images' own lock.
    std::vector<OGL_Region_Image*> live_region_images;
    std::vector<GLuint> deferred_regions;
    // which geometry records agree with their counts, by identity
    OGL_Record_Verdicts record_verdicts;
};

// Mirrored capabilities and client arrays: compare, store, call.
inline void ogl_enable(bool& field, GLenum cap, bool on) {
    if (field == on) return;
    field = on;
    if (on)
        glEnable(cap);
    else
        glDisable(cap);
}

inline void ogl_client_state(bool& field, GLenum array, bool on) {
    if (field == on) return;
    field = on;
    if (on)
        glEnableClientState(array);
    else
        glDisableClientState(array);
}

inline HT_RGB32 ogl_rgb32(uint32_t red, uint32_t green, uint32_t blue, uint32_t alpha) {
    return alpha << 24 | red << 16 | green << 8 | blue;
}

inline const HT_Rendition_Data& rendition_data(const HT_Rendition* rendition) {
    return *rendition->data;
}

inline OGL_Device* ogl_device(const HT_Renderer_Data* renderer) {
    return static_cast<OGL_Device*>(const_cast<HT_Renderer_Data*>(renderer));
}
