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
// Default visibility keeps these functions exported even when a library is built with hidden
// symbols. The macro is undefined at the end of the header, so only declarations in here can use
// it.
#define WINAPI_IMPORT ZP_EXTERN_C __attribute__((visibility("default")))

// The x86-64 Linux ABI has one calling convention; the Windows ones are spelled out for the
// sources.
#ifndef WINAPI
#define WINAPI
#endif
#ifndef WINAPIV
#define WINAPIV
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
// A plain long has 64 bits on x86-64 Linux, which would change struct layouts and the sign
// extension of the registry root keys.
typedef int32_t LONG;
typedef char CHAR;
typedef short SHORT;
typedef unsigned short USHORT;
typedef uint32_t ULONG;
typedef float FLOAT;
typedef intptr_t INT_PTR;
typedef uintptr_t UINT_PTR;
// Wide enough to hold a pointer, so handles can pass through it without losing bits.
typedef uintptr_t ULONG_PTR;
typedef intptr_t LONG_PTR;
typedef void* LPVOID;
typedef const char* LPCSTR;
typedef char* LPSTR;
typedef void* HANDLE;
typedef WORD LANGID;
typedef BYTE* LPBYTE;
typedef DWORD* LPDWORD;
typedef LONG LSTATUS;
typedef DWORD REGSAM;

// Gives each handle its own incomplete struct type, so the compiler rejects an HWND where an HDC
// is expected.
#define ZP_DECLARE_HANDLE(name) \
    struct name##__;            \
    typedef struct name##__* name
ZP_DECLARE_HANDLE(HDC);
ZP_DECLARE_HANDLE(HGLRC);
ZP_DECLARE_HANDLE(HWND);
ZP_DECLARE_HANDLE(HPALETTE);
ZP_DECLARE_HANDLE(HINSTANCE);
ZP_DECLARE_HANDLE(HKEY);
#undef ZP_DECLARE_HANDLE
typedef HINSTANCE HMODULE;
// As a void pointer it accepts any object handle without a cast; in C++ the way back needs one.
typedef void* HGDIOBJ;
typedef HKEY* PHKEY;

// Only a carrier type: convert it to the function's real signature before calling.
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

#define MAX_PATH 260

// ---- error codes ----
#define ERROR_SUCCESS 0L
#define ERROR_FILE_NOT_FOUND 2L
#define ERROR_INVALID_HANDLE 6L
#define ERROR_INVALID_PARAMETER 87L
// In the Windows API, the answer of a registry query whose buffer is too small; the size argument
// then holds the bytes needed.
#define ERROR_MORE_DATA 234L

// ---- pixel formats ----
typedef struct tagPIXELFORMATDESCRIPTOR {
    // Callers set this to sizeof(PIXELFORMATDESCRIPTOR), 40, before handing the struct over.
    WORD nSize;
    WORD nVersion;
    DWORD dwFlags;
    BYTE iPixelType;
    BYTE cColorBits;
    BYTE cRedBits;
    // Position of the channel's lowest bit: 8 bits at shift 16 occupy the mask 0xFF0000.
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
// Guards the layout: 8 bytes up to dwFlags, 20 single bytes, then three 4-byte masks. With an
// 8-byte DWORD the size would be 64.
static_assert(sizeof(PIXELFORMATDESCRIPTOR) == 40, "PIXELFORMATDESCRIPTOR is 40 bytes");
#else
_Static_assert(sizeof(PIXELFORMATDESCRIPTOR) == 40, "PIXELFORMATDESCRIPTOR is 40 bytes");
#endif

#define PFD_TYPE_RGBA 0
#define PFD_TYPE_COLORINDEX 1
#define PFD_MAIN_PLANE 0
#define PFD_OVERLAY_PLANE 1
// Stored in the BYTE iLayerType this becomes 255, so comparing that field directly with the macro
// is false.
#define PFD_UNDERLAY_PLANE (-1)

// Single bits of dwFlags, combined with OR: double buffer, draw to window and OpenGL support give
// 0x25.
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
// The DONTCARE bits belong to requests for a format, not to the description of an existing one.
#define PFD_DEPTH_DONTCARE 0x20000000
#define PFD_DOUBLEBUFFER_DONTCARE 0x40000000
#define PFD_STEREO_DONTCARE 0x80000000

// ---- GetDeviceCaps indices ----
#define HORZSIZE 4
// The SIZE indices answer in millimetres, the RES indices in pixels.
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
    // Whatever lock the implementation keeps must fit in these 48 bytes at 8-byte alignment;
    // enlarging it changes every struct that embeds one.
    unsigned char opaque[48];
} __attribute__((aligned(8))) CRITICAL_SECTION, *PCRITICAL_SECTION, *LPCRITICAL_SECTION;

// ---- KERNEL ----
WINAPI_IMPORT void WINAPI InitializeCriticalSection(LPCRITICAL_SECTION section);
// The owning thread may enter again, but each entry needs its own LeaveCriticalSection before
// another thread gets in.
WINAPI_IMPORT void WINAPI EnterCriticalSection(LPCRITICAL_SECTION section);
// Returns FALSE at once instead of waiting when another thread holds the section.
WINAPI_IMPORT BOOL WINAPI TryEnterCriticalSection(LPCRITICAL_SECTION section);
WINAPI_IMPORT void WINAPI LeaveCriticalSection(LPCRITICAL_SECTION section);
WINAPI_IMPORT void WINAPI DeleteCriticalSection(LPCRITICAL_SECTION section);
WINAPI_IMPORT BOOL WINAPI DisableThreadLibraryCalls(HMODULE module);
WINAPI_IMPORT HMODULE WINAPI GetModuleHandleA(LPCSTR module_name);
WINAPI_IMPORT HMODULE WINAPI LoadLibraryA(LPCSTR file_name);
WINAPI_IMPORT BOOL WINAPI FreeLibrary(HMODULE module);
WINAPI_IMPORT FARPROC WINAPI GetProcAddress(HMODULE module, LPCSTR proc_name);
WINAPI_IMPORT DWORD WINAPI GetModuleFileNameA(HMODULE module, LPSTR file_name, DWORD size);

// ---- language ids: primary language in the low ten bits, sublanguage above ----
#define MAKELANGID(primary, sub) ((WORD)((((WORD)(sub)) << 10) | (WORD)(primary)))
// For 0x0409 the low ten bits give 0x09, LANG_ENGLISH.
#define PRIMARYLANGID(lang) ((WORD)(lang) & 0x3FF)
// For 0x0409 the shift leaves 1, SUBLANG_DEFAULT.
#define SUBLANGID(lang) ((WORD)(lang) >> 10)
#define LANG_NEUTRAL 0x00
#define LANG_ENGLISH 0x09
#define LANG_GERMAN 0x07
#define SUBLANG_DEFAULT 0x01
WINAPI_IMPORT LANGID WINAPI GetUserDefaultLangID(void);
WINAPI_IMPORT LANGID WINAPI GetSystemDefaultLangID(void);

// ---- INI files ----
WINAPI_IMPORT DWORD WINAPI GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR fallback,
                                                    LPSTR out, DWORD size, LPCSTR file_name);

// ---- string resources ----
// On Linux a module carries its string table as the exported array zp_string_table, ended by an
// entry whose text is null; LoadStringA finds it through the module handle. A module declares it
// with ZP_STRING_TABLE = { {1, "text"}, ..., {0, 0} };
typedef struct ZP_STRING_RESOURCE {
    UINT id;
    LPCSTR text;
} ZP_STRING_RESOURCE;
#ifdef __cplusplus
// A const array at namespace scope would be internal to its file in C++; extern "C" gives it
// external linkage and an unmangled name that can be looked up.
#define ZP_STRING_TABLE \
    extern "C" __attribute__((visibility("default"))) const ZP_STRING_RESOURCE zp_string_table[]
#else
// In C a file-scope const object already has external linkage, so the visibility attribute is
// enough.
#define ZP_STRING_TABLE \
    __attribute__((visibility("default"))) const ZP_STRING_RESOURCE zp_string_table[]
#endif
// size counts the terminator, while the returned length does not.
WINAPI_IMPORT int WINAPI LoadStringA(HINSTANCE instance, UINT id, LPSTR buffer, int size);

// ---- registry ----
#define HKEY_CLASSES_ROOT ((HKEY)(ULONG_PTR)((LONG)0x80000000))
// Going through the signed LONG extends the sign, so on 64 bits the key is 0xFFFFFFFF80000001, as
// on Windows.
#define HKEY_CURRENT_USER ((HKEY)(ULONG_PTR)((LONG)0x80000001))
#define HKEY_LOCAL_MACHINE ((HKEY)(ULONG_PTR)((LONG)0x80000002))
#define HKEY_USERS ((HKEY)(ULONG_PTR)((LONG)0x80000003))
#define KEY_QUERY_VALUE 0x0001
#define KEY_ENUMERATE_SUB_KEYS 0x0008
// Already contains KEY_QUERY_VALUE and KEY_ENUMERATE_SUB_KEYS.
#define KEY_READ 0x20019
#define REG_NONE 0
#define REG_SZ 1
#define REG_EXPAND_SZ 2
#define REG_BINARY 3
#define REG_DWORD 4
WINAPI_IMPORT LSTATUS WINAPI RegOpenKeyExA(HKEY key, LPCSTR sub_key, DWORD options, REGSAM access,
                                           PHKEY result);
// data_size goes both ways: the buffer's capacity in bytes on entry, the size of the value on
// return.
WINAPI_IMPORT LSTATUS WINAPI RegQueryValueExA(HKEY key, LPCSTR value_name, LPDWORD reserved,
                                              LPDWORD type, LPBYTE data, LPDWORD data_size);
WINAPI_IMPORT LSTATUS WINAPI RegCloseKey(HKEY key);

// ---- GDI ----
WINAPI_IMPORT int WINAPI DescribePixelFormat(HDC dc, int format, UINT bytes,
                                             LPPIXELFORMATDESCRIPTOR descriptor);
// Must come before wglCreateContext on the same device context; Windows lets a window's format be
// set only once.
WINAPI_IMPORT BOOL WINAPI SetPixelFormat(HDC dc, int format,
                                         const PIXELFORMATDESCRIPTOR* descriptor);
WINAPI_IMPORT int WINAPI GetPixelFormat(HDC dc);
WINAPI_IMPORT BOOL WINAPI SwapBuffers(HDC dc);
WINAPI_IMPORT BOOL WINAPI GdiFlush(void);
WINAPI_IMPORT int WINAPI GetDeviceCaps(HDC dc, int index);
WINAPI_IMPORT HGDIOBJ WINAPI GetStockObject(int object);
// Returns the object selected before, which callers keep so that they can select it back.
WINAPI_IMPORT HGDIOBJ WINAPI SelectObject(HDC dc, HGDIOBJ object);

// ---- USER ----
WINAPI_IMPORT HWND WINAPI GetDesktopWindow(void);
WINAPI_IMPORT HDC WINAPI GetDC(HWND window);
// Pairs with GetDC and takes the same window.
WINAPI_IMPORT int WINAPI ReleaseDC(HWND window, HDC dc);

#define MB_OK 0x00000000L
#define MB_OKCANCEL 0x00000001L
#define MB_ABORTRETRYIGNORE 0x00000002L
#define MB_YESNOCANCEL 0x00000003L
#define MB_YESNO 0x00000004L
#define MB_RETRYCANCEL 0x00000005L
#define MB_CANCELTRYCONTINUE 0x00000006L
// Isolates the button set: 0x34 & 0xF is 4, MB_YESNO, leaving out the warning icon 0x30. Icons are
// values rather than flags, since 0x30 contains the bits of both 0x10 and 0x20.
#define MB_TYPEMASK 0x0000000FL
#define MB_ICONHAND 0x00000010L
#define MB_ICONQUESTION 0x00000020L
#define MB_ICONEXCLAMATION 0x00000030L
#define MB_ICONASTERISK 0x00000040L
#define MB_ICONERROR MB_ICONHAND
#define MB_ICONWARNING MB_ICONEXCLAMATION
#define MB_ICONINFORMATION MB_ICONASTERISK
#define IDOK 1
#define IDCANCEL 2
#define IDABORT 3
#define IDRETRY 4
#define IDIGNORE 5
#define IDYES 6
#define IDNO 7
#define IDTRYAGAIN 10
#define IDCONTINUE 11
WINAPI_IMPORT int WINAPI MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type);

// ---- WGL ----
WINAPI_IMPORT HGLRC WINAPI wglCreateContext(HDC dc);
// Binds the context to the calling thread only; a null context releases the current one.
WINAPI_IMPORT BOOL WINAPI wglMakeCurrent(HDC dc, HGLRC context);
WINAPI_IMPORT BOOL WINAPI wglDeleteContext(HGLRC context);
WINAPI_IMPORT HGLRC WINAPI wglGetCurrentContext(void);
WINAPI_IMPORT HDC WINAPI wglGetCurrentDC(void);
// Needs a current context, and the answer can differ from one context to another.
WINAPI_IMPORT PROC WINAPI wglGetProcAddress(LPCSTR name);

#undef WINAPI_IMPORT
#undef ZP_EXTERN_C
