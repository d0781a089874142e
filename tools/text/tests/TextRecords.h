// The dialogs' records of the text and symbol commands, as the tests answer them.
#pragma once
#include <cstring>
#include <vector>

#include "base/RecordLayout.h"
#include "tools/text/MarkTool.h"
#include "tools/text/TextTool.h"

// The text dialog's record: confirmed, the new text's mode, text, height and alignment.
inline std::vector<uint8_t> TextDialog(int16_t mode, const char* text, float height, int16_t halign = 1,
                                       int16_t valign = 3) {
  // Zero-filled, so a field not set below reads as 0 and the text is already followed by its
  // ending zero.
  std::vector<uint8_t> r(TextParams::kSize, 0);
  RecSetI16(r.data(), TextParams::kMode, mode);
  uint8_t* rec = r.data() + TextParams::kRecord;
  RecSetI16(rec, TextRec::kHAlign, halign);
  RecSetI16(rec, TextRec::kVAlign, valign);
  RecSetF32(rec, TextRec::kHeight, height);
  // Copies the bytes without the ending zero and without a bound, so the text has to be shorter
  // than its field.
  std::memcpy(rec + TextRec::kText, text, std::strlen(text));
  RecSetI16(r.data(), TextParams::kState, 7);
  return r;
}

// The symbol dialog's record, confirmed.
inline std::vector<uint8_t> SymbolDialog(int16_t library, int16_t placement, int16_t spacing, int16_t count,
                                         const char* name, std::vector<float> sizes = {1},
                                         std::vector<float> distances = {}) {
  std::vector<uint8_t> r(SymbolParams::kSize, 0);
  RecSetI16(r.data(), SymbolParams::kLibrary, library);
  RecSetI16(r.data(), SymbolParams::kPlacement, placement);
  RecSetI16(r.data(), SymbolParams::kSpacing, spacing);
  RecSetI16(r.data(), SymbolParams::kCount, count);
  // The sizes are floats 4 bytes apart: {1, 2, 3} goes to kSizes, kSizes + 4 and kSizes + 8.
  // Places past the end of the list stay 0. The list has to fit the record's own, as nothing here
  // cuts it.
  for (size_t i = 0; i < sizes.size(); ++i) RecSetF32(r.data(), SymbolParams::kSizes + 4 * i, sizes[i]);
  // Left empty, as by default, the distances all stay 0, which suits the placements that do not go
  // by distance.
  for (size_t i = 0; i < distances.size(); ++i) RecSetF32(r.data(), SymbolParams::kDistances + 4 * i, distances[i]);
  std::memcpy(r.data() + SymbolParams::kName, name, std::strlen(name));
  RecSetI16(r.data(), SymbolParams::kState, 7);
  return r;
}
