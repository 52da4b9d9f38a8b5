// A minimal driver for the loader tests: HD_Device builds a device that fills
// one action slot and registers one option.
#include <reviv/reviv.h>

namespace {

void draw_dc_polyline(const HT_Renderer_Data*, const HT_Rendition*, int, const HT_Point*) {}

class Test_Device : public HT_Device_Data {
  public:
    Test_Device() {
        set_action(HT_ACTION_DC_POLYLINE, this, reinterpret_cast<HT_Routine>(&draw_dc_polyline));
        registered_options.add(HT_Option(HT_String("Test Driver"), 0, true));
    }
    int establish() override { return 7; }
};

}  // namespace

HD_DRIVER_EXPORT HT_Device_Data* HD_Device() {
    return new Test_Device();
}
