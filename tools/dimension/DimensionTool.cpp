// The dimension tool object and its mark commands: marks set from the mark dialog's
// record, marks cleared, and the free dimension between two points.
#include "tools/dimension/DimensionTool.h"

#include <cstring>
#include <vector>

#include "base/ElementId.h"
#include "base/ElementKinds.h"
#include "base/RecordLayout.h"
#include "control/ToolController.h"
#include "control/ParamBranches.h"
#include "pattern/ElementPainter.h"
#include "pattern/PieceElement.h"
#include "pattern/ShapeGroup.h"
#include "pattern/Shape.h"
#include "tools/draw/DrawSizes.h"
#include "tools/draw/DrawTool.h"
#include "tools/modify/ModifyTool.h"

// Applies dimension-mark flags from a dialog record to shapes, clears them again, and draws a
// measured line between two points. The three commands share one pattern: a size loop enters each
// target piece, the work is done there, and the loop leaves it before the next. Marking and
// clearing fetch a stored element into a local shape, change its flags, draw it if the piece is
// shown, and write it back with UpdateElement. The point distance stores no line; it only collects
// placement points and inserts them after the loop.
CDimensionTool g_dimensionTool;

namespace {

// Change codes the model journals the element updates under.
constexpr int16_t kUpdateMarks = 24;
constexpr int16_t kUpdateCleared = 16;
constexpr int16_t kDrawNormal = 0;
constexpr int16_t kDrawErase = -4;
// Both files are read with the same MarkRec layout; the MarkFields argument decides which of the
// fields count.
constexpr int32_t kElementMarkFile = 12401;
constexpr int32_t kPointMarkFile = 12416;

constexpr uint32_t kFlagLength = 0x1;
constexpr uint32_t kFlagLengthText = 0x2;
constexpr uint32_t kFlagWidth = 0x4;
constexpr uint32_t kFlagHeight = 0x8;
constexpr uint32_t kFlagChord = 0x10;
constexpr uint32_t kFlagLinkValues = 0x200;
// Each side has one bit for off and one for on; ApplyMarkRecord sets one of the two for each side.
constexpr uint32_t kFlagFirstSideOff = 0x10000, kFlagFirstSideOn = 0x20000;
constexpr uint32_t kFlagSecondSideOff = 0x40000, kFlagSecondSideOn = 0x80000;
constexpr uint32_t kFlagStyledCopy = 0x200000;
constexpr uint32_t kFlagUnitName = 0x1000000;
// The division styles 2 to 5 of the units-digit check box.
constexpr uint32_t kFlagDivision[4] = {0x20, 0x40, 0x80, 0x100};

bool Live(const CShape& shape) { return shape.GetType() != -1 && shape.GetType() != kGeomEmpty; }

// Affects the display only: with no painter, or a piece that is not shown, the callers still
// update the element.
void DrawIfShown(CToolController& c, CShape& shape, int16_t mode) {
  if (c.GetPainter() != nullptr && c.IsCurrentPieceShown()) c.GetPainter()->DrawShape(&shape, mode, c.GetPatternData());
}

// The mark record of a file, false when the file is not there.
bool ReadMarkRecord(int32_t file, CParRecord& record) { return record.Read(file); }

}  // namespace

// Works on the flags the shape already has. A check box that is not 1 leaves its flag alone, so
// applying a record adds to earlier marks and does not replace them.
void ApplyMarkRecord(const uint8_t* rec, MarkFields fields, CShape& shape) {
  const bool all = fields == MarkFields::kElement;
  const auto set = [&](size_t offset, uint32_t flag) {
    if (RecI16(rec, offset) == 1) shape.SetFlag(flag);
  };
  shape.SetFlag(RecI16(rec, MarkRec::kFirstSide) != 0 ? kFlagFirstSideOn : kFlagFirstSideOff);
  shape.SetFlag(RecI16(rec, MarkRec::kSecondSide) != 0 ? kFlagSecondSideOn : kFlagSecondSideOff);
  // Size and text are taken over only with the switch at 1; otherwise the shape keeps the ones it
  // had.
  if (all && RecI16(rec, MarkRec::kTextSwitch) == 1) {
    shape.SetFlag(kFlagStyledCopy);
    shape.m_markSize = RecF32(rec, MarkRec::kValue);
    shape.m_name.Set(reinterpret_cast<const char*>(rec + MarkRec::kText),
                     RecTextLen(rec, MarkRec::kText, MarkRec::kTextRoom));
  }
  if (RecI16(rec, MarkRec::kUnitName) == 1)
    shape.SetFlag(kFlagUnitName);
  else
    shape.ClearFlag(kFlagUnitName);
  if (all) set(MarkRec::kLength, kFlagLength);
  set(MarkRec::kWidth, kFlagWidth);
  set(MarkRec::kHeight, kFlagHeight);
  set(MarkRec::kChord, kFlagChord);
  if (all) set(MarkRec::kLinkValues, kFlagLinkValues);
  // The units digit is the check box, the rest the style: 31 gives style 3 and sets 0x40, while 30
  // sets nothing. The range test also keeps the table index within 0 to 3.
  const int16_t division = RecI16(rec, MarkRec::kDivision);
  const int style = division / 10;
  if (division % 10 == 1 && style >= 2 && style <= 5) shape.SetFlag(kFlagDivision[style - 2]);
  if (all) set(MarkRec::kLengthText, kFlagLengthText);
}

// The record is read before the loop, so a failed read returns 1 with no element changed. Picks
// that name no element, or a missing or empty one, are skipped.
int16_t CDimensionTool::MarkDimensions(CToolController& c, CGeoRef* refs) {
  CParRecord record(MarkRec::kSize);
  if (!ReadMarkRecord(kElementMarkFile, record)) return 1;
  CDrawSizeLoop sizes(c, false);
  for (int k = 1; k <= sizes.Count(); ++k) {
    const int32_t piece = sizes.Enter(k);
    const CGeoRef picks = PieceSlot(refs[0], k, piece);
    const uint16_t n = CGeometryEngine::GetComponentCount(picks);
    for (uint16_t j = 1; j <= n; ++j) {
      const int32_t id = PickedId(g_geometry.GetComponents(picks, j, j));
      CShape shape;
      if (id == 0 || c.GetElement(id, shape) == 0 || !Live(shape)) continue;
      ApplyMarkRecord(record.Bytes().data(), MarkFields::kElement, shape);
      DrawIfShown(c, shape, kDrawNormal);
      c.UpdateElement(kUpdateMarks, id, shape);
    }
    sizes.Leave();
  }
  return 0;
}

int16_t CDimensionTool::ClearDimensionMarks(CToolController& c, int16_t variant, CGeoRef* refs) {
  CDrawSizeLoop sizes(c, false);
  for (int k = 1; k <= sizes.Count(); ++k) {
    const int32_t piece = sizes.Enter(k);
    std::vector<int32_t> ids;
    if (variant == 1) {
      // Picks made in the shown size name the same numbers in each target piece.
      const CGeoRef picks = refs != nullptr ? PieceSlot(refs[0], k, piece) : CGeoRef{};
      const uint16_t n = CGeometryEngine::GetComponentCount(picks);
      for (uint16_t j = 1; j <= n; ++j) {
        const int32_t id = PickedId(g_geometry.GetComponents(picks, j, j));
        if (id != 0) ids.push_back(id);
      }
    } else {
      // The ids are gathered first, so the updates below do not run while this list is being
      // walked.
      CShapeRefList list;
      c.GetPieceElements(piece, list);
      for (int i = 0; i < list.GetSize(); ++i)
        if (const auto* instance = dynamic_cast<const CPieceElement*>(list.GetAt(i)))
          ids.push_back(PackElementId(instance->m_elementNumber, piece, 0));
    }
    for (int32_t id : ids) {
      CShape shape;
      if (c.GetElement(id, shape) == 0 || !Live(shape)) continue;
      // The erase has to come before ClearFlag, while the shape still carries the marks to be
      // wiped; the element is then redrawn without them.
      DrawIfShown(c, shape, kDrawErase);
      shape.ClearFlag(kDimensionMarkFlags);
      DrawIfShown(c, shape, kDrawNormal);
      c.UpdateElement(kUpdateCleared, id, shape);
    }
    sizes.Leave();
  }
  return 0;
}

int16_t CDimensionTool::MarkPointDistance(CToolController& c, CGeoRef* refs) {
  CParRecord record(MarkRec::kSize);
  if (!ReadMarkRecord(kPointMarkFile, record)) return 1;
  std::vector<CGeoRef> placements;
  {
    // The enclosing block ends the size loop object before the placement points are inserted.
    CDrawSizeLoop sizes(c, false);
    for (int k = 1; k <= sizes.Count(); ++k) {
      sizes.Enter(k);
      const CGeoRef points = PieceInput(refs[0], k);
      CGeoRef placement = g_geometry.GetComponents(PieceInput(refs[2], k), 1, 1);
      const CGeoRef line = g_geometry.MakeLine(g_geometry.GetComponents(points, 1, 1),
                                               g_geometry.GetComponents(points, 2, 2));
      CShape shape;
      // A piece without a usable line draws nothing, but its placement point is still collected
      // below.
      if (!line.IsEmpty() && g_geometry.StoreIntoShape(line, shape) == 0) {
        ApplyMarkRecord(record.Bytes().data(), MarkFields::kPointDistance, shape);
        if (c.GetPainter() != nullptr && c.IsCurrentPieceShown())
          g_geometry.DrawShapeMarks(c.GetPainter(), 1, &shape, &placement, kDrawNormal);
      }
      if (!placement.IsEmpty()) placements.push_back(placement);
      sizes.Leave();
    }
  }
  // With no placement point in any piece there is nothing to insert, and the command still
  // succeeds.
  if (placements.empty()) return 0;
  // The placement points go in once per target piece, as the draw commands' results do.
  const CGeoRef joined = g_geometry.JoinElements(CGeoRef{}, placements.data(), static_cast<int16_t>(placements.size()));
  AddComponentsForApplySizes(c, joined);
  return 0;
}
