// The host part of a device: its virtual operations, action table, option tables
// and options; and the loader that opens a driver library.
#pragma once

#include "reviv/actions.h"
#include "reviv/options.h"

struct HT_Document_Info {
    const char* title;
    int page;
};

class REVIV_API HT_Renderer_Data : public HT_Object {
  public:
    // every slot holds its standard routine, disabled
    HT_Renderer_Data();
    HT_Renderer_Data(const HT_Renderer_Data&) = delete;
    HT_Renderer_Data& operator=(const HT_Renderer_Data&) = delete;

    virtual ~HT_Renderer_Data();
    virtual int query_features();
    virtual HT_Renderer_Options* default_renderer_options();
    virtual HT_Renderer_Options* actual_renderer_options();
    virtual void optimize_current_options();
    virtual void optimize_current_renderer_options();
    virtual HT_Option_Table* option_table();
    virtual int establish();
    virtual int establish_all();
    virtual void begin_picture(HT_Document_Info* info);
    virtual void begin_picture_all(HT_Document_Info* info);
    virtual void end_picture();
    virtual void end_picture_all();
    virtual void update(const HT_Int_Rectangle& area);
    virtual void update_all(const HT_Int_Rectangle& area);
    virtual void idle();

    // routine null disables the slot
    void set_action(int slot, void* owner, HT_Routine routine);

    HT_Action_Slot actions[HT_ACTION_COUNT];
    HT_Option_Table registered_options;  // receives the driver options first
    HT_Option_Table options;             // searched by name for their values
    HT_Renderer_Options current_options;
};

class REVIV_API HT_Device_Data : public HT_Renderer_Data {
  public:
    HT_Device_Data();
    ~HT_Device_Data() override;
    HT_Renderer_Options* default_renderer_options() override;
    HT_Renderer_Options* actual_renderer_options() override;
    // the current options take the device's where they ask for more than it has
    void optimize_current_options() override;
    HT_Option_Table* option_table() override;

    HT_Option_Table own_options;
    HT_Renderer_Options renderer_options;  // filled by the driver at construction
    HT_Device_Options device_options;
};

// the driver library's one export
extern "C" {
typedef HT_Device_Data* (*HT_Device_Entry)();
}

// Opens the driver library at path (it stays loaded), calls its HD_Device and
// returns the device; null on any failure.
REVIV_API HT_Device_Data* HI_Load_Device(const char* path);
// the virtual destructor, deleting form
REVIV_API void HI_Destroy_Device(HT_Device_Data* device);

// Points the device at a window as a host does before establish: its HWND and
// HDC, and current options of the window's size, 32 depth bits, double buffered.
REVIV_API void HI_Attach_Window(HT_Device_Data* device, HWND window, HDC dc, int width, int height);
