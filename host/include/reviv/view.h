// Matrices and cameras in single and double precision.
#pragma once

#include "reviv/base.h"

// Row-major 4x4 in the row-vector convention: p' = p * M, translation in
// elements 12, 13, 14.
class REVIV_API HT_Matrix_Data : public HT_Counted {
  public:
    int precision = 0;     // 0: 16 floats, 1: 16 doubles
    int not_identity = 0;  // 0: the matrix is the identity
};

class REVIV_API HT_Matrix_Single_Data : public HT_Matrix_Data {
  public:
    HT_Matrix_Single_Data();  // the identity
    explicit HT_Matrix_Single_Data(const float elements[16]);
    HT_Matrix_Single_Data(const HT_Matrix_Single_Data& other);
    ~HT_Matrix_Single_Data() override;
    HT_Matrix_Single_Data* copy() const override;

    // a point with w = 1; divided by its w when w exceeds w_floor (w_out gets w)
    void transform(const HT_Point& in, HT_Point& out, float* w_out, float w_floor) const;
    // a direction: the linear part only
    void transform(const HT_Vector& in, HT_Vector& out) const;
    // the adjoint: the cofactor matrix (det times the inverse transpose), made on demand
    void validate_adjoint();
    // new elements; the adjoint goes stale
    void set_elements(const float elements[16]);

    float elements[16];
    HT_Matrix_Single_Data* adjoint = nullptr;
};

class REVIV_API HT_Matrix_Double_Data : public HT_Matrix_Data {
  public:
    HT_Matrix_Double_Data();
    explicit HT_Matrix_Double_Data(const double elements[16]);
    HT_Matrix_Double_Data(const HT_Matrix_Double_Data& other);
    ~HT_Matrix_Double_Data() override;
    HT_Matrix_Double_Data* copy() const override;

    void transform(const HT_Point& in, HT_Point& out, float* w_out, float w_floor) const;
    void transform(const HT_Point_D& in, HT_Point_D& out, double* w_out, double w_floor) const;
    void transform(const HT_Vector& in, HT_Vector& out) const;
    void transform(const HT_Vector_D& in, HT_Vector_D& out) const;
    void validate_adjoint();
    void set_elements(const double elements[16]);

    double elements[16];
    HT_Matrix_Double_Data* adjoint = nullptr;
};

class REVIV_API HT_Matrix : public HT_Handle<HT_Matrix_Data> {
  public:
    HT_Matrix() = default;
    explicit HT_Matrix(HT_Matrix_Data* record) : HT_Handle(record) {}
    // gives a handle without data its record: precision 0 or 1, the identity when
    // identity is set, all zero (and flagged not identity) otherwise
    void allocate(int precision, bool identity) const;
};

struct HT_Camera_Field {
    float width, height;
};
struct HT_Camera_Field_D {
    double width, height;
};
struct HT_Camera_Obliquity {
    float x, y;
};
// obliquity angles in radians: view x and y are sheared by depth times their tangent
struct HT_Camera_Obliquity_D {
    double x, y;
};

class REVIV_API HT_Camera_Data : public HT_Counted {
  public:
    int precision = 0;   // 0 floats, 1 doubles: selects the subclass
    int projection = 0;  // 0 perspective, other orthographic
    bool stretched = false;
    float near_limit = 0.01f;  // near distance as a fraction of the eye distance
};

class REVIV_API HT_Camera_Single_Data : public HT_Camera_Data {
  public:
    HT_Camera_Single_Data();
    HT_Camera_Single_Data* copy() const override;

    HT_Point position{0, 0, -5};
    HT_Point target{0, 0, 0};
    HT_Camera_Field field{2, 2};
    HT_Camera_Obliquity obliquity{0, 0};
    float ortho_depth = 1.0f;
    HT_Point up{0, 1, 0};
};

class REVIV_API HT_Camera_Double_Data : public HT_Camera_Data {
  public:
    HT_Camera_Double_Data();
    explicit HT_Camera_Double_Data(const HT_Camera_Single_Data& single);
    HT_Camera_Double_Data* copy() const override;

    // moves position and target together by (right, up, forward) of the camera
    void dolly(const HT_Vector_D& offset);
    void set_obliquity(const HT_Camera_Obliquity_D& angles);

    HT_Point_D position{0, 0, -5};
    HT_Point_D target{0, 0, 0};
    HT_Camera_Field_D field{2, 2};
    HT_Camera_Obliquity_D obliquity{0, 0};
    double ortho_depth = 1.0;
    HT_Point_D up{0, 1, 0};
};

class REVIV_API HT_Camera : public HT_Handle<HT_Camera_Data> {
  public:
    HT_Camera() = default;
    explicit HT_Camera(HT_Camera_Data* record) : HT_Handle(record) {}
    // gives a handle without data a default camera of the precision
    void allocate(int precision = 0) const;
    // replaces single-precision data by an equal double-precision record
    void convert_to_double() const;

    // eye distance, |target - position|, computed in the camera's precision
    double eye_distance() const;
    HT_Camera_Field_D field() const;
};

// The viewing matrix of a camera: world to view space with the target at the
// origin, x right, y up, z away from the eye (eye at z = -d), obliquity as a
// shear of x and y by depth. Double precision for double cameras.
REVIV_API HT_Matrix_Data* HI_View_Matrix(const HT_Camera_Data& camera);
