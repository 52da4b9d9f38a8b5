// The main job's model path: zeva-render --model FILE.
#pragma once

// Runs the job when the arguments name a model (--model FILE) and returns its exit code;
// returns -1 when they do not, leaving them to the scenes.
int run_model_job(int argc, char** argv);
