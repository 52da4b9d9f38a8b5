// The message language and the software-renderer warning are chosen on the
// process's first establish; the context log is written on every establish.
// Both need the registry, INI files and string resources of the platform,
// which this build does not read yet, so only the once-only flag is kept here.
#include "core/start_up.h"

bool first_establish = true;

void choose_language_and_warn(OGL_Device&) { first_establish = false; }

void write_context_log(OGL_Device&) {}
