#include "pipeline/cutting_planes.h"

namespace {

const HT_Cutting_Plane_List* plane_list(const HT_Rendition_Data& rendition) {
    return rendition.pattern_style->cutting_planes;
}

void enable_loaded_planes(OGL_Device& device) {
    for (int k = 0; k < device.clip_plane_count; ++k) glEnable(GLenum(GL_CLIP_PLANE0 + k));
    device.cutting_active = true;
}

// OpenGL keeps where the equation is not negative, the host cuts away where it
// is positive: the coefficients change sign. Loaded under the viewing matrix
// alone, the planes stay in world space whatever the modelling matrix.
void load_planes(OGL_Device& device, const HT_Cutting_Plane_List& list) {
    if (device.cutting_active) device.disable_clip_planes();
    device.clip_plane_count = 0;
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadMatrixf(device.gl_view_matrix);
    HT_Cutting_Plane plane;
    int k = 0;
    for (const HT_List_Node<HT_Cutting_Plane_Data>* node = list.head;
         node && k < device.max_clip_planes; node = node->next) {
        plane.set(node->element);
        const HT_Plane_D& p = plane->plane;
        const GLdouble equation[4] = {-p.a, -p.b, -p.c, -p.d};
        glClipPlane(GLenum(GL_CLIP_PLANE0 + k), equation);
        glEnable(GLenum(GL_CLIP_PLANE0 + k));
        ++k;
    }
    glPopMatrix();
    device.cutting_active = true;
    device.clip_plane_count = k;
    device.applied_cutting_id = list.id;
}

}  // namespace

void classify_cutting_planes(OGL_Device& device, const HT_Rendition_Data& rendition) {
    const HT_Cutting_Plane_List* list = plane_list(rendition);
    if (!list || list->count < 1)
        device.cutting_state = 0;
    else if (list->id == device.applied_cutting_id)
        device.cutting_state = 1;
    else
        device.cutting_state = list->count > device.max_clip_planes ? 2 : 1;
}

void apply_cutting_planes(OGL_Device& device, const HT_Rendition_Data& rendition) {
    if (device.cutting_state != 1) {
        if (device.cutting_active) device.disable_clip_planes();
        return;
    }
    const HT_Cutting_Plane_List& list = *plane_list(rendition);
    if (list.id == device.applied_cutting_id) {
        if (!device.cutting_active) enable_loaded_planes(device);
        return;
    }
    load_planes(device, list);
}
