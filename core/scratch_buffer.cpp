/*
 * Allocates, grows and frees the array under the host's reference lock. Growth moves the elements
 * to a new block and frees the old one, so addresses obtained from at() earlier become invalid.
 */
#include "core/scratch_buffer.h"

#include <reviv/reviv.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// The host's first lock guards every growth, as it guards reference counts.
struct Host_Lock {
    Host_Lock() { EnterCriticalSection(&REVIV.reference_lock); }
    ~Host_Lock() { LeaveCriticalSection(&REVIV.reference_lock); }
};

}  // namespace

OGL_Scratch_Buffer::OGL_Scratch_Buffer(int initial_capacity) {
    Host_Lock lock;
    capacity = initial_capacity;
    elements = static_cast<int32_t*>(std::malloc(sizeof(int32_t) * capacity));
}

OGL_Scratch_Buffer::~OGL_Scratch_Buffer() {
    Host_Lock lock;
    std::free(elements);
}

void OGL_Scratch_Buffer::grow(int i) {
    Host_Lock lock;
    // Doubles, or goes to the next multiple of 16 above i if that is larger: capacity 64 and i 200
    // give max(128, 208) = 208.
    int wanted = std::max(capacity * 2, (i + 16) & ~15);
    auto* grown = static_cast<int32_t*>(std::malloc(sizeof(int32_t) * wanted));
    if (element_wise_copy) {
        for (int k = 0; k < capacity; ++k) grown[k] = elements[k];
    } else {
        std::memcpy(grown, elements, sizeof(int32_t) * capacity);
    }
    std::free(elements);
    elements = grown;
    capacity = wanted;
}
