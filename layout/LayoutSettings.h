// The layout settings, "$$14502.par" in the Par folder (18 bytes, packed, little-
// endian): whether a pick takes a part's sizes together (on net), whether the
// arrangement may turn pieces, the gaps it leaves along x and y (cm) and whether it
// works size by size and page by page. The mark set dialog writes them; each user
// reads the file when it needs a value.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

struct LayoutSettings {
  static constexpr size_t kBytes = 18;

  uint8_t onNet = 0;            // 1: a pick takes every chosen size of a part
  uint8_t rotation = 0;         // 1: the arrangement may turn pieces
  float horizontalGap = 0.0f;   // cm between neighbours along x
  float verticalGap = 0.0f;     // cm between neighbours along y
  int32_t bySize = 0;           // 0 or 1
  int32_t byPage = 0;           // 0 or 1

  // The arrangement's grouping: by page x 10 + by size (0, 1, 10 or 11).
  int GroupingMode() const { return byPage * 10 + bySize; }
};

// The file's path in the Par folder.
std::string LayoutSettingsPath();

// Whether a gap can be laid between pieces: a finite length of 0 or more. A negative
// gap lays pieces over each other, a NaN one leaves no box with a width.
bool IsLayoutInterval(float gap);

// The record from the file at `path` into *out: false, with *out all zeros, when the
// file cannot be opened; a file shorter than the record leaves the fields it does not
// reach at 0 (and gives true). An interval that is no layout interval refuses the
// record: false, *out all zeros, and *error (when given)
// names the field and its value ("horizontal interval is nan").
bool ReadLayoutSettings(const char* path, LayoutSettings* out, std::string* error = nullptr);

// The six fields in record order, the flags as exactly 0 or 1; false when the file
// could not be written (the old one then stays).
bool WriteLayoutSettings(const char* path, const LayoutSettings& settings);
