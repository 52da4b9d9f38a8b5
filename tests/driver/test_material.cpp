// Materials: the five parameters by kind, sent only when they change, and
// honest after colour material has tracked vertex colours.
#include "test_tristrip_support.h"

#include <functional>

namespace {

// Each test starts with one headlight as the only light set here and draws through draw_lit, then
// checks either the traced GL calls or the material values GL holds.
class MaterialTest : public View3DTest {
  protected:
    void SetUp() override {
        View3DTest::SetUp();
        set_lights(rendition, {headlight()});
    }

    // in the rendition colour, or with every vertex or every triangle in colour c
    enum Colors { rendition_color, vertex_colors, facet_colors };
    // The surface is a strip of four points whose normals all face the camera, drawn with whatever
    // material and colour the rendition holds at the call. With the default arguments c reaches no
    // colour setter, so the rendition colour alone applies.
    void draw_lit(Colors colors = rendition_color, HT_RGB32 c = 0) {
        const std::vector<HT_Point> p = zigzag(4, -0.5f, 1.0f, -0.5f, 0.5f);
        HT_Tristrip t = make_tristrip(p);
        t->set_vertex_normals(same_normals(p.size(), toward_camera).data());
        const std::vector<HT_RGB32> each(p.size(), c);
        if (colors == vertex_colors) t->set_vertex_colors(each.data());
        // Four strip points make two triangles, so the count is 2 and only the first two entries
        // of each are needed.
        if (colors == facet_colors) t->set_segment_colors(2, each.data());
        HI_Draw_3D_Tristrip(device, &rendition, &t);
    }

    // Keeps the texts in call order, so comparing the result with a list checks the order too. A
    // glMaterialfv text shows its values only as ptr, so the values themselves have to be checked
    // through material_value.
    std::vector<std::string> material_calls(const zp::Trace& trace) {
        std::vector<std::string> out;
        for (const zp::GLCall& c : trace.calls())
            if (c.name == "glMaterialfv" || c.name == "glMaterialf") out.push_back(c.text);
        return out;
    }
};

// One material and the GL values expected from it. The material is a function, so each one is made
// only when its case runs.
struct Kind_Case {
    const char* what;
    std::function<HT_Material_Data*()> material;
    std::vector<float> ambient, specular, emission;
    float shininess;
};

// The rendition colour (255, 0, 0, 128) is the diffuse colour of every kind.
TEST_F(MaterialTest, EachKindGivesItsParametersAndTheColourIsTheDiffuse) {
    // Alpha 128 of the rendition colour, as 128 / 255.
    const float half = 0.50196081f;
    const Kind_Case cases[] = {
        {"specular",
         [] {
             // Without an ambient colour of its own this kind shows the rendition colour there,
             // alpha included. Shininess is four times the gloss, so 2 gives 8.
             return new HT_Material_Specular({0.5f, 0.25f, 1}, 2);
         },
         {1, 0, 0, half},
         {0.5f, 0.25f, 1, 1},
         {0, 0, 0, 1},
         8},
        {"ambient",
         [] {
             // The last argument, 0.75, becomes the alpha of ambient and specular; the diffuse
             // keeps the rendition's alpha and the absent emission keeps 1.
             return new HT_Material_Ambient({0.1f, 0.2f, 0.3f}, {1, 1, 1}, 4, 0.75f);
         },
         {0.1f, 0.2f, 0.3f, 0.75f},
         {1, 1, 1, 0.75f},
         {0, 0, 0, 1},
         16},
        {"mapped",
         [] {
             return new HT_Material_Mapped(HT_Texture(), {0.25f, 0.25f, 0.25f}, 32);
         },
         {1, 0, 0, half},
         {0.25f, 0.25f, 0.25f, 1},
         {0, 0, 0, 1},
         128},
        {"emissive",
         [] {
             // The first colour is the specular and the second the emission, both with alpha 0.5;
             // ambient still follows the rendition colour.
             return new HT_Material_Emissive({0, 1, 0}, {0, 0, 0.5f}, 1, 0.5f);
         },
         {1, 0, 0, half},
         {0, 1, 0, 0.5f},
         {0, 0, 0.5f, 0.5f},
         4},
    };
    for (const Kind_Case& c : cases) {
        SCOPED_TRACE(c.what);
        next_picture();
        HI_Modify_Colors(rendition)->color = rgb32(255, 0, 0, 128);
        set_material(rendition, c.material());
        draw_lit();
        EXPECT_TRUE(near4(material_value(GL_DIFFUSE), {1, 0, 0, half}));
        EXPECT_TRUE(near4(material_value(GL_AMBIENT), c.ambient));
        EXPECT_TRUE(near4(material_value(GL_SPECULAR), c.specular));
        EXPECT_TRUE(near4(material_value(GL_EMISSION), c.emission));
        EXPECT_EQ(material_value(GL_SHININESS).v[0], c.shininess);
    }
}

// A kind without emission has none, whatever was drawn before it.
TEST_F(MaterialTest, RepeatsSendNothingAndAKindWithoutEmissionHasNone) {
    HI_Modify_Colors(rendition)->color = rgb32(0, 128, 255);
    // White specular with alpha 1 is what the specular material further down gives as well, so the
    // later switch changes nothing but emission and shininess.
    set_material(rendition, new HT_Material_Emissive({1, 1, 1}, {0.5f, 0, 0}, 0, 1));
    zp::Trace trace;
    draw_lit();
    EXPECT_EQ(material_calls(trace).size(), 5u)
        << "after the reset all four colours and the shininess go, a gloss of 0 too";
    EXPECT_EQ(trace.count("glMaterialf"), 1u);
    // Drops the calls of the first draw, so that the next check sees the repeat alone.
    trace.clear();
    draw_lit();
    EXPECT_TRUE(material_calls(trace).empty()) << "the same material and colour again";

    set_material(rendition, new HT_Material_Specular({1, 1, 1}, 32));
    trace.clear();
    draw_lit();
    EXPECT_EQ(material_calls(trace),
              (std::vector<std::string>{"glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 128)",
                                        "glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, ptr)"}))
        << "same ambient, diffuse and specular; gloss 32 is shininess 128";
    // The trace cannot show which emission was sent, so it is read back from GL.
    EXPECT_TRUE(near4(material_value(GL_EMISSION), {0, 0, 0, 1}))
        << "the emissive material's emission does not stay";
}

// OpenGL takes no shininess above 128; the cache holds what it took.
TEST_F(MaterialTest, GlossAbove32IsShininess128) {
    struct Step {
        float gloss;
        size_t shininess_calls;
        float shininess;
    };
    // The order matters, as each count depends on the shininess left by the step before. 40 would
    // be 160 and goes out as 128; 100 and 32 also end at 128 and send nothing; 20 sends 80; 1e30
    // is capped and sends 128 again. A cache holding the uncapped 160 would send once more at 100.
    const Step steps[] = {{40, 1, 128}, {100, 0, 128}, {32, 0, 128}, {20, 1, 80}, {1e30f, 1, 128}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.gloss);
        set_material(rendition, new HT_Material_Specular({1, 1, 1}, s.gloss));
        zp::Trace trace;
        draw_lit();
        EXPECT_EQ(trace.count("glMaterialf"), s.shininess_calls);
        EXPECT_EQ(material_value(GL_SHININESS).v[0], s.shininess);
    }
}

// Colour material overwrites the material's ambient and diffuse with the
// colours sent; a later surface in the rendition colour must not show them.
TEST_F(MaterialTest, ASurfaceAfterOwnColoursShowsTheRenditionColour) {
    tolerance = 2;
    set_material(rendition, matte());
    // White against the red of the surfaces drawn in between: a leftover red would read {1, 0, 0,
    // 1} in the diffuse check.
    HI_Modify_Colors(rendition)->color = rgb32(255, 255, 255);
    struct Between {
        const char* what;
        Colors colors;
        bool unlit_between;
    };
    const Between cases[] = {
        {"vertex colours, then the lit surface", vertex_colors, false},
        {"facet colours, then the lit surface", facet_colors, false},
        {"facet colours, an unlit surface, then the lit one", facet_colors, true},
    };
    for (const Between& c : cases) {
        SCOPED_TRACE(c.what);
        draw_lit(c.colors, rgb32(255, 0, 0));
        // Confirms that colour material really was on, without which the checks after the next
        // draw would prove nothing.
        EXPECT_TRUE(ogl->color_material_on);
        if (c.unlit_between) {
            // This strip gets no normals and lies at the right edge, away from the pixels probed
            // below.
            const HT_Tristrip unlit = make_tristrip(zigzag(3, 0.8f, 0.1f, 0.8f, 0.9f));
            HI_Draw_3D_Tristrip(device, &rendition, &unlit);
        }
        draw_lit();
        EXPECT_FALSE(ogl->color_material_on);
        EXPECT_TRUE(near4(material_value(GL_DIFFUSE), {1, 1, 1, 1}));
        finish_picture();
        // Checks the finished picture as well as the GL state, in a block inside the lit strip.
        EXPECT_TRUE(probe_rect_rgba(pixel_x(-0.4f), pixel_y(-0.4f), 18, 18, {255, 255, 255, 255}));
        // finish_picture ended the picture, so the next case needs an open and cleared one.
        begin_picture();
        picture_open = true;
        clear();
    }
}

}  // namespace
