// Many threads drawing on many devices at once: region images made on one thread and released
// on another, the backing-store callback from a third during pictures, devices destroyed while
// others draw. Every picture is checked on its pixels. The run lasts ZEVA_STRESS_SECONDS
// (default 2); a watchdog ends the process when it does not finish in time, as in a deadlock.
#include <gtest/gtest.h>
#include <zeva_platform.h>

#include <reviv/reviv.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int worker_count = 6;
constexpr int devices_per_worker = 2;
constexpr int size = 32;

double stress_seconds() {
    const char* text = std::getenv("ZEVA_STRESS_SECONDS");
    const double seconds = text ? std::atof(text) : 0.0;
    return seconds > 0.0 ? seconds : 2.0;
}

typedef bool(WINAPI* Backing_Store_Callback)(HT_Device_Data*, const HT_Int_Rectangle*);

PIXELFORMATDESCRIPTOR board_format() {
    PIXELFORMATDESCRIPTOR p{};
    p.nSize = sizeof p;
    p.nVersion = 1;
    p.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER | PFD_SWAP_COPY;
    p.iPixelType = PFD_TYPE_RGBA;
    p.cColorBits = 32;
    p.cDepthBits = 24;
    p.cStencilBits = 8;
    p.iLayerType = PFD_MAIN_PLANE;
    return p;
}

// Ends the process when the run has not finished by its deadline.
class Watchdog {
  public:
    explicit Watchdog(double seconds)
        : thread_([this, seconds] {
              std::unique_lock<std::mutex> lock(mutex_);
              const auto limit = std::chrono::duration<double>(seconds);
              if (done_changed_.wait_for(lock, limit, [this] { return done_; })) return;
              std::fprintf(stderr, "watchdog: the run did not finish within %.0f s (deadlock?)\n",
                           seconds);
              std::abort();
          }) {}
    ~Watchdog() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            done_ = true;
        }
        done_changed_.notify_one();
        thread_.join();
    }

  private:
    std::mutex mutex_;
    std::condition_variable done_changed_;
    bool done_ = false;
    std::thread thread_;
};

// One window and its device. The slot's lock keeps the device alive while the callback thread
// uses it; only the slot's worker opens and closes it.
struct Slot {
    std::mutex lock;
    HWND window = nullptr;
    HDC dc = nullptr;
    HT_Device_Data* device = nullptr;
    HT_Shared_Image kept;  // the last region image, released after its device is destroyed
};

void open_slot(Slot& s) {
    HWND window = zp::create_window(size, size, {board_format()});
    zp::set_gl_strings(window, {std::nullopt, std::nullopt,
                                "GL_EXT_bgra GL_KTX_buffer_region GL_WIN_swap_hint "
                                "GL_Vuzadade_valid_back_buffer_hint"});
    zp::emulate_board_extensions(window, true);
    HDC dc = GetDC(window);
    HT_Device_Data* device = HI_Load_Device(ZEVA_HDI_PATH);
    HI_Attach_Window(device, window, dc, size, size);
    device->establish();
    std::lock_guard<std::mutex> guard(s.lock);
    s.window = window;
    s.dc = dc;
    s.device = device;
}

void close_slot(Slot& s) {
    HT_Device_Data* device;
    {
        std::lock_guard<std::mutex> guard(s.lock);
        device = s.device;
        s.device = nullptr;
    }
    HI_Destroy_Device(device);
    s.kept = HT_Shared_Image();
    ReleaseDC(s.window, s.dc);
    zp::destroy_window(s.window);
}

// Region images handed from the drawing threads to the releasing one.
struct Release_Queue {
    std::mutex lock;
    std::deque<HT_Shared_Image> images;

    void push(const HT_Shared_Image& image) {
        std::lock_guard<std::mutex> guard(lock);
        images.push_back(image);
    }
    // the image is released by the caller, outside the queue's lock
    HT_Shared_Image pop() {
        std::lock_guard<std::mutex> guard(lock);
        if (images.empty()) return HT_Shared_Image();
        HT_Shared_Image image = images.front();
        images.pop_front();
        return image;
    }
};

HT_RGB32 colour_of(int n) {
    return 0xFF000000u | uint32_t(40 + n * 37 % 200) << 16 | uint32_t(60 + n * 53 % 180) << 8 |
           uint32_t(80 + n * 71 % 160);
}

// The front buffer's pixel, as HT_RGB32 with full alpha.
HT_RGB32 front_pixel(const zp::Image& front, int x, int y) {
    const uint32_t p = front.pixel(x, y);
    return 0xFF000000u | (p & 0xFF) << 16 | (p >> 8 & 0xFF) << 8 | (p >> 16 & 0xFF);
}

void paint(HT_Device_Data* device, HT_Int_Rectangle rect, HT_RGB32 colour) {
    HT_Rendition r = HI_Make_Rendition(size, size);
    HI_Modify_Window(r)->clip = rect;
    HI_Modify_Colors(r)->window_color = colour;
    HI_Clear_Window(device, &r);
}

// One surface drawn by every device: two strips, so each device builds a strip cache.
HT_Tristrip make_surface() {
    const float h = 0.25f;
    const HT_Point points[8] = {{-h, -h, 0}, {-h, h, 0}, {0, -h, 0}, {0, h, 0},
                                {0, -h, 0},  {0, h, 0},  {h, -h, 0}, {h, h, 0}};
    const int strips[2] = {4, 4};
    return HI_Make<HT_Tristrip>(8, points, 2, strips);
}

struct Outcome {
    std::atomic<long> pictures{0}, wrong_pictures{0}, callbacks{0}, wrong_callbacks{0}, released{0},
        devices_destroyed{0}, establishes{0}, images_drawn_anywhere{0};
    std::mutex first_fault_lock;
    std::string first_fault;

    void fault(const std::string& what) {
        std::lock_guard<std::mutex> guard(first_fault_lock);
        if (first_fault.empty()) first_fault = what;
    }
};

// A background, a mark saved in a region image and painted over, the image drawn back
// elsewhere, a surface in the middle: after the swap each must be where it was drawn.
void draw_picture(Slot& s, int n, const HT_Tristrip& surface, Release_Queue& queue,
                  Outcome& outcome) {
    HT_Device_Data* device = s.device;
    const HT_RGB32 background = colour_of(n), mark = colour_of(n + 3);
    HT_Rendition r = HI_Make_Rendition(size, size);
    device->begin_picture(nullptr);
    // an image of some device, perhaps one being destroyed now: another device's goes to the
    // host, one of this device's is painted over next
    const HT_Shared_Image any = queue.pop();
    if (any.data) {
        const HT_DCI_Point corner{0, size - 1, 0};
        HI_Draw_DCI_Image(device, &r, &corner, &any);
        queue.push(any);
        ++outcome.images_drawn_anywhere;
    }
    paint(device, {0, size - 1, 0, size - 1}, background);
    paint(device, {2, 9, 2, 9}, mark);
    HT_Shared_Image saved;
    const HT_DCI_Point upper_left{2, 9, 0}, lower_right{9, 2, 0}, at{20, 29, 0};
    HI_Get_Image(device, &r, &upper_left, &lower_right, HT_IMAGE_FORMAT_REGION, &saved);
    paint(device, {2, 9, 2, 9}, background);
    HI_Draw_DCI_Image(device, &r, &at, &saved);
    HI_Clear_Depth(device, &r);
    HI_Draw_3D_Tristrip(device, &r, &surface);
    device->end_picture();
    device->update(HT_Int_Rectangle{0, size - 1, 0, size - 1});
    queue.push(saved);
    s.kept = saved;

    const zp::Image front = zp::read_color(s.window);
    const HT_RGB32 surface_colour = 0xFFFFFFFFu;  // the rendition's colour
    const struct {
        int x, y;
        HT_RGB32 expected;
    } probes[] = {{23, 25, mark},           {20, 22, mark},           {27, 29, mark},
                  {5, 5, background},       {19, 25, background},     {28, 25, background},
                  {23, 21, background},     {12, 12, surface_colour}, {19, 19, surface_colour},
                  {16, 15, surface_colour}, {11, 15, background},     {16, 20, background}};
    ++outcome.pictures;
    for (const auto& p : probes) {
        const HT_RGB32 seen = front_pixel(front, p.x, p.y);
        if (seen == p.expected) continue;
        ++outcome.wrong_pictures;
        char text[160];
        std::snprintf(text, sizeof text, "picture %d: pixel (%d,%d) is %08X, expected %08X", n, p.x,
                      p.y, unsigned(seen), unsigned(p.expected));
        outcome.fault(text);
        return;
    }
}

void work(std::vector<Slot>& slots, int worker, const HT_Tristrip& shared, Clock::time_point end,
          Release_Queue& queue, Outcome& outcome) {
    // a handle of its own, as every host thread has: the record is shared until the first
    // device that draws it attaches a cache to a copy
    HT_Tristrip surface = shared;
    std::mt19937 random(unsigned(worker) * 7919u + 1u);
    Slot* own[devices_per_worker];
    for (int d = 0; d < devices_per_worker; ++d) {
        own[d] = &slots[size_t(worker * devices_per_worker + d)];
        open_slot(*own[d]);
    }
    for (int n = 0; Clock::now() < end; ++n) {
        Slot& s = *own[random() % devices_per_worker];
        draw_picture(s, worker * 1000 + n, surface, queue, outcome);
        const unsigned next = random() % 8;
        if (next == 1) {
            // as when the window changes, while the callback thread may be asking
            s.device->establish();
            ++outcome.establishes;
        }
        if (next != 0) continue;
        close_slot(s);
        ++outcome.devices_destroyed;
        open_slot(s);
    }
    for (Slot* s : own) close_slot(*s);
}

void release_images(Release_Queue& queue, const std::atomic<bool>& stop, Outcome& outcome) {
    while (!stop) {
        HT_Shared_Image image = queue.pop();
        if (!image.data) {
            std::this_thread::yield();
            continue;
        }
        image = HT_Shared_Image();
        ++outcome.released;
    }
}

// The host's backing-store callback on any open device, inside its pictures or between them.
void ask_backing_store(std::vector<Slot>& slots, const std::atomic<bool>& stop, Outcome& outcome) {
    std::mt19937 random(12345u);
    while (!stop) {
        Slot& s = slots[random() % slots.size()];
        std::lock_guard<std::mutex> guard(s.lock);
        if (!s.device) continue;
        const void* address = s.device->options.find("Valid Backing Store")->pointer_value();
        const auto callback = reinterpret_cast<Backing_Store_Callback>(const_cast<void*>(address));
        const HT_Int_Rectangle area{0, 9, 0, 9};
        ++outcome.callbacks;
        if (!callback(s.device, &area)) {
            ++outcome.wrong_callbacks;
            outcome.fault("the backing store was reported invalid");
        }
    }
}

TEST(Stress, ThreadsDevicesAndPicturesAtOnce) {
    zp::reset_for_tests();
    HI_Clear_Journal();
    zp::offer_recording_entry_points(true);
    zp::set_entry_point_result("glValidBackBufferHint", 1);
    const double seconds = stress_seconds();
    Watchdog watchdog(seconds + 120.0);

    HT_Tristrip surface = make_surface();
    std::vector<Slot> slots(worker_count * devices_per_worker);
    Release_Queue queue;
    Outcome outcome;
    std::atomic<bool> stop{false};
    const Clock::time_point end = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                     std::chrono::duration<double>(seconds));
    std::thread releaser(release_images, std::ref(queue), std::cref(stop), std::ref(outcome));
    std::thread asker(ask_backing_store, std::ref(slots), std::cref(stop), std::ref(outcome));
    std::vector<std::thread> workers;
    for (int w = 0; w < worker_count; ++w)
        workers.emplace_back(work, std::ref(slots), w, std::cref(surface), end, std::ref(queue),
                             std::ref(outcome));
    for (std::thread& t : workers) t.join();
    stop = true;
    releaser.join();
    asker.join();
    while (queue.pop().data) ++outcome.released;
    surface = HT_Tristrip();

    std::printf(
        "%ld pictures, %ld devices destroyed, %ld establishes again, %ld region images "
        "released elsewhere, %ld backing-store callbacks\n",
        outcome.pictures.load(), outcome.devices_destroyed.load(), outcome.establishes.load(),
        outcome.released.load(), outcome.callbacks.load());
    EXPECT_EQ(outcome.wrong_pictures, 0) << outcome.first_fault;
    EXPECT_EQ(outcome.wrong_callbacks, 0) << outcome.first_fault;
    EXPECT_GT(outcome.pictures, 0);
    EXPECT_GT(outcome.released, 0);
    EXPECT_GT(outcome.callbacks, 0);
    EXPECT_GT(outcome.images_drawn_anywhere, 0);
    EXPECT_LE(long(HI_Journal().size()), outcome.images_drawn_anywhere.load())
        << "only images of other devices reach the host";
    EXPECT_EQ(HI_Live_Objects(), 0) << "every record was released";
}

}  // namespace
