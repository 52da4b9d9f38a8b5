// Growable array of 32-bit elements; it only grows and lives as long as the device.
#pragma once

#include <cstdint>

class OGL_Scratch_Buffer {
public:
    explicit OGL_Scratch_Buffer(int initial_capacity);
    virtual ~OGL_Scratch_Buffer();
    OGL_Scratch_Buffer(const OGL_Scratch_Buffer&) = delete;
    OGL_Scratch_Buffer& operator=(const OGL_Scratch_Buffer&) = delete;

    // address of element i, growing the array first when i is beyond it
    int32_t* at(int i) {
        if (i >= capacity) grow(i);
        return elements + i;
    }

    int32_t* elements = nullptr;
    int capacity = 0;
    bool element_wise_copy = false;

private:
    void grow(int i);
};
