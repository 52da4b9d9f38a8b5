/*
 * Keeps OpenGL's clip planes in step with a rendition's cutting plane list.
 * classify_cutting_planes has to run first, since apply_cutting_planes acts on the cutting_state
 * it leaves and dereferences the list when that is 1. The device keeps the sign-changed equations
 * and the ids of the list and view they were sent for. Comparing those ids decides between a full
 * load, sending the same equations under another view, and merely enabling them again.
 */
#include "pipeline/cutting_planes.h"

#include "pipeline/view_3d.h"

namespace {

const HT_Cutting_Plane_List* plane_list(const HT_Rendition_Data& rendition) {
    return rendition.pattern_style->cutting_planes;
}

// OpenGL keeps the equations of disabled planes, so enabling is enough here.
void enable_loaded_planes(OGL_Device& device) {
    for (int k = 0; k < device.clip_plane_count; ++k) glEnable(GLenum(GL_CLIP_PLANE0 + k));
    device.cutting_active = true;
}

// Eye space is the view's: the equations go through the viewing matrix alone,
// so the planes stay in world space whatever the modelling matrix.
// Loading enables each plane as it is sent.
void send_planes(OGL_Device& device, const HT_Window_Data& window, bool enable) {
    GLfloat view[16];
    eye_view_matrix(window, view);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    // glClipPlane transforms an equation by the modelview matrix current at the call, so the view
    // has to be loaded before the loop.
    glLoadMatrixf(view);
    for (std::size_t k = 0; k < device.loaded_planes.size(); ++k) {
        const HT_Plane_D& p = device.loaded_planes[k];
        const GLdouble equation[4] = {p.a, p.b, p.c, p.d};
        glClipPlane(GLenum(GL_CLIP_PLANE0 + k), equation);
        if (enable) glEnable(GLenum(GL_CLIP_PLANE0 + k));
    }
    glPopMatrix();
    device.cutting_view_id = window.id;
}

// OpenGL keeps where the equation is not negative, the host cuts away where it
// is positive: the coefficients change sign.
void load_planes(OGL_Device& device, const HT_Cutting_Plane_List& list,
                 const HT_Window_Data& window) {
    // The earlier planes go off before the count changes; otherwise a list of 2 after one of 5
    // could leave planes 2 to 4 cutting.
    if (device.cutting_active) device.disable_clip_planes();
    device.loaded_planes.clear();
    HT_Cutting_Plane plane;
    for (const HT_List_Node<HT_Cutting_Plane_Data>* node = list.head;
         node && int(device.loaded_planes.size()) < device.max_clip_planes; node = node->next) {
        plane.set(node->element);
        const HT_Plane_D& p = plane->plane;
        // A host plane (1, 0, 0, -5) cuts away x > 5; as (-1, 0, 0, 5) it makes OpenGL keep x <=
        // 5.
        device.loaded_planes.push_back({-p.a, -p.b, -p.c, -p.d});
    }
    device.clip_plane_count = int(device.loaded_planes.size());
    send_planes(device, window, true);
    device.cutting_active = true;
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
    const HT_Window_Data& window = drawn_view(device, rendition);
    if (list.id != device.applied_cutting_id) {
        load_planes(device, list, window);
        return;
    }
    // Only the equations are sent again; planes that are off are enabled by the next line.
    if (device.cutting_view_id != window.id) send_planes(device, window, false);
    if (!device.cutting_active) enable_loaded_planes(device);
}

void planes_follow_view(OGL_Device& device, const HT_Window_Data& window) {
    if (device.cutting_active && device.cutting_view_id != window.id)
        send_planes(device, window, false);
}
