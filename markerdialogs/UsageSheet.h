// The material usage sheet: per marker layer with pieces on a bed, its sections
// between the sorted length marks with the fabric width, the section's length and
// the sizes lying in it; the user's factors, texts and counts; and the ".ust" file
// it is kept in. The frame holds one sheet for the run, so what was typed survives
// the dialog: each opening builds the sheet again from the marker and merges the
// typed values back by layer name and section position.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/String.h"

class CMarkerFile;

struct CUsageSection {
  CString sizes;
  float width = 0;   // cm
  float length = 0;  // cm
  int32_t count = 0;
  float usage = 0;
};

struct CUsageLayer {
  CString name;
  float factor1 = 0;
  CString text1, text2;
  float factor2 = 0;
  CString text3, text4, text5, text6;
  std::vector<std::unique_ptr<CUsageSection>> sections;
};

class CUsageSheet {
 public:
  static constexpr int kTexts = 10;  // headers 1-4, remarks 1-2, footers 1-4
  // What a ".ust" file may hold before it is taken for damaged.
  static constexpr int kMaxLayers = 50, kMaxSections = 1000, kMaxTextBytes = 4096;

  CUsageSheet() = default;
  CUsageSheet(const CUsageSheet& other) { *this = other; }
  CUsageSheet& operator=(const CUsageSheet& other);

  void Clear();

  // Empties the sheet and builds it from the marker's layers with pieces on a bed.
  void BuildFromMarker(const CMarkerFile& file);
  // The texts of `typed`, and the factors, texts and counts of its layers with the
  // same names (later matches win).
  void MergeTyped(const CUsageSheet& typed);

  // length x width x factor1 x factor2 / count x 0.0001, or false (an empty usage)
  // when any of them is 0.
  static bool Usage(double length, double width, double factor1, double factor2, double count, double* out);

  // The ".ust" bytes; 1 at a missing layer or section entry (the bytes so far kept).
  int Write(std::vector<uint8_t>& out) const;
  // Written whole through a temporary file renamed over `path`: a failed write keeps
  // the old file. 0 done, 1 a missing entry, 2 not written.
  int Save(const char* path) const;
  // Reads a sheet into the emptied sheet; 0 done. On a damaged file the sheet stays
  // empty and `error` says at which offset and field.
  int Read(const uint8_t* data, size_t size, std::string* error = nullptr);
  int Load(const char* path, std::string* error = nullptr);

  CString texts[kTexts];
  std::vector<std::unique_ptr<CUsageLayer>> layers;
};
