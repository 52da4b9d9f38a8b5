// Cameras, the viewing matrix they give, matrices and their adjoints.
#include <reviv/reviv.h>

#include <gtest/gtest.h>

#include <ostream>

#include <cmath>

namespace {

// Precision tells which class the data really has: 1 is double, anything else is taken as single.
// The casts are unchecked, so this field has to match the object.
HT_Point through(const HT_Matrix& m, const HT_Point& p) {
    HT_Point out{};
    if (m.data->precision == 1)
        static_cast<const HT_Matrix_Double_Data*>(m.data)->transform(p, out, nullptr, 0.0f);
    else
        static_cast<const HT_Matrix_Single_Data*>(m.data)->transform(p, out, nullptr, 0.0f);
    return out;
}

// Amount counts in lengths of direction, so it is a distance only if direction is a unit vector.
HT_Point along(const HT_Point& origin, const HT_Point& direction, float amount) {
    return {origin.x + amount * direction.x, origin.y + amount * direction.y,
            origin.z + amount * direction.z};
}

void expect_near(const HT_Point& actual, const HT_Point& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4) << what;
}

struct Camera_Case {
    const char* name;
    HT_Point position, target, up;
    // unit directions of screen right and up as seen from this camera
    HT_Point right, screen_up;
    // 1 converts the camera to double before it is set; 0 leaves it single. The viewing matrix
    // must come out in the same precision.
    int precision;
};

void PrintTo(const Camera_Case& c, std::ostream* os) {
    *os << c.name;
}

class ViewMatrix : public testing::TestWithParam<Camera_Case> {};

TEST_P(ViewMatrix, PutsTheTargetAtTheOriginAndTheEyeAtMinusD) {
    const Camera_Case& c = GetParam();
    HT_Camera camera = HI_Make_Camera(c.position, c.target, c.up, 2, 2, 0);
    // Has to come before set_camera, which computes the viewing matrix from the camera as it is at
    // that moment.
    if (c.precision == 1) camera.convert_to_double();
    HT_Rendition rendition = HI_Make_Rendition(64, 64);
    rendition.set_camera(camera, false);
    const HT_Matrix& view = rendition.data->window->view_matrix;
    ASSERT_NE(view.data, nullptr);
    EXPECT_EQ(view.data->precision, c.precision);

    const double d = camera.eye_distance();
    // Unit vector from the eye to the target. For the camera at (10, 0, 0) looking at the origin,
    // d is 10 and forward is (-1, 0, 0).
    const HT_Point forward{float((c.target.x - c.position.x) / d),
                           float((c.target.y - c.position.y) / d),
                           float((c.target.z - c.position.z) / d)};
    expect_near(through(view, c.target), {0, 0, 0}, "target");
    // The matrix moves the target, not the eye, to the origin, so the eye ends up d units in front
    // of it on the negative z axis: (0, 0, -5) for the front camera.
    expect_near(through(view, c.position), {0, 0, float(-d)}, "eye");
    expect_near(through(view, along(c.target, c.right, 1)), {1, 0, 0}, "x runs right");
    expect_near(through(view, along(c.target, c.screen_up, 1)), {0, 1, 0}, "y runs up");
    expect_near(through(view, along(c.target, forward, 2)), {0, 0, 2}, "z runs away from the eye");
}

// Right is the cross product of up and forward, which makes the view space left-handed. From the
// side, (0, 1, 0) x (-1, 0, 0) = (0, 0, 1), so +z appears on the right.
INSTANTIATE_TEST_SUITE_P(
    Cameras, ViewMatrix,
    testing::Values(
        Camera_Case{"Front", {0, 0, -5}, {0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, 1, 0}, 0},
        Camera_Case{"FromTheSide", {10, 0, 0}, {0, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 1, 0}, 0},
        Camera_Case{"OffCentreTarget", {1, 2, -3}, {1, 2, 5}, {0, 1, 0}, {1, 0, 0}, {0, 1, 0}, 0},
        Camera_Case{"Above", {0, 8, 0}, {0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {0, 0, 1}, 0},
        Camera_Case{"FrontDouble", {0, 0, -5}, {0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, 1, 0}, 1}),
    [](const testing::TestParamInfo<Camera_Case>& info) { return info.param.name; });

// The viewing matrix taken into OpenGL's eye space (z negated, the eye distance
// subtracted for a perspective camera) and projected as the 3D view does.
HT_Point to_ndc(const HT_Matrix& view, double d, double field_width, double field_height,
                double near_limit, const HT_Point& p) {
    const HT_Point v = through(view, p);
    // The eye, at view z = -d, lands on 0 and the target on -d, since OpenGL looks down the
    // negative z axis.
    const double eye_z = -v.z - d;
    const double clip_x = 2 * d / field_width * v.x, clip_y = 2 * d / field_height * v.y;
    // With w as the distance in front of the eye, a point at distance near_limit * d gives -1, the
    // target gives 1 - 2 * near_limit, and far points approach 1. A point level with the eye has w
    // = 0 and must not be passed in.
    const double clip_z = -eye_z - 2 * near_limit * d, clip_w = -eye_z;
    return {float(clip_x / clip_w), float(clip_y / clip_w), float(clip_z / clip_w)};
}

TEST(ViewMatrix, ThroughThePerspectiveViewTheFieldFillsTheViewport) {
    const HT_Point eye{3, 4, -2}, target{1, 1, 6};
    // The field of 4 by 2 has the same proportions as the 64 by 32 rendition, so it needs no
    // fitting.
    HT_Camera camera = HI_Make_Camera(eye, target, {0, 1, 0}, 4, 2, 0);
    HT_Rendition rendition = HI_Make_Rendition(64, 32);
    rendition.set_camera(camera, false);
    const HT_Matrix& view = rendition.data->window->view_matrix;
    const double d = camera.eye_distance();
    const float near_limit = camera.data->near_limit;

    // screen right and up at the target, from the camera's own frame
    HT_Matrix_Single_Data* m = static_cast<HT_Matrix_Single_Data*>(view.data);
    // Points are row vectors here, so x in view space is the product with elements 0, 4 and 8.
    // That column is therefore the world direction that runs right on the screen, and the next
    // column is the one that runs up. The camera's up vector would not do, as it is not at right
    // angles to the line of sight.
    const HT_Point right{m->elements[0], m->elements[4], m->elements[8]};
    const HT_Point up{m->elements[1], m->elements[5], m->elements[9]};
    expect_near(to_ndc(view, d, 4, 2, near_limit, target), {0, 0, 1 - 2 * near_limit},
                "target in the middle");
    // At the target the depth equals d, so moving 2 to the right gives 2 * d / 4 * 2 / d = 1, the
    // right edge.
    const HT_Point ndc_right = to_ndc(view, d, 4, 2, near_limit, along(target, right, 2));
    EXPECT_NEAR(ndc_right.x, 1, 1e-5) << "half the field width reaches the right edge";
    const HT_Point ndc_up = to_ndc(view, d, 4, 2, near_limit, along(target, up, 1));
    EXPECT_NEAR(ndc_up.y, 1, 1e-5) << "half the field height reaches the top edge";
    const HT_Point forward{float((target.x - eye.x) / d), float((target.y - eye.y) / d),
                           float((target.z - eye.z) / d)};
    const HT_Point ndc_near =
        to_ndc(view, d, 4, 2, near_limit, along(eye, forward, near_limit * d));
    // The tolerance is wider than above because w is small this close to the eye, and dividing by
    // it magnifies the rounding of the single precision matrix.
    EXPECT_NEAR(ndc_near.z, -1, 1e-3) << "the near limit is the near plane";
}

TEST(ViewMatrix, ObliquityShearsXAndYByDepth) {
    HT_Camera camera = HI_Make_Camera({0, 0, -5}, {0, 0, 0}, {0, 1, 0}, 2, 2, 0);
    camera.convert_to_double();
    // Needs the conversion above, as the cast is to the double class. The two values are angles in
    // radians whose tangents become the shear per unit of depth.
    static_cast<HT_Camera_Double_Data*>(camera.data)->set_obliquity({0.25, -0.5});
    HT_Rendition rendition = HI_Make_Rendition(64, 64);
    rendition.set_camera(camera, false);
    const HT_Matrix& view = rendition.data->window->view_matrix;
    expect_near(through(view, {0, 0, 0}), {0, 0, 0}, "the target plane stays put");
    expect_near(through(view, {1, 1, 0}), {1, 1, 0}, "the target plane stays put");
    // At depth 2 the shift is 2 * tan(0.25), about 0.51, in x and 2 * tan(-0.5), about -1.09, in
    // y, while z stays 2.
    expect_near(through(view, {0, 0, 2}), {float(2 * std::tan(0.25)), float(2 * std::tan(-0.5)), 2},
                "depth shears");
}

TEST(Camera, DollyMovesPositionAndTargetInTheCameraFrame) {
    HT_Camera camera = HI_Make_Camera({10, 0, 0}, {0, 0, 0}, {0, 1, 0}, 2, 2, 0);
    camera.convert_to_double();
    // Fetched after the conversion, because converting replaces the data object and an earlier
    // pointer would miss the change.
    HT_Camera_Double_Data* c = static_cast<HT_Camera_Double_Data*>(camera.data);
    // The arguments are steps to the right, up and forward. Here that adds 1.5 to z, 2 to y and
    // takes 0.5 from x, for position and target alike: (10, 0, 0) becomes (9.5, 2, 1.5).
    c->dolly({1.5, 2, 0.5});  // right is +z from this side, forward is -x
    EXPECT_NEAR(c->position.x, 9.5, 1e-12);
    EXPECT_NEAR(c->position.y, 2, 1e-12);
    EXPECT_NEAR(c->position.z, 1.5, 1e-12);
    EXPECT_NEAR(c->target.x, -0.5, 1e-12);
    EXPECT_NEAR(c->target.z, 1.5, 1e-12);
}

TEST(Camera, ConvertToDoubleReplacesTheDataAndLeavesOtherHoldersAlone) {
    HT_Camera single = HI_Make_Camera({1, 2, 3}, {4, 5, 6}, {0, 1, 0}, 3, 2, 1);
    // Set before the handle is copied and converted, to see that a field not given to
    // HI_Make_Camera is carried over too. 0.125 is exact in binary, so it can be compared for
    // equality later.
    static_cast<HT_Camera_Single_Data*>(single.data)->near_limit = 0.125f;
    HT_Camera other(single);
    HT_Camera_Data* before = single.data;

    single.convert_to_double();

    ASSERT_EQ(single.data->precision, 1);
    EXPECT_NE(single.data, before);
    // The other handle still points to the old single data, so conversion must make a new object
    // and not change the shared one.
    EXPECT_EQ(other.data, before);
    EXPECT_EQ(other.data->precision, 0);
    const HT_Camera_Double_Data* d = static_cast<const HT_Camera_Double_Data*>(single.data);
    EXPECT_EQ(d->position.z, 3.0);
    EXPECT_EQ(d->target.x, 4.0);
    EXPECT_EQ(d->field.width, 3.0);
    EXPECT_EQ(d->projection, 1);
    EXPECT_EQ(d->near_limit, 0.125f);
    EXPECT_NEAR(single.eye_distance(), other.eye_distance(), 1e-6);
}

TEST(Camera, AllocateGivesAMissingCameraDefaults) {
    HT_Camera camera;
    camera.allocate();
    ASSERT_NE(camera.data, nullptr);
    EXPECT_EQ(camera.data->precision, 0);
    EXPECT_GT(camera.eye_distance(), 0.0);
    HT_Camera_Data* kept = camera.data;
    // Asks for double while single data is present. The data stays as it is, so allocate only
    // fills a gap; changing precision takes convert_to_double.
    camera.allocate(1);
    EXPECT_EQ(camera.data, kept) << "data present is kept";
}

TEST(SetCamera, ChangesOnlyThisRenditionsWindowWithAFreshId) {
    HT_Rendition first = HI_Make_Rendition(100, 50);
    // Both handles share one rendition at first, so changing the camera through the first must
    // split off a rendition and a window of its own.
    HT_Rendition second(first.data);
    HT_Window_Data* old_window = first.data->window;
    const int old_id = old_window->id;

    first.set_camera(HI_Make_Camera({0, 0, -9}, {0, 0, 0}, {0, 1, 0}, 2, 2, 0), false);

    EXPECT_NE(first.data, second.data);
    EXPECT_EQ(second.data->window, old_window);
    // The new window needs an id of its own, so that it can be told apart from the one the second
    // handle still uses.
    EXPECT_NE(first.data->window->id, old_id);
    EXPECT_NEAR(through(first.data->window->view_matrix, {0, 0, -9}).z, -9, 1e-5);
    EXPECT_NEAR(through(second.data->window->view_matrix, {0, 0, -5}).z, -5, 1e-5);
}

TEST(SetCamera, FitFieldWidensTheFieldToTheExtent) {
    HT_Rendition rendition = HI_Make_Rendition(200, 100);
    HT_Camera camera = HI_Make_Camera({0, 0, -5}, {0, 0, 0}, {0, 1, 0}, 2, 2, 0);
    rendition.set_camera(camera, true);
    const HT_Camera_Field_D field = rendition.data->window->camera.field();
    // The rendition is 200 by 100, twice as wide as high. The height of 2 is kept and the width
    // grows from 2 to 2 * 200 / 100 = 4, so nothing of the original field is lost.
    EXPECT_DOUBLE_EQ(field.width, 4.0);
    EXPECT_DOUBLE_EQ(field.height, 2.0);
    EXPECT_DOUBLE_EQ(camera.field().width, 2.0) << "the caller's camera is not changed";
}

TEST(Matrix, PointsTakeTheTranslationAndVectorsDoNot) {
    // The translation sits in elements 12 to 14, the last row, as points are row vectors. For (1,
    // 2, 3), x is -2 + 10 = 8, y is 1 + 20 = 21 and z is 3 + 30 = 33.
    const float m[16] = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 10, 20, 30, 1};
    HT_Matrix matrix = HI_Make_Matrix(m);
    EXPECT_EQ(matrix.data->not_identity, 1);
    const HT_Matrix_Single_Data* s = static_cast<const HT_Matrix_Single_Data*>(matrix.data);
    HT_Point p{};
    s->transform(HT_Point{1, 2, 3}, p, nullptr, 0.0f);
    expect_near(p, {8, 21, 33}, "point");
    HT_Vector v{};
    // The argument type selects the overload for vectors, which leaves the last row out: the same
    // numbers give (-2, 1, 3).
    s->transform(HT_Vector{1, 2, 3}, v);
    EXPECT_FLOAT_EQ(v.x, -2);
    EXPECT_FLOAT_EQ(v.y, 1);
    EXPECT_FLOAT_EQ(v.z, 3);
}

TEST(Matrix, AllocateMakesTheIdentityOrZeros) {
    HT_Matrix identity;
    identity.allocate(1, true);
    ASSERT_NE(identity.data, nullptr);
    EXPECT_EQ(identity.data->precision, 1);
    // The flag must be 0 for the identity and 1 for the zero matrix below, which is just as far
    // from an identity as a matrix with real content.
    EXPECT_EQ(identity.data->not_identity, 0);
    expect_near(through(identity, {1, 2, 3}), {1, 2, 3}, "identity");
    HT_Matrix zeros;
    zeros.allocate(0, false);
    EXPECT_EQ(zeros.data->not_identity, 1);
    expect_near(through(zeros, {1, 2, 3}), {0, 0, 0}, "zeros");
}

struct Matrix_Case {
    const char* name;
    double m[16];
};

void PrintTo(const Matrix_Case& c, std::ostream* os) {
    *os << c.name;
}

class Adjoint : public testing::TestWithParam<Matrix_Case> {};

// M * adjoint^T = det(M) * I, for both precisions
TEST_P(Adjoint, IsTheCofactorMatrix) {
    const Matrix_Case& c = GetParam();
    float single[16];
    // Values such as 0.1 change when rounded to float, so the sums further down use these rounded
    // elements for the single matrix.
    for (int i = 0; i < 16; ++i) single[i] = float(c.m[i]);
    HT_Matrix_Single_Data s(single);
    HT_Matrix_Double_Data d(c.m);
    s.validate_adjoint();
    d.validate_adjoint();
    ASSERT_NE(s.adjoint, nullptr);
    ASSERT_NE(d.adjoint, nullptr);
    HT_Matrix_Double_Data* kept = d.adjoint;
    // A second call must find the adjoint present and leave the same object in place instead of
    // building another.
    d.validate_adjoint();
    EXPECT_EQ(d.adjoint, kept) << "a valid adjoint is kept";

    double det = 0;
    // Expands the determinant along the first row, each element times its cofactor. Requiring it
    // to be non-zero keeps an adjoint full of zeros from passing.
    for (int j = 0; j < 4; ++j) det += c.m[j] * d.adjoint->elements[j];
    ASSERT_NE(det, 0.0);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            double sum_d = 0, sum_s = 0;
            for (int k = 0; k < 4; ++k) {
                // Row i of the matrix times row j of the adjoint: the determinant if the rows
                // match, zero if not. For the scaling case the determinant is 2 * 3 * 0.5 = 3, the
                // first cofactor is 3 * 0.5 = 1.5, and 2 * 1.5 gives 3 again.
                sum_d += c.m[4 * i + k] * d.adjoint->elements[4 * j + k];
                sum_s += double(single[4 * i + k]) * s.adjoint->elements[4 * j + k];
            }
            EXPECT_NEAR(sum_d, i == j ? det : 0.0, 1e-9) << c.name << " " << i << "," << j;
            EXPECT_NEAR(sum_s, i == j ? det : 0.0, 1e-3) << c.name << " " << i << "," << j;
        }
}

// The mirror has determinant -1, so a lost sign shows up. The general matrix has 0.1 and 0.2 in
// its last column, so a shortcut that assumes 0, 0, 0, 1 there fails.
INSTANTIATE_TEST_SUITE_P(
    Matrices, Adjoint,
    testing::Values(
        Matrix_Case{"Translation", {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 4, -2, 7, 1}},
        Matrix_Case{"ScaleAndTranslation", {2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0.5, 0, 1, 2, 3, 1}},
        Matrix_Case{"Shear", {1, 0.5, 0, 0, 0, 1, 0, 0, 0.25, 0, 1, 0, 0, 0, 0, 1}},
        Matrix_Case{"Mirror", {-1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
        Matrix_Case{"General", {2, 1, 0, 0.1, -1, 3, 0.5, 0, 0, 1, 4, 0.2, 1, -2, 3, 1}}),
    [](const testing::TestParamInfo<Matrix_Case>& info) { return info.param.name; });

TEST(Adjoint, OfARotationIsTheRotationSoDirectionsTurnLikePoints) {
    const double a = 0.6;
    const double m[16] = {
        std::cos(a), std::sin(a), 0, 0, -std::sin(a), std::cos(a), 0, 0, 0, 0, 1, 0, 5, 6, 7, 1};
    HT_Matrix_Double_Data rotation(m);
    rotation.validate_adjoint();
    // Compares only the upper 3 by 3 part. The translation turns up in the last column of the
    // adjoint rather than the last row, so the full matrices differ.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(rotation.adjoint->elements[4 * i + j], m[4 * i + j], 1e-12);
}

TEST(Adjoint, GoesStaleWhenTheElementsChange) {
    HT_Matrix_Single_Data m;
    m.validate_adjoint();
    ASSERT_NE(m.adjoint, nullptr);
    const float scale[16] = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1};
    // New elements must drop the old adjoint at once, so a pointer to it taken earlier is no
    // longer valid.
    m.set_elements(scale);
    EXPECT_EQ(m.adjoint, nullptr);
    m.validate_adjoint();
    // The cofactor of the first element is 2 * 2 * 1 = 4, which shows that the adjoint was rebuilt
    // from the new elements.
    EXPECT_FLOAT_EQ(m.adjoint->elements[0], 4.0f);
}

}  // namespace
