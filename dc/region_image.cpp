// Region images and their buffer regions, created, read and deleted through the extension's
// entry points.
#include "dc/region_image.h"

#include <mutex>
#include <vector>

#include "core/extensions.h"

namespace {

// Regions whose image died while another thread held the device lock. The context tells a
// device from a later one at the same address.
struct Deferred_Region {
    const OGL_Device* device;
    HGLRC context;
    GLuint region;
};

std::mutex deferred_mutex;
std::vector<Deferred_Region> deferred_regions;

// Runs work with the device's context current on this thread, borrowing it when another one
// (or none) is current and putting that back afterwards.
template <typename Work>
void with_device_context(OGL_Device& device, Work work) {
    const HGLRC previous = wglGetCurrentContext();
    const HDC previous_dc = wglGetCurrentDC();
    const bool borrowed = previous != device.gl_context;
    if (borrowed) wglMakeCurrent(device.dc, device.gl_context);
    work();
    if (borrowed) wglMakeCurrent(previous_dc, previous);
}

}  // namespace

OGL_Region_Image::OGL_Region_Image(OGL_Device& owner, int type)
    : HT_Image_Data(1, 1, HT_IMAGE_FORMAT_REGION, 1, nullptr, false),
      region_type(type),
      device(&owner) {}

// The host destroys records under its reference lock, which a picture on another thread may be
// waiting for while it holds the device lock: waiting here could deadlock, so a busy device
// deletes the region itself at its next region action.
OGL_Region_Image::~OGL_Region_Image() {
    OGL_Device& d = *device;
    if (!TryEnterCriticalSection(&d.device_lock)) {
        std::lock_guard<std::mutex> guard(deferred_mutex);
        deferred_regions.push_back({&d, d.gl_context, region});
        return;
    }
    with_device_context(d, [&] {
        delete_deferred_regions(d);
        extension_entry_points.glDeleteBufferRegion(region);
    });
    LeaveCriticalSection(&d.device_lock);
}

void delete_deferred_regions(OGL_Device& device) {
    std::vector<GLuint> regions;
    {
        std::lock_guard<std::mutex> guard(deferred_mutex);
        for (auto it = deferred_regions.begin(); it != deferred_regions.end();) {
            if (it->device != &device) {
                ++it;
                continue;
            }
            // a region of an earlier device died with that device's context
            if (it->context == device.gl_context) regions.push_back(it->region);
            it = deferred_regions.erase(it);
        }
    }
    for (GLuint region : regions) extension_entry_points.glDeleteBufferRegion(region);
}

const OGL_Region_Image* region_image_of(const HT_Image_Data* data, const OGL_Device& device) {
    if (!data || data->format != HT_IMAGE_FORMAT_REGION) return nullptr;
    const auto* image = dynamic_cast<const OGL_Region_Image*>(data);
    return image && image->device == &device ? image : nullptr;
}

void capture_region(OGL_Device& device, int type, const HT_DCI_Point& upper_left,
                    const HT_DCI_Point& lower_right, HT_Shared_Image* result) {
    delete_deferred_regions(device);
    const int width = lower_right.x - upper_left.x + 1;
    const int height = upper_left.y - lower_right.y + 1;
    auto* image = const_cast<OGL_Region_Image*>(region_image_of(result->data, device));
    if (!image || image->width != width || image->height != height || image->region_type != type) {
        HT_Release(result->data);
        image = new OGL_Region_Image(device, type);
        if (!image) return;
        image->region = extension_entry_points.glNewBufferRegion(GLenum(type));
    }
    // the rectangle's lower-left corner
    extension_entry_points.glReadBufferRegion(image->region, upper_left.x, lower_right.y, width,
                                              height);
    image->width = width;
    image->height = height;
    result->set(image);
}
