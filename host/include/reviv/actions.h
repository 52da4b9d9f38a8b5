// The action table: slot positions, the standard routines behind every slot a
// driver may replace, dispatch through the table, and the journal in which the
// standard routines record the calls they receive.
#pragma once

#include "reviv/rendition.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Numbers the host's drawing, capture and clear actions and generates, from one macro list, the
// pair of functions behind each action a driver may replace. HT_STANDARD_ACTIONS ties a slot to a
// name, a parameter list and the matching argument list, so declarations and any other code
// expanded from it stay in step. Callers use the HI_ function, which dispatches through the table,
// while the HD_Standard_ function is the host's own routine, which a driver can call directly to
// hand work back. Standard routines leave their calls in the journal and their refusals in a
// separate error list, and HI_Clear_Journal empties both.
class HT_Renderer_Data;

// A slot stores its routine under this one type whatever its real parameters are. It must be cast
// back to the exact signature listed for the slot before it is called, since a call through
// another function type is undefined.
typedef void (*HT_Routine)();

// One entry of the table. The routine pointer carries no signature, so only the slot's position
// tells which parameters it takes.
struct HT_Action_Slot {
    void* owner;
    HT_Routine routine;
    int enabled;
};

// Expands to four enumerators without a trailing comma, so each use in the enum supplies its own.
// The order matters because the slot numbers follow from it.
#define HT_ACTION_FAMILY(KIND) \
    HT_ACTION_2D_##KIND, HT_ACTION_DC_##KIND, HT_ACTION_2DI_##KIND, HT_ACTION_DCI_##KIND

// Within each family of four the order is 2D, DC, 2DI, DCI.
enum HT_Action {
    // The three slots from here come before HT_ACTION_DRIVER_BASE, with numbers 0 to 2, and
    // HT_STANDARD_ACTIONS lists none of them.
    HT_ACTION_3D_IMAGE,
    HT_ACTION_3D_TEXT,
    HT_ACTION_3D_NURBS_SURFACE,
    HT_ACTION_3D_TRISTRIP,  // the first slot a driver sets
    HT_ACTION_3D_LINESTRIP,
    HT_ACTION_3D_MARKERSTRIP,
    HT_ACTION_3D_POLYTRIANGLE,
    HT_ACTION_3D_POLYLINE,
    HT_ACTION_3D_POLYMARKER,
    HT_ACTION_3D_POLYGON,
    // The first family starts at base + 7, so its 2D, DC, 2DI and DCI slots are base + 7 to base +
    // 10.
    HT_ACTION_FAMILY(POLYTRIANGLE),
    HT_ACTION_FAMILY(COLORIZED_POLYTRIANGLE),
    HT_ACTION_FAMILY(GOURAUD_POLYTRIANGLE),
    // The Phong families take up numbers but have no entry in HT_STANDARD_ACTIONS. Removing them
    // would move every later slot.
    HT_ACTION_FAMILY(PHONG_POLYTRIANGLE),
    // Only the DC and DCI members of this family are in HT_STANDARD_ACTIONS, which is why they are
    // listed there one by one and not through HT_DEVICE_FAMILY.
    HT_ACTION_FAMILY(TEXTURED_POLYTRIANGLE),
    HT_ACTION_FAMILY(POLYLINE),
    HT_ACTION_FAMILY(COLORIZED_POLYLINE),
    HT_ACTION_FAMILY(GOURAUD_POLYLINE),
    HT_ACTION_FAMILY(PHONG_POLYLINE),
    HT_ACTION_FAMILY(TEXTURED_POLYLINE),
    HT_ACTION_FAMILY(POLYMARKER),
    HT_ACTION_FAMILY(COLORIZED_POLYMARKER),
    HT_ACTION_FAMILY(TEXT),
    HT_ACTION_FAMILY(POLYGON),
    HT_ACTION_FAMILY(COLORIZED_POLYGON),
    HT_ACTION_FAMILY(GOURAUD_POLYGON),
    HT_ACTION_FAMILY(DOT),
    HT_ACTION_FAMILY(IMAGE),
    // From here each slot stands alone, starting at base + 79, right after HT_ACTION_DCI_IMAGE at
    // base + 78.
    HT_ACTION_DCI_MAPPED8_RASTERS,
    HT_ACTION_DCI_RGB32_RASTERS,
    HT_ACTION_DCI_MAPPED16_RASTERS,
    HT_ACTION_DCI_GRAY8_RASTERS,
    HT_ACTION_DCI_RGBA32_RASTERS,
    HT_ACTION_DCI_MAPPED8_SPAN,
    HT_ACTION_DCI_MAPPED16_SPAN,
    HT_ACTION_DCI_GRAY8_SPAN,
    HT_ACTION_DCI_RGB32_SPAN,
    HT_ACTION_DCI_BIT_RASTERS,
    HT_ACTION_DCI_STENCIL_RASTERS,
    HT_ACTION_DCI_DEPTH16_RASTERS,
    HT_ACTION_DCI_DEPTH24_RASTERS,
    HT_ACTION_DCI_DEPTH32_RASTERS,
    HT_ACTION_DCI_DEPTH_SPAN,
    HT_ACTION_GET_IMAGE,
    HT_ACTION_GET_STENCIL_IMAGE,
    HT_ACTION_GET_DEPTH_IMAGE,
    HT_ACTION_CLEAR_WINDOW,
    HT_ACTION_CLEAR_DEPTH,
    HT_ACTION_FLUSH,
    // Not a slot but the number of slots, 103 with the three below the base; it must stay last.
    HT_ACTION_COUNT
};

#undef HT_ACTION_FAMILY

// Equals 3. Slot numbers relative to the driver's first slot are counted from here, as the checks
// below do.
enum { HT_ACTION_DRIVER_BASE = HT_ACTION_3D_TRISTRIP };

// These checks pin positions across the enum, so that an enumerator added, removed or moved stops
// the build instead of sending calls to the wrong routine. Here the seven 3D slots from the base
// on occupy offsets 0 to 6.
static_assert(HT_ACTION_3D_POLYGON == HT_ACTION_DRIVER_BASE + 6, "slot numbering");
// Three families of four follow offset 6, so the last member of the third is 6 + 12 = 18.
static_assert(HT_ACTION_DCI_GOURAUD_POLYTRIANGLE == HT_ACTION_DRIVER_BASE + 18, "slot numbering");
static_assert(HT_ACTION_DC_TEXTURED_POLYTRIANGLE == HT_ACTION_DRIVER_BASE + 24, "slot numbering");
// The Phong and textured polytriangles fill offsets 19 to 26, which puts the first polyline at 27.
static_assert(HT_ACTION_2D_POLYLINE == HT_ACTION_DRIVER_BASE + 27, "slot numbering");
static_assert(HT_ACTION_DCI_GOURAUD_POLYLINE == HT_ACTION_DRIVER_BASE + 38, "slot numbering");
// Five polyline families end at 46; two polymarker families and one text family then take 47 to
// 58.
static_assert(HT_ACTION_2D_POLYGON == HT_ACTION_DRIVER_BASE + 59, "slot numbering");
static_assert(HT_ACTION_2D_DOT == HT_ACTION_DRIVER_BASE + 71, "slot numbering");
static_assert(HT_ACTION_DCI_IMAGE == HT_ACTION_DRIVER_BASE + 78, "slot numbering");
static_assert(HT_ACTION_DCI_RGB32_RASTERS == HT_ACTION_DRIVER_BASE + 80, "slot numbering");
static_assert(HT_ACTION_DCI_DEPTH16_RASTERS == HT_ACTION_DRIVER_BASE + 90, "slot numbering");
static_assert(HT_ACTION_DCI_DEPTH32_RASTERS == HT_ACTION_DRIVER_BASE + 92, "slot numbering");
// The raster and span slots run from 79 to 93, including those that HT_STANDARD_ACTIONS leaves
// out.
static_assert(HT_ACTION_GET_IMAGE == HT_ACTION_DRIVER_BASE + 94, "slot numbering");
static_assert(HT_ACTION_GET_DEPTH_IMAGE == HT_ACTION_DRIVER_BASE + 96, "slot numbering");
static_assert(HT_ACTION_CLEAR_DEPTH == HT_ACTION_DRIVER_BASE + 98, "slot numbering");

// The slots a driver may replace: X(slot, name, parameters, arguments). Each
// has HD_Standard_<name> (the host's routine) and HI_<name> (dispatch).
#define HT_RR const HT_Renderer_Data *renderer, const HT_Rendition *rendition

// Makes four entries from one. The 2D and DC entries get FLOAT_PARAMS, the 2DI and DCI entries
// INT_PARAMS, and all share ARGS, so parameter names must be the same in both lists. With DOT and
// Dot, the first entry is HT_ACTION_2D_DOT with Draw_2D_Dot.
#define HT_DEVICE_FAMILY(X, SLOT, NAME, FLOAT_PARAMS, INT_PARAMS, ARGS) \
    X(HT_ACTION_2D_##SLOT, Draw_2D_##NAME, FLOAT_PARAMS, ARGS)          \
    X(HT_ACTION_DC_##SLOT, Draw_DC_##NAME, FLOAT_PARAMS, ARGS)          \
    X(HT_ACTION_2DI_##SLOT, Draw_2DI_##NAME, INT_PARAMS, ARGS)          \
    X(HT_ACTION_DCI_##SLOT, Draw_DCI_##NAME, INT_PARAMS, ARGS)

// The parameter lists keep their own parentheses: these make the commas inside them part of a
// single macro argument and let the list follow a function name directly.
#define HT_POINTS_PARAMS(P) (HT_RR, int count, const P* points)
#define HT_COLORIZED_PARAMS(P) \
    (HT_RR, int count, const P* points, const HT_RGB32* colors, bool single_color)
#define HT_GOURAUD_PARAMS(P) (HT_RR, int count, const P* points, const HT_RGB32* colors)
// Same types as the Gouraud list, but the last parameter is named color, in the singular; the
// compiler would not notice the two being swapped.
#define HT_POLYGON_PARAMS(P) (HT_RR, int count, const P* points, const HT_RGB32* color)
#define HT_DOT_PARAMS(P) (HT_RR, const P* point, const HT_RGB32* color)
#define HT_TEXTURED_PARAMS(P)                                                                   \
    (HT_RR, int count, const P* points, const HT_RGB32* colors, const HT_Parameter* parameters, \
     const float* extras, const HT_Vector* normals)
#define HT_TEXTURED_ARGS (renderer, rendition, count, points, colors, parameters, extras, normals)
// Both captures share this list. Taken as capture_region takes its corners, both are inside the
// rectangle and y grows upwards: (10, 29) and (19, 10) span 10 columns and 20 rows.
#define HT_CAPTURE_PARAMS                                                    \
    (HT_RR, const HT_DCI_Point* upper_left, const HT_DCI_Point* lower_right, \
     const HT_Image_Format& format, HT_Shared_Image* result)
#define HT_CAPTURE_ARGS (renderer, rendition, upper_left, lower_right, format, result)

// Each ARGS list must name the parameters of its PARAMS list in the same order, since a dispatcher
// built from it forwards them as written. The helper macros above are expanded only where this
// list is used, so they have to stay defined after this header.
#define HT_STANDARD_ACTIONS(X)                                                                     \
    X(HT_ACTION_3D_TRISTRIP, Draw_3D_Tristrip, (HT_RR, const HT_Tristrip* tristrip),               \
      (renderer, rendition, tristrip))                                                             \
    X(HT_ACTION_3D_LINESTRIP, Draw_3D_Linestrip, (HT_RR, const HT_Linestrip* linestrip),           \
      (renderer, rendition, linestrip))                                                            \
    X(HT_ACTION_3D_MARKERSTRIP, Draw_3D_Markerstrip, (HT_RR, const HT_Markerstrip* markerstrip),   \
      (renderer, rendition, markerstrip))                                                          \
    X(HT_ACTION_3D_POLYTRIANGLE, Draw_3D_Polytriangle,                                             \
      (HT_RR, const HT_Polytriangle* polytriangle), (renderer, rendition, polytriangle))           \
    X(HT_ACTION_3D_POLYLINE, Draw_3D_Polyline, (HT_RR, const HT_Polyline* polyline),               \
      (renderer, rendition, polyline))                                                             \
    X(HT_ACTION_3D_POLYMARKER, Draw_3D_Polymarker, (HT_RR, const HT_Polymarker* polymarker),       \
      (renderer, rendition, polymarker))                                                           \
    X(HT_ACTION_3D_POLYGON, Draw_3D_Polygon, (HT_RR, const HT_Polygon* polygon),                   \
      (renderer, rendition, polygon))                                                              \
    HT_DEVICE_FAMILY(X, POLYTRIANGLE, Polytriangle, HT_POINTS_PARAMS(HT_Point),                    \
                     HT_POINTS_PARAMS(HT_DCI_Point), (renderer, rendition, count, points))         \
    HT_DEVICE_FAMILY(X, COLORIZED_POLYTRIANGLE, Colorized_Polytriangle,                            \
                     HT_COLORIZED_PARAMS(HT_Point), HT_COLORIZED_PARAMS(HT_DCI_Point),             \
                     (renderer, rendition, count, points, colors, single_color))                   \
    HT_DEVICE_FAMILY(X, GOURAUD_POLYTRIANGLE, Gouraud_Polytriangle, HT_GOURAUD_PARAMS(HT_Point),   \
                     HT_GOURAUD_PARAMS(HT_DCI_Point),                                              \
                     (renderer, rendition, count, points, colors))                                 \
    X(HT_ACTION_DC_TEXTURED_POLYTRIANGLE, Draw_DC_Textured_Polytriangle,                           \
      HT_TEXTURED_PARAMS(HT_Point), HT_TEXTURED_ARGS)                                              \
    X(HT_ACTION_DCI_TEXTURED_POLYTRIANGLE, Draw_DCI_Textured_Polytriangle,                         \
      HT_TEXTURED_PARAMS(HT_DCI_Point), HT_TEXTURED_ARGS)                                          \
    HT_DEVICE_FAMILY(X, POLYLINE, Polyline, HT_POINTS_PARAMS(HT_Point),                            \
                     HT_POINTS_PARAMS(HT_DCI_Point), (renderer, rendition, count, points))         \
    HT_DEVICE_FAMILY(X, COLORIZED_POLYLINE, Colorized_Polyline, HT_COLORIZED_PARAMS(HT_Point),     \
                     HT_COLORIZED_PARAMS(HT_DCI_Point),                                            \
                     (renderer, rendition, count, points, colors, single_color))                   \
    HT_DEVICE_FAMILY(X, GOURAUD_POLYLINE, Gouraud_Polyline, HT_GOURAUD_PARAMS(HT_Point),           \
                     HT_GOURAUD_PARAMS(HT_DCI_Point),                                              \
                     (renderer, rendition, count, points, colors))                                 \
    HT_DEVICE_FAMILY(X, POLYGON, Polygon, HT_POLYGON_PARAMS(HT_Point),                             \
                     HT_POLYGON_PARAMS(HT_DCI_Point), (renderer, rendition, count, points, color)) \
    HT_DEVICE_FAMILY(X, DOT, Dot, HT_DOT_PARAMS(HT_Point), HT_DOT_PARAMS(HT_DCI_Point),            \
                     (renderer, rendition, point, color))                                          \
    X(HT_ACTION_DCI_IMAGE, Draw_DCI_Image,                                                         \
      (HT_RR, const HT_DCI_Point* position, const HT_Shared_Image* image),                         \
      (renderer, rendition, position, image))                                                      \
    X(HT_ACTION_DCI_RGB32_RASTERS, Draw_DCI_RGB32_Rasters,                                         \
      (HT_RR, const HT_DCI_Point* start, const HT_DCI_Point* end, int stride,                      \
       const HT_RGB32* pixels),                                                                    \
      (renderer, rendition, start, end, stride, pixels))                                           \
    X(HT_ACTION_DCI_DEPTH16_RASTERS, Draw_DCI_Depth16_Rasters,                                     \
      (HT_RR, const HT_DCI_Point* start, const HT_DCI_Point* end, int stride,                      \
       const unsigned short* values),                                                              \
      (renderer, rendition, start, end, stride, values))                                           \
    X(HT_ACTION_DCI_DEPTH32_RASTERS, Draw_DCI_Depth32_Rasters,                                     \
      (HT_RR, const HT_DCI_Point* start, const HT_DCI_Point* end, int stride,                      \
       const unsigned int* values),                                                                \
      (renderer, rendition, start, end, stride, values))                                           \
    X(HT_ACTION_GET_IMAGE, Get_Image, HT_CAPTURE_PARAMS, HT_CAPTURE_ARGS)                          \
    X(HT_ACTION_GET_DEPTH_IMAGE, Get_Depth_Image, HT_CAPTURE_PARAMS, HT_CAPTURE_ARGS)              \
    X(HT_ACTION_CLEAR_WINDOW, Clear_Window, (HT_RR), (renderer, rendition))                        \
    X(HT_ACTION_CLEAR_DEPTH, Clear_Depth, (HT_RR), (renderer, rendition))

// Uses only NAME and PARAMS. Clear_Depth, for example, becomes HD_Standard_Clear_Depth and
// HI_Clear_Depth, both taking just the renderer and the rendition.
#define HT_DECLARE_ACTION(SLOT, NAME, PARAMS, ARGS) \
    REVIV_API void HD_Standard_##NAME PARAMS;       \
    REVIV_API void HI_##NAME PARAMS;
// A new entry in the list is declared here without further edits, but both of its functions still
// need definitions to link.
HT_STANDARD_ACTIONS(HT_DECLARE_ACTION)
#undef HT_DECLARE_ACTION

// One call a standard routine received: pointers by address, scalars by value.
struct HI_Journal_Entry {
    std::string routine;
    std::vector<std::string> args;
    // An address kept here identifies an argument but does not keep it alive, so it should be
    // compared, not followed.
    std::vector<uintptr_t> raw;
};

// The journal keeps a count of every routine's calls and the last calls whole,
// up to a limit, so a long run costs bounded memory.
enum { HI_DEFAULT_JOURNAL_LIMIT = 4096 };

// the last calls received, oldest first
REVIV_API std::vector<HI_Journal_Entry> HI_Journal();
// every call the routine received since the journal was cleared
REVIV_API long long HI_Journal_Count(const std::string& routine);
// the number of last calls kept whole; older ones are dropped first
REVIV_API void HI_Set_Journal_Limit(std::size_t calls);
REVIV_API std::size_t HI_Journal_Limit();
// Takes the entry by value, so a caller can move a finished entry in without copying its strings.
REVIV_API void HI_Record_Call(HI_Journal_Entry entry);

// One record a standard routine refused, and why.
struct HI_Error {
    std::string routine;
    std::string message;
};

// the host's error path: what its routines refused, the last ones up to the limit
REVIV_API void HI_Report_Error(const char* routine, const char* message);
// Returned by value like the journal, so the caller's list does not change when later errors are
// reported or the journal is cleared.
REVIV_API std::vector<HI_Error> HI_Errors();
// clears the calls, their counts and the errors
REVIV_API void HI_Clear_Journal();
