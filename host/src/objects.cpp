// The allocator of host objects, the REVIV global and the reference protocol.
#include "reviv/base.h"

#include <atomic>
#include <cmath>
#include <cstdlib>

void HT_Init_Face_Patterns(const unsigned char* table[HT_FACE_PATTERN_COUNT]);

namespace {

// One-shot switch: HI_Fail_Next_Allocation sets it and the next HT_Object::operator new consumes
// it.
std::atomic<bool> fail_next_allocation{false};
std::atomic<long> live_objects{0};

// Holds the lock for one scope.
class Section {
  public:
    explicit Section(CRITICAL_SECTION& section) : section_(section) {
        EnterCriticalSection(&section_);
    }
    ~Section() { LeaveCriticalSection(&section_); }
    Section(const Section&) = delete;
    Section& operator=(const Section&) = delete;

  private:
    CRITICAL_SECTION& section_;
};

}  // namespace

// Because the operator is noexcept, a null return makes the new expression skip the constructor
// and yield null. The exchange reads and clears the flag in one atomic step, so one request fails
// one allocation even when several threads allocate.
void* HT_Object::operator new(std::size_t size) noexcept {
    if (fail_next_allocation.exchange(false)) return nullptr;
    void* memory = std::malloc(size);
    if (memory) ++live_objects;
    return memory;
}

void HT_Object::operator delete(void* memory) noexcept {
    if (!memory) return;
    --live_objects;
    std::free(memory);
}

void HI_Fail_Next_Allocation() {
    fail_next_allocation = true;
}

long HI_Live_Objects() {
    return live_objects;
}

Reviv_Global REVIV;

Reviv_Global::Reviv_Global() {
    InitializeCriticalSection(&reference_lock);
    InitializeCriticalSection(&id_lock);
    HT_Init_Face_Patterns(face_patterns);
}

Reviv_Global::~Reviv_Global() {
    DeleteCriticalSection(&id_lock);
    DeleteCriticalSection(&reference_lock);
}

HT_Counted::HT_Counted() : id(HT_New_Id()) {}

// a copy is a new record: no references, an identity of its own
HT_Counted::HT_Counted(const HT_Counted& other) : HT_Object(other), id(HT_New_Id()) {}

HT_Counted::~HT_Counted() = default;

void HT_Add_Reference(const HT_Counted* record) {
    // The count is changed under the same lock that HT_Release_Record tests it under.
    Section lock(REVIV.reference_lock);
    ++record->reference_count;
}

// Decrement and test share one lock, so two threads giving up the last two references cannot both
// delete. A count of 1 drops to 0 and deletes; a record at 0 drops to -1 and is deleted too.
void HT_Release_Record(const HT_Counted* record) {
    Section lock(REVIV.reference_lock);
    // the destructor runs under the lock, which it may take again
    if (--record->reference_count <= 0) delete record;
}

int HT_Reference_Count(const HT_Counted* record) {
    Section lock(REVIV.reference_lock);
    return record->reference_count;
}

int HT_New_Id() {
    // Increment and read form one step under the lock, so concurrent callers get different ids.
    Section lock(REVIV.id_lock);
    return ++REVIV.id_counter;
}

void HT_Vector::normalize() {
    const float length = std::sqrt(x * x + y * y + z * z);
    // A zero vector stays as it is, which avoids a division by zero; (3, 0, 4) has length 5 and
    // becomes (0.6, 0, 0.8).
    if (length == 0.0f) return;
    const float scale = 1.0f / length;
    x *= scale;
    y *= scale;
    z *= scale;
}
