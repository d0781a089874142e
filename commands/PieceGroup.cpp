// Group 2, first parameter 5: the piece commands. The group prepares, per size, the
// attribute block the piece tool takes (with points placed relative to a frame line
// carried from the first size to the others) and the value references of the
// transformations; a failing size ends the loop and takes back what the sizes before
// it changed.
#include <cmath>
#include <cstring>
#include <optional>
#include <string>

#include "base/ElementKinds.h"
#include "base/TextTable.h"
#include "commands/CommandGroups.h"
#include "commands/GroupSizes.h"
#include "control/DesignController.h"
#include "control/ParamBranches.h"
#include "pattern/JournalStep.h"
#include "pattern/PatternData.h"
#include "pattern/Shape.h"
#include "tools/modify/ModifyTool.h"
#include "tools/piece/PieceTool.h"
#include "tools/piece/SeamElements.h"

namespace {

constexpr size_t kPieceRecord = 25118;
constexpr size_t kPlacementMode = 34;
constexpr int kBlockEntries = 30;
constexpr float kFlatSpan = 0.001f;
constexpr int32_t kTextGrainLineRefused = 21816, kTextAddToPieceRefused = 21817;

// The ratios of a frame-relative point, computed on the first size and kept.
struct FrameRatios {
  bool set = false;
  float rx = 1, ry = 1;
};

// The frame line's first two points in this size; false when its element is missing.
bool FramePoints(CDesignController& c, CGeoRef frame, float p[4]) {
  CPatternData* data = nullptr;
  int32_t id = 0;
  g_geometry.GetTagPoint(g_geometry.GetComponents(frame, 1, 1), &data, &id);
  CShape shape;
  if (id == 0 || c.GetElement(id, shape) == 0 || shape.GetType() < 0) return false;
  float all[64] = {};
  if (shape.GetPoints(all) < 2) return false;
  std::memcpy(p, all, 4 * sizeof(float));
  return true;
}

bool IsFramePoint(CGeoRef point) {
  char tag[256] = {};
  g_geometry.GetTagText(point, tag);
  return std::strncmp(tag, "FRM", 3) == 0;
}

// A point of placement mode 5 or 6 for this size: the first size fixes the ratios,
// later sizes place the point by them on their own frame line. false when the frame
// element is missing in this size (the size is passed over).
bool PlaceOnFrame(CDesignController& c, CGeoRef frame, CGeoRef* point, FrameRatios& ratios) {
  if (!IsFramePoint(*point)) return true;
  float f[4] = {};
  if (!FramePoints(c, frame, f)) return false;
  CExpansion x;
  g_geometry.Expand(g_geometry.GetComponents(*point, 1, 1), x);
  const FPoint p = x.First();
  const float sx = f[2] - f[0], sy = f[3] - f[1];
  if (!ratios.set) {
    ratios.set = true;
    ratios.rx = std::abs(sx) <= kFlatSpan ? 1.0f : (p.x - f[0]) / sx;
    ratios.ry = std::abs(sy) <= kFlatSpan ? 1.0f : (p.y - f[1]) / sy;
    return true;
  }
  const float nx = std::abs(sx) <= kFlatSpan ? p.x : f[0] + ratios.rx * sx;
  const float ny = std::abs(sy) <= kFlatSpan ? p.y : f[1] + ratios.ry * sy;
  *point = g_geometry.MakePoint(&nx, &ny);
  return true;
}

// The picks of an element slot for size k: a slot rebuilt over the sizes holds a
// composite per size; picks made live in the shown size serve every size as they
// are, and the piece tool takes each picked element in the size it works in.
CGeoRef PickSlot(const CSizeLoop& sizes, CGeoRef slot, int k) {
  if (CGeometryEngine::GetComponentCount(slot) == 0) return {};
  if (g_geometry.GetComponents(slot, 1, 1).GetKind() == kRefComposite) return sizes.Component(slot, k);
  return slot;
}

// B[1] and B[2] by the placement mode from the slots of the mode (0: one slot; 5 and
// 6: a frame and a point). false when the size is passed over.
bool FillPlacement(CDesignController& c, const CSizeLoop& sizes, int k, const CGeoRef* refs, int16_t mode,
                   const int slots[5], CGeoRef block[kBlockEntries], FrameRatios& ratios) {
  if (mode == 0) {
    block[1] = PickSlot(sizes, refs[slots[0]], k);
  } else if (mode == 5 || mode == 6) {
    const int at = mode == 5 ? 1 : 3;
    block[1] = PickSlot(sizes, refs[slots[at]], k);
    block[2] = PickSlot(sizes, refs[slots[at + 1]], k);
    return PlaceOnFrame(c, block[1], &block[2], ratios);
  }
  return true;
}

using R = CommandRows::Row;

// One piece command: the row its record names, and what the group has.
struct PieceCall {
  CDesignController& c;
  const CommandTools& tools;
  R row;
  int16_t offset;  // the second's place in the row
  CGeoRef* refs;
};

// Shrinkage applied (by the record's choice and factors) or removed.
int16_t Shrinkage(PieceCall& p) {
  CDesignController& c = p.c;
  CGeoRef* refs = p.refs;
  if (!CToolGroup::Present(c, p.tools.modify, "modify tool")) return GroupResult::kDone;
  CModifyTool& modify = *p.tools.modify;
  if (p.offset == 1) return ToolOutcome(modify.ScaleElements(c, 18, refs));
  CParRecord record(108);
  if (!record.Read(16085)) return GroupResult::kFailed;
  // Without repeated passes the operation gets a zero pass record.
  CParRecord passes(108);
  if (record.Word(42) == 1) passes.Read(16091);
  const int16_t choice = record.Word(0);
  if (choice != 0 && choice != 1) return GroupResult::kDone;
  CIntArray list;
  c.GetApplySizes(list);
  const int n = list.GetSize();
  refs[1] = ValueCells(record.Float(2 + 4 * static_cast<size_t>(choice)), n);
  refs[2] = ValueCells(record.Float(22 + 4 * static_cast<size_t>(choice)), n);
  return ToolOutcome(modify.ScaleElements(c, static_cast<int16_t>(14 + choice), refs, passes.Bytes().data()));
}

int16_t Positions(PieceCall& p) {
  if (!CToolGroup::Present(p.c, p.tools.piece, "piece tool")) return GroupResult::kDone;
  CPieceTool& tool = *p.tools.piece;
  return ToolOutcome(p.row == R::kMarkPiecePositions ? tool.MarkPiecePositions(p.c) : tool.RestorePiecePositions(p.c));
}

// Each size's piece divided along that size's picked lines; the result is "done"
// whatever the sizes made of it.
int16_t Divide(PieceCall& p) {
  if (!CToolGroup::Present(p.c, p.tools.piece, "piece tool")) return GroupResult::kDone;
  CSizeLoop sizes(p.c);
  for (int k = 0; k < sizes.Count(); ++k) {
    sizes.Enter(k);
    p.tools.piece->DividePiece(p.c, PickSlot(sizes, p.refs[0], k));
    sizes.Leave();
  }
  return GroupResult::kDone;
}

// Pieces made, extracted, given their information or put back, size by size.
int16_t EachSize(PieceCall& p) {
  CDesignController& c = p.c;
  CGeoRef* refs = p.refs;
  if (!CToolGroup::Present(c, p.tools.piece, "piece tool")) return GroupResult::kDone;
  CPieceTool& tool = *p.tools.piece;
  CParRecord record(kPieceRecord);
  record.Read(p.row == R::kMakePiece ? 11233 : p.row == R::kExtractPiece ? 11246 : 12207);
  const int16_t mode = record.Word(kPlacementMode);
  CPatternData* data = c.GetPatternData();
  int16_t result = GroupResult::kDone;
  FrameRatios ratios;
  CSizeLoop sizes(c);
  // The sizes before keep nothing of a command that failed in a later one.
  CJournalStep command(data, CJournalStep::Open::kJoin);
  // A piece made anew gets its seam lines when the command ends.
  std::optional<CSeamGrowthScope> growth;
  if (p.row == R::kMakePiece) growth.emplace(c);
  for (int k = 0; k < sizes.Count(); ++k) {
    sizes.Enter(k);
    CGeoRef block[kBlockEntries];
    int32_t answer = 0;
    if (p.row == R::kPieceToBase) {
      answer = tool.MergeIntoBaseLayer(c, PickSlot(sizes, refs[0], k));
    } else if (p.row == R::kMakePiece || p.row == R::kPieceAttributes) {
      static constexpr int kSlots[5] = {3, 4, 5, 6, 7};
      block[0] = PickSlot(sizes, refs[0], k);
      if (!FillPlacement(c, sizes, k, refs, mode, kSlots, block, ratios)) continue;
      // The information's block: 0 the pieces, 1 and 2 the grain line's picks.
      answer = p.row == R::kMakePiece ? tool.ExtractPiece(2, 1, c, block)
                                      : tool.ModifyPieceAttributes(c, block[0], block[1], block[2]);
    } else {
      // Extraction: the source block from slots 1, 4 and 13; slot 21 is past the 20
      // input slots and stays empty.
      CGeoRef source[kBlockEntries];
      source[1] = PickSlot(sizes, refs[1], k);
      source[4] = PickSlot(sizes, refs[4], k);
      source[13] = PickSlot(sizes, refs[13], k);
      const CGeoRef piece = tool.ExtractPiece(c, source, &block[4]);
      if (CGeometryEngine::GetComponentCount(piece) == 0) {
        answer = 1;
      } else {
        block[0] = piece;
        block[5] = PickSlot(sizes, refs[6], k);
        block[6] = PickSlot(sizes, refs[4], k);
        static constexpr int kSlots[5] = {15, 16, 17, 18, 19};
        if (!FillPlacement(c, sizes, k, refs, mode, kSlots, block, ratios)) continue;
        const int16_t w1 = record.Word(25084), w2 = record.Word(25086);
        if (w2 == 1) block[3] = source[13];
        answer = tool.ExtractPiece(2, static_cast<int16_t>(w2 + 2 * (2 - w1)), c, block);
      }
    }
    if (answer != 0) {
      result = GroupResult::kFailed;
      break;
    }
    sizes.Leave();
  }
  if (result != GroupResult::kFailed) {
    if (growth) growth->Grow();
    command.Keep();
  }
  return result;
}

// The grain line through two points, or elements added to a piece, size by size in
// one undo step, then the view drawn again; a command that changed no size changes
// nothing and says what to pick.
int16_t OnMadePieces(PieceCall& p) {
  CDesignController& c = p.c;
  if (!CToolGroup::Present(c, p.tools.piece, "piece tool")) return GroupResult::kDone;
  CPieceTool& tool = *p.tools.piece;
  CJournalStep command(c.GetPatternData(), CJournalStep::Open::kJoin);
  bool changed = false;
  CSizeLoop sizes(c);
  for (int k = 0; k < sizes.Count(); ++k) {
    sizes.Enter(k);
    const CGeoRef piece = PickSlot(sizes, p.refs[0], k), second = PickSlot(sizes, p.refs[1], k);
    const int16_t answer = p.row == R::kPieceGrainLine ? tool.SetGrainLine(c, piece, second)
                                                       : tool.AddToPiece(c, piece, second);
    changed = changed || answer == 0;
    sizes.Leave();
  }
  if (!changed) {
    char text[256] = {};
    g_textTable.Query(1, p.row == R::kPieceGrainLine ? kTextGrainLineRefused : kTextAddToPieceRefused, text);
    if (c.GetFramePort() != nullptr) c.GetFramePort()->ShowMessage(text);
    return GroupResult::kFailed;
  }
  command.Keep();
  // The piece's old grain line or the moved elements' old colours go from the screen.
  if (p.tools.windows != nullptr) p.tools.windows->RedrawView();
  return GroupResult::kDone;
}

struct PieceRow {
  R row;
  int16_t (*run)(PieceCall&);
};
constexpr PieceRow kPieceRows[] = {
    {R::kMakePiece, EachSize},           {R::kExtractPiece, EachSize},        {R::kDividePiece, Divide},
    {R::kPieceAttributes, EachSize},     {R::kPieceToBase, EachSize},         {R::kMarkPiecePositions, Positions},
    {R::kRestorePiecePositions, Positions}, {R::kPieceShrinkage, Shrinkage},
    {R::kPieceGrainLine, OnMadePieces},   {R::kAddToPiece, OnMadePieces},
};
static_assert(BindsEveryRow(2, 5, kPieceRows));

}  // namespace

int16_t CEditGroup::Pieces(CDesignController& c, const CommandRows::CommandRow& named, int16_t second, CGeoRef* refs) {
  PieceCall p{c, m_tools, named.row, static_cast<int16_t>(second - named.secondLow), refs};
  return BindingOf(named.row, kPieceRows)->run(p);
}
