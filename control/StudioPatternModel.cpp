/*
 * Edits link records and marks on the attached pattern and replays its history for trial size
 * values. Link calls fetch the parametric pattern afresh and fall back to a neutral result without
 * one. Mark placement walks a chain of elements, carrying the length covered and the point reached
 * from one host to the next, and writes each changed mark back to the model. The replay borrows
 * shared state (current piece, master piece, size list, size table), so its set-up, replay and
 * clean-up must stay in that order.
 */
#include "control/StudioPatternModel.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "base/ElementId.h"
#include "base/Memory.h"
#include "base/RecordLayout.h"
#include "base/SysAttr.h"
#include "control/InputController.h"
#include "control/ToolGeometry.h"
#include "draw/DevicePainter.h"
#include "formula/CommandContext.h"
#include "formula/ParametricPattern.h"
#include "formula/StepStack.h"
#include "pattern/LabeledTable.h"
#include "pattern/PatternData.h"
#include "pattern/PieceTable.h"

IMPLEMENT_DYNAMIC(CStudioPatternModel, CParamPatternModel)

namespace {

// The counts come from the record itself, so each loop is also bounded by kLinkGroupRoom, which
// keeps a larger count from reading past the arrays.
bool NamesElement(const ParamLinkData& d, int32_t number) {
  for (int i = 0; i < d.countA && i < kLinkGroupRoom; ++i)
    if (d.elementsA[i] == number) return true;
  for (int i = 0; i < d.countB && i < kLinkGroupRoom; ++i)
    if (d.elementsB[i] == number) return true;
  return false;
}

// The painter's piece colours follow the piece table; only a device painter keeps
// them.
void BindPainter(CCommandContext* controller, CPatternData* data) {
  if (auto* painter = dynamic_cast<CDevicePainter*>(controller->GetPainter())) painter->SetPattern(data, nullptr);
}

// The point `position` along the course from its first point (below 0: its last).
FPoint AlongCourse(const std::vector<FPoint>& line, float position) {
  if (position < 0) return line.back();
  for (size_t i = 0; i + 1 < line.size(); ++i) {
    const FPoint a = line[i], b = line[i + 1];
    const float l = std::hypot(b.x - a.x, b.y - a.y);
    // With segments of 5 and 10, position 7 fails the first, becomes 2, and lands two tenths along
    // the second. The test l > 0 keeps coincident vertices from dividing by zero; a position
    // beyond the last segment falls through to the last vertex.
    if (position <= l && l > 0) return {a.x + (b.x - a.x) * position / l, a.y + (b.y - a.y) * position / l};
    position -= l;
  }
  return line.back();
}

}  // namespace

int16_t CStudioPatternModel::AddLinkRecord(const ParamLinkData& data) {
  CParametricPattern* pattern = GetParametricPattern();
  if (pattern == nullptr) return -1;
  return static_cast<int16_t>(pattern->GetLinkList().Add(data));
}

int CStudioPatternModel::GetLinkRecordCount() const {
  const CParametricPattern* pattern = GetParametricPattern();
  return pattern != nullptr ? pattern->GetLinkList().GetCount() : 0;
}

CParamLink* CStudioPatternModel::GetLinkRecord(int index) const {
  CParametricPattern* pattern = GetParametricPattern();
  return pattern != nullptr ? pattern->GetLinkList().GetAt(index) : nullptr;
}

int32_t CStudioPatternModel::RemoveLinksTo(int32_t number) {
  CParametricPattern* pattern = GetParametricPattern();
  if (pattern == nullptr) return 0;
  CParamLinkList& links = pattern->GetLinkList();
  // After a removal the walk starts again at the first record.
  for (int i = 0; i < links.GetCount();) {
    if (NamesElement(links.GetAt(i)->Data(), number)) {
      links.RemoveAt(i);
      i = 0;
    } else {
      ++i;
    }
  }
  return 0;
}

int32_t CStudioPatternModel::PlaceMarksAlongChain(CCommandContext* context, const CIntArray& chain, int count,
                                                  const float* distances, const FPoint& start) {
  if (distances == nullptr || GetPatternData() == nullptr) return 0;
  const int32_t size = g_drawState.GetCurrentSize();
  int placed = 0;
  float before = 0;  // the lengths of the chain elements walked
  FPoint walk = start;
  for (int i = 0; i < chain.GetSize() && placed < count; ++i) {
    const int32_t hostId = PackElementId(std::abs(chain.GetAt(i)), size, 0);
    CShape host;
    if (GetElement(hostId, host) == 0) continue;
    const std::vector<FPoint> line = ShapeVertices(host);
    // A host skipped here or above adds nothing to the walked length and leaves the walk point
    // where it was.
    if (line.size() < 2) continue;
    const float length = PolylineLength(line);
    const float toStart = std::hypot(walk.x - line.front().x, walk.y - line.front().y);
    const float toEnd = std::hypot(walk.x - line.back().x, walk.y - line.back().y);
    // The nearer end is the one the walk enters by. A tie, as on a closed course, counts as end 2.
    const int16_t end = toStart >= toEnd ? 2 : 1;
    CIntArray marks;
    CollectRelatedElements(kRelatedMarks, hostId, marks);
    for (int k = 0; k < marks.GetSize() && placed < count; ++k) {
      const int32_t markId = PackElementId(marks.GetAt(k), size, 0);
      CShape mark;
      if (GetElement(markId, mark) == 0) continue;
      // Erasing must come before the geometry changes, while the shape still describes what was
      // drawn.
      if (context != nullptr) DrawShapeModeInView(context, mark, kDrawErase, GetPatternData());
      int16_t type = 0;
      HeapBlock<float> points;
      HeapBlock<void> rec;
      if (mark.CopyPoints(&type, points.out(), rec.out()) != 0 || !points || !rec) continue;
      auto* bytes = static_cast<uint8_t*>(rec.get());
      // Distances run over the whole chain: with a first host of length 10, a distance of 13 gives
      // 3 on the second. Marks that could not be read were passed over above without using up a
      // distance.
      float position = distances[placed++] - before;
      if (position < 0.001f) position = 0;
      // Negative values were already raised to 0, so a stored -1 can only mean the far end.
      if (position > length - 0.001f) position = -1;
      RecSetF32(bytes, Mark37Rec::kDistance, position);
      RecSetI16(bytes, Mark37Rec::kEnd, end);
      // The mark stands where its record now puts it on the host.
      std::vector<FPoint> from = line;
      // AlongCourse measures from the first vertex, so a host entered at its last vertex is
      // reversed first.
      if (end == 2) std::reverse(from.begin(), from.end());
      const FPoint anchor = AlongCourse(from, position);
      points.get()[0] = anchor.x;
      points.get()[1] = anchor.y;
      // Both calls work on the record block, so the distance and end must already be written into
      // it.
      RecomputeMarkRecord(*this, 1, anchor, bytes);
      RecomputeMarkRecord(*this, 2, anchor, bytes);
      if (mark.SetGeometry(type, points.get(), bytes) != 0) continue;
      if (context != nullptr) DrawShapeModeInView(context, mark, kDrawNormal, GetPatternData());
      UpdateElement(kUpdateGeometry | kUpdateGeomData, markId, mark);
    }
    // Added only after the host's marks are done, since their positions exclude the host's own
    // length.
    before += length;
    // The walk leaves by the end opposite the one it entered, using the same comparison as the
    // choice of end.
    walk = toStart >= toEnd ? line.front() : line.back();
  }
  return placed;
}

int16_t CStudioPatternModel::ReplayWithSizeValues(CCommandContext* controller, int32_t pieceId,
                                                  const CIntArray& pieces, const float* values) {
  CPatternData* data = GetPatternData();
  if (data == nullptr || controller == nullptr) return 1;
  CPieceTable& table = data->GetPieceTable();
  const int32_t temporary = table.AddPieceEntry();
  // Leaves before anything else is changed, so there is nothing to undo.
  if (temporary == 0) return 1;
  BindPainter(controller, data);
  table.SetPieceShown(temporary, 1);
  table.SetCurrentPiece(temporary);
  data->SetMasterPiece(temporary);
  table.SetPieceName(temporary, "TMP");

  // The temporary base size first, the other sizes, then pieceId's entries.
  CIntArray& sizes = controller->GetSizeList();
  sizes.RemoveAll();
  sizes.Add(temporary);
  for (int i = 0; i < pieces.GetSize(); ++i)
    if (pieces.GetAt(i) != pieceId) sizes.Add(pieces.GetAt(i));
  // A second pass puts pieceId last: temporary 9, pieces 3, 5, 4 and pieceId 5 give 9, 3, 4, 5. If
  // pieces lacks pieceId, it is not listed at all.
  for (int i = 0; i < pieces.GetSize(); ++i)
    if (pieces.GetAt(i) == pieceId) sizes.Add(pieceId);
  controller->m_targetPiece = pieceId;

  CLabeledTable& sizeTable = data->GetSizeTable();
  int rows = 0, columns = 0;
  sizeTable.GetSize(&rows, &columns);
  const bool rowAdded = sizeTable.AppendRow(3, "TMP") == 0;
  const int row = table.GetPieceIndex(temporary);
  // Columns count from 1 and values from 0, so values must hold at least as many floats as the
  // table has columns. Null leaves the row as it was appended.
  if (values != nullptr)
    for (int c = 1; c <= columns; ++c) sizeTable.SetCell(row, c, values[c - 1]);

  // Without a record manager nothing is replayed, yet the clean-up below still runs and the result
  // is 0.
  if (CRecordManager* manager = GetRecordManager()) {
    manager->ReplayAll(controller);
    if (auto* input = dynamic_cast<CInputController*>(controller)) input->TellLostReferences(*manager);
  }

  // The current and master piece move back to pieceId before the temporary is removed, so neither
  // is left naming a removed piece.
  table.SetCurrentPiece(pieceId);
  data->SetMasterPiece(pieceId);
  table.SetPieceShown(pieceId, 1);
  controller->m_targetPiece = 0;
  table.RemovePiece(temporary);
  data->RemovePieceData(temporary);
  // The row count was taken before the append, so 4 earlier rows make this row 5. If the append
  // failed, no row is deleted.
  if (rowAdded) sizeTable.DeleteRow(rows + 1);
  BindPainter(controller, data);
  return 0;
}
