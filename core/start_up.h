// What the first establish of the process does once, and the context log.
#pragma once

#include <windows.h>

#include <atomic>

class OGL_Device;

// true until the first establish of the process takes it, on whichever thread: that one alone
// chooses the message language and warns
extern std::atomic<bool> first_establish;

// The module the messages come from: a language module "ZEVA_<letters>.dll" or own, the
// driver's module (the settings of the language choice decide which).
HMODULE choose_message_module(HMODULE own);
// Chooses the message language and warns once when OpenGL is the system's software renderer.
void choose_language_and_warn(OGL_Device& device);
// Writes ZEVAhdi.txt beside the executable when the registry switch is on; context current.
void write_context_log(OGL_Device& device);

// ViroVIV's vivGetVar, found in dezo.exe: a variable's text comes back in the record.
constexpr int viv_string_result = 5100;
struct Viv_Result {
    const char* string_value;
};
// ViroVIV exports it as a plain C function: the C calling convention (cdecl, WINAPIV), the caller
// removing the arguments. On 32-bit Windows a stdcall pointer would unbalance the stack.
extern "C" typedef int(WINAPIV* Viv_Get_Var)(const char* name, Viv_Result* result);
