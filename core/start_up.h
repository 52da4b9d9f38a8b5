// What the first establish of the process does once, and the context log.
#pragma once

class OGL_Device;

// true until the first establish of the process has chosen the message language
extern bool first_establish;

void choose_language_and_warn(OGL_Device& device);
void write_context_log(OGL_Device& device);
