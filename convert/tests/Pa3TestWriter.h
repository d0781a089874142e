// A test-side writer of ".pa3" files from the model's fields, in the archive forms the
// reader reads: the fixtures of the PA3 model's tests, its fuzz seeds and benchmark.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "convert/Pa3File.h"

// The file's bytes. Lead values that the model does not keep are written as 0.
std::vector<uint8_t> WritePa3File(const CPa3File& file);
bool SavePa3File(const CPa3File& file, const std::string& path);

// Model pieces filled in code.
CPa3Element* AddPa3Element(CPa3Piece& piece, int16_t type, int16_t count, std::vector<float> values);
// A small file: two pieces of elements of several types, points and rules.
void FillPa3Sample(CPa3File& file);
