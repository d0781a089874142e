// PatternDesignInfo: the design information a pattern stream stores ahead of its
// pieces (style, author, season, sort, note, where it was saved, and a name and
// value per size).
#pragma once
#include <cstdint>

// Sizes of the members, terminator included.
constexpr int kStyleNameSize = 32;
constexpr int kAuthorSize = 32;
constexpr int kSortSize = 20;
constexpr int kNoteSize = 32;
constexpr int kFilePathSize = 256;
constexpr int kSizeNameSize = 20;
constexpr int kSizeSlots = 50;

// Zero-terminated GBK texts.
struct PatternDesignInfo {
  char m_styleName[kStyleNameSize] = {};
  char m_author[kAuthorSize] = {};
  int16_t m_season = -1;  // -1 unset, else 0 to 3
  char m_sort[kSortSize] = {};
  char m_note[kNoteSize] = {};
  char m_filePath[kFilePathSize] = {};  // where the style was last saved
  char m_sizeNames[kSizeSlots][kSizeNameSize] = {};
  // One value per size; the first is also the grading-run switch
  // (CPatternData::IsGradingRun).
  float m_sizeValues[kSizeSlots] = {};
};
