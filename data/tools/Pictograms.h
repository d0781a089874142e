// Tool-bar pictograms in a small vector form: per command id, a list of lines, shapes
// and dots on the button's pixel grid, drawn into images of the tool-bar image strip.
// The format is described in data/README.md.
#pragma once
#include <string>

#include "platform/ui/ToolImages.h"

// Reads a pictogram text and draws each pictogram into an image of width x height
// pixels (clear where nothing is drawn). False with the line and what is wrong there
// for a text that breaks a rule: an unknown word, a colour letter not defined, a point
// off the grid, a size that differs from the images', a repeated id, an empty
// pictogram.
bool ReadPictograms(const char* text, size_t size, int width, int height, std::vector<SToolImage>* out,
                    SToolImageError* error);

// Puts the pictograms into the set: one of an id the set has takes that image's place,
// the others follow at the end.
void MergePictograms(std::vector<SToolImage> pictograms, SToolImageSet* set);
