// Region images: a captured rectangle of the window kept on the board in a buffer region
// ("GL_KTX_buffer_region"), put back later with one call.
#pragma once

#include <atomic>

#include "core/ogl_device.h"

enum OGL_Region_Type { OGL_REGION_FRONT = 0, OGL_REGION_BACK = 1, OGL_REGION_DEPTH = 2 };

class OGL_Region_Image : public HT_Image_Data {
  public:
    OGL_Region_Image(OGL_Device& device, int type);
    ~OGL_Region_Image() override;
    OGL_Region_Image(const OGL_Region_Image&) = delete;
    OGL_Region_Image& operator=(const OGL_Region_Image&) = delete;
    // Its pixels live only in the board's region, so there is nothing to copy them from: the
    // host's copy would read a row table of one row as if it had height rows.
    HT_Image_Data* copy() const override { return nullptr; }

    GLuint region = 0;  // as glNewBufferRegion returned it
    // a depth region of a stereo picture keeps each eye's depth: region the left eye's, this
    // the right eye's (0 otherwise)
    GLuint right_region = 0;
    int region_type;
    // null once the device is destroyed: the region went with its context, and the image is inert
    std::atomic<OGL_Device*> device;
};

// The region image a record is when it is one of this device's; null otherwise.
const OGL_Region_Image* region_image_of(const HT_Image_Data* data, const OGL_Device& device);

// Reads the rectangle into result's region image, reusing it when it fits; a depth region of a
// stereo picture reads both eyes' depth.
void capture_region(OGL_Device& device, int type, const HT_DCI_Point& upper_left,
                    const HT_DCI_Point& lower_right, HT_Shared_Image* result);

// Deletes the regions of images destroyed while another thread held the device lock. Called
// with the lock held and the device's context current.
void delete_deferred_regions(OGL_Device& device);
