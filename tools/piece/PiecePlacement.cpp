// CPieceTool::PlacePieceCopy: the steps of the piece copy command. Closed outlines
// are picked one after another, checked to close in every size of the command, then
// dragged as a copy that Ctrl or Shift clicks flip; the placing click hands the
// extraction its drag record and the elements found inside the outlines.
// The command is a step of the construction history: the outlines (input 2), the
// placing click with its flips (input 5) and the elements inside (input 9) are kept
// as the step's inputs, and when the step runs again over them (as the command
// ends, or in a replay) the last step builds the extraction's drag record from them
// in the first size, where the live run built it from the picks.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/BoundBox.h"
#include "base/ElementId.h"
#include "base/ElementKinds.h"
#include "base/Memory.h"
#include "base/TextTable.h"
#include "control/ToolController.h"
#include "control/ParamBranches.h"
#include "formula/CommandScript.h"
#include "formula/Formula.h"
#include "formula/StepStack.h"
#include "pattern/PatternData.h"
#include "pattern/PatternHandle.h"
#include "pattern/Shape.h"
#include "tools/piece/PieceTool.h"

namespace {

constexpr int32_t kPlaceCommand = 11246;
constexpr int32_t kTextNotClosed = 21814;
constexpr size_t kSettingsRecord = 25118;
constexpr size_t kNotchesTaken = 25080;  // notches come along (and must lie inside)
constexpr size_t kTextsTaken = 25082;    // texts and symbols the same
constexpr size_t kSourcesKept = 25078;   // the picked outlines stay where they are
constexpr size_t kMadePiece = 25084;     // the copy is made a piece with a grain line
constexpr size_t kUnfolded = 25086;      // the piece is unfolded about a picked line
constexpr size_t kGrainMode = 34;        // the current block's grain line mode
// Script steps (from 0) the options lead to.
constexpr int16_t kStepKept = 11, kStepMoved = 12, kStepFoldLine = 13, kStepNoFold = 14;
constexpr int16_t kStepGrainPoints = 15, kStepGrainAlong = 16, kStepGrainSquare = 18;
constexpr int kOutlineSlot = 1, kPlaceSlot = 4, kContentsSlot = 8;
constexpr float kBoxGrowth = 0.5f;
constexpr uint16_t kFlipFlags = 3;  // 1 about the vertical line, 2 about the horizontal one

void RecordSlot(CToolController& c, CCommandScript& script, CGeoRef* refs, int slot, const CGeoRef& value) {
  refs[slot] = value;
  script.m_pickedFirst[slot] = value;
  g_stepStack.UpdateStepRecords(&c, value, static_cast<int16_t>(slot));
}

std::vector<int32_t> PickedNumbers(const CGeoRef& r) {
  std::vector<int32_t> numbers;
  const uint16_t n = CGeometryEngine::GetComponentCount(r);
  for (uint16_t k = 1; k <= n; ++k) {
    CPatternData* data = nullptr;
    int32_t id = 0;
    const CGeoRef part = g_geometry.GetComponents(r, k, k);
    if (part.kind != kRefTagged || g_geometry.GetTagPoint(part, &data, &id) == 0 || id == 0) continue;
    const int32_t number = GetElementIdNumber(std::abs(id));
    if (std::find(numbers.begin(), numbers.end(), number) == numbers.end()) numbers.push_back(number);
  }
  return numbers;
}

// Tagged points of the numbers that have an element in the piece.
CGeoRef TagsIn(CToolController& c, const std::vector<int32_t>& numbers, int32_t piece) {
  CIntArray ids;
  for (int32_t number : numbers) {
    const int32_t id = PackElementId(number, piece, 0);
    CShape shape;
    if (c.GetElement(id, shape) != 0 && shape.GetType() > 0) ids.Add(id);
  }
  CPatternData* data = c.GetPatternData();
  return ids.GetSize() > 0 && data != nullptr ? g_geometry.MakeTaggedPointsForIds(data, ids) : CGeoRef{};
}

// The numbers chained into one closed outline in the piece (mode 1).
CGeoRef ChainIn(CToolController& c, const std::vector<int32_t>& numbers, int32_t piece, HeapBlock<int32_t>& order) {
  const CGeoRef tags = TagsIn(c, numbers, piece);
  CGeoRef chain;
  if (CGeometryEngine::GetComponentCount(tags) == 0) return {};
  if (g_geometry.ChainComponents(1, nullptr, tags, &chain, order.out()) <= 0) return {};
  return chain;
}

bool FirstPoint(const CGeoRef& r, FPoint* p) {
  if (CGeometryEngine::GetComponentCount(r) == 0) return false;
  CExpansion x;
  g_geometry.Expand(g_geometry.GetComponents(r, 1, 1), x);
  if (!x.HasArrays()) return false;
  *p = x.First();
  return true;
}

// What an input holds in the first size of the command: a joined input's first value.
CGeoRef FirstSizeValue(const CGeoRef& r) { return r.kind == kRefJoined ? g_geometry.GetComponents(r, 1, 1) : r; }

bool InFirstSize(CToolController& c) { return c.GetSizeList().Find(CurrentSizeId()) <= 0; }

// The extraction's inner selection: the drag record from the centre of the outlines'
// box to the placing point in its first two cells, then the elements inside; its
// flags are the flips.
CGeoRef InnerSelection(CPatternData* data, const FPoint& centre, const FPoint& at, const CGeoRef& contents,
                       uint16_t flip) {
  std::vector<CGeoRef> cells(2);
  uint8_t drag[32] = {};
  const float values[4] = {centre.x, centre.y, at.x - centre.x, at.y - centre.y};
  for (int k = 0; k < 4; ++k) std::memcpy(drag + 2 + 4 * k, &values[k], 4);
  std::memcpy(&cells[0], drag, 16);
  std::memcpy(&cells[1], drag + 16, 16);
  for (uint16_t k = 1; k <= CGeometryEngine::GetComponentCount(contents); ++k)
    cells.push_back(g_geometry.GetComponents(contents, k, k));
  const int32_t first = g_geometry.AppendCells(cells.data(), static_cast<int32_t>(cells.size()));
  CGeoRef placed = CGeometryEngine::MakeRef(kRefComposite, GetPatternHandle(data), static_cast<uint16_t>(cells.size()), first);
  placed.SetFlags(flip);
  return placed;
}

CGeoRef AxisThrough(const FPoint& p, uint16_t flip) {
  float x0 = p.x, y0 = p.y;
  float x1 = (flip & 2) != 0 ? p.x + 10 : p.x, y1 = (flip & 2) != 0 ? p.y : p.y + 10;
  return g_geometry.MakeLineXY(&x0, &y0, &x1, &y1);
}

}  // namespace

void CPieceTool::ResetPlacement() {
  m_placedOutlines = 0;
  m_placedNumbers.clear();
  m_pendingNumbers.clear();
  m_placedOutline = CGeoRef{};
  m_placedCentres = CGeoRef{};
  m_placedBoxes = CGeoRef{};
  m_placedFlip = 0;
}

int16_t CPieceTool::PlacePieceCopy(CToolController& c, CGeoRef* refs) {
  CCommandScript* script = c.GetCurrentScript();
  const ScriptStep* step = script != nullptr ? script->GetCurrentStep() : nullptr;
  if (step == nullptr || refs == nullptr || std::abs(step->value) != kPlaceCommand) return 0;
  const int16_t next = static_cast<int16_t>(StepNextField(*step) - 1);
  const int16_t alternative = static_cast<int16_t>(StepAltField(*step) - 1);
  script->m_nextStep = next;
  if (c.IsReplayingClick()) {
    // Run again over the recorded inputs: nothing is asked, shown or gathered; the
    // last step makes the drag record once, in the first size.
    if (step->promptNumber == 7 && InFirstSize(c)) RebuildPlacement(c, refs);
    return 0;
  }
  switch (step->promptNumber) {
    case 1:  // start
      ResetPlacement();
      break;
    case 2: {  // an outline picked: kept when it closes, else more picks are awaited
      for (int32_t number : PickedNumbers(refs[kOutlineSlot]))
        if (std::find(m_pendingNumbers.begin(), m_pendingNumbers.end(), number) == m_pendingNumbers.end())
          m_pendingNumbers.push_back(number);
      refs[kOutlineSlot] = CGeoRef{};
      script->m_pickedFirst[kOutlineSlot] = CGeoRef{};
      HeapBlock<int32_t> order;
      const CGeoRef chain = ChainIn(c, m_pendingNumbers, CurrentSizeId(), order);
      const int16_t commit = g_geometry.GetCommitMode();
      g_geometry.SetCommitMode(0);
      if (CGeometryEngine::GetComponentCount(chain) == 0) {
        // Not closed yet: what is collected is shown marked.
        const CGeoRef tags = TagsIn(c, m_pendingNumbers, CurrentSizeId());
        if (!tags.IsEmpty()) g_geometry.AddToPattern(&c, tags, 5);
        g_geometry.SetCommitMode(commit);
        break;
      }
      g_geometry.AddToPattern(&c, chain, 0);
      g_geometry.SetCommitMode(commit);
      const CBoundBox box = g_geometry.GetBounds(chain);
      float x0 = box.xmin, y0 = box.ymin, x1 = box.xmax, y1 = box.ymax;
      const CGeoRef diagonal = g_geometry.MakeLineXY(&x0, &y0, &x1, &y1);
      m_placedBoxes = g_geometry.JoinElements(m_placedBoxes, &diagonal, 1);
      // The reference point: the box's centre, kept as its fractions of the box.
      CFormula* formula = c.GetFormula();
      const float frame[4] = {box.xmin, box.ymin, box.xmax, box.ymax};
      const FPoint centre{(box.xmin + box.xmax) / 2, (box.ymin + box.ymax) / 2};
      const CGeoRef point = formula != nullptr ? formula->BuildFrameTag(&c, frame, centre) : CGeoRef{};
      if (!point.IsEmpty()) m_placedCentres = g_geometry.JoinElements(m_placedCentres, &point, 1);
      // One flat composite of every outline's members.
      std::vector<CGeoRef> members;
      for (uint16_t k = 1; k <= CGeometryEngine::GetComponentCount(chain); ++k) members.push_back(g_geometry.GetComponents(chain, k, k));
      m_placedOutline = g_geometry.JoinElements(m_placedOutline, members.data(), static_cast<int16_t>(members.size()));
      for (int32_t number : m_pendingNumbers)
        if (std::find(m_placedNumbers.begin(), m_placedNumbers.end(), number) == m_placedNumbers.end())
          m_placedNumbers.push_back(number);
      m_pendingNumbers.clear();
      ++m_placedOutlines;
      break;
    }
    case 3:  // every size checked, then the copy follows the pointer
      if (m_placedOutlines == 0) script->m_nextStep = -1;  // nothing picked: nothing to place
      else if (!CopyInEverySize(c, *script, refs)) script->m_nextStep = alternative;
      break;
    case 4: {  // a Ctrl or Shift click flips the dragged copy, a plain click places it
      const uint16_t flip = refs[kPlaceSlot].GetFlags() & kFlipFlags;
      FPoint at;
      if (flip == 0 || !FirstPoint(refs[kPlaceSlot], &at)) break;
      m_placedFlip = static_cast<uint16_t>(m_placedFlip ^ flip);
      script->DrawFeedback(&c, -1, 0, 0);
      if (!script->m_element.IsEmpty()) g_geometry.MirrorInPlace(script->m_element, AxisThrough(at, flip));
      script->DrawFeedback(&c, script->m_feedbackMode, script->m_last[0], script->m_last[1]);
      refs[kPlaceSlot] = CGeoRef{};
      script->m_pickedFirst[kPlaceSlot] = CGeoRef{};
      script->m_nextStep = alternative;
      break;
    }
    case 5:
    case 6: {
      CParRecord settings(kSettingsRecord);
      if (!settings.Read(kPlaceCommand)) {
        script->m_nextStep = alternative;
      } else if (step->promptNumber == 5) {
        script->m_nextStep = settings.Word(kSourcesKept) == 1 ? kStepKept : kStepMoved;
      } else {
        script->m_nextStep = settings.Word(kUnfolded) == 1 ? kStepFoldLine : kStepNoFold;
      }
      break;
    }
    case 7: {
      if (!FinishPlacement(c, *script, refs)) {
        script->m_nextStep = alternative;
        break;
      }
      // The grain line's input when the copy is made a piece; a mode that needs none
      // goes on as the script says (a step that repeated would never end).
      CParRecord settings(kSettingsRecord);
      if (!settings.Read(kPlaceCommand) || settings.Word(kMadePiece) != 1) break;
      switch (settings.Word(kGrainMode)) {
        case 0: script->m_nextStep = kStepGrainPoints; break;
        case 5: script->m_nextStep = kStepGrainAlong; break;
        case 6: script->m_nextStep = kStepGrainSquare; break;
        default: break;
      }
      break;
    }
    default:
      break;
  }
  return 0;
}

bool CPieceTool::CopyInEverySize(CToolController& c, CCommandScript& script, CGeoRef* refs) {
  if (m_placedOutlines == 0 || m_placedNumbers.empty()) return false;
  CIntArray sizes;
  c.GetApplySizes(sizes);
  for (int i = 0; i < sizes.GetSize(); ++i) {
    const int32_t piece = sizes.GetAt(i);
    HeapBlock<int32_t> order;
    if (CGeometryEngine::GetComponentCount(TagsIn(c, m_placedNumbers, piece)) == 0) continue;
    if (CGeometryEngine::GetComponentCount(ChainIn(c, m_placedNumbers, piece, order)) > 0) continue;
    // The outlines do not close in this size: it is shown alone with the message, and
    // the outlines are picked again.
    CIntArray shown, only;
    c.SaveShownPieces(shown);
    c.HideAllPieces();
    only.Add(piece);
    c.RestoreShownPieces(only);
    char text[256] = {};
    g_textTable.Query(1, kTextNotClosed, text);
    if (c.GetFramePort() != nullptr) c.GetFramePort()->ShowMessage(text);
    c.RestoreShownPieces(shown);
    ResetPlacement();
    return false;
  }
  // Every outline as one pick of the current size, recorded for the replay.
  const CGeoRef outlines = TagsIn(c, m_placedNumbers, CurrentSizeId());
  RecordSlot(c, script, refs, kOutlineSlot, outlines);
  const int32_t device[2] = {0, 0};
  c.SetFeedbackFromElement(kFeedbackElementMove, device, g_geometry.CloneComposite(m_placedOutline));
  m_placedFlip = 0;
  return true;
}

bool CPieceTool::FinishPlacement(CToolController& c, CCommandScript& script, CGeoRef* refs) {
  CParRecord settings(kSettingsRecord);
  if (!settings.Read(kPlaceCommand)) return false;
  FPoint at;
  if (!FirstPoint(refs[kPlaceSlot], &at) || m_placedOutline.IsEmpty()) return false;
  const CBoundBox box = g_geometry.GetBounds(m_placedOutline);
  const FPoint centre{(box.xmin + box.xmax) / 2, (box.ymin + box.ymax) / 2};

  // The copy as it will lie, drawn over the view (nothing stored).
  CGeoRef shown = g_geometry.CloneComposite(m_placedOutline);
  g_geometry.MoveElementInPlace(centre.x, centre.y, at.x, at.y, &shown);
  if ((m_placedFlip & 2) != 0) g_geometry.MirrorInPlace(shown, AxisThrough(at, 2));
  if ((m_placedFlip & 1) != 0) g_geometry.MirrorInPlace(shown, AxisThrough(at, 1));
  script.DrawFeedback(&c, -1, 0, 0);
  const int16_t commit = g_geometry.GetCommitMode();
  g_geometry.SetCommitMode(0);
  g_geometry.AddToPattern(&c, shown, 3);
  g_geometry.SetCommitMode(commit);

  // The elements in the outlines' box grown by 0.5 that come along; the extraction
  // cuts each to the outline in every size.
  CPatternData* data = c.GetPatternData();
  const int32_t piece = CurrentSizeId();
  const bool notches = settings.Word(kNotchesTaken) == 1, texts = settings.Word(kTextsTaken) == 1;
  CIntArray inside;
  for (int32_t number = 1; data != nullptr && number <= data->GetMaxElementNumber(); ++number) {
    if (std::find(m_placedNumbers.begin(), m_placedNumbers.end(), number) != m_placedNumbers.end()) continue;
    const int32_t id = PackElementId(number, piece, 0);
    CShape shape;
    if (c.GetElement(id, shape) == 0) continue;
    const int16_t type = shape.GetType();
    if (type <= 0 || type == kGeomPieceInfo || type == kGeomFill || type == kGeomPicture || type == kGeomDrawBlock ||
        IsPathKind(type))
      continue;
    if ((type == kGeomTwoArmMark && !notches) || ((type == kGeomText || type == kGeomSymbol) && !texts)) continue;
    HeapBlock<void> link;
    if (shape.GetLink(link.out()) == kLinkOutline) continue;
    // Found when its box meets the grown box.
    float e[4] = {};
    if (!shape.GetBoundingBox(e) || e[2] < box.xmin - kBoxGrowth || e[0] > box.xmax + kBoxGrowth ||
        e[3] < box.ymin - kBoxGrowth || e[1] > box.ymax + kBoxGrowth)
      continue;
    inside.Add(id);
  }
  const CGeoRef contents = inside.GetSize() > 0 && data != nullptr ? g_geometry.MakeTaggedPointsForIds(data, inside) : CGeoRef{};
  // Kept for the replay: the placing click with the flips, and what lies inside.
  CGeoRef place = g_geometry.GetComponents(refs[kPlaceSlot], 1, 1);
  place.SetFlags(m_placedFlip);
  RecordSlot(c, script, refs, kPlaceSlot, place);
  if (!contents.IsEmpty()) RecordSlot(c, script, refs, kContentsSlot, contents);
  const CGeoRef placed = InnerSelection(data, centre, at, contents, m_placedFlip);
  refs[kPlaceSlot] = placed;
  script.m_pickedFirst[kPlaceSlot] = placed;
  return true;
}

void CPieceTool::RebuildPlacement(CToolController& c, CGeoRef* refs) {
  // The outlines chained in this size give the centre the copy is dragged from.
  const std::vector<int32_t> numbers = PickedNumbers(FirstSizeValue(refs[kOutlineSlot]));
  HeapBlock<int32_t> order;
  const CGeoRef outline = ChainIn(c, numbers, CurrentSizeId(), order);
  FPoint at;
  const CGeoRef place = FirstSizeValue(refs[kPlaceSlot]);
  if (CGeometryEngine::GetComponentCount(outline) == 0 || !FirstPoint(place, &at)) return;
  const CBoundBox box = g_geometry.GetBounds(outline);
  const FPoint centre{(box.xmin + box.xmax) / 2, (box.ymin + box.ymax) / 2};
  const uint16_t flip = refs[kPlaceSlot].GetFlags() & kFlipFlags;
  refs[kPlaceSlot] = InnerSelection(c.GetPatternData(), centre, at, FirstSizeValue(refs[kContentsSlot]), flip);
}
