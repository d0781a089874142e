// CTextTool (g_textTool): the text commands of the pattern view. Texts placed at
// points, fitted into a box or on a leader's underline (11001); picked texts given
// new records (11004), texts of the shown pieces replaced or deleted by their text
// (11005), a text refitted into a box (11006); and the text table placed from its
// file (11010). Centimetres, y up, angles in degrees counter-clockwise. What each size
// makes goes into that size, under the numbers the first size gave.
#pragma once
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "base/FPoint.h"
#include "control/CommandTool.h"
#include "geometry/GeometryEngine.h"

class CToolController;

// The text dialog's record, shared by "$$11001", "$$11004" and "$$11005" (29634 bytes
// after the one-int block).
namespace TextParams {
constexpr size_t kSize = 29634;
constexpr size_t kMode = 0;           // 11001: 0 at points, 1 in a box, 2 leader; 11005: 0 replace, 1 delete
constexpr size_t kSearch = 2;         // 256 bytes
constexpr size_t kReplacement = 258;  // 256 bytes
constexpr size_t kTextRoom = 256;
constexpr size_t kRecord = 514;       // the new text's 288-byte record
constexpr size_t kPickCount = 802;
constexpr size_t kRecords = 804;      // one 288-byte record per picked text
constexpr int kMaxPicked = 100;
constexpr size_t kFlags = 29604;
constexpr size_t kFactor = 29624;     // float: size factor of the next text, 0 for none
constexpr size_t kRotation = 29628;   // float: placement rotation in degrees
constexpr size_t kState = 29632;      // 7 confirmed, 8 cancelled
}  // namespace TextParams

// Input slots the text commands' scripts fill (0-based).
namespace TextSlots {
constexpr int kPicked = 0;     // 11004, 11006: the texts
constexpr int kBox = 1;        // 11006: the box's two corners
constexpr int kAtPoints = 2;   // 11001 mode 0: the points
constexpr int kFitBox = 3;     // 11001 mode 1: the box's corners (the last two)
constexpr int kLeader = 4;     // 11001 mode 2: 2 or 3 leader points
constexpr int kTableBox = 2;   // 11010 layout 1: two corners
constexpr int kTablePoints = 3;  // 11010 layout 0: the tables' centres
}  // namespace TextSlots

// Each size's element (a piece id with what it made) inserted into that size; the
// elements of every size share the numbers of the first size that made any. Sizes
// that made nothing are passed over, so no later size's elements land in them.
void InsertMadePerSize(CToolController& c, const std::vector<std::pair<int32_t, CGeoRef>>& made);

// The points among a reference's components, in order (other components passed over).
std::vector<FPoint> PointsIn(const CGeoRef& r);

// The layer the picked points come from: the one layer of every element they name,
// else 1 (several layers, or free points).
int32_t LayerOfPoints(CToolController& c, const CGeoRef& points);

class CTextTool : public CCommandTool {
 public:
  CTextTool() = default;
  ~CTextTool() override = default;

  // 11001 with the record of "$$11001". A size factor set by the view applies to this
  // placing once (all sizes) and is cleared in the file when a text was made. 0.
  int16_t InputText(CToolController& c, CGeoRef* refs);
  // Mode 1 modify (records of "$$11004" given to the picked texts, in pick order; at
  // most 100 texts take one, further picks stay as they are), 2 replace or delete by
  // text ("$$11005"), 3 refit a text into a box. 0.
  int16_t EditTexts(int16_t mode, CToolController& c, CGeoRef* refs);
  // The step before placing for 11001 and 11010: the script's next step chosen from
  // the dialog's record, and the text or table shown at the cursor. 0.
  int16_t PrepareStep(CToolController& c);
  // 11010: the table of the file "$$11010" names placed in every size. 0.
  int16_t LayoutTextTable(CToolController& c, CGeoRef* refs);

 private:
  void PrepareTextTable(CToolController& c);
};

extern CTextTool g_textTool;

// The step's device point for the feedback: the cursor's place in the view, or the
// centre of the view when the cursor is outside it; false without a painter.
bool FeedbackPoint(CToolController& c, int32_t device[2], FPoint* world);
