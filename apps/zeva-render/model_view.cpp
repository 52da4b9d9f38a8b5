// Camera, lights and material of a model view.
#include "model_view.h"

#include <reviv/mesh_strips.h>

#include <algorithm>
#include <cmath>

namespace {

// s is a distance only if d has unit length.
HT_Point along(const HT_Point& p, const HT_Point& d, float s) {
    return {p.x + s * d.x, p.y + s * d.y, p.z + s * d.z};
}

HT_Point unit(HT_Point v) {
    HT_Vector n{v.x, v.y, v.z};
    n.normalize();
    return {n.x, n.y, n.z};
}

HT_Point cross(const HT_Point& a, const HT_Point& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

}  // namespace

Model_Camera model_camera(const Model_Mesh& mesh, float turn) {
    // the box in the host's frame: z mirrored
    const HT_Point low{mesh.low.x, mesh.low.y, -mesh.high.z};
    // Negating z swaps the ends, so the new low comes from the old high: z from 1 to 5 becomes -5
    // to -1.
    const HT_Point high{mesh.high.x, mesh.high.y, -mesh.low.z};
    const HT_Point centre{(low.x + high.x) / 2, (low.y + high.y) / 2, (low.z + high.z) / 2};
    const float dx = high.x - low.x, dy = high.y - low.y, dz = high.z - low.z;
    // Half the box's diagonal: a box of 2 by 2 by 1 has diagonal 3 and radius 1.5. The lower limit
    // keeps the eye apart from the target when all points coincide.
    const float radius = std::max(0.5f * std::sqrt(dx * dx + dy * dy + dz * dz), 1e-6f);
    // a file's front looks along its -z, which the mirror makes +z: the eye stands at -z
    const float rise = 0.35f, side = 0.5f + turn;
    // At turn 0 the eye stands about 29 degrees to the side and 20 degrees up. Turn changes only
    // the side angle, so the height stays the same and 2 pi leads back to the start.
    const HT_Point eye_direction =
        unit({std::sin(side) * std::cos(rise), std::sin(rise), -std::cos(side) * std::cos(rise)});
    Model_Camera c;
    c.target = centre;
    // From three radii away the sphere covers about 2.12 radii at the target, so a field of 2.2
    // leaves a narrow margin.
    c.position = along(centre, eye_direction, 3.0f * radius);
    c.up = {0, 1, 0};
    // the sphere around the box seen from three radii subtends less than this field
    c.field = 2.2f * radius;
    return c;
}

// The reference is const, yet the rendition's window settings do change. draw_view calls this
// before it draws.
void set_model_stereo(const HT_Rendition& r) {
    HT_Window_Data* window = HI_Modify_Window(r);
    window->stereo_separation = 0.35f;
    window->stereo_convergence = 0.5f;
}

void model_lights(const Model_Camera& camera, Model_Light out[model_light_count]) {
    // The directions are built from the camera, so the lighting looks the same from each turn of
    // the view.
    const HT_Point back =
        unit({camera.position.x - camera.target.x, camera.position.y - camera.target.y,
              camera.position.z - camera.target.z});
    // the host's frame is left-handed: up x back points to the viewer's left
    const HT_Point left = unit(cross(camera.up, back));
    // Square to both, unlike camera.up, which is not square to the view when the eye is raised.
    // Its length is already 1, as back and left are perpendicular unit vectors.
    const HT_Point up = cross(back, left);
    // The weights set a direction, not a brightness, because the sum is normalized. A negative l
    // points to the viewer's right, a negative u downwards.
    const auto mix = [&](float b, float l, float u) {
        return unit({b * back.x + l * left.x + u * up.x, b * back.y + l * left.y + u * up.y,
                     b * back.z + l * left.z + u * up.z});
    };
    out[0] = {HT_LIGHT_DISTANT, {0.85f, 0.82f, 0.78f}, mix(1.0f, 0.6f, 0.8f)};    // key
    out[1] = {HT_LIGHT_DISTANT, {0.30f, 0.33f, 0.40f}, mix(0.6f, -1.0f, -0.2f)};  // fill
    out[2] = {HT_LIGHT_AMBIENT, {0.12f, 0.12f, 0.14f}, {0, 0, 0}};
}

HT_Rendition model_rendition(const Model_Mesh& mesh, const Model_Camera& camera, int width,
                             int height) {
    HT_Rendition r = HI_Make_Rendition(width, height);
    HI_Modify_Window(r)->hidden_surfaces = true;
    r.set_camera(
        HI_Make_Camera(camera.position, camera.target, camera.up, camera.field, camera.field, 0),
        true);
    Model_Light lights[model_light_count];
    model_lights(camera, lights);
    HT_Light_Data* records[model_light_count];
    for (int i = 0; i < model_light_count; ++i)
        records[i] = HI_Make_Light(lights[i].type, lights[i].color, lights[i].towards);
    HT_Color_Data* colors = HI_Modify_Colors(r);
    HI_Assign(colors->lights, HI_Make_Light_List(model_light_count, records));
    const Model_Material& m = mesh.material;
    // Without the clamp a value above 1 would run into the next channel. The default 0.8 gives
    // 204, so the default colour is 0xFFCCCCCC.
    const auto byte = [](float v) {
        return unsigned(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
    };
    colors->color =
        0xFF000000u | byte(m.diffuse.red) << 16 | byte(m.diffuse.green) << 8 | byte(m.diffuse.blue);
    HI_Assign(colors->material,
              static_cast<HT_Material_Data*>(new HT_Material_Specular(m.specular, m.gloss)));
    return r;
}

// The two flags describe the file's convention, from which the host makes its own left-handed
// frame. model_camera mirrors the box in z by itself, so both must change together.
HT_Tristrip model_tristrip(const Model_Mesh& mesh) {
    return HI_Make_Mesh_Tristrip(HI_Mesh_Of(mesh.points, mesh.normals, mesh.indices,
                                            HI_FRONT_COUNTER_CLOCKWISE, HI_RIGHT_HANDED));
}
