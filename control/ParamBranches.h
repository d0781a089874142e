// The execute steps that read a dialog's parameter record and send the script down
// the branch its choices call for, and the few that write a record for a following
// dialog (flip switches, the move-rule point, the nearest special element, the
// repeated passes of the notch group dialog).
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "base/FPoint.h"
#include "formula/CurveSet.h"
#include "control/DesignController.h"

// One fixed record of a ".par" file, read and written after its one-int block;
// words, ints and floats little-endian at byte offsets. Reads outside the record
// answer 0 and writes outside it are dropped.
class CParRecord {
 public:
  explicit CParRecord(size_t size) : m_bytes(size, 0) {}
  // "$$" and the number in the Par folder; false (and zeros) when missing.
  bool Read(int32_t fileNumber);
  bool Write(int32_t fileNumber, int32_t leadingInt = 0) const;
  static std::string PathOf(int32_t fileNumber);

  int16_t Word(size_t offset) const;
  int32_t Int(size_t offset) const;
  float Float(size_t offset) const;
  void SetWord(size_t offset, int16_t value);
  void SetInt(size_t offset, int32_t value);
  void SetFloat(size_t offset, float value);
  std::vector<uint8_t>& Bytes() { return m_bytes; }
  const std::vector<uint8_t>& Bytes() const { return m_bytes; }

 private:
  std::vector<uint8_t> m_bytes;
};

// The dialog records the branch steps read, by their action code (also the number of
// their "$$" file in the Par folder).
namespace branch_record {
inline constexpr uint16_t kLengthModification = 10808;
inline constexpr uint16_t kZoomAndShrink = 10824;
inline constexpr uint16_t kSymbolPlace = 11109;
inline constexpr uint16_t kPleat = 11201;
inline constexpr uint16_t kDart = 11206;
inline constexpr uint16_t kSplit = 11227;
inline constexpr uint16_t kPartAttribute = 11233;
inline constexpr uint16_t kDartDrawnLegs = 11248;
inline constexpr uint16_t kDartVariant = 11250;
inline constexpr uint16_t kSplitByValues = 11251;
inline constexpr uint16_t kSeamCorner = 11803;
inline constexpr uint16_t kPartAttributeInfo = 12207;
inline constexpr uint16_t kPartsPastePlaced = 12703;
inline constexpr uint16_t kSymmetryReference = 12806;
inline constexpr uint16_t kPointByValues = 12901;
inline constexpr uint16_t kFlipDragged = 13003;
inline constexpr uint16_t kAlignment = 14301;
inline constexpr uint16_t kMovePointInfo = 14302;
inline constexpr uint16_t kNearestSpecialText = 14820;
inline constexpr uint16_t kZoomShrinkPass = 16085;
}  // namespace branch_record

// The record length of a branch code's record (0: the code has no branch row).
int32_t BranchRecordSize(uint16_t action);
// The branch of a table row from its record (zeros when missing): `present` whether
// the file was there; `sixthComponents` the component count of reference 6 (11227).
StepAnswer BranchOnRecord(uint16_t action, int16_t sub, const CParRecord& record, bool present,
                          int sixthComponents);
// 11109 on a read record: the flag byte of the loaded symbol (-1 when none was loaded,
// taken as clear).
StepAnswer BranchOnSymbolRecord(const CParRecord& record, int symbolFlag);

// The record of a new pass of the repeated dialog (108 bytes): `passes` (n) the
// passes so far, `collected` the components of the collected reference; the pass's
// choice is the record's word 0. false when n is outside the record's five pass
// slots: nothing is written then.
bool FillPassRecord(CParRecord& record, int passes, int collected);

// An entry of the special-element text table.
struct SpecialTextEntry {
  int32_t number = 0;
  int16_t type = 0;
  float x = 0;
  float y = 0;
  char texts[2][80] = {};
};
// The anchor of an entry by its type; false for a type without one (1 to 8 have one).
bool SpecialAnchor(const SpecialTextEntry& e, FPoint* anchor);
// The entry nearest to p within 2.5 in x and y by the sum of the two distances (an
// earlier entry wins a tie); -1 when none. Entries of an unknown type are skipped.
int NearestSpecialEntry(std::span<const SpecialTextEntry> entries, FPoint p);

// What the record branches need from the subsystems above.
class CRecordBranchPort {
 public:
  virtual ~CRecordBranchPort() = default;
  // The flag byte of the symbol named in a library (user library when `user`), -1 when
  // it cannot be loaded.
  virtual int SymbolFlag(const char* name, bool user) = 0;
  // The special-element text table of the controller's pattern.
  virtual std::vector<SpecialTextEntry> SpecialTexts(CDesignController& c) = 0;
  // The grading-rule entry of a point number (1-based) in the controller's pattern, -1
  // when none.
  virtual int32_t FindGradePoint(CDesignController& c, int32_t point) = 0;
  // The dragged feedback element erased at the script's device point; that point in
  // world units.
  virtual FPoint EraseFeedback(CDesignController& c) = 0;
  // The feedback element drawn again, first flipped about the axis from a to b when
  // `flip` is set.
  virtual void DrawFeedback(CDesignController& c, bool flip, FPoint a, FPoint b) = 0;
};

class CRecordBranchSteps : public CStepFamily {
 public:
  explicit CRecordBranchSteps(CRecordBranchPort* port = nullptr) : m_port(port) {}
  StepAnswer RunStep(CDesignController& c, uint16_t action, int16_t sub, CGeoRef* refs) override;

 private:
  StepAnswer Step11109(int16_t sub);
  StepAnswer Step13003(CDesignController& c, int16_t sub);
  StepAnswer Step14302(CDesignController& c, CGeoRef* refs);
  StepAnswer Step14820(CDesignController& c, CGeoRef* refs);
  StepAnswer Step16085(CDesignController& c, int16_t sub);

  CRecordBranchPort* m_port;
};

// What the curve library's placement steps need from the frame.
class CCurveLibraryPort {
 public:
  virtual ~CCurveLibraryPort() = default;
  virtual void ShowStatus(const char* text) = 0;
  virtual bool LibraryToolBarVisible() = 0;
  // The bar's visible style set or cleared and the frame's layout recalculated.
  virtual void SetLibraryToolBarVisible(bool visible) = 0;
  // The world point at the centre of the view's box.
  virtual FPoint ViewCentre(CDesignController& /*c*/) { return {}; }
  // The cursor moved onto a world point of the view (client to screen).
  virtual void MoveCursorTo(CDesignController& /*c*/, FPoint /*world*/) {}
  // The script's stored curve drawn as feedback (highlighted when asked).
  virtual void DrawStoredCurve(CDesignController& /*c*/, bool /*highlighted*/) {}
  // The script's rubber band of the kind started at a world point.
  virtual void StartRubberBand(CDesignController& /*c*/, FPoint /*world*/, int16_t /*kind*/) {}
};

// The reference curve (the middle one) of a family moved so that the family's
// reference point lies on `at`: its points and the trim cell after them; empty for
// an empty family.
std::vector<FPoint> PlaceAtReference(const CCurveFamily& family, FPoint at);

// The status text of a library curve laid between two points: text 10041 and the
// length in the display unit, "[text:length]".
std::string LibraryLengthText(float centimetres);

// Curve library placement: 10605 a library curve laid between two points; 10606 the
// curve board: 1 and 5 its tool bar shown and hidden, 2 its curve placed at the
// view's centre as the script's stored curve, 3 that curve drawn, 4 the rubber band
// started at its centre.
class CCurveLibrarySteps : public CStepFamily {
 public:
  explicit CCurveLibrarySteps(CCurveLibraryPort* port = nullptr) : m_port(port) {}
  StepAnswer RunStep(CDesignController& c, uint16_t action, int16_t sub, CGeoRef* refs) override;

 private:
  StepAnswer Board(CDesignController& c, int16_t sub);
  CCurveLibraryPort* m_port;
};
