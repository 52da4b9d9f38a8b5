// The consistency check of geometry records: counts, strip lengths and strip
// lists against the arrays the record owns, for each form it is drawn in.
#include <reviv/reviv.h>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Gives a zigzag: x counts up while y alternates between 0 and 1, so no three neighbours lie on
// one line. Six such points in one strip make 4 triangles or 5 line segments, the numbers that the
// cases below count against.
std::vector<HT_Point> points(int n) {
    std::vector<HT_Point> result;
    for (int i = 0; i < n; ++i) result.push_back({float(i), float(i % 2), 0});
    return result;
}

struct Record_Case {
    const char* name;
    int form;
    std::function<void(HT_Segment_Set_Data&)> spoil;  // applied to six points in one strip
    std::string fault;                                // empty: consistent
};

// GoogleTest finds this overload by argument-dependent lookup and prints the name in its messages
// instead of a dump of the bytes.
void PrintTo(const Record_Case& c, std::ostream* os) {
    *os << c.name;
}

void strips(HT_Segment_Set_Data& g, std::vector<int> lengths) {
    g.set_strips(int(lengths.size()), lengths.data());
}

// As the cases use it, a strip opens with bare vertex indices, two for triangles and one for
// lines; pairs of vertex index and segment number follow. A complemented index closes the strip,
// and a complemented number beside it closes the whole list. A marker list is bare indices with
// the last one complemented.
void list(HT_Segment_Set_Data& g, std::vector<int> entries) {
    g.set_connectivity(int(entries.size()), entries.data());
}

void facet_normals(HT_Segment_Set_Data& g, int count) {
    // The temporary vector lives until the end of this statement, so its pointer is valid during
    // the call but not after it.
    g.set_segment_normals(count, std::vector<HT_Vector>(size_t(count), {0, 0, -1}).data());
}

void facet_colors(HT_Segment_Set_Data& g, int count) {
    g.set_segment_colors(count, std::vector<HT_RGB32>(size_t(count), 0xFF00FF00u).data());
}

class RecordCheck : public testing::TestWithParam<Record_Case> {};

TEST_P(RecordCheck, FindsWhatDisagreesWithTheArrays) {
    const Record_Case& c = GetParam();
    const std::vector<HT_Point> p = points(6);
    HT_Tristrip handle(HI_Make_Geometry(6, p.data()));
    c.spoil(*handle.data);
    const char* fault = HT_Record_Fault(*handle.data, c.form);
    // Null means that no fault was found. It becomes an empty string here because a std::string
    // must not be built from a null pointer.
    EXPECT_EQ(fault ? std::string(fault) : std::string(), c.fault);
}

const int T = HT_FORM_TRIANGLES, L = HT_FORM_LINES, M = HT_FORM_MARKERS, P = HT_FORM_POINTS;

INSTANTIATE_TEST_SUITE_P(
    Records, RecordCheck,
    testing::Values(
        Record_Case{"NaturalTriangles", T, [](auto&) {}, ""},
        Record_Case{"StripsUsingEveryPoint", T,
                    [](auto& g) {
                        strips(g, {3, 3});
                    },
                    ""},
        Record_Case{"StripsTooShortToDraw", T,
                    [](auto& g) {
                        // These lengths use 5 of the 6 points and give no triangle at all. Neither
                        // leftover points nor short strips are faults here, whereas a strip list
                        // with a short strip is rejected further down.
                        strips(g, {2, 1, 2});
                    },
                    ""},
        Record_Case{"StripsBeyondThePoints", T,
                    [](auto& g) {
                        strips(g, {3, 5});
                    },
                    "the strip lengths add up to more than the points"},
        Record_Case{"StripsBeyondThePointsAsLines", L,
                    [](auto& g) {
                        strips(g, {4, 4});
                    },
                    "the strip lengths add up to more than the points"},
        Record_Case{"MarkersIgnoreStripLengths", M,
                    [](auto& g) {
                        // The lengths add up to 8 for 6 points, which fails for lines just above;
                        // markers are drawn without strips, so the same record passes.
                        strips(g, {4, 4});
                    },
                    ""},
        Record_Case{"NegativeStripLength", T,
                    [](auto& g) {
                        // The sum is 3, which would fit the 6 points, so the sign of each length
                        // has to be looked at and not just the total.
                        strips(g, {-3, 6});
                    },
                    "a strip length is negative"},
        Record_Case{"FacetNormalsForEveryTriangle", T, [](auto& g) { facet_normals(g, 4); }, ""},
        Record_Case{"FewerFacetNormalsThanTriangles", T, [](auto& g) { facet_normals(g, 3); },
                    "fewer segment normals than segments"},
        Record_Case{"FewerSegmentNormalsThanSegments", L, [](auto& g) { facet_normals(g, 4); },
                    "fewer segment normals than segments"},
        Record_Case{"FewerFacetColoursThanStrippedTriangles", T,
                    [](auto& g) {
                        // Strips of 4 and 2 points give 2 + 0 = 2 triangles, so a single colour is
                        // one too few.
                        strips(g, {4, 2});
                        facet_colors(g, 1);
                    },
                    "fewer segment colours than segments"},
        Record_Case{"ShortColoursSetAfterLongNormals", T,
                    [](auto& g) {
                        // Four normals are enough for the 4 triangles and two colours are not.
                        // Each array is judged by its own length, whichever was set last; the next
                        // case swaps the roles.
                        facet_normals(g, 4);
                        facet_colors(g, 2);
                    },
                    "fewer segment colours than segments"},
        Record_Case{"ShortNormalsSetBeforeLongColours", T,
                    [](auto& g) {
                        facet_normals(g, 2);
                        facet_colors(g, 4);
                    },
                    "fewer segment normals than segments"},
        Record_Case{"AListOfTwoStrips", T,
                    [](auto& g) {
                        // Reads as vertices 0, 1, then 2 with number 0, then 3 with number 1
                        // closing the first strip; vertices 3, 4, then 5 with number 2 closing
                        // both the strip and the list.
                        list(g, {0, 1, 2, 0, ~3, 1, 3, 4, ~5, ~2});
                    },
                    ""},
        Record_Case{"AListNumberingBeyondTheNormals", T,
                    [](auto& g) {
                        // Only two triangles are listed, but the second carries number 7 and so
                        // needs 8 normals. The highest number decides, not the count of triangles.
                        list(g, {0, 1, 2, 0, ~3, ~7});
                        facet_normals(g, 4);
                    },
                    "fewer segment normals than segments"},
        Record_Case{"AListIndexBeyondThePoints", T,
                    [](auto& g) {
                        // Indices 0 to 5 are valid. The closing entry ~6 stands for vertex 6, one
                        // past the end, so closing entries must be decoded before the range test.
                        list(g, {0, 1, 2, 0, ~6, ~1});
                    },
                    "a strip index lies outside the points"},
        Record_Case{"AListLeadIndexBeyondThePoints", L,
                    [](auto& g) {
                        list(g, {9, ~1, ~0});
                    },
                    "a strip index lies outside the points"},
        Record_Case{"AListWithoutItsEnd", T,
                    [](auto& g) {
                        list(g, {0, 1, 2, 0, 3, 1});
                    },
                    "the strip list has no end"},
        Record_Case{"AListEndingInsideAPair", L,
                    [](auto& g) {
                        // After lead vertex 0 and the pair 1, 0 comes ~2, which closes the strip
                        // but lacks the number that should accompany it, so the list stops halfway
                        // through a pair.
                        list(g, {0, 1, 0, ~2});
                    },
                    "the strip list has no end"},
        Record_Case{"AStripOfTwoVertices", T,
                    [](auto& g) {
                        // The second vertex is already complemented, so the strip closes before a
                        // triangle can form.
                        list(g, {0, ~1, ~0});
                    },
                    "a strip is too short"},
        Record_Case{"ANegativeNumberInsideAStrip", L,
                    [](auto& g) {
                        // The number -4 sits beside the plain vertex 1, where the strip still goes
                        // on. A complemented number is an end mark only next to a complemented
                        // vertex.
                        list(g, {0, 1, -4, ~2, ~1});
                    },
                    "a segment number is negative"},
        Record_Case{"AnEmptyList", T, [](auto& g) { list(g, {}); }, ""},
        Record_Case{"AMarkerList", M,
                    [](auto& g) {
                        list(g, {4, 0, ~2});
                    },
                    ""},
        Record_Case{"AMarkerBeyondThePoints", M,
                    [](auto& g) {
                        list(g, {4, 6, ~2});
                    },
                    "a marker index lies outside the points"},
        Record_Case{"AMarkerListWithoutItsEnd", M,
                    [](auto& g) {
                        list(g, {4, 0, 2});
                    },
                    "the marker list has no end"},
        Record_Case{"VertexNormalsOfFewerPoints", T,
                    [](auto& g) {
                        // No count is passed with the normals, so the order matters: they are set
                        // while the record has 6 points, and raising the count to 8 afterwards
                        // leaves them two short.
                        g.set_vertex_normals(std::vector<HT_Vector>(6, {0, 0, -1}).data());
                        g.set_points(8, points(8).data());
                    },
                    "fewer vertex normals than points"},
        Record_Case{"VertexColoursOfFewerPoints", M,
                    [](auto& g) {
                        g.set_vertex_colors(std::vector<HT_RGB32>(6, 0xFF0000FFu).data());
                        g.set_points(7, points(7).data());
                    },
                    "fewer vertex colours than points"},
        Record_Case{"VertexArraysOfMorePoints", T,
                    [](auto& g) {
                        // The reverse of the two cases before: 6 normals for 4 points leave a
                        // surplus, which is accepted.
                        g.set_vertex_normals(std::vector<HT_Vector>(6, {0, 0, -1}).data());
                        g.set_points(4, points(4).data());
                    },
                    ""},
        Record_Case{"NoPointsForTheCount", P, [](auto& g) { g.set_points(6, nullptr); },
                    "the record has no points"},
        Record_Case{"NoPointsAtAll", T, [](auto& g) { g.set_points(0, nullptr); }, ""}),
    [](const testing::TestParamInfo<Record_Case>& info) { return info.param.name; });

// A host edit is a change of the record: it gets a fresh identity.
TEST(RecordCheck, EveryHostEditRenewsTheIdentity) {
    const std::vector<HT_Point> p = points(6);
    HT_Tristrip handle(HI_Make_Geometry(6, p.data()));
    HT_Segment_Set_Data& g = *handle.data;
    const std::function<void()> edits[] = {
        [&] { g.set_points(6, p.data()); },    [&] { strips(g, {3, 3}); },
        [&] { list(g, {0, 1, ~2, ~0}); },      [&] { facet_normals(g, 4); },
        [&] { facet_colors(g, 4); },           [&] { g.set_vertex_normals(nullptr); },
        [&] { g.set_vertex_colors(nullptr); }, [&] { g.set_vertex_extras(nullptr); },
        [&] { g.set_points_d(nullptr); },
    };
    for (const auto& edit : edits) {
        // Read again before each edit, so an edit is compared with the state just before it. Even
        // setting an array to null must change the id.
        const int id = g.id;
        edit();
        EXPECT_NE(g.id, id);
    }
}

// A copy keeps each segment array at its own length.
TEST(RecordCheck, ACopyKeepsSegmentArraysOfDifferentLengths) {
    const std::vector<HT_Point> p = points(6);
    HT_Tristrip handle(HI_Make_Geometry(6, p.data()));
    // Different lengths on purpose: a copy that used one count for both arrays would either cut
    // the colours to 2 or claim 4 normals.
    facet_normals(*handle.data, 2);
    facet_colors(*handle.data, 4);
    HT_Segment_Set_Data* copy = handle.data->copy();
    HT_Tristrip holder(copy);
    EXPECT_EQ(copy->segment_normal_count, 2);
    EXPECT_EQ(copy->segment_color_count, 4);
    copy->validate_segment_rgb();
    ASSERT_NE(copy->segment_rgb, nullptr);
    // Entry 3 is the last of the four colours and lies beyond the two normals, so it shows that
    // the colours were copied in full. Green is 1.0 because 0xFF00FF00 has 0xFF in its second
    // lowest byte.
    EXPECT_FLOAT_EQ(copy->segment_rgb[3].green, 1.0f);
    EXPECT_STREQ(HT_Record_Fault(*copy, HT_FORM_TRIANGLES), "fewer segment normals than segments");
}

}  // namespace
