#include "test_model_support.h"

#include <cmath>
#include <cstdlib>

namespace {

struct Vec {
    double x, y, z;
};
Vec operator-(Vec a, Vec b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
double dot(Vec a, Vec b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
Vec cross(Vec a, Vec b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
Vec unit(Vec a) {
    const double l = std::sqrt(dot(a, a));
    return {a.x / l, a.y / l, a.z / l};
}
Vec vec(const HT_Point& p) {
    return {p.x, p.y, p.z};
}

// Column-major matrices for OpenGL: a left-handed look-at turned into OpenGL's eye space
// (x right, y up, looking down -z), and a perspective with the far plane at infinity whose
// field at the target fills the window's height (the window is wider than high).
void camera_matrices(const Model_Camera& c, int w, int h, double view[16], double projection[16]) {
    const Vec eye = vec(c.position), f = unit(vec(c.target) - eye);
    const Vec r = unit(cross(vec(c.up), f)), u = cross(f, r);
    const double m[16] = {r.x, u.x, -f.x, 0, r.y,          u.y,          -f.y,        0,
                          r.z, u.z, -f.z, 0, -dot(r, eye), -dot(u, eye), dot(f, eye), 1};
    std::copy(m, m + 16, view);
    const double d = std::sqrt(dot(vec(c.target) - eye, vec(c.target) - eye));
    const double sy = 2 * d / c.field, sx = sy * h / w, near = 0.01 * d;
    const double p[16] = {sx, 0, 0, 0, 0, sy, 0, 0, 0, 0, -1, -1, 0, 0, -2 * near, 0};
    std::copy(p, p + 16, projection);
}

void reference_lights(const Model_Camera& camera) {
    Model_Light lights[model_light_count];
    model_lights(camera, lights);
    int next = 0;
    for (const Model_Light& l : lights) {
        const GLfloat color[4] = {l.color.red, l.color.green, l.color.blue, 1};
        if (l.type == HT_LIGHT_AMBIENT) {
            glLightModelfv(GL_LIGHT_MODEL_AMBIENT, color);
            continue;
        }
        const GLenum light = GL_LIGHT0 + GLenum(next++);
        // a direction towards the light, given in world space under the view matrix
        const GLfloat towards[4] = {l.towards.x, l.towards.y, l.towards.z, 0};
        glLightfv(light, GL_POSITION, towards);
        glLightfv(light, GL_DIFFUSE, color);
        glLightfv(light, GL_SPECULAR, color);
        glEnable(light);
    }
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 1);
    glEnable(GL_LIGHTING);
    glEnable(GL_NORMALIZE);
}

void reference_material(const Model_Material& m) {
    const auto level = [](float v) { return GLfloat(std::lround(v * 255) / 255.0); };
    const GLfloat diffuse[4] = {level(m.diffuse.red), level(m.diffuse.green), level(m.diffuse.blue),
                                1};
    const GLfloat specular[4] = {m.specular.red, m.specular.green, m.specular.blue, 1};
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, diffuse);
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, diffuse);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, specular);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, m.gloss * 4);
}

// The file's right-handed, counter-clockwise triangles in the host's frame: z mirrored, each
// triangle's last two corners swapped so that its front is clockwise.
void reference_triangles(const Model_Mesh& mesh) {
    glBegin(GL_TRIANGLES);
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        for (size_t k : {t, t + 2, t + 1}) {
            const HT_Vector& n = mesh.normals[mesh.indices[k]];
            const HT_Point& p = mesh.points[mesh.indices[k]];
            glNormal3f(n.x, n.y, -n.z);
            glVertex3f(p.x, p.y, -p.z);
        }
    }
    glEnd();
}

}  // namespace

void ModelTest::SetUp() {
    zp::reset_for_tests();
    window = zp::create_window(width, height);
    dc = GetDC(window);
}

void ModelTest::TearDown() {
    close_device();
    ReleaseDC(window, dc);
    zp::destroy_window(window);
    zp::reset_for_tests();
}

void ModelTest::open_device(const std::string& without_extension) {
    close_device();
    device = HI_Load_Device(driver_path().c_str());
    ASSERT_NE(device, nullptr) << "cannot load " << driver_path();
    HI_Attach_Window(device, window, dc, width, height);
    device->establish();
    if (without_extension.empty()) return;
    device->begin_picture(nullptr);
    const char* listed = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    const std::string kept = extensions_without(listed, without_extension);
    device->end_picture();
    zp::set_gl_strings(window, {std::nullopt, std::nullopt, kept});
    device->establish();
}

void ModelTest::close_device() {
    if (device) HI_Destroy_Device(device);
    device = nullptr;
}

zp::Image ModelTest::picture(const std::function<void()>& draw) {
    device->begin_picture(nullptr);
    HT_Rendition back = HI_Make_Rendition(width, height);
    HI_Modify_Colors(back)->window_color = background;
    HI_Clear_Window(device, &back);
    HI_Clear_Depth(device, &back);
    draw();
    device->end_picture();
    device->update(HT_Int_Rectangle{0, width - 1, 0, height - 1});
    return zp::read_color(window);
}

zp::Image ModelTest::model_picture(const Model_Mesh& mesh, const HT_Tristrip& tristrip,
                                   float turn) {
    const HT_Rendition r = model_rendition(mesh, model_camera(mesh, turn), width, height);
    return picture([&] { HI_Draw_3D_Tristrip(device, &r, &tristrip); });
}

zp::Image ModelTest::reference_picture(const Model_Mesh& mesh, const Model_Camera& camera) {
    HWND other = zp::create_window(width, height);
    HDC other_dc = GetDC(other);
    PIXELFORMATDESCRIPTOR format{};
    const int chosen = GetPixelFormat(dc);
    DescribePixelFormat(dc, chosen, sizeof format, &format);
    SetPixelFormat(other_dc, chosen, &format);
    HGLRC context = wglCreateContext(other_dc);
    wglMakeCurrent(other_dc, context);

    glViewport(0, 0, width, height);
    glClearColor(0x1C / 255.0f, 0x1E / 255.0f, 0x26 / 255.0f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    double view[16], projection[16];
    camera_matrices(camera, width, height, view, projection);
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixd(projection);
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixd(view);
    reference_lights(camera);
    reference_material(mesh.material);
    glShadeModel(GL_SMOOTH);
    glFrontFace(GL_CW);
    reference_triangles(mesh);
    SwapBuffers(other_dc);
    const zp::Image image = zp::read_color(other);

    wglMakeCurrent(nullptr, nullptr);
    wglDeleteContext(context);
    ReleaseDC(other, other_dc);
    zp::destroy_window(other);
    return image;
}

int differing_pixels(const zp::Image& a, const zp::Image& b) {
    if (a.width != b.width || a.height != b.height) return a.width * a.height + 1;
    int count = 0;
    for (size_t i = 0; i < a.rgba.size(); i += 4) {
        bool differs = false;
        for (size_t c = 0; c < 3; ++c)
            differs = differs || std::abs(a.rgba[i + c] - b.rgba[i + c]) > 1;
        count += differs;
    }
    return count;
}

int covered_pixels(const zp::Image& image, HT_RGB32 background) {
    int count = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const uint32_t p = image.pixel(x, y);  // r | g << 8 | b << 16
            const uint32_t as_host =
                0xFF000000u | (p & 0xFF) << 16 | (p & 0xFF00) | (p >> 16 & 0xFF);
            count += as_host != background;
        }
    return count;
}
