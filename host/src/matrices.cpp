// Matrices in single and double precision: transforms and adjoints.
#include "reviv/view.h"

#include <cstring>

namespace {

// Holds 4 x 4 matrices in float or double and applies them to points and vectors. Templates do the
// arithmetic for both record types, with points as row vectors and the translation in elements 12
// to 14. Each record keeps a not_identity flag beside its elements and an adjoint made on demand
// by validate_adjoint; set_elements renews the first and releases the second, so new values should
// go through it.
template <class T>
void set_identity(T* m) {
    // Elements 0, 5, 10 and 15 form the diagonal, which are the indices divisible by 5.
    for (int i = 0; i < 16; ++i) m[i] = i % 5 == 0 ? T(1) : T(0);
}

// The comparison is exact, so a matrix off by mere rounding counts as not identity and is still
// applied in full.
template <class T>
bool is_identity(const T* m) {
    for (int i = 0; i < 16; ++i)
        if (m[i] != (i % 5 == 0 ? T(1) : T(0))) return false;
    return true;
}

// p * M with w = 1; divided by w when w exceeds the floor
template <class T, class P>
void transform_point(const T* m, const P& in, P& out, T* w_out, T w_floor) {
    // Copies of the input let in and out be the same object.
    const T x = in.x, y = in.y, z = in.z;
    T r[4];
    for (int j = 0; j < 4; ++j) r[j] = x * m[j] + y * m[4 + j] + z * m[8 + j] + m[12 + j];
    if (w_out) *w_out = r[3];
    // A result of (4, 2, 6) with w = 2 and a floor of 0 becomes (2, 1, 3). At or below the floor
    // the coordinates stay undivided, and the caller can tell from w_out, which holds w either
    // way.
    if (r[3] > w_floor && r[3] != T(1)) {
        for (int j = 0; j < 3; ++j) r[j] /= r[3];
    }
    out.x = static_cast<decltype(out.x)>(r[0]);
    out.y = static_cast<decltype(out.y)>(r[1]);
    out.z = static_cast<decltype(out.z)>(r[2]);
}

// Leaves out the translation row and w, since a direction has no position. The length is not
// restored to 1.
template <class T, class V>
void transform_vector(const T* m, const V& in, V& out) {
    const T x = in.x, y = in.y, z = in.z;
    const T r0 = x * m[0] + y * m[4] + z * m[8];
    const T r1 = x * m[1] + y * m[5] + z * m[9];
    const T r2 = x * m[2] + y * m[6] + z * m[10];
    out.x = static_cast<decltype(out.x)>(r0);
    out.y = static_cast<decltype(out.y)>(r1);
    out.z = static_cast<decltype(out.z)>(r2);
}

// determinant of the 3x3 minor of m without row skip_row and column skip_column
template <class T>
T minor3(const T* m, int skip_row, int skip_column) {
    int rows[3], columns[3];
    // Lists the three rows that remain: skipping row 1 gives 0, 2, 3. Columns work the same way.
    for (int i = 0, k = 0; i < 4; ++i)
        if (i != skip_row) rows[k++] = i;
    for (int j = 0, k = 0; j < 4; ++j)
        if (j != skip_column) columns[k++] = j;
    auto at = [&](int i, int j) { return m[4 * rows[i] + columns[j]]; };
    return at(0, 0) * (at(1, 1) * at(2, 2) - at(1, 2) * at(2, 1)) -
           at(0, 1) * (at(1, 0) * at(2, 2) - at(1, 2) * at(2, 0)) +
           at(0, 2) * (at(1, 0) * at(2, 1) - at(1, 1) * at(2, 0));
}

// cofactor matrix: transforms normals and directions as the matrix moves geometry
template <class T>
void cofactors(const T* m, T* out) {
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            // The signs alternate like a checkerboard. There is no division by the determinant, so
            // the result is the inverse transpose times the determinant and exists for singular
            // matrices too. Scaling x by 2 gives the diagonal (1, 2, 2, 2): normals turn the right
            // way but need normalising.
            const T minor = minor3(m, i, j);
            out[4 * i + j] = (i + j) % 2 == 0 ? minor : -minor;
        }
}

}  // namespace

HT_Matrix_Single_Data::HT_Matrix_Single_Data() {
    precision = 0;
    set_identity(elements);
}

HT_Matrix_Single_Data::HT_Matrix_Single_Data(const float source[16]) {
    precision = 0;
    std::memcpy(elements, source, sizeof elements);
    not_identity = is_identity(elements) ? 0 : 1;
}

HT_Matrix_Single_Data::HT_Matrix_Single_Data(const HT_Matrix_Single_Data& other)
    : HT_Matrix_Data(other) {
    std::memcpy(elements, other.elements, sizeof elements);
}

HT_Matrix_Single_Data::~HT_Matrix_Single_Data() {
    HT_Release(adjoint);
}

HT_Matrix_Single_Data* HT_Matrix_Single_Data::copy() const {
    return new HT_Matrix_Single_Data(*this);
}

void HT_Matrix_Single_Data::transform(const HT_Point& in, HT_Point& out, float* w_out,
                                      float w_floor) const {
    transform_point(elements, in, out, w_out, w_floor);
}

void HT_Matrix_Single_Data::transform(const HT_Vector& in, HT_Vector& out) const {
    transform_vector(elements, in, out);
}

// Computed once and reused until set_elements releases it.
void HT_Matrix_Single_Data::validate_adjoint() {
    if (adjoint) return;
    float result[16];
    cofactors(elements, result);
    adjoint = new HT_Matrix_Single_Data(result);
    // This is the reference that the destructor and set_elements give back.
    if (adjoint) HT_Add_Reference(adjoint);
}

void HT_Matrix_Single_Data::set_elements(const float source[16]) {
    std::memcpy(elements, source, sizeof elements);
    not_identity = is_identity(elements) ? 0 : 1;
    // The adjoint was derived from the old elements and would transform normals wrongly if it
    // stayed.
    HT_Release(adjoint);
}

HT_Matrix_Double_Data::HT_Matrix_Double_Data() {
    precision = 1;
    set_identity(elements);
}

HT_Matrix_Double_Data::HT_Matrix_Double_Data(const double source[16]) {
    precision = 1;
    std::memcpy(elements, source, sizeof elements);
    not_identity = is_identity(elements) ? 0 : 1;
}

HT_Matrix_Double_Data::HT_Matrix_Double_Data(const HT_Matrix_Double_Data& other)
    : HT_Matrix_Data(other) {
    std::memcpy(elements, other.elements, sizeof elements);
}

HT_Matrix_Double_Data::~HT_Matrix_Double_Data() {
    HT_Release(adjoint);
}

HT_Matrix_Double_Data* HT_Matrix_Double_Data::copy() const {
    return new HT_Matrix_Double_Data(*this);
}

void HT_Matrix_Double_Data::transform(const HT_Point& in, HT_Point& out, float* w_out,
                                      float w_floor) const {
    // The arithmetic runs in double although the points are float, so w needs a double of its own
    // before it is narrowed for the caller, who may pass null for w_out.
    double w = 0.0;
    transform_point(elements, in, out, &w, static_cast<double>(w_floor));
    if (w_out) *w_out = static_cast<float>(w);
}

void HT_Matrix_Double_Data::transform(const HT_Point_D& in, HT_Point_D& out, double* w_out,
                                      double w_floor) const {
    transform_point(elements, in, out, w_out, w_floor);
}

void HT_Matrix_Double_Data::transform(const HT_Vector& in, HT_Vector& out) const {
    transform_vector(elements, in, out);
}

void HT_Matrix_Double_Data::transform(const HT_Vector_D& in, HT_Vector_D& out) const {
    transform_vector(elements, in, out);
}

void HT_Matrix_Double_Data::validate_adjoint() {
    if (adjoint) return;
    double result[16];
    cofactors(elements, result);
    adjoint = new HT_Matrix_Double_Data(result);
    if (adjoint) HT_Add_Reference(adjoint);
}

void HT_Matrix_Double_Data::set_elements(const double source[16]) {
    std::memcpy(elements, source, sizeof elements);
    not_identity = is_identity(elements) ? 0 : 1;
    HT_Release(adjoint);
}

// Does nothing if a record exists, whatever its precision. Any precision other than 1 gives a
// single matrix, and without identity the elements start as zeros.
void HT_Matrix::allocate(int precision, bool identity) const {
    if (data) return;
    HT_Matrix_Data* record = nullptr;
    if (precision == 1) {
        HT_Matrix_Double_Data* m = new HT_Matrix_Double_Data();
        if (m && !identity) {
            std::memset(m->elements, 0, sizeof m->elements);
            // Writing elements directly bypasses set_elements, so the flag has to be set by hand;
            // otherwise the zero matrix would pass for the identity made by the constructor.
            m->not_identity = 1;
        }
        record = m;
    } else {
        HT_Matrix_Single_Data* m = new HT_Matrix_Single_Data();
        if (m && !identity) {
            std::memset(m->elements, 0, sizeof m->elements);
            m->not_identity = 1;
        }
        record = m;
    }
    set(record);
}
