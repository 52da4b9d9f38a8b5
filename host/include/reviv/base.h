// Value types, the object allocator, counted records and the REVIV global with
// the reference protocol every shared record follows.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

// What reviv6.dll exports: dllexport while it is built, dllimport in every module that uses it, so
// a host routine's address is the same in the driver, in a program and in the host itself.
#ifdef _WIN32
#ifdef REVIV_BUILDING
#define REVIV_API __declspec(dllexport)
#else
#define REVIV_API __declspec(dllimport)
#endif
// a driver library's one export, HD_Device, undecorated
#define HD_DRIVER_EXPORT extern "C" __declspec(dllexport)
#else
#define REVIV_API __attribute__((visibility("default")))
#define HD_DRIVER_EXPORT extern "C" __attribute__((visibility("default")))
#endif

// One 32-bit colour: alpha in bits 24-31, red 16-23, green 8-15, blue 0-7, so the
// bytes lie blue, green, red, alpha in memory.
typedef uint32_t HT_RGB32;

struct HT_Point {
    float x, y, z;
};

struct HT_Point_D {
    double x, y, z;
};

struct HT_DCI_Point {
    int x, y, z;
};

struct REVIV_API HT_Vector {
    float x, y, z;
    // scales to unit length; a zero vector stays zero
    void normalize();
};

struct HT_Vector_D {
    double x, y, z;
};

struct HT_Parameter {
    float u, v, w;
};

// a colour as three floats 0..1, the form derived for the 3D primitives
struct HT_RGB {
    float red, green, blue;
};

// window pixels, inclusive, y upwards; empty when left > right or bottom > top
struct HT_Int_Rectangle {
    int left, right, bottom, top;
};

struct HT_Int_XY {
    int x, y;
};

// Every host object comes from this allocator. Its new is the nothrow kind: a
// failed allocation yields null and the constructor does not run.
class REVIV_API HT_Object {
  public:
    static void* operator new(std::size_t size) noexcept;
    static void operator delete(void* memory) noexcept;
};

// Test switch: the next HT_Object::operator new returns null.
REVIV_API void HI_Fail_Next_Allocation();
// Number of HT_Object allocations not yet freed.
REVIV_API long HI_Live_Objects();

// A shared record: reference count and identity. A new record carries no
// reference; its holders add them. Changed in place only when unshared.
class REVIV_API HT_Counted : public HT_Object {
  public:
    HT_Counted();
    HT_Counted(const HT_Counted& other);
    HT_Counted& operator=(const HT_Counted&) = delete;
    virtual ~HT_Counted();
    // a new record equal to this one, carrying no reference yet
    virtual HT_Counted* copy() const = 0;

    void* host_word = nullptr;  // the host's own, unused by renderers
    mutable int reference_count = 0;
    int id = 0;
};

struct REVIV_API Reviv_Global {
    Reviv_Global();
    ~Reviv_Global();
    Reviv_Global(const Reviv_Global&) = delete;
    Reviv_Global& operator=(const Reviv_Global&) = delete;

    CRITICAL_SECTION reference_lock;  // guards every reference count (re-entrant)
    CRITICAL_SECTION id_lock;         // guards id_counter
    int id_counter = 0;
    // 73 face patterns of 8 bytes, byte r = row r; a set bit is a gap, 64 is solid
    const unsigned char* face_patterns[73];
};

extern REVIV_API Reviv_Global REVIV;

enum { HT_FACE_PATTERN_COUNT = 73, HT_SOLID_FACE_PATTERN = 64 };

// under the reference lock, count + 1
REVIV_API void HT_Add_Reference(const HT_Counted* record);
// under the reference lock, count - 1; the last reference destroys the record
REVIV_API void HT_Release_Record(const HT_Counted* record);
// under the identity lock, the counter + 1
REVIV_API int HT_New_Id();
// the count as the reference lock orders it against other threads' references and releases
REVIV_API int HT_Reference_Count(const HT_Counted* record);

template <class T>
void HT_Release(T*& holder) {
    if (!holder) return;
    HT_Release_Record(holder);
    holder = nullptr;
}

// Copy on write: the record behind holder, ready to be changed. Unshared, it
// keeps its place and gets a fresh identity; shared, the holder gets a copy.
template <class T>
T* HT_Modify(T*& holder) {
    if (HT_Reference_Count(holder) <= 1) {
        holder->id = HT_New_Id();
        return holder;
    }
    T* copy = static_cast<T*>(holder->copy());
    if (!copy) return nullptr;
    HT_Release(holder);
    holder = copy;
    HT_Add_Reference(copy);
    return copy;
}

// A handle holds one counted reference to the record it stands for. The member
// is mutable: the driver changes records behind const handles copy-on-write.
template <class T>
class HT_Handle {
  public:
    HT_Handle() = default;
    explicit HT_Handle(T* record) : data(record) {
        if (data) HT_Add_Reference(data);
    }
    HT_Handle(const HT_Handle& other) : data(other.data) {
        if (data) HT_Add_Reference(data);
    }
    HT_Handle& operator=(const HT_Handle& other) {
        set(other.data);
        return *this;
    }
    ~HT_Handle() { HT_Release(data); }

    // the new reference is taken before the old one goes
    void set(T* record) const {
        if (record) HT_Add_Reference(record);
        HT_Release(data);
        data = record;
    }
    T* operator->() const { return data; }
    T* modify() const { return HT_Modify(data); }

    mutable T* data = nullptr;
};
