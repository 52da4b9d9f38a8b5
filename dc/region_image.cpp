// Region images and their buffer regions, created, read and deleted through the extension's
// entry points of the device that made them.
#include "dc/region_image.h"

#include "core/eye_passes.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace {

// Guards every device's live region images and deferred regions, and each image's link to its
// device. An image dies under the host's reference lock: this lock is taken inside that one and
// is never held while waiting for a device lock.
std::mutex region_lock;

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

// Deletes the device's deferred regions and then these; region lock and device lock held,
// the device's context current.
void delete_regions(OGL_Device& device, std::vector<GLuint> regions) {
    regions.insert(regions.begin(), device.deferred_regions.begin(), device.deferred_regions.end());
    device.deferred_regions.clear();
    for (GLuint region : regions) device.extension_entry_points.glDeleteBufferRegion(region);
}

}  // namespace

OGL_Region_Image::OGL_Region_Image(OGL_Device& owner, int type)
    : HT_Image_Data(1, 1, HT_IMAGE_FORMAT_REGION, 1, nullptr, false),
      region_type(type),
      device(&owner) {
    std::lock_guard<std::mutex> guard(region_lock);
    owner.live_region_images.push_back(this);
}

// The host destroys records under its reference lock, which a picture on another thread may be
// waiting for while it holds the device lock: waiting here could deadlock, so a busy device
// deletes the region itself at its next region action.
OGL_Region_Image::~OGL_Region_Image() {
    std::lock_guard<std::mutex> guard(region_lock);
    OGL_Device* d = device.load();
    if (!d) return;
    std::vector<OGL_Region_Image*>& live = d->live_region_images;
    live.erase(std::find(live.begin(), live.end(), this));
    std::vector<GLuint> own = {region};
    if (right_region) own.push_back(right_region);
    if (!TryEnterCriticalSection(&d->device_lock)) {
        d->deferred_regions.insert(d->deferred_regions.end(), own.begin(), own.end());
        return;
    }
    with_device_context(*d, [&] { delete_regions(*d, own); });
    LeaveCriticalSection(&d->device_lock);
}

void delete_deferred_regions(OGL_Device& device) {
    std::lock_guard<std::mutex> guard(region_lock);
    delete_regions(device, {});
}

// Destruction leaves the device's images inert; their regions, deferred ones too, go with the
// context.
void OGL_Device::orphan_region_images() {
    std::lock_guard<std::mutex> guard(region_lock);
    for (OGL_Region_Image* image : live_region_images) image->device = nullptr;
    live_region_images.clear();
    deferred_regions.clear();
}

const OGL_Region_Image* region_image_of(const HT_Image_Data* data, const OGL_Device& device) {
    if (!data || data->format != HT_IMAGE_FORMAT_REGION) return nullptr;
    const auto* image = dynamic_cast<const OGL_Region_Image*>(data);
    return image && image->device.load() == &device ? image : nullptr;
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
        image->region = device.extension_entry_points.glNewBufferRegion(GLenum(type));
    }
    // the rectangle's lower-left corner
    const auto read = [&](GLuint region) {
        device.extension_entry_points.glReadBufferRegion(region, upper_left.x, lower_right.y, width,
                                                         height);
    };
    read(image->region);
    if (type == OGL_REGION_DEPTH && wants_eye_passes(device)) {
        if (!image->right_region)
            image->right_region = device.extension_entry_points.glNewBufferRegion(GLenum(type));
        device.select_eye(1);
        read(image->right_region);
        device.select_back_buffer();
    }
    image->width = width;
    image->height = height;
    result->set(image);
}
