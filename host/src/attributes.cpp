// Lights, images, textures, materials and cutting planes.
#include "reviv/attributes.h"

#include <cstring>

// Constructs and copies the records that describe a surface's look and its lighting. A mapped
// material holds a texture and a texture holds an image, each through a handle. Each copy()
// returns a new record made by the copy constructor; that takes special work only for images,
// whose row table points into a pixel buffer that may belong to the caller.
HT_Light_Data::HT_Light_Data(int type, const HT_RGB& color_) : color(color_), light_type(type) {}

HT_Light_Data* HT_Light_Data::copy() const {
    return new HT_Light_Data(*this);
}

const int* HT_Light_Data::type() const {
    return &light_type;
}

namespace {

// the row table over pixels laid out row after row
unsigned char** row_table(unsigned char* pixels, int height, int row_bytes) {
    // At least one entry, so rows[0] can be read even for an image of height 0.
    const int rows = height > 0 ? height : 1;
    unsigned char** table = new unsigned char*[rows];
    // Widening before the multiplication keeps large offsets from overflowing int: row 40000 at
    // 60000 bytes a row starts at byte 2400000000.
    for (int r = 0; r < rows; ++r) table[r] = pixels + static_cast<size_t>(r) * row_bytes;
    return table;
}

size_t pixel_bytes(int height, int row_bytes) {
    return static_cast<size_t>(height > 0 ? height : 1) * (row_bytes > 0 ? row_bytes : 1);
}

}  // namespace

HT_Image_Data::HT_Image_Data(int width_, int height_, HT_Image_Format format_, int row_bytes_,
                             const void* pixels, bool copy_pixels)
    : width(width_),
      height(height_),
      row_bytes(row_bytes_),
      format(format_),
      owned_pixels(nullptr) {
    unsigned char* storage;
    // Borrows the caller's pixels: they must outlive the record, owned_pixels stays null, and
    // writes through rows change the caller's array.
    if (pixels && !copy_pixels) {
        storage = static_cast<unsigned char*>(const_cast<void*>(pixels));
    } else {
        const size_t size = pixel_bytes(height, row_bytes);
        // The trailing parentheses zero the buffer, so an image made without pixels starts with
        // all bytes 0.
        owned_pixels = new unsigned char[size]();
        if (pixels) std::memcpy(owned_pixels, pixels, static_cast<size_t>(height) * row_bytes);
        storage = owned_pixels;
    }
    rows = row_table(storage, height, row_bytes);
}

// Null pixels make the delegated constructor allocate, so the copy owns its buffer even when the
// source borrows one; the loop then fills it row by row.
HT_Image_Data::HT_Image_Data(const HT_Image_Data& other)
    : HT_Image_Data(other.width, other.height, other.format, other.row_bytes, nullptr, false) {
    for (int r = 0; r < height; ++r) std::memcpy(rows[r], other.rows[r], row_bytes);
}

HT_Image_Data::~HT_Image_Data() {
    delete[] rows;
    // Null for borrowed pixels, where delete[] does nothing and the caller's array stays.
    delete[] owned_pixels;
}

HT_Image_Data* HT_Image_Data::copy() const {
    return new HT_Image_Data(*this);
}

HT_Shared_Image::HT_Shared_Image(int width, int height, HT_Image_Format format, int row_bytes,
                                 const void* pixels, bool copy_pixels)
    : HT_Handle(new HT_Image_Data(width, height, format, row_bytes, pixels, copy_pixels)) {}

HT_Texture_Data::HT_Texture_Data(const HT_Shared_Image& image) : source(image) {}

HT_Texture_Data* HT_Texture_Data::copy() const {
    return new HT_Texture_Data(*this);
}

// Both arguments are ignored: every call gives the one source image.
HT_Shared_Image HT_Texture_Data::image(int, int) const {
    return source;
}

// Each subclass below passes its own number, 1 to 4, which kind() then reports; a new subclass
// needs an unused one.
HT_Material_Data::HT_Material_Data(int kind_) : material_kind(kind_) {}

const int* HT_Material_Data::kind() const {
    return &material_kind;
}

HT_Texture HT_Material_Data::texture() const {
    return texture_handle;
}

namespace {

void store(float* target, const HT_RGB& c) {
    target[0] = c.red;
    target[1] = c.green;
    target[2] = c.blue;
}

}  // namespace

HT_Material_Specular::HT_Material_Specular(const HT_RGB& specular_, float gloss_)
    : HT_Material_Data(1), gloss(gloss_) {
    store(specular, specular_);
}

HT_Material_Specular* HT_Material_Specular::copy() const {
    return new HT_Material_Specular(*this);
}

HT_Material_Ambient::HT_Material_Ambient(const HT_RGB& ambient_, const HT_RGB& specular_,
                                         float gloss_, float alpha_)
    : HT_Material_Data(2), gloss(gloss_), alpha(alpha_) {
    store(ambient, ambient_);
    store(specular, specular_);
}

HT_Material_Ambient* HT_Material_Ambient::copy() const {
    return new HT_Material_Ambient(*this);
}

HT_Material_Mapped::HT_Material_Mapped(const HT_Texture& texture_, const HT_RGB& specular_,
                                       float gloss_)
    : HT_Material_Data(3), gloss(gloss_) {
    // Assigned in the body because texture_handle belongs to the base class, and an initializer
    // list cannot name a base's members.
    texture_handle = texture_;
    store(specular, specular_);
}

HT_Material_Mapped* HT_Material_Mapped::copy() const {
    return new HT_Material_Mapped(*this);
}

HT_Material_Emissive::HT_Material_Emissive(const HT_RGB& specular_, const HT_RGB& emission_,
                                           float gloss_, float alpha_)
    : HT_Material_Data(4), gloss(gloss_), alpha(alpha_) {
    store(specular, specular_);
    store(emission, emission_);
}

HT_Material_Emissive* HT_Material_Emissive::copy() const {
    return new HT_Material_Emissive(*this);
}

HT_Cutting_Plane_Data::HT_Cutting_Plane_Data(const HT_Plane_D& plane_) : plane(plane_) {}

HT_Cutting_Plane_Data* HT_Cutting_Plane_Data::copy() const {
    return new HT_Cutting_Plane_Data(*this);
}
