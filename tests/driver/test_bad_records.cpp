// Host records whose counts disagree with their arrays: every 3D action hands
// such a record, unread and before it sends anything, to its host routine,
// which refuses it on the host's error path.
#include "test_facet_support.h"
#include "test_tristrip_support.h"

#include <functional>

namespace {

using BadRecordTest = Facet_Fixture<View3DTest>;

// Powers of two, so that a bad record can name several forms in one mask.
enum Form_Bit { points_form = 1, marker_form = 2, line_form = 4, triangle_form = 8 };
// The forms that read a strip list; points_form stands for the primitives made of bare points.
constexpr int strip_forms = marker_form | line_form | triangle_form;

// The action of a primitive kind, called with a fresh handle of the record;
// the host routine's arguments come back as the journal would record them.
struct Primitive {
    // The name expected in the journal and in the host's error when the action gives the record
    // up.
    const char* host_routine;
    Form_Bit form;
    std::function<std::vector<uintptr_t>(HT_Device_Data*, const HT_Rendition&,
                                         HT_Segment_Set_Data*)>
        draw;
};

// The action is a template argument, so each instance has the same plain signature and fits the
// one table, although the actions take different handle types.
template <class H, void (*Action)(const HT_Renderer_Data*, const HT_Rendition*, const H*)>
std::vector<uintptr_t> draw_as(HT_Device_Data* device, const HT_Rendition& r,
                               HT_Segment_Set_Data* record) {
    // The handle ends with this function. Its address goes back as a number to compare with the
    // journal and must not be followed.
    const H handle(record);
    Action(device, &r, &handle);
    return {uintptr_t(device), uintptr_t(&r), uintptr_t(&handle)};
}

const Primitive primitives[] = {
    {"HD_Standard_Draw_3D_Tristrip", triangle_form, draw_as<HT_Tristrip, HI_Draw_3D_Tristrip>},
    {"HD_Standard_Draw_3D_Linestrip", line_form, draw_as<HT_Linestrip, HI_Draw_3D_Linestrip>},
    {"HD_Standard_Draw_3D_Markerstrip", marker_form,
     draw_as<HT_Markerstrip, HI_Draw_3D_Markerstrip>},
    {"HD_Standard_Draw_3D_Polyline", points_form, draw_as<HT_Polyline, HI_Draw_3D_Polyline>},
    {"HD_Standard_Draw_3D_Polygon", points_form, draw_as<HT_Polygon, HI_Draw_3D_Polygon>},
    {"HD_Standard_Draw_3D_Polytriangle", points_form,
     draw_as<HT_Polytriangle, HI_Draw_3D_Polytriangle>},
    {"HD_Standard_Draw_3D_Polymarker", points_form, draw_as<HT_Polymarker, HI_Draw_3D_Polymarker>},
};

// Six points facing the camera, lit, coloured per facet: every path that reads
// counts (the orientation pass, the emitters, the caches) would be taken.
HT_Segment_Set_Data* six_points(std::vector<int> strip_lengths = {}) {
    // Six points in one strip make four triangles; the counts in the bad records below are chosen
    // against that.
    const std::vector<HT_Point> p = zigzag(6, -0.5f, 0.2f, -0.5f, 0.5f);
    HT_Segment_Set_Data* g =
        HI_Make_Geometry(6, p.data(), int(strip_lengths.size()),
                         strip_lengths.empty() ? nullptr : strip_lengths.data());
    g->set_vertex_normals(same_normals(6, toward_camera).data());
    return g;
}

// The list is stored as given; whether it makes sense is left for the action to find out.
HT_Segment_Set_Data* with_list(std::vector<int> list) {
    HT_Segment_Set_Data* g = six_points();
    g->set_connectivity(int(list.size()), list.data());
    return g;
}

// The list of a case in the strip form of the primitive.
struct Lists {
    // The same fault written once for each strip form, since their lists are laid out differently.
    // A form a case does not use stays empty.
    std::vector<int> markers, lines, triangles;
    HT_Segment_Set_Data* make(Form_Bit form) const {
        // Whatever is neither marker nor line gets the triangle list, so a case built from Lists
        // must not include points_form.
        return with_list(form == marker_form ? markers : form == line_form ? lines : triangles);
    }
};

// One kind of fault, with the forms it is a fault for.
struct Bad_Record {
    const char* what;
    int bad_for;  // Form_Bits
    // Builds a new record at each call, so no draw meets one that an earlier action has already
    // seen.
    std::function<HT_Segment_Set_Data*(Form_Bit)> make;
};

std::vector<Bad_Record> bad_records() {
    // Captures the lists by value, because the argument is gone by the time the test calls make.
    const auto lists = [](Lists l) { return [l](Form_Bit form) { return l.make(form); }; };
    return {
        {"strip lengths adding up to more than the points", line_form | triangle_form,
         [](Form_Bit) {
             // 3 + 5 = 8 with six points to share out.
             return six_points({3, 5});
         }},
        {"a negative strip length", line_form | triangle_form,
         [](Form_Bit) {
             // The sum is 3, which fits the six points, so a check of the total alone would let it
             // through.
             return six_points({-3, 6});
         }},
        {"fewer facet normals than facets", line_form | triangle_form,
         [](Form_Bit) {
             HT_Segment_Set_Data* g = six_points();
             // Two normals, where six points in one triangle strip have four facets.
             g->set_segment_normals(2, same_normals(2, toward_camera).data());
             return g;
         }},
        {"fewer facet colours than facets", line_form | triangle_form,
         [](Form_Bit) {
             HT_Segment_Set_Data* g = six_points();
             g->set_segment_colors(2, std::vector<HT_RGB32>(2, red).data());
             return g;
         }},
        {"a strip list index beyond the points", strip_forms,
         lists({{0, 1, ~9}, {0, 1, 0, ~9, ~1}, {0, 1, 2, 0, ~9, ~1}})},
        {"a strip list without its end", strip_forms,
         lists({{0, 1, 2}, {0, 1, 0, 2, 1}, {0, 1, 2, 0, 3, 1}})},
        {"a strip too short for one segment", line_form | triangle_form,
         lists({{}, {~0, ~0}, {0, ~1, ~0}})},
        {"a negative number inside a strip", line_form | triangle_form,
         lists({{}, {0, 1, -5, ~2, ~1}, {0, 1, 2, -5, ~3, ~1}})},
        {"fewer vertex normals than points", strip_forms,
         [](Form_Bit) {
             HT_Segment_Set_Data* g = six_points();
             // The normals were set for six points and the points then grow to eight, so the last
             // two have none.
             g->set_points(8, zigzag(8, -0.5f, 0.15f, -0.5f, 0.5f).data());
             return g;
         }},
        {"a point count without points", points_form | strip_forms,
         [](Form_Bit) {
             HT_Segment_Set_Data* g = six_points();
             // The count still says six while there is nothing to read, which is a fault for every
             // form, lists or not.
             g->set_points(6, nullptr);
             return g;
         }},
    };
}

TEST_F(BadRecordTest, EveryActionHandsAnInconsistentRecordToTheHostWhichRefusesIt) {
    set_lights(rendition, {headlight()});
    // First the board as it comes, then one with more on offer, since another board can send a
    // primitive down another path with reads of its own.
    for (const char* board : {"", facet_normal_and_arrays}) {
        if (*board) offer_facets(board);
        for (const Bad_Record& bad : bad_records()) {
            for (const Primitive& p : primitives) {
                // A mask of line_form | triangle_form is 12; 12 & marker_form is 0, so marker
                // strips skip that record.
                if (!(bad.bad_for & p.form)) continue;
                SCOPED_TRACE(std::string(bad.what) + ", " + p.host_routine + ", board '" + board +
                             "'");
                // The journal must hold this action's entry alone when journal_has_one looks at
                // it.
                HI_Clear_Journal();
                zp::Trace trace;
                const std::vector<uintptr_t> raw = p.draw(device, rendition, bad.make(p.form));
                // The streamed text is evaluated only if the check fails, that is when there is a
                // first call to name.
                EXPECT_TRUE(trace.calls().empty()) << "first " << trace.calls()[0].text;
                EXPECT_TRUE(journal_has_one(p.host_routine, raw));
                const std::vector<HI_Error> errors = HI_Errors();
                // Fatal, because errors[0] is read next.
                ASSERT_EQ(errors.size(), 1u);
                EXPECT_EQ(errors[0].routine, p.host_routine);
                EXPECT_FALSE(errors[0].message.empty());
            }
        }
    }
}

// A record changed after the driver drew it is judged again.
TEST_F(BadRecordTest, ARecordShortenedAfterADrawIsRefusedAtTheNext) {
    set_lights(rendition, {headlight()});
    HT_Tristrip t(six_points());
    // One normal for each of the four triangles: the record is consistent and the first draw
    // accepts it.
    t->set_segment_normals(4, same_normals(4, toward_camera).data());
    zp::Trace trace;
    HI_Draw_3D_Tristrip(device, &rendition, &t);
    EXPECT_GT(draw_call_count(trace), 0u);
    EXPECT_TRUE(HI_Errors().empty());

    // Changed in place behind the same handle, now three normals for four facets. A verdict
    // remembered from the first draw would let the driver read past the third.
    t->set_segment_normals(3, same_normals(3, toward_camera).data());
    trace.clear();
    HI_Draw_3D_Tristrip(device, &rendition, &t);
    EXPECT_EQ(draw_call_count(trace), 0u);
    EXPECT_TRUE(journal_has_one("HD_Standard_Draw_3D_Tristrip",
                                {uintptr_t(device), uintptr_t(&rendition), uintptr_t(&t)}));
    EXPECT_EQ(HI_Errors().size(), 1u);
}

// A refused record leaves nothing behind: a good one after it draws as alone.
TEST_F(BadRecordTest, AGoodRecordAfterARefusedOneDrawsAsAlone) {
    // Makes a new record at each call, so the second good strip is not the one already drawn.
    const auto good = [] {
        return HT_Tristrip(HI_Make_Geometry(4, zigzag(4, -0.5f, 1.0f, -0.5f, 0.5f).data()));
    };
    const HT_Tristrip first = good();
    HI_Draw_3D_Tristrip(device, &rendition, &first);
    finish_picture();
    // Kept as a copy, since the next picture replaces the front image.
    const zp::Image alone = front;
    reopen();
    const HT_Tristrip bad(six_points({3, 5}));
    const HT_Tristrip second = good();
    // Refused between reopening and the good strip, so any state it left would show in the second
    // picture.
    HI_Draw_3D_Tristrip(device, &rendition, &bad);
    HI_Draw_3D_Tristrip(device, &rendition, &second);
    finish_picture();
    EXPECT_TRUE(front_matches(alone));
}

}  // namespace
