// Host lists, lights, materials, textures, images and cutting planes.
#pragma once

#include "reviv/base.h"

template <class T>
struct HT_List_Node {
    HT_List_Node* next;
    T* element;  // a counted reference
};

// A list of counted elements; id is its change stamp.
template <class T>
class HT_List : public HT_Counted {
  public:
    HT_List() = default;
    HT_List(const HT_List& other) : HT_Counted(other) {
        for (HT_List_Node<T>* node = other.head; node; node = node->next) append(node->element);
    }
    ~HT_List() override {
        while (head) {
            HT_List_Node<T>* node = head;
            head = node->next;
            HT_Release(node->element);
            delete node;
        }
    }
    HT_List* copy() const override { return new HT_List(*this); }

    // adds a reference to element at the end; the caller renews id when shared use matters
    void append(T* element) {
        HT_Add_Reference(element);
        HT_List_Node<T>** end = &head;
        while (*end) end = &(*end)->next;
        *end = new HT_List_Node<T>{nullptr, element};
        ++count;
    }

    HT_List_Node<T>* head = nullptr;
    T* null_element = nullptr;  // what a walk past the end yields
    int count = 0;
};

enum HT_Light_Type {
    HT_LIGHT_AMBIENT = 1,
    HT_LIGHT_DISTANT = 2,
    HT_LIGHT_POINT = 3,
    HT_LIGHT_SPOT = 4
};

class REVIV_API HT_Light_Data : public HT_Counted {
  public:
    HT_Light_Data(int type, const HT_RGB& color);
    HT_Light_Data* copy() const override;
    virtual const int* type() const;

    HT_RGB color;
    // a point or spot light's place; for a distant light the direction from the scene towards
    // the light (its rays travel the other way), as OpenGL takes a light position with w = 0
    HT_Point position{0, 0, 0};
    HT_Point direction{0, 0, 1};  // spot axis
    float spread = 0.5f;          // cone half-angle, radians
    float concentration = 1.0f;   // spot exponent

    int light_type;
};

// handle that holds one light during a walk of a light list
class REVIV_API HT_Filter : public HT_Handle<HT_Light_Data> {
  public:
    HT_Filter() = default;
    explicit HT_Filter(HT_Light_Data* record) : HT_Handle(record) {}
};

typedef HT_List<HT_Light_Data> HT_Light_List;

enum HT_Image_Format {
    HT_IMAGE_FORMAT_MAPPED8 = 1,
    HT_IMAGE_FORMAT_RGB32 = 2,
    HT_IMAGE_FORMAT_DEPTH16 = 3,
    HT_IMAGE_FORMAT_DEPTH32 = 4,
    HT_IMAGE_FORMAT_ANY = 7,
    HT_IMAGE_FORMAT_REGION = 8
};

// rows[0] is the top row; the rows lie one after the other, row_bytes apart
class REVIV_API HT_Image_Data : public HT_Counted {
  public:
    // pixels null: zeroed rows of its own; else copy_pixels copies them, or the
    // record refers to the caller's pixels
    HT_Image_Data(int width, int height, HT_Image_Format format, int row_bytes, const void* pixels,
                  bool copy_pixels);
    HT_Image_Data(const HT_Image_Data& other);
    ~HT_Image_Data() override;
    HT_Image_Data* copy() const override;

    unsigned char** rows;
    int width;
    int height;
    int row_bytes;
    HT_Image_Format format;

    unsigned char* owned_pixels;
};

class REVIV_API HT_Shared_Image : public HT_Handle<HT_Image_Data> {
  public:
    HT_Shared_Image() = default;
    explicit HT_Shared_Image(HT_Image_Data* record) : HT_Handle(record) {}
    HT_Shared_Image(int width, int height, HT_Image_Format format, int row_bytes,
                    const void* pixels, bool copy_pixels);
};

enum HT_Texture_Wrap { HT_WRAP_CLAMP = 1, HT_WRAP_REPEAT = 2 };

class REVIV_API HT_Texture_Data : public HT_Counted {
  public:
    explicit HT_Texture_Data(const HT_Shared_Image& image);
    HT_Texture_Data* copy() const override;
    // a counted reference to the texture's image
    virtual HT_Shared_Image image(int level, int face) const;

    int wrap_s = HT_WRAP_REPEAT;
    int wrap_t = HT_WRAP_REPEAT;
    bool use_vertex_colors = false;

    HT_Shared_Image source;
};

class REVIV_API HT_Texture : public HT_Handle<HT_Texture_Data> {
  public:
    HT_Texture() = default;
    explicit HT_Texture(HT_Texture_Data* record) : HT_Handle(record) {}
};

// Four kinds; kind() answers which, and the fields of each kind follow in its class.
class REVIV_API HT_Material_Data : public HT_Counted {
  public:
    explicit HT_Material_Data(int kind);
    HT_Material_Data(const HT_Material_Data& other) = default;
    virtual const int* kind() const;
    // a counted reference to the texture, or an empty handle
    virtual HT_Texture texture() const;

    int material_kind;
    HT_Texture texture_handle;
};

class REVIV_API HT_Material_Specular : public HT_Material_Data {  // kind 1
  public:
    HT_Material_Specular(const HT_RGB& specular, float gloss);
    HT_Material_Specular* copy() const override;
    float specular[3];
    float gloss;
};

class REVIV_API HT_Material_Ambient : public HT_Material_Data {  // kind 2
  public:
    HT_Material_Ambient(const HT_RGB& ambient, const HT_RGB& specular, float gloss, float alpha);
    HT_Material_Ambient* copy() const override;
    float ambient[3];
    float specular[3];
    float gloss;
    float alpha;
};

class REVIV_API HT_Material_Mapped : public HT_Material_Data {  // kind 3
  public:
    HT_Material_Mapped(const HT_Texture& texture, const HT_RGB& specular, float gloss);
    HT_Material_Mapped* copy() const override;
    float blend = 1.0f;  // the texture's weight
    float specular[3];
    float gloss;
};

class REVIV_API HT_Material_Emissive : public HT_Material_Data {  // kind 4
  public:
    HT_Material_Emissive(const HT_RGB& specular, const HT_RGB& emission, float gloss, float alpha);
    HT_Material_Emissive* copy() const override;
    float specular[3];
    float emission[3];
    float gloss;
    float alpha;
};

struct HT_Plane_D {
    double a, b, c, d;
};

// world coordinates; the host cuts away the points where ax + by + cz + d > 0
class REVIV_API HT_Cutting_Plane_Data : public HT_Counted {
  public:
    explicit HT_Cutting_Plane_Data(const HT_Plane_D& plane);
    HT_Cutting_Plane_Data* copy() const override;
    HT_Plane_D plane;
};

class REVIV_API HT_Cutting_Plane : public HT_Handle<HT_Cutting_Plane_Data> {
  public:
    HT_Cutting_Plane() = default;
    explicit HT_Cutting_Plane(HT_Cutting_Plane_Data* record) : HT_Handle(record) {}
};

typedef HT_List<HT_Cutting_Plane_Data> HT_Cutting_Plane_List;
