// The main job's model path: zeva-render --model FILE.
#pragma once

struct Render_Options;

// Renders o.model to o.out (both checked already) and returns the process's exit status.
int run_model_job(const Render_Options& o);
