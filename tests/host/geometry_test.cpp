// Geometry records: natural strip lists, derived colours, the attached cache and
// copy on write of a shared record.
#include <reviv/reviv.h>

#include <gtest/gtest.h>

#include <ostream>

#include <vector>

namespace {

// Checks the geometry record behind HT_Linestrip and HT_Tristrip: the strip list it builds from
// its layout, the float colours it derives from packed ones, and the cache attached to it. The
// list and the float colours stay null until set_natural_connectivity or the validate calls ask
// for them. New points or a new list destroy the cache. Calling modify() on a shared record first
// gives the caller its own copy, so later changes do not reach the other holder.
std::vector<HT_Point> points(int n) {
    std::vector<HT_Point> result;
    for (int i = 0; i < n; ++i) result.push_back({float(i), float(i % 2), 0});
    return result;
}

std::vector<int> list_of(const HT_Vertex_Set_Data& record) {
    // connectivity_length counts integers, not points or strips: a single triangle {0, 1, ~2, ~0}
    // has length 4.
    return std::vector<int>(record.connectivity, record.connectivity + record.connectivity_length);
}

// One layout and the list it must produce. The kind is 0 for markers, 1 for lines and 2 for
// triangles; natural is true when one strip covers all the points, whether it was given explicitly
// or left empty.
struct Connectivity_Case {
    const char* name;
    int kind;
    std::vector<int> strips;  // empty: one natural strip of all points
    int point_count;
    std::vector<int> expected;
    bool natural;
};

// gtest finds this function by its argument type and uses it in failure messages, which would
// otherwise show the raw bytes of the struct.
void PrintTo(const Connectivity_Case& c, std::ostream* os) {
    *os << c.name;
}

class NaturalConnectivity : public testing::TestWithParam<Connectivity_Case> {};

TEST_P(NaturalConnectivity, MatchesTheLayout) {
    const Connectivity_Case& c = GetParam();
    const std::vector<HT_Point> p = points(c.point_count);
    // An empty strips vector is passed as length 0 with a null pointer, which asks for one strip
    // through all the points.
    HT_Linestrip strip(HI_Make_Geometry(c.point_count, p.data(), int(c.strips.size()),
                                        c.strips.empty() ? nullptr : c.strips.data()));
    EXPECT_EQ(strip.data->connectivity, nullptr) << "no list until one is asked for";
    EXPECT_EQ(strip.data->natural, c.natural);
    strip.data->set_natural_connectivity(c.kind);
    EXPECT_EQ(list_of(*strip.data), c.expected);
}

// A line strip opens with one point and a triangle strip with two; after that come pairs of point
// and segment or face number. A complemented point ends the strip, and a complemented number
// beside it ends the whole list. For strips of 5 and 3 points this gives 0 1, (2 0), (3 1), (~4
// 2), then 5 6, (~7 ~3), with faces numbered on across strips. Complement is used because ~0 is
// -1, while 0 has no negative. Markers carry no numbers beside their points.
INSTANTIATE_TEST_SUITE_P(
    Layouts, NaturalConnectivity,
    testing::Values(
        Connectivity_Case{"Lines_OneStrip", 1, {}, 4, {0, 1, 0, 2, 1, ~3, ~2}, true},
        Connectivity_Case{"Lines_OneSegment", 1, {}, 2, {0, ~1, ~0}, true},
        Connectivity_Case{
            "Lines_TwoStrips", 1, {4, 2}, 6, {0, 1, 0, 2, 1, ~3, 2, 4, ~5, ~3}, false},
        Connectivity_Case{"Triangles_OneStrip", 2, {}, 5, {0, 1, 2, 0, 3, 1, ~4, ~2}, true},
        Connectivity_Case{"Triangles_OneTriangle", 2, {}, 3, {0, 1, ~2, ~0}, true},
        Connectivity_Case{
            "Triangles_TwoStrips", 2, {5, 3}, 8, {0, 1, 2, 0, 3, 1, ~4, 2, 5, 6, ~7, ~3}, false},
        Connectivity_Case{"Triangles_OneGivenStripOfAll", 2, {4}, 4, {0, 1, 2, 0, ~3, ~1}, true},
        Connectivity_Case{"Markers", 0, {}, 3, {0, 1, ~2}, true}),
    [](const testing::TestParamInfo<Connectivity_Case>& info) { return info.param.name; });

TEST(DerivedColors, VertexAndSegmentRgbComeFromTheHostColours) {
    const std::vector<HT_Point> p = points(3);
    HT_Linestrip strip(HI_Make_Geometry(3, p.data()));
    // Red sits in bits 16 to 23, green in 8 to 15 and blue in 0 to 7. The top byte varies on
    // purpose and must not scale the result: 0x00336699 still gives red 51 / 255 = 0.2.
    const HT_RGB32 vertex_colors[3] = {0xFFFF0000u, 0x8000FF00u, 0x00336699u};
    // Three points in one strip make two segments, hence two colours.
    const HT_RGB32 segment_colors[2] = {0xFF0000FFu, 0xFF808080u};
    strip.data->set_vertex_colors(vertex_colors);
    strip.data->set_segment_colors(2, segment_colors);
    // The setters store only the packed colours. Code that reads the float arrays has to call the
    // matching validate function first.
    EXPECT_EQ(strip.data->vertex_rgb, nullptr);
    EXPECT_EQ(strip.data->segment_rgb, nullptr);

    strip.data->validate_vertex_rgb();
    strip.data->validate_segment_rgb();

    ASSERT_NE(strip.data->vertex_rgb, nullptr);
    const HT_RGB* v = strip.data->vertex_rgb;
    EXPECT_FLOAT_EQ(v[0].red, 1.0f);
    EXPECT_FLOAT_EQ(v[0].green, 0.0f);
    EXPECT_FLOAT_EQ(v[1].green, 1.0f);
    EXPECT_FLOAT_EQ(v[2].red, 0x33 / 255.0f);
    EXPECT_FLOAT_EQ(v[2].green, 0x66 / 255.0f);
    EXPECT_FLOAT_EQ(v[2].blue, 0x99 / 255.0f);
    ASSERT_NE(strip.data->segment_rgb, nullptr);
    EXPECT_FLOAT_EQ(strip.data->segment_rgb[0].blue, 1.0f);
    EXPECT_FLOAT_EQ(strip.data->segment_rgb[1].red, 128 / 255.0f);
}

class Cache : public HT_Cached_Data {
  public:
    explicit Cache(int* deaths_) : deaths(deaths_) {}
    ~Cache() override { ++*deaths; }
    int* deaths;
};

TEST(CachedData, DiesWhenReplacedChangedOrDestroyed) {
    int deaths = 0;
    const std::vector<HT_Point> p = points(4);
    HT_Tristrip strip(HI_Make_Geometry(4, p.data()));
    HT_Segment_Set_Data* record = strip.data;

    // The record takes ownership of the cache, so the test never deletes one. Each step below
    // attaches a new cache and then ends it in another way, raising deaths by one.
    record->set_cached_data(new Cache(&deaths));
    record->set_cached_data(new Cache(&deaths));
    EXPECT_EQ(deaths, 1) << "a replaced cache dies";

    record->set_points(4, p.data());
    EXPECT_EQ(deaths, 2) << "new points kill the cache";
    EXPECT_EQ(record->cached_data, nullptr);

    record->set_cached_data(new Cache(&deaths));
    record->set_natural_connectivity(2);
    EXPECT_EQ(deaths, 3) << "a new strip list kills the cache";

    record->set_cached_data(new Cache(&deaths));
    record->invalidate_cached_data();
    EXPECT_EQ(deaths, 4);

    record->set_cached_data(new Cache(&deaths));
    // strip is the only holder, so this destroys the record together with its cache. The plain
    // pointer record dangles from here on.
    strip.set(nullptr);
    EXPECT_EQ(deaths, 5) << "the cache dies with its record";
}

TEST(CachedData, ACopyDoesNotShareTheCache) {
    int deaths = 0;
    const std::vector<HT_Point> p = points(4);
    HT_Tristrip mine(HI_Make_Geometry(4, p.data()));
    mine.data->set_cached_data(new Cache(&deaths));
    HT_Tristrip theirs(mine);

    // The copy starts without a cache while the original keeps its own. Two records owning one
    // cache would each try to destroy it.
    HT_Segment_Set_Data* copy = mine.modify();
    EXPECT_EQ(copy->cached_data, nullptr);
    EXPECT_NE(theirs.data->cached_data, nullptr);
    EXPECT_EQ(deaths, 0);
}

TEST(CopyOnWrite, ASharedGeometryRecordGetsItsListOnAPrivateCopy) {
    const std::vector<HT_Point> p = points(4);
    const HT_RGB32 colors[4] = {1, 2, 3, 4};
    HT_Linestrip mine(HI_Make_Geometry(4, p.data()));
    mine.data->set_vertex_colors(colors);
    HT_Linestrip theirs(mine);
    ASSERT_EQ(theirs.data->reference_count, 2);

    // modify() has to come before the list and colours are built. Built earlier, they would land
    // in the record that theirs still shares.
    HT_Segment_Set_Data* record = mine.modify();
    record->set_natural_connectivity(1);
    record->validate_vertex_rgb();

    EXPECT_NE(mine.data, theirs.data);
    EXPECT_EQ(theirs.data->reference_count, 1);
    EXPECT_EQ(theirs.data->connectivity, nullptr);
    EXPECT_EQ(theirs.data->vertex_rgb, nullptr);
    EXPECT_NE(mine.data->connectivity, nullptr);
    EXPECT_NE(mine.data->points, theirs.data->points) << "the copy owns its own arrays";
    EXPECT_EQ(mine.data->points[3].x, 3.0f);
    EXPECT_EQ(mine.data->vertex_colors[2], 3u);
}

TEST(Vector, NormalizeScalesToUnitLengthAndLeavesZeroAlone) {
    HT_Vector v{3, 0, 4};
    // The length of (3, 0, 4) is 5, which gives 0.6 and 0.8. A zero vector has length 0, and
    // dividing by it would turn the components into NaN, so it must stay as it is.
    v.normalize();
    EXPECT_FLOAT_EQ(v.x, 0.6f);
    EXPECT_FLOAT_EQ(v.z, 0.8f);
    HT_Vector zero{0, 0, 0};
    zero.normalize();
    EXPECT_EQ(zero.x, 0.0f);
    EXPECT_EQ(zero.y, 0.0f);
    EXPECT_EQ(zero.z, 0.0f);
}

}  // namespace
