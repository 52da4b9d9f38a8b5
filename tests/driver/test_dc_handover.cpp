// The cases the line and area actions leave to the host: each reaches the
// host routine it replaces with the very arguments it came with, and nothing
// reaches OpenGL.
#include "test_dc_calls.h"

#include <functional>

namespace {

using DcHandoverTest = DcTest;

const HT_RGB32 red = rgb32(255, 0, 0);

// One reason for a hand-over. `applies` picks the actions the reason concerns, and `prepare`
// builds it into a fresh rendition. `prepare` gets the fixture too, because use_texture is a
// member of it.
struct Handover_Case {
    const char* what;
    bool (*applies)(const Dc_Action&);
    std::function<void(DcTest&, const HT_Rendition&)> prepare;
};

bool lines(const Dc_Action& a) {
    return a.is_line();
}
// The complement of lines(), so an action falls under exactly one of the two and a case marked
// `areas` also runs for the textured forms.
bool areas(const Dc_Action& a) {
    return !a.is_line();
}
bool textured(const Dc_Action& a) {
    return a.form == Dc_Form::textured;
}
// the forms that need a colour array of their own
bool colour_arrays(const Dc_Action& a) {
    // Chosen by form alone, so a line and an area of the same form both get the case.
    return a.form == Dc_Form::colorized || a.form == Dc_Form::gouraud;
}

void line_pattern(const HT_Rendition& r, int pattern) {
    HI_Modify_Line(r)->pattern = pattern;
}
// Caps and joins matter to the driver only on a wide line, hence the weight of 3. The last test of
// the file sets caps 2 and 1 and join 4 without a weight, and those lines are drawn.
void wide_line(const HT_Rendition& r, int cap_start, int cap_end, int join) {
    HT_Line_Data* line = HI_Modify_Line(r);
    line->weight = 3;
    line->cap_start = cap_start;
    line->cap_end = cap_end;
    line->join = join;
}
void face_pattern(const HT_Rendition& r, int pattern) {
    HI_Modify_Face(r)->pattern = pattern;
}

// The numbers sit just outside what the driver draws: line patterns 4 and -1 around 0 to 3, face
// patterns 73 and -1 around 0 to 72, wrap values 0 and 3 around 1 and 2. A wrap case keeps the
// other axis at 1 or 2, so that a single value is the reason for the hand-over.
const Handover_Case handover_cases[] = {
    {"line pattern 4", lines, [](DcTest&, const HT_Rendition& r) { line_pattern(r, 4); }},
    {"line pattern -1", lines, [](DcTest&, const HT_Rendition& r) { line_pattern(r, -1); }},
    {"wide line, round start cap", lines,
     [](DcTest&, const HT_Rendition& r) { wide_line(r, 1, 0, 0); }},
    {"wide line, round end cap", lines,
     [](DcTest&, const HT_Rendition& r) { wide_line(r, 0, 1, 0); }},
    {"wide line, equal caps not 0", lines,
     [](DcTest&, const HT_Rendition& r) { wide_line(r, 2, 2, 0); }},
    {"wide line, mitre join", lines, [](DcTest&, const HT_Rendition& r) { wide_line(r, 0, 0, 1); }},
    {"face pattern 73", areas, [](DcTest&, const HT_Rendition& r) { face_pattern(r, 73); }},
    {"face pattern -1", areas, [](DcTest&, const HT_Rendition& r) { face_pattern(r, -1); }},
    {"wrap s 0", textured,
     [](DcTest& t, const HT_Rendition& r) { t.use_texture(r, 1, 1, {red}, 0, 2); }},
    {"wrap s 3", textured,
     [](DcTest& t, const HT_Rendition& r) { t.use_texture(r, 1, 1, {red}, 3, 2); }},
    {"wrap t 0", textured,
     [](DcTest& t, const HT_Rendition& r) { t.use_texture(r, 1, 1, {red}, 2, 0); }},
    {"wrap t 3", textured,
     [](DcTest& t, const HT_Rendition& r) { t.use_texture(r, 1, 1, {red}, 1, 3); }},
    {"texture mode 1", textured,
     [](DcTest& t, const HT_Rendition& r) {
         // The texture comes first, so that the mode written after it stands whatever use_texture
         // sets.
         t.use_texture(r, 1, 1, {red});
         HI_Modify_Pattern_Style(r)->texture_mode = 1;
     }},
    {"no material", textured, [](DcTest&, const HT_Rendition&) {}},
    {"a material without texture", textured,
     [](DcTest&, const HT_Rendition& r) {
         // A material is present here but of the specular kind, so a check for a null material
         // would not be enough to catch it.
         HI_Assign(HI_Modify_Colors(r)->material,
                   static_cast<HT_Material_Data*>(new HT_Material_Specular(HT_RGB{1, 1, 1}, 1.0f)));
     }},
    {"no colour array to be had", colour_arrays,
     [](DcTest&, const HT_Rendition&) { HI_Fail_Next_Allocation(); }},
    {"no texture buffer to be had", textured,
     [](DcTest& t, const HT_Rendition& r) {
         // The failure is armed after use_texture. The other way round, an allocation made while
         // the texture is set up could use it up before the driver asks for its buffer.
         t.use_texture(r, 1, 1, {red});
         HI_Fail_Next_Allocation();
     }},
};

TEST_F(DcHandoverTest, CasesTheDriverLeavesReachTheHostUnchanged) {
    // Four points serve both kinds of action: three segments as a polyline, two triangles as a
    // strip.
    const std::vector<HT_DCI_Point> strip = {{4, 4, 0}, {40, 4, 0}, {4, 30, 0}, {40, 30, 0}};
    for (const Handover_Case& c : handover_cases) {
        for (const Dc_Action& action : dc_actions()) {
            if (!c.applies(action)) continue;
            SCOPED_TRACE(std::string(c.what) + ", " + action.host_routine);
            // Each pair of case and action gets its own rendition, since `prepare` writes to it
            // and a pattern from one case must not reach the next.
            HT_Rendition r = HI_Make_Rendition(width, height);
            c.prepare(*this, r);
            const Dc_Arguments arguments(strip, red);
            const Dc_Call call = arguments.call(device, &r);
            // Cleared, and the trace started, right before the call, so that nothing from the
            // preparation is counted.
            HI_Clear_Journal();
            zp::Trace trace;
            action.call(call);
            // The message reads calls()[0], which is sound because gtest evaluates it only when
            // the check fails, that is when there is at least one call.
            EXPECT_TRUE(trace.calls().empty())
                << trace.calls().size() << " GL calls, the first " << trace.calls()[0].text;
            const std::vector<HI_Journal_Entry> journal = HI_Journal();
            // ASSERT rather than EXPECT, as the next lines index journal[0]. A failure here ends
            // the test, and the remaining cases do not run.
            ASSERT_EQ(journal.size(), 1u);
            EXPECT_EQ(journal[0].routine, action.host_routine);
            // The expected arguments come from the same `call` that went in, so a value the driver
            // replaced on the way would show.
            EXPECT_EQ(journal[0].raw, action.raw_arguments(call));
        }
    }
}

TEST_F(DcHandoverTest, NormalsGoToTheHost) {
    HT_Rendition r = HI_Make_Rendition(width, height);
    // A texture the driver would draw without normals, which leaves the normals as the reason for
    // the hand-over.
    use_texture(r, 1, 1, {red});
    Dc_Arguments arguments({{4, 4, 0}, {40, 4, 0}, {4, 30, 0}}, red);
    const HT_Vector normals[3] = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
    arguments.normals = normals;
    for (const Dc_Action& action : dc_actions()) {
        if (action.form != Dc_Form::textured) continue;
        SCOPED_TRACE(action.host_routine);
        // The rendition and the arguments are shared by the rounds, but the journal must start
        // empty in each for the count of 1 to hold.
        HI_Clear_Journal();
        zp::Trace trace;
        const Dc_Call call = arguments.call(device, &r);
        action.call(call);
        EXPECT_TRUE(trace.calls().empty());
        const std::vector<HI_Journal_Entry> journal = HI_Journal();
        ASSERT_EQ(journal.size(), 1u);
        EXPECT_EQ(journal[0].routine, action.host_routine);
        EXPECT_EQ(journal[0].raw, action.raw_arguments(call));
    }
}

// What the driver draws although it looks close to a hand-over case.
TEST_F(DcHandoverTest, ThinLinesWithAnyCapsAndTheBoundaryPatternsAreDrawn) {
    const std::vector<HT_DCI_Point> strip = {{4, 4, 0}, {40, 4, 0}, {4, 30, 0}, {40, 30, 0}};
    for (const Dc_Action& action : dc_actions()) {
        SCOPED_TRACE(action.host_routine);
        HT_Rendition r = HI_Make_Rendition(width, height);
        if (action.is_line()) {
            HT_Line_Data* line = HI_Modify_Line(r);
            // 3 is the last line pattern the driver draws; 4 is in the table above.
            line->pattern = 3;
            line->cap_start = 2;
            line->cap_end = 1;
            line->join = 4;
        } else {
            face_pattern(r, 72);
        }
        // Without a texture the textured forms would go to the host. The wrap values 1 and 2 are
        // the two the driver takes.
        if (action.form == Dc_Form::textured) use_texture(r, 1, 1, {red}, 1, 2);
        const Dc_Arguments arguments(strip, red);
        HI_Clear_Journal();
        zp::Trace trace;
        action.call(arguments.call(device, &r));
        EXPECT_TRUE(HI_Journal().empty());
        // One draw means no extra pass for the gaps, as the pattern-style mode is left as the new
        // rendition has it.
        EXPECT_EQ(trace.count("glDrawArrays"), 1u);
    }
}

}  // namespace
