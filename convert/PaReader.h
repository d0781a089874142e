// CPaReader and CPa3Reader: a PA1/PA2 pair, or a PA3 file with its pair and its
// ".pxy" and ".siz" companions, read into a pattern document: one piece per size,
// one layer per garment piece, the drawing records as elements, piece attributes
// with materials, then the outline pass (or only the mark attachment).
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/ByteSpan.h"
#include "convert/FileOptions.h"
#include "convert/PaFileStore.h"

class CPa3File;
class CPatternData;
class CPatternModel;

class CPaReader : public CPaFileStore {
 public:
  CPaReader() = default;
  ~CPaReader() override = default;

  // Reads the pair of `path` (its ".pa1" or ".pa2") into `data`, emptied first,
  // keeping piece colours apart from `background`. False without pattern data or
  // when the pair was refused (PairResult() as OpenPair answered, ReadError() where a
  // damaged file failed), names no size, or a record of it could not be read
  // (ReadError()); the pattern is then left empty.
  bool Read(const char* path, uint32_t background, CPatternData* data);
  // The marker program's entry: one reader for one file.
  static bool ReadPattern(const char* path, uint32_t background, CPatternData* data);

  // The pieces of the loaded and locked store (mode 2 is the only one). A record
  // that cannot be read is passed over and noted in ReadError().
  void BuildPieces(int16_t mode, uint32_t background, CPatternModel& model);
  void FinishPieces();
  void AttachMarks();
  const CReadError& ReadError() const { return m_readError; }
  int PairResult() const { return m_pairResult; }
  CPatternData* GetPatternData() const { return m_data; }
  // The options the last Read went by; a test may set them before BuildPieces.
  FileOptionsBlock m_options;

 private:
  CPatternData* m_data = nullptr;
  CReadError m_readError;
  int m_pairResult = kOk;
};

class CPa3Reader : public CPaFileStore {
 public:
  CPa3Reader() = default;
  ~CPa3Reader() override = default;

  // Reads x.pa3 with x.pa1, x.pa2 and, when present, x.pxy and x.siz. False without
  // pattern data, when the pair names no size, or when the pair, the ".pa3" or a
  // companion that is present could not be read (ReadError() says which and where);
  // the pattern is then left empty.
  bool Read(const char* path, uint32_t background, CPatternData* data);
  void BuildPieces(const CPa3File& file, uint32_t background, CPatternModel& model);
  void FinishPieces();
  void AttachMarks();
  const CReadError& ReadError() const { return m_readError; }
  FileOptionsBlock m_options;

  // What the builder leaves for the later steps.
  int m_sizeCount = 0;
  int m_longestName = 0;
  int32_t m_slotPieces[kPaSizeSlots] = {};

  // One notch drawing of a PA3 piece, its parts x1, y1, x2, y2 (an arc gives only
  // its centre, at the start of part 2).
  struct CNotchDrawing {
    int16_t number = 0;
    int32_t garment = 0;
    int32_t sizePiece = 0;
    int16_t shape = 0;  // line kind - 9
    int16_t partCount = 0;
    float parts[3][4] = {};
  };
  // The mark point and direction point of a drawing; false when its parts give none.
  static bool NotchMarkPoints(const CNotchDrawing& d, FPoint* p, FPoint* q);

 private:
  bool ReadValueColumns(const std::string& path);
  void AddGradingRules(const CPa3File& file);
  bool ReadSizeTable(const std::string& path);
  bool Fail(const CReadError& error);

  CPatternData* m_data = nullptr;
  CReadError m_readError;
  std::vector<CNotchDrawing> m_notches;
};

// The failure of a pair whose header names no size.
CReadError NoSizeError();

// The PA3 rule code's stored code and its text rewritten; 0 for a code that makes
// no rule. `variableNonZero` says whether a grading variable (a value column) has
// a value above 0.001 in magnitude for some size.
int16_t RewritePa3Rule(int16_t code, const std::string& text, const std::function<bool(int)>& variableNonZero,
                       std::string* out);
