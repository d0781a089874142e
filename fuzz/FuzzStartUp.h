// Starts the shared library on a private temporary program folder for the life of
// a fuzzer process, as tests do: the fuzzers never touch the build's folder.
#pragma once

// The folder's path; the first call lays it out and starts, and the folder is shut
// down and removed when the process exits. Empty when it could not be made.
const char* StartFuzzProgramFolder();
