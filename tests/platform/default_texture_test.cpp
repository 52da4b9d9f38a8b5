// Default textures: every context has its own texture 0 of each target, as unshared contexts do
// on Windows, although all our contexts share one Mesa namespace. Stand-in names are read from
// Mesa past the platform, where they are visible.
#include <dlfcn.h>

#include <array>
#include <memory>

#include "platform_test.h"

using namespace platform_test;

namespace {

constexpr int W = 4, H = 4;  // each texel of a 2x2 image covers 2x2 pixels

int format_8bit() {
    return default_format_where(
        [](const PIXELFORMATDESCRIPTOR& p) { return p.cColorBits == 32 && !has(p, PFD_STEREO); });
}

// Mesa's glGetIntegerv and glIsTexture, untouched by the platform.
struct Mesa {
    void (*get_integerv)(GLenum, GLint*) = nullptr;
    GLboolean (*is_texture)(GLuint) = nullptr;
};
const Mesa& mesa() {
    static const Mesa m = [] {
        Mesa r;
        void* egl = dlopen("libEGL.so.1", RTLD_NOW | RTLD_NOLOAD);
        auto get_proc =
            egl ? reinterpret_cast<void* (*)(const char*)>(dlsym(egl, "eglGetProcAddress"))
                : nullptr;
        if (!get_proc) return r;
        r.get_integerv = reinterpret_cast<decltype(r.get_integerv)>(get_proc("glGetIntegerv"));
        r.is_texture = reinterpret_cast<decltype(r.is_texture)>(get_proc("glIsTexture"));
        return r;
    }();
    return m;
}

using Texels = std::array<Rgba, 4>;  // bottom row first; a 1D image is the bottom row
const Texels red_green{{{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 0, 255}}};
const Texels cyan_grey{
    {{0, 255, 255, 255}, {90, 90, 90, 255}, {255, 0, 255, 255}, {10, 60, 200, 255}}};
const Texels orange_navy{
    {{255, 128, 0, 255}, {0, 0, 128, 255}, {40, 160, 40, 255}, {200, 30, 90, 255}}};

struct TargetCase {
    const char* name;
    GLenum target, binding;
};
void PrintTo(const TargetCase& c, std::ostream* os) {
    *os << c.name;
}
const TargetCase targets[] = {
    {"texture_1d", GL_TEXTURE_1D, GL_TEXTURE_BINDING_1D},
    {"texture_2d", GL_TEXTURE_2D, GL_TEXTURE_BINDING_2D},
};

// A window and its context, textured through one target.
class Device {
  public:
    explicit Device(const TargetCase& t) : t_(t), w_(W, H, format_8bit()) {}
    bool ok() const { return w_.ok(); }
    void make_current() const { w_.make_current(); }

    void load(const Texels& texels, GLuint texture = 0) const {
        make_current();
        glBindTexture(t_.target, texture);
        glTexParameteri(t_.target, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(t_.target, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        uint8_t bytes[16];
        for (int i = 0; i < 4; ++i) {
            const Rgba& c = texels[i];
            bytes[4 * i] = uint8_t(c.r), bytes[4 * i + 1] = uint8_t(c.g);
            bytes[4 * i + 2] = uint8_t(c.b), bytes[4 * i + 3] = uint8_t(c.a);
        }
        if (t_.target == GL_TEXTURE_1D) {
            glTexImage1D(GL_TEXTURE_1D, 0, GL_RGBA, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, bytes);
        } else {
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, bytes);
        }
    }

    // Draws a quad over the whole window with whatever texture is bound and probes each texel's
    // pixels; stops at the first wrong one.
    bool shows(const Texels& texels) const {
        make_current();
        glDrawBuffer(GL_FRONT);
        clear_color({0, 0, 0, 255});
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
        glEnable(t_.target);
        glBegin(GL_QUADS);
        glTexCoord2f(0, 0), glVertex2f(-1, -1);
        glTexCoord2f(1, 0), glVertex2f(1, -1);
        glTexCoord2f(1, 1), glVertex2f(1, 1);
        glTexCoord2f(0, 1), glVertex2f(-1, 1);
        glEnd();
        glDisable(t_.target);
        glFinish();
        const zp::Image image = w_.read(zp::Buffer::front_left);
        for (int row = 0; row < 2; ++row)
            for (int col = 0; col < 2; ++col) {
                const Rgba& texel = texels[t_.target == GL_TEXTURE_1D ? col : 2 * row + col];
                if (!probe_rect_rgba(image, 2 * col, 2 * row, 2, 2, texel, 0)) return false;
            }
        return true;
    }

    // The name Mesa has bound, which for texture 0 is this context's stand-in.
    GLuint mesa_binding() const {
        make_current();
        GLint name = 0;
        mesa().get_integerv(t_.binding, &name);
        return GLuint(name);
    }

  private:
    TargetCase t_;
    GLWindow w_;
};

class DefaultTexture : public testing::TestWithParam<TargetCase> {
  protected:
    void SetUp() override {
        ASSERT_NE(format_8bit(), 0);
        ASSERT_TRUE(mesa().get_integerv && mesa().is_texture) << "Mesa's GL not reachable";
    }
    std::unique_ptr<Device> device() const {
        auto d = std::make_unique<Device>(GetParam());
        EXPECT_TRUE(d->ok());
        return d;
    }
};

TEST_P(DefaultTexture, EachContextSamplesItsOwnImage) {
    auto a = device(), b = device();
    a->load(red_green);
    b->load(cyan_grey);
    EXPECT_TRUE(a->shows(red_green));
    EXPECT_TRUE(b->shows(cyan_grey));
    EXPECT_NE(a->mesa_binding(), b->mesa_binding());
}

// The first device draws and dies; the survivor and a device made afterwards respecify and draw.
TEST_P(DefaultTexture, ADeletedContextLeavesTheOthersImageAndRespecifyingWorks) {
    auto a = device(), b = device();
    a->load(red_green);
    EXPECT_TRUE(a->shows(red_green));
    b->load(cyan_grey);
    EXPECT_TRUE(b->shows(cyan_grey));
    a.reset();
    EXPECT_TRUE(b->shows(cyan_grey));
    b->load(orange_navy);
    EXPECT_TRUE(b->shows(orange_navy));
    auto c = device();
    c->load(red_green);
    EXPECT_TRUE(c->shows(red_green));
    EXPECT_TRUE(b->shows(orange_navy));
}

TEST_P(DefaultTexture, StandInsDieWithTheirContext) {
    auto a = device(), b = device();
    const GLuint stand_in = a->mesa_binding();
    ASSERT_NE(stand_in, 0u);
    a.reset();
    b->make_current();
    EXPECT_FALSE(mesa().is_texture(stand_in));
}

// Binding 0 reads back as 0 in every query, traced as the caller wrote it; a named texture reads
// back as its name.
TEST_P(DefaultTexture, BindingZeroReadsBackAsZero) {
    const TargetCase& t = GetParam();
    auto a = device();
    GLuint named = 0;
    glGenTextures(1, &named);
    glBindTexture(t.target, named);
    GLint integer = -1;
    glGetIntegerv(t.binding, &integer);
    EXPECT_EQ(integer, GLint(named));

    zp::Trace trace;
    glBindTexture(t.target, 0);
    EXPECT_EQ(trace.texts(),
              std::vector<std::string>{
                  std::string("glBindTexture(") +
                  (t.target == GL_TEXTURE_1D ? "GL_TEXTURE_1D" : "GL_TEXTURE_2D") + ", 0)"});
    GLboolean boolean = GL_TRUE;
    GLfloat single = -1;
    GLdouble dbl = -1;
    glGetIntegerv(t.binding, &integer);
    glGetBooleanv(t.binding, &boolean);
    glGetFloatv(t.binding, &single);
    glGetDoublev(t.binding, &dbl);
    EXPECT_EQ(integer, 0);
    EXPECT_EQ(boolean, GL_FALSE);
    EXPECT_EQ(single, 0.0f);
    EXPECT_EQ(dbl, 0.0);
    EXPECT_NE(a->mesa_binding(), 0u);
    EXPECT_NE(a->mesa_binding(), named);
    glDeleteTextures(1, &named);
}

// No context sees a stand-in as a texture, its own or another's, nor can delete one.
TEST_P(DefaultTexture, StandInsAreNoNamesToAnyContext) {
    auto a = device(), b = device();
    a->load(red_green);
    b->load(cyan_grey);
    const GLuint own = a->mesa_binding(), other = b->mesa_binding();
    ASSERT_NE(own, 0u);
    a->make_current();
    EXPECT_FALSE(glIsTexture(own));
    EXPECT_FALSE(glIsTexture(other));
    const GLuint both[] = {own, other};
    glDeleteTextures(2, both);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    EXPECT_TRUE(mesa().is_texture(own));
    EXPECT_TRUE(mesa().is_texture(other));
    EXPECT_TRUE(a->shows(red_green));
    EXPECT_TRUE(b->shows(cyan_grey));
}

// Deleting the bound named texture falls back to the context's own default, as GL falls back to 0.
TEST_P(DefaultTexture, DeletingTheBoundTextureFallsBackToTheOwnDefault) {
    const TargetCase& t = GetParam();
    auto a = device(), b = device();
    b->load(cyan_grey);
    a->load(red_green);
    const GLuint stand_in = a->mesa_binding();
    GLuint named = 0;
    glGenTextures(1, &named);
    a->load(orange_navy, named);
    EXPECT_TRUE(a->shows(orange_navy));
    glDeleteTextures(1, &named);
    EXPECT_FALSE(glIsTexture(named));
    GLint integer = -1;
    glGetIntegerv(t.binding, &integer);
    EXPECT_EQ(integer, 0);
    EXPECT_EQ(a->mesa_binding(), stand_in);
    EXPECT_TRUE(a->shows(red_green));
    EXPECT_TRUE(b->shows(cyan_grey));
}

// A delete while a list is compiled falls back without recording a bind into the list.
TEST_P(DefaultTexture, DeletingWhileCompilingAListLeavesTheListAsWritten) {
    const TargetCase& t = GetParam();
    auto a = device();
    GLuint named[2] = {};
    glGenTextures(2, named);
    a->load(orange_navy, named[0]);
    const GLuint list = glGenLists(1);
    glNewList(list, GL_COMPILE);
    glDeleteTextures(1, &named[0]);
    glEndList();
    a->load(cyan_grey, named[1]);
    glCallList(list);
    GLint integer = -1;
    glGetIntegerv(t.binding, &integer);
    EXPECT_EQ(integer, GLint(named[1]));
    EXPECT_TRUE(a->shows(cyan_grey));
    glDeleteLists(list, 1);
    glDeleteTextures(1, &named[1]);
}

INSTANTIATE_TEST_SUITE_P(Targets, DefaultTexture, testing::ValuesIn(targets),
                         [](const testing::TestParamInfo<TargetCase>& i) { return i.param.name; });

}  // namespace
