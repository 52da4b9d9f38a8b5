// Cameras in single and double precision, and the viewing matrix they give.
#include "reviv/view.h"

#include <cmath>

namespace {

// Works out a camera's viewing matrix and keeps camera records in either precision. The viewing
// geometry is computed in double for both: vec widens a point, frame_of turns position, target and
// up into three axes, and view_elements writes those as a matrix, rounding to the record's own
// type only when storing. The precision field (1 for double, otherwise single) decides which type
// a record is cast to, so it must agree with the type that was allocated.
struct Vec {
    double x, y, z;
};

Vec operator-(const Vec& a, const Vec& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
Vec operator+(const Vec& a, const Vec& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
Vec operator*(double s, const Vec& a) {
    return {s * a.x, s * a.y, s * a.z};
}
double dot(const Vec& a, const Vec& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
Vec cross(const Vec& a, const Vec& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
Vec unit(const Vec& a) {
    const double length = std::sqrt(dot(a, a));
    // A zero vector comes back as it is instead of being divided by zero, so a position equal to
    // the target gives a frame of zeros.
    return length > 0.0 ? (1.0 / length) * a : a;
}

template <class P>
Vec vec(const P& p) {
    return {p.x, p.y, p.z};
}

// The camera's frame: right, up and forward (towards the target). The world is
// left-handed: right = up x forward, so that x runs right and y up on screen.
struct Frame {
    Vec right, up, forward;
};

// With position (0, 0, -5), target at the origin and up (0, 1, 0), forward is (0, 0, 1), right (1,
// 0, 0) and up (0, 1, 0). The hint need not be of unit length or square to the view, but one
// parallel to forward leaves right and up zero.
Frame frame_of(const Vec& position, const Vec& target, const Vec& up_hint) {
    Frame f;
    f.forward = unit(target - position);
    f.right = unit(cross(up_hint, f.forward));
    // Forward and right are already unit vectors at right angles, so this product has unit length
    // without another call of unit.
    f.up = cross(f.forward, f.right);
    return f;
}

template <class C>
Frame frame_of(const C& camera) {
    return frame_of(vec(camera.position), vec(camera.target), vec(camera.up));
}

// rows of the row-vector matrix: world axis i maps to (right_i + sx f_i, up_i + sy f_i, f_i)
template <class T>
void view_elements(const Frame& f, const Vec& target, double shear_x, double shear_y, T* m) {
    // The shear grows with depth from the target: with shear_x = 1, a point 2 units beyond the
    // target moves 2 to the right, while the plane through the target stays put.
    const Vec columns[3] = {f.right + shear_x * f.forward, f.up + shear_y * f.forward, f.forward};
    const double axis[3][3] = {{columns[0].x, columns[1].x, columns[2].x},
                               {columns[0].y, columns[1].y, columns[2].y},
                               {columns[0].z, columns[1].z, columns[2].z}};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) m[4 * i + j] = static_cast<T>(axis[i][j]);
        m[4 * i + 3] = 0;
    }
    // The translation row sends the target to the origin, so an eye 5 units away lands at z = -5.
    // It must use the sheared columns, or the target itself would be shifted.
    for (int j = 0; j < 3; ++j) m[12 + j] = static_cast<T>(-dot(target, columns[j]));
    m[15] = 1;
}

}  // namespace

HT_Camera_Single_Data::HT_Camera_Single_Data() {
    precision = 0;
}

HT_Camera_Single_Data* HT_Camera_Single_Data::copy() const {
    return new HT_Camera_Single_Data(*this);
}

HT_Camera_Double_Data::HT_Camera_Double_Data() {
    precision = 1;
}

// Builds a separate record, field by field; widening float to double loses nothing. A field added
// to both camera types has to be added here too, or conversion drops it.
HT_Camera_Double_Data::HT_Camera_Double_Data(const HT_Camera_Single_Data& single) {
    precision = 1;
    projection = single.projection;
    stretched = single.stretched;
    near_limit = single.near_limit;
    position = {single.position.x, single.position.y, single.position.z};
    target = {single.target.x, single.target.y, single.target.z};
    field = {single.field.width, single.field.height};
    obliquity = {single.obliquity.x, single.obliquity.y};
    ortho_depth = single.ortho_depth;
    up = {single.up.x, single.up.y, single.up.z};
}

HT_Camera_Double_Data* HT_Camera_Double_Data::copy() const {
    return new HT_Camera_Double_Data(*this);
}

void HT_Camera_Double_Data::dolly(const HT_Vector_D& offset) {
    const Frame f = frame_of(*this);
    // The offset is in the camera's own axes. Looking along +x with y up, right is (0, 0, -1), so
    // an offset of (2, 0, 3) moves the camera by (3, 0, -2).
    const Vec move = offset.x * f.right + offset.y * f.up + offset.z * f.forward;
    position = {position.x + move.x, position.y + move.y, position.z + move.z};
    // Moving the target by the same amount keeps the viewing direction and the eye distance.
    target = {target.x + move.x, target.y + move.y, target.z + move.z};
}

void HT_Camera_Double_Data::set_obliquity(const HT_Camera_Obliquity_D& angles) {
    obliquity = angles;
}

void HT_Camera::allocate(int precision) const {
    // An existing record is kept, even if it has the other precision; convert_to_double is the way
    // to change that.
    if (data) return;
    if (precision == 1)
        set(new HT_Camera_Double_Data());
    else
        set(new HT_Camera_Single_Data());
}

void HT_Camera::convert_to_double() const {
    if (!data || data->precision == 1) return;
    set(new HT_Camera_Double_Data(*static_cast<const HT_Camera_Single_Data*>(data)));
}

// Needs a record: data is read without a null check. A single camera is measured in float and only
// the result is widened.
double HT_Camera::eye_distance() const {
    if (data->precision == 1) {
        const HT_Camera_Double_Data* c = static_cast<const HT_Camera_Double_Data*>(data);
        return std::sqrt(dot(vec(c->target) - vec(c->position), vec(c->target) - vec(c->position)));
    }
    const HT_Camera_Single_Data* c = static_cast<const HT_Camera_Single_Data*>(data);
    const float dx = c->target.x - c->position.x, dy = c->target.y - c->position.y,
                dz = c->target.z - c->position.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

HT_Camera_Field_D HT_Camera::field() const {
    if (data->precision == 1) return static_cast<const HT_Camera_Double_Data*>(data)->field;
    const HT_Camera_Single_Data* c = static_cast<const HT_Camera_Single_Data*>(data);
    return {c->field.width, c->field.height};
}

HT_Matrix_Data* HI_View_Matrix(const HT_Camera_Data& camera) {
    // The matrix takes the camera's precision. Obliquity angles are in radians, as std::tan
    // expects, and their tangents become the shears.
    if (camera.precision == 1) {
        const HT_Camera_Double_Data& c = static_cast<const HT_Camera_Double_Data&>(camera);
        HT_Matrix_Double_Data* m = new HT_Matrix_Double_Data();
        if (!m) return nullptr;
        double elements[16];
        view_elements(frame_of(c), vec(c.target), std::tan(c.obliquity.x), std::tan(c.obliquity.y),
                      elements);
        m->set_elements(elements);
        return m;
    }
    const HT_Camera_Single_Data& c = static_cast<const HT_Camera_Single_Data&>(camera);
    HT_Matrix_Single_Data* m = new HT_Matrix_Single_Data();
    if (!m) return nullptr;
    float elements[16];
    view_elements(frame_of(c), vec(c.target), std::tan(double(c.obliquity.x)),
                  std::tan(double(c.obliquity.y)), elements);
    m->set_elements(elements);
    return m;
}
