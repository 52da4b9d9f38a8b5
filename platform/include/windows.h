// Our own declarations of the Windows API the driver calls (GDI, USER, KERNEL, WGL), for the Linux
// build. Names and signatures follow the real API so the driver's sources compile unchanged on
// Windows against the system headers.
#pragma once

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
#define ZP_EXTERN_C extern "C"
#else
#define ZP_EXTERN_C extern
#endif
#define WINAPI_IMPORT ZP_EXTERN_C __attribute__((visibility("default")))

// The x86-64 Linux ABI has one calling convention; the Windows ones are spelled out for the
// sources.
#ifndef WINAPI
#define WINAPI
#endif
#ifndef APIENTRY
#define APIENTRY
#endif
#ifndef CALLBACK
#define CALLBACK
#endif
#ifndef WINGDIAPI
#define WINGDIAPI
#endif

typedef int BOOL;
typedef unsigned char BYTE;
typedef unsigned short WORD;
typedef uint32_t DWORD;  // 32 bits as on Windows, not unsigned long
typedef unsigned int UINT;
typedef int INT;
typedef int32_t LONG;
typedef char CHAR;
typedef short SHORT;
typedef unsigned short USHORT;
typedef uint32_t ULONG;
typedef float FLOAT;
typedef intptr_t INT_PTR;
typedef uintptr_t UINT_PTR;
typedef intptr_t LONG_PTR;
typedef void* LPVOID;
typedef const char* LPCSTR;
typedef char* LPSTR;
typedef void* HANDLE;

#define ZP_DECLARE_HANDLE(name) \
    struct name##__;            \
    typedef struct name##__* name
ZP_DECLARE_HANDLE(HDC);
ZP_DECLARE_HANDLE(HGLRC);
ZP_DECLARE_HANDLE(HWND);
ZP_DECLARE_HANDLE(HPALETTE);
ZP_DECLARE_HANDLE(HINSTANCE);
#undef ZP_DECLARE_HANDLE
typedef HINSTANCE HMODULE;
typedef void* HGDIOBJ;

typedef INT_PTR(WINAPI* PROC)(void);
typedef INT_PTR(WINAPI* FARPROC)(void);

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

// DllMain reasons
#define DLL_PROCESS_DETACH 0
#define DLL_PROCESS_ATTACH 1
#define DLL_THREAD_ATTACH 2
#define DLL_THREAD_DETACH 3

// ---- pixel formats ----
typedef struct tagPIXELFORMATDESCRIPTOR {
    WORD nSize;
    WORD nVersion;
    DWORD dwFlags;
    BYTE iPixelType;
    BYTE cColorBits;
    BYTE cRedBits;
    BYTE cRedShift;
    BYTE cGreenBits;
    BYTE cGreenShift;
    BYTE cBlueBits;
    BYTE cBlueShift;
    BYTE cAlphaBits;
    BYTE cAlphaShift;
    BYTE cAccumBits;
    BYTE cAccumRedBits;
    BYTE cAccumGreenBits;
    BYTE cAccumBlueBits;
    BYTE cAccumAlphaBits;
    BYTE cDepthBits;
    BYTE cStencilBits;
    BYTE cAuxBuffers;
    BYTE iLayerType;
    BYTE bReserved;
    DWORD dwLayerMask;
    DWORD dwVisibleMask;
    DWORD dwDamageMask;
} PIXELFORMATDESCRIPTOR, *PPIXELFORMATDESCRIPTOR, *LPPIXELFORMATDESCRIPTOR;

#ifdef __cplusplus
static_assert(sizeof(PIXELFORMATDESCRIPTOR) == 40, "PIXELFORMATDESCRIPTOR is 40 bytes");
#else
_Static_assert(sizeof(PIXELFORMATDESCRIPTOR) == 40, "PIXELFORMATDESCRIPTOR is 40 bytes");
#endif

#define PFD_TYPE_RGBA 0
#define PFD_TYPE_COLORINDEX 1
#define PFD_MAIN_PLANE 0
#define PFD_OVERLAY_PLANE 1
#define PFD_UNDERLAY_PLANE (-1)

#define PFD_DOUBLEBUFFER 0x00000001
#define PFD_STEREO 0x00000002
#define PFD_DRAW_TO_WINDOW 0x00000004
#define PFD_DRAW_TO_BITMAP 0x00000008
#define PFD_SUPPORT_GDI 0x00000010
#define PFD_SUPPORT_OPENGL 0x00000020
#define PFD_GENERIC_FORMAT 0x00000040
#define PFD_NEED_PALETTE 0x00000080
#define PFD_NEED_SYSTEM_PALETTE 0x00000100
#define PFD_SWAP_EXCHANGE 0x00000200
#define PFD_SWAP_COPY 0x00000400
#define PFD_SWAP_LAYER_BUFFERS 0x00000800
#define PFD_GENERIC_ACCELERATED 0x00001000
#define PFD_SUPPORT_DIRECTDRAW 0x00002000
#define PFD_DEPTH_DONTCARE 0x20000000
#define PFD_DOUBLEBUFFER_DONTCARE 0x40000000
#define PFD_STEREO_DONTCARE 0x80000000

// ---- GetDeviceCaps indices ----
#define HORZSIZE 4
#define VERTSIZE 6
#define HORZRES 8
#define VERTRES 10
#define BITSPIXEL 12
#define PLANES 14
#define LOGPIXELSX 88
#define LOGPIXELSY 90

// ---- stock objects ----
#define WHITE_BRUSH 0
#define BLACK_BRUSH 4
#define NULL_BRUSH 5
#define WHITE_PEN 6
#define BLACK_PEN 7
#define SYSTEM_FONT 13
#define DEFAULT_PALETTE 15

// ---- critical sections: re-entrant locks; the storage is ours, opaque to callers ----
typedef struct _CRITICAL_SECTION {
    unsigned char opaque[48];
} __attribute__((aligned(8))) CRITICAL_SECTION, *PCRITICAL_SECTION, *LPCRITICAL_SECTION;

// ---- KERNEL ----
WINAPI_IMPORT void WINAPI InitializeCriticalSection(LPCRITICAL_SECTION section);
WINAPI_IMPORT void WINAPI EnterCriticalSection(LPCRITICAL_SECTION section);
WINAPI_IMPORT BOOL WINAPI TryEnterCriticalSection(LPCRITICAL_SECTION section);
WINAPI_IMPORT void WINAPI LeaveCriticalSection(LPCRITICAL_SECTION section);
WINAPI_IMPORT void WINAPI DeleteCriticalSection(LPCRITICAL_SECTION section);
WINAPI_IMPORT BOOL WINAPI DisableThreadLibraryCalls(HMODULE module);
WINAPI_IMPORT HMODULE WINAPI GetModuleHandleA(LPCSTR module_name);
WINAPI_IMPORT HMODULE WINAPI LoadLibraryA(LPCSTR file_name);
WINAPI_IMPORT BOOL WINAPI FreeLibrary(HMODULE module);
WINAPI_IMPORT FARPROC WINAPI GetProcAddress(HMODULE module, LPCSTR proc_name);
WINAPI_IMPORT DWORD WINAPI GetModuleFileNameA(HMODULE module, LPSTR file_name, DWORD size);

// ---- GDI ----
WINAPI_IMPORT int WINAPI DescribePixelFormat(HDC dc, int format, UINT bytes,
                                             LPPIXELFORMATDESCRIPTOR descriptor);
WINAPI_IMPORT BOOL WINAPI SetPixelFormat(HDC dc, int format,
                                         const PIXELFORMATDESCRIPTOR* descriptor);
WINAPI_IMPORT int WINAPI GetPixelFormat(HDC dc);
WINAPI_IMPORT BOOL WINAPI SwapBuffers(HDC dc);
WINAPI_IMPORT BOOL WINAPI GdiFlush(void);
WINAPI_IMPORT int WINAPI GetDeviceCaps(HDC dc, int index);
WINAPI_IMPORT HGDIOBJ WINAPI GetStockObject(int object);
WINAPI_IMPORT HGDIOBJ WINAPI SelectObject(HDC dc, HGDIOBJ object);

// ---- USER ----
WINAPI_IMPORT HWND WINAPI GetDesktopWindow(void);
WINAPI_IMPORT HDC WINAPI GetDC(HWND window);
WINAPI_IMPORT int WINAPI ReleaseDC(HWND window, HDC dc);

// ---- WGL ----
WINAPI_IMPORT HGLRC WINAPI wglCreateContext(HDC dc);
WINAPI_IMPORT BOOL WINAPI wglMakeCurrent(HDC dc, HGLRC context);
WINAPI_IMPORT BOOL WINAPI wglDeleteContext(HGLRC context);
WINAPI_IMPORT HGLRC WINAPI wglGetCurrentContext(void);
WINAPI_IMPORT HDC WINAPI wglGetCurrentDC(void);
WINAPI_IMPORT PROC WINAPI wglGetProcAddress(LPCSTR name);

#undef WINAPI_IMPORT
#undef ZP_EXTERN_C
