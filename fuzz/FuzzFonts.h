// Fuzz targets that draw or measure text start fontconfig outside the leak check.
#pragma once

// fontconfig's one-time start-up loses a few hundred bytes in its configuration
// parser; started here with the leak check off, that loss is not taken for a leak of
// the input being fuzzed, while every later allocation is still checked.
void StartFontsOutsideLeakCheck();
