// A piece made from picked elements with seam definitions from the working seam
// state of the current size: the piece's boundary ordered, the edges' widths and
// corner records put into their seam links with build state 3 (the grading pass
// builds the seam lines and corners), and a new piece's attribute element.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/ElementId.h"
#include "base/ElementKinds.h"
#include "control/ToolController.h"
#include "formula/CommandContext.h"
#include "formula/PatternModel.h"
#include "formula/StepStack.h"
#include "base/RecordLayout.h"
#include "base/SysAttr.h"
#include "pattern/LayerPiece.h"
#include "pattern/PatternData.h"
#include "pattern/PieceElement.h"
#include "platform/core/String.h"
#include "pattern/Shape.h"
#include "tools/piece/PieceTool.h"
#include "tools/piece/SeamElements.h"
#include "tools/piece/SeamLinks.h"

namespace {

constexpr int16_t kNoAllowance = 13;
// System attribute words and entries a new piece's attributes start from.
constexpr int16_t kWordLengthRule = 12;
constexpr int16_t kEntryTextHeight = 13;  // a float over words 13 and 14
constexpr int16_t kEntryGrainLength = 15;

int32_t Pick(const CGeoRef& picks, int i) {
  CPatternData* data = nullptr;
  int32_t id = 0;
  g_geometry.GetTagPoint(g_geometry.GetComponents(picks, static_cast<uint16_t>(i), static_cast<uint16_t>(i)), &data,
                         &id);
  return id;
}

bool SameDirection(int32_t a, int32_t b) { return (a < 1) == (b < 1); }

}  // namespace

bool CPieceTool::MakeSeamPiece(CToolController& c, CGeoRef* block) {
  CPatternModel* model = c.GetModel();
  if (model == nullptr || block == nullptr) return false;
  const int32_t size = CurrentSizeId();
  const int picks = CGeometryEngine::GetComponentCount(block[0]);

  // The common layer of the picks off layer 1; 0 when they lie on several.
  int32_t common = 0;
  for (int i = 1; i <= picks; ++i) {
    const int32_t id = Pick(block[0], i);
    if (id == 0 || model->FindElement(id) == nullptr) continue;
    const int32_t layer = model->GetElementLayer(id);
    if (layer == 1) continue;
    if (common == 0) {
      common = layer;
    } else if (layer != common) {
      common = 0;
      break;
    }
  }
  // Old seam lines and corner pieces among the picks go; the rest makes the piece.
  std::vector<int32_t> elements, seamElements;
  for (int i = 1; i <= picks; ++i) {
    const int32_t id = Pick(block[0], i);
    CShape shape;
    if (id == 0 || model->GetElement(id, shape) == 0) continue;
    if (shape.GetLinkKind() == kLinkOutline)
      seamElements.push_back(id);
    else if (std::find(elements.begin(), elements.end(), id) == elements.end())
      elements.push_back(id);
  }
  // Edges that close no outline would get a seam line that crosses itself: nothing
  // changes, and the user is told what to pick.
  if (!ClosesOutline(c, elements)) {
    if (size == c.GetPatternData()->GetMasterPiece()) SayOutlineOpen(c);
    return false;
  }
  for (int32_t id : seamElements) model->DeleteElementCascade(IsCurrentPieceShown(&c) ? c.GetPainter() : nullptr, id);
  CLayerPiece* piece = model->MoveElementsToLayer(size, common, elements.data(), static_cast<int>(elements.size()));
  if (piece == nullptr) return false;
  const int32_t layer = piece->m_layerNumber;
  model->ClearLayerRelations(IsCurrentPieceShown(&c) ? c.GetPainter() : nullptr, 1, size, layer);
  // The piece's own outline, in running order, names the edges of the seam state.
  if (SetPieceBoundary(c, 1, size, layer) == 1) return false;
  WriteSeamDefinitions(c);
  // A piece made anew gets its attribute element, named after the size; a piece
  // that was one already keeps its own. A replay runs the step again over what its
  // earlier run made: a layer numbered above those there were when the step began
  // is the piece this step made, so it is made anew as then, its attribute element
  // again before the seam lines grow, and every element keeps its number.
  piece = model->FindLayerPiece(size, layer);
  CPatternData* data = c.GetPatternData();
  const bool remade = common != 0 && g_recordManager.IsReplaying() && data != nullptr && common > data->GetLayerCount();
  if ((common != 0 && !remade) || piece == nullptr) return true;
  if (remade) {
    for (int k = piece->GetShapeCount() - 1; k >= 0; --k) {
      const CPieceElement* e = piece->GetShapeAt(k);
      if (e != nullptr && e->GetType() == kGeomPieceInfo)
        model->DeleteElementCascade(IsCurrentPieceShown(&c) ? c.GetPainter() : nullptr,
                                    PackElementId(e->m_elementNumber, size, 0));
    }
    piece = model->FindLayerPiece(size, layer);
    if (piece == nullptr) return true;
  }
  uint8_t info[CLayerPiece::kPieceInfoSize] = {};
  CString name;
  if (data != nullptr) data->GetPieceTable().GetPieceName(size, name);
  std::strncpy(reinterpret_cast<char*>(info + PieceRec::kPieceName), name.GetString(), PieceRec::kMaxName);
  // The grain length and the text height a new piece starts with, where the piece
  // attribute dialog shows them: the length's definition and value, the height.
  RecSetI16(info, PieceRec::kLengthRule, g_sysAttr.m_words[kWordLengthRule]);
  RecSetF32(info, PieceRec::kLength, g_sysAttr.GetValue(kEntryGrainLength));
  RecSetF32(info, PieceRec::kLength2, g_sysAttr.GetValue(kEntryTextHeight));
  AddPieceInfo(c, *piece, info, block[1], block[2]);
  return true;
}

void CPieceTool::WriteSeamDefinitions(CToolController& c) {
  CPatternModel& model = *c.GetModel();
  const int n = m_outlineEdges.GetSize();
  if (n == 0 || n > kRoom) return;
  const auto direction = [this](int i) { return i < kDirectionSlots ? m_edgeDirections[i] : 1; };
  const auto number = [this](int i) { return GetElementIdNumber(m_outlineEdges.GetAt(i)); };
  for (int i = 0; i < n; ++i) {
    const int32_t id = m_outlineEdges.GetAt(i);
    CShape shape;
    if (model.GetElement(id, shape) == 0) continue;
    CSeamEdgeLink link;
    const bool had = ReadEdgeLinkOf(shape, link);
    const int32_t d = direction(i);
    const int before = (i + n - 1) % n, after = (i + 1) % n;
    link.neighbour[0] = number(d < 1 ? after : before);
    link.neighbour[1] = number(d < 1 ? before : after);
    link.ownNumber = number(i);
    const int w = m_widthEdges.Find(id);
    if (w >= 0 && w < kRoom) {
      link.width[0] = m_edgeWidths[w][0];
      link.width[1] = m_edgeWidths[w][1];
    } else if (!had) {
      link.width[0] = link.width[1] = DefaultSeamWidth();
    }
    link.offsetSide = static_cast<int16_t>(-d);
    link.buildState[0] = link.buildState[1] = kSeamBuildAll;
    link.cornerType[0] = link.offsetSide < 1 ? -1 : 1;
    link.cornerType[1] = link.offsetSide < 1 ? 1 : -1;
    link.seamLine = 0;
    WriteEdgeLink(model, id, shape, link);
  }

  // The corner records: each end's type and values; the neighbour at that vertex
  // receives the corner.
  const auto neighbourEnd = [&](int i, int32_t neighbourId, int o) {
    const int at = m_outlineEdges.Find(neighbourId);
    if (at < 0) return -1;
    return SameDirection(direction(i), direction(at)) ? 1 - o : o;
  };
  const auto setNeighbour = [&](int i, int32_t neighbourNumber, int o, int16_t type) {
    const int32_t nid = PackElementId(neighbourNumber, CurrentSizeId(), 0);
    CShape other;
    CSeamEdgeLink nl;
    const int end = neighbourEnd(i, nid, o);
    if (end < 0 || model.GetElement(nid, other) == 0 || !ReadEdgeLinkOf(other, nl)) return;
    nl.cornerType[end] = type;
    WriteEdgeLink(model, nid, other, nl);
  };
  for (int i = 0; i < n; ++i) {
    const int32_t id = m_outlineEdges.GetAt(i);
    CShape shape;
    CSeamEdgeLink link;
    if (model.GetElement(id, shape) == 0 || !ReadEdgeLinkOf(shape, link)) continue;
    bool changed = false;
    for (int s = 0; s < 2; ++s) {
      const int r = m_cornerEdges[s].Find(id);
      if (r < 0 || r >= kRoom) continue;
      const int16_t type = static_cast<int16_t>(m_cornerTypes[s][r]);
      if (type == kNoAllowance) {
        link.cornerType[0] = link.cornerType[1] = kNoAllowance;
        for (int o = 0; o < 2; ++o) {
          const int32_t run = FindSeamRunEnd(c, link.ownNumber, link.neighbour[o]);
          if (run != 0) setNeighbour(i, run, o, 1);
        }
      }
      link.cornerType[s] = type;
      link.param1[s] = m_cornerParams[s][r][0];
      if (type == 4 || type == 8 || type == 9 || type == 14) {
        link.SetSecond(s, m_cornerParams[s][r][1]);
      } else if (type == 12) {
        // The mirrored reference keeps its sign, as the corner change stores it.
        const int32_t ref = m_cornerRefElements[s][r];
        const int32_t refNumber = GetElementIdNumber(std::abs(ref));
        link.SetSecond(s, ref < 0 ? -refNumber : refNumber);
      }
      setNeighbour(i, link.neighbour[s], s, static_cast<int16_t>(-type));
      changed = true;
    }
    if (changed && model.GetElement(id, shape) != 0) WriteEdgeLink(model, id, shape, link);
  }
}
