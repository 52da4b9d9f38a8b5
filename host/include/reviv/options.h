// Named options with shared value records, option tables, and the renderer and
// device options a device is driven with.
#pragma once

#include "reviv/base.h"

#include <string>
#include <vector>

// Carries settings to a renderer or device in two forms. Open-ended settings are options, each a
// name, a scope and a bool or pointer value, gathered in a table and looked up by name; names and
// values live in counted records that the options refer to. Fixed settings sit in two plain
// records with one field per setting.
class REVIV_API HT_String_Data : public HT_Counted {
  public:
    explicit HT_String_Data(const char* text);
    HT_String_Data* copy() const override;
    std::string text;
};

class REVIV_API HT_String : public HT_Handle<HT_String_Data> {
  public:
    HT_String() = default;
    // from a NUL-terminated string
    HT_String(const char* text);
    const char* c_str() const;
    bool operator==(const HT_String& other) const;
};

// The value of an option; data points at the value (a bool or a const void*).
class REVIV_API HT_Option_Value : public HT_Counted {
  public:
    explicit HT_Option_Value(bool value);
    explicit HT_Option_Value(const void* value);
    // A member-wise copy would take over data as it is, still pointing at the source record's
    // value and left dangling once that record is gone.
    HT_Option_Value(const HT_Option_Value& other);
    HT_Option_Value* copy() const override;

    void* data;
    // Tells how to read data and storage: a const void* when true, a bool when false.
    bool is_pointer;
    union {
        bool flag;
        const void* pointer;
    } storage;
};

// name and value are counted references
class REVIV_API HT_Option {
  public:
    HT_Option(const HT_String& name, int scope, bool value);
    // A data pointer such as a const char* picks this overload over the bool one, because C++
    // ranks the conversion to const void* above the conversion to bool.
    HT_Option(const HT_String& name, int scope, const void* value);
    // a function's address is stored as a pointer value, never taken as a bool
    template <class R, class... A>
    HT_Option(const HT_String& name, int scope, R (*function)(A...))
        : HT_Option(name, scope, reinterpret_cast<const void*>(function)) {}
    HT_Option(const HT_Option& other);
    HT_Option& operator=(const HT_Option& other);
    ~HT_Option();

    const char* name_text() const;
    bool bool_value() const;
    const void* pointer_value() const;

    // Raw pointers, not handles, so code that assigns name or value directly must keep the
    // reference counts right itself.
    HT_String_Data* name;
    HT_Option_Value* value;
    int scope;
};

class REVIV_API HT_Option_Table : public HT_Object {
  public:
    HT_Option_Table() = default;
    // entries_ holds raw pointers, so a copied table would point at the same options as the first.
    HT_Option_Table(const HT_Option_Table&) = delete;
    HT_Option_Table& operator=(const HT_Option_Table&) = delete;
    ~HT_Option_Table();

    // an option of a name already present replaces it in place
    void add(const HT_Option& option);
    HT_Option* find(const HT_String& name) const;
    HT_Option* find(const char* name) const;
    int count() const;
    HT_Option* at(int index) const;

  private:
    std::vector<HT_Option*> entries_;
};

enum HT_Color_System { HT_COLOR_SYSTEM_MAPPED = 0, HT_COLOR_SYSTEM_DIRECT = 1 };

class REVIV_API HT_Renderer_Options {
  public:
    HT_Int_XY window_size() const { return window_size_; }
    HT_Int_XY window_origin() const { return window_origin_; }
    int buffer_depth() const { return buffer_depth_; }
    float pixel_aspect() const { return pixel_aspect_; }
    HT_Color_System color_system() const { return color_system_; }
    bool backing_store() const { return backing_store_; }
    bool double_buffer() const { return double_buffer_; }
    bool supports_complex_clip() const { return complex_clip_; }

    void set_window_size(const HT_Int_XY& size) { window_size_ = size; }
    void set_window_origin(const HT_Int_XY& origin) { window_origin_ = origin; }
    void set_buffer_depth(int depth) { buffer_depth_ = depth; }
    void set_pixel_aspect(float aspect) { pixel_aspect_ = aspect; }
    void set_color_system(HT_Color_System system) { color_system_ = system; }
    void set_backing_store(bool on) { backing_store_ = on; }
    void set_double_buffer(bool on) { double_buffer_ = on; }
    void set_supports_complex_clip(bool on) { complex_clip_ = on; }

  private:
    // Until the setters run, a record describes a window of 0 by 0 pixels with depth 0; no setter
    // checks its argument or adjusts another field.
    HT_Int_XY window_size_{0, 0};
    HT_Int_XY window_origin_{0, 0};
    int buffer_depth_ = 0;
    float pixel_aspect_ = 1.0f;
    HT_Color_System color_system_ = HT_COLOR_SYSTEM_MAPPED;
    bool backing_store_ = false;
    bool double_buffer_ = false;
    bool complex_clip_ = false;
};

class REVIV_API HT_Device_Options {
  public:
    HWND window_id() const { return window_id_; }
    HDC context_id() const { return context_id_; }
    void set_window_id(HWND window) { window_id_ = window; }
    void set_context_id(HDC context) { context_id_ = context; }

  private:
    // Just the handle values are kept and this class releases neither, so the window and context
    // must be kept alive elsewhere while in use.
    HWND window_id_ = nullptr;
    HDC context_id_ = nullptr;
};
