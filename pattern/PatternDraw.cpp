// Drawing the pattern: every shown piece's element instances (the master piece's on
// top), the grade points of the reference piece, the grading labels and the
// element-rule arrows; the same for output devices; layer thumbnails and the special
// elements.
#include <algorithm>
#include <cstring>
#include <vector>

#include "base/Memory.h"
#include "base/RecordLayout.h"
#include "base/SysAttr.h"
#include "pattern/ElementPainter.h"
#include "pattern/Element.h"
#include "pattern/Layer.h"
#include "pattern/LayerPiece.h"
#include "pattern/PatternData.h"
#include "pattern/PieceDrawing.h"
#include "pattern/PieceElement.h"

using namespace piece_drawing;

namespace {

// Draws the pattern's elements through a painter, on screen or for output, and also layer
// thumbnails and special elements. DrawPieces and DrawPiecesForOutput each fill a DrawWalk and
// hand it to DrawAll, which passes over the elements and then draws markers, labels and rule
// arrows. During the passes DrawInstance gathers point and element numbers in the walk, so the
// passes must come before what is drawn from those lists. The size being drawn is shared state,
// held in g_drawState and in the painter, and is set anew for each instance.
constexpr int16_t kOwnOrSizeColour = -2;
constexpr int16_t kTypeColour = -5;
constexpr int16_t kOutputColour = 1;  // black
constexpr int16_t kThumbnailOthersColour = 3;

// What one drawing walk collects for the labels and arrows drawn after it.
struct DrawWalk {
  CPatternData& data;
  CElementPainter& painter;
  const char* sizeNames;  // kSizeSlots x kViewSizeNameSize bytes, or null
  int16_t colourCode;
  bool output;
  // At 1, instances on layers outside the working layers are skipped and grade points are
  // collected. At any other value both lists below stay empty.
  int module;
  int32_t reference;
  // Holds each point number once, in the order first met.
  std::vector<int32_t> points;
  std::vector<int32_t> ruleElements;
};

// Neighbouring elements share end points: links 4-7 and 7-9 leave 4, 7, 9 in the list, so that 7
// is not handled twice.
void AddOnce(std::vector<int32_t>& list, int32_t id) {
  if (std::find(list.begin(), list.end(), id) == list.end()) list.push_back(id);
}

// Zero-terminated within its room.
size_t BoundedLength(const char* text, size_t room) {
  // A name that fills its whole room has no closing zero; the search stops at the room's end and
  // the room is the length.
  const void* end = std::memchr(text, 0, room);
  return end != nullptr ? static_cast<size_t>(static_cast<const char*>(end) - text) : room;
}

// Colour mode 1 for an instance on a named layer: the size named by its layer piece's
// attributes becomes the painter's size. *noLayerPiece says the layer piece is missing.
int16_t NamedLayerColour(DrawWalk& w, const CPieceElement& instance, bool* noLayerPiece) {
  // Without size names, or on a layer numbered below 2, the caller's colour stands and
  // *noLayerPiece is left as it was.
  if (w.sizeNames == nullptr || instance.m_layerNumber < 2) return w.colourCode;
  const CLayerPiece* layerPiece = w.data.FindLayerPiece(instance.m_pieceId, instance.m_layerNumber);
  if (layerPiece == nullptr) {
    *noLayerPiece = true;
    return w.colourCode;
  }
  uint8_t info[CLayerPiece::kPieceInfoSize];
  layerPiece->GetPieceInfo(info);
  if (RecI16(info, PieceRec::kItemCount) < 1) return w.colourCode;
  const char* name = reinterpret_cast<const char*>(info + PieceRec::kSizeName);
  const size_t length = BoundedLength(name, PieceRec::kNameRoom);
  if (length == 0) return w.colourCode;  // an empty name names no size
  int found = -1;
  // The loop runs on after a match, so of two slots with the same name the later one counts.
  // Comparing lengths first keeps "M" from matching "ML".
  for (int i = 0; i < kSizeSlots; ++i) {
    const char* given = w.sizeNames + static_cast<size_t>(i) * CPatternData::kViewSizeNameSize;
    if (BoundedLength(given, CPatternData::kViewSizeNameSize) == length && std::memcmp(given, name, length) == 0)
      found = i;
  }
  if (found < 0) return w.colourCode;
  // Slots count from 0 but sizes from 1, so a match in slot 2 makes the current size 3. This
  // replaces the piece number DrawInstance put there, until the next instance sets it again.
  w.painter.m_currentSize = static_cast<int16_t>(found + 1);
  return kOwnOrSizeColour;
}

// The points and rule of an instance of the reference piece (of the current piece
// when its named layer has no layer piece).
void CollectGradePoints(DrawWalk& w, const CPieceElement& instance, int number, int type, bool noLayerPiece) {
  // A missing layer piece shifts the test from the reference piece to the current one, and the
  // attached points below are then asked for that same piece.
  const int32_t piece = noLayerPiece ? w.data.GetPieceTable().GetCurrentPiece() : w.reference;
  if (instance.m_pieceId != piece || instance.GetLinkKind() == kLinkOutline) return;
  if (noLayerPiece) {
    if (type > kGeomText) return;
  } else if (type == kGeomPieceInfo) {
    const auto* block = static_cast<const uint8_t*>(instance.GetGeomDataPtr());
    // Piece information that carries items adds neither points nor a rule element.
    if (block != nullptr && RecI16(block, PieceRec::kItemCount) > 0) return;
  }
  int32_t link[2] = {0, 0};
  const int count = instance.GetLinks(&link[0], &link[1]);
  if (type == kGeomLine || type == kGeomSmoothCurve) {
    // A line or smooth curve adds its ends only as a pair of two different, set points: links 5
    // and 0, or 5 and 5, add nothing. Other types add each link they report.
    if (count == 2 && link[0] >= 1 && link[1] >= 1 && link[0] != link[1]) {
      AddOnce(w.points, link[0]);
      AddOnce(w.points, link[1]);
    }
  } else {
    for (int k = 0; k < count; ++k) AddOnce(w.points, link[k]);
  }
  if (w.data.GetPoints().IsAttachedPointAlt(number)) {
    HeapBlock<int32_t> ids;
    HeapBlock<float> coords;
    const int n = w.data.GetPoints().GetElementAttachedPoints(piece, number, ids.out(), coords.out());
    // Testing ids on each turn means that a count without a block adds nothing.
    for (int k = 0; k < n && ids; ++k) AddOnce(w.points, ids.get()[k]);
  }
  // Reached even when no point was added, so an element without usable links can still get its
  // rule arrow.
  AddOnce(w.ruleElements, number);
}

// A point exactly on an edge counts as outside. The window is given as xmin, ymin, xmax, ymax.
bool StrictlyInside(const float window[4], float x, float y) {
  return x > window[0] && x < window[2] && y > window[1] && y < window[3];
}

void DrawInstance(DrawWalk& w, CPieceElement& instance, int number, int type) {
  if (instance.GetType() == kGeomEmpty) return;
  // This test comes before any state is touched, so an instance on a layer that is not being
  // worked on leaves the current size alone.
  if (w.module == 1 && w.data.GetWorkingLayers().Find(instance.m_layerNumber) < 0) return;
  const int32_t piece = instance.m_pieceId;
  // The size goes to both holders before anything is drawn, as the painter and the shared draw
  // state each keep their own copy.
  g_drawState.SetCurrentSize(static_cast<int16_t>(piece));
  w.painter.m_currentSize = static_cast<int16_t>(piece);
  if (!w.data.GetPieceTable().IsPieceShown(piece) || !w.data.GetPieceTable().IsPieceChecked(piece)) return;

  bool noLayerPiece = false;
  int16_t answer = 0;
  if (!w.output) {
    int16_t code = w.colourCode;
    // Mode 0 keeps the caller's colour, mode 1 may swap it for the size named on the layer, and
    // any other mode uses kTypeColour.
    const int16_t mode = g_sysAttr.m_words[kColourModeWord];
    if (mode == 1)
      code = NamedLayerColour(w, instance, &noLayerPiece);
    else if (mode != 0)
      code = kTypeColour;
    answer = w.painter.DrawElements(&instance, code, &w.data);
  } else {
    // Elements wholly outside the page are left out; texts and piece information
    // only when their anchor lies on it.
    w.painter.SetHitTestMode(2);
    bool shown = true;
    if (type == kGeomText || type == kGeomPieceInfo) {
      float first[6] = {};
      float window[4];
      w.painter.GetViewWindow(window);
      // Only the first point is tested, so a text that starts off the page is left out even if
      // part of it would reach onto the page.
      shown = instance.GetPoints(first) > 0 && StrictlyInside(window, first[0], first[1]);
    } else {
      // This call asks about visibility only, and an answer of 2 means the element is left out;
      // the drawing itself follows below in mode 0.
      shown = w.painter.DrawElements(&instance, 0, &w.data) != 2;
    }
    // The mode goes back before the return below, or one skipped element would leave the painter
    // in mode 2 for whatever it draws next.
    w.painter.SetHitTestMode(0);
    if (!shown) return;
    answer = w.painter.DrawElements(&instance, kOutputColour, &w.data);
  }
  // An instance answered with -1 gives no points or rule, so markers and arrows follow only
  // elements that got past the painter.
  if (answer == -1 || w.module != 1) return;
  CollectGradePoints(w, instance, number, type, noLayerPiece);
}

// Only the painter draws while it lives: the painter may join what the elements draw.
class CChainsScope {
 public:
  // Beginning in the constructor and ending in the destructor ties the chains to one pass: they
  // are closed before the next pass starts and before markers or labels are drawn.
  explicit CChainsScope(CElementPainter& painter) : m_painter(painter) { painter.BeginChains(); }
  ~CChainsScope() { m_painter.EndChains(); }
  // A copy would call EndChains a second time for a single BeginChains.
  CChainsScope(const CChainsScope&) = delete;
  CChainsScope& operator=(const CChainsScope&) = delete;

 private:
  CElementPainter& m_painter;
};

// One pass over the elements; `wanted` picks the element types it draws.
template <class Wanted>
void DrawElementPass(DrawWalk& w, Wanted wanted) {
  const int32_t master = w.data.GetMasterPiece();
  CChainsScope chains(w.painter);
  for (int e = 0; e < w.data.GetElementCount(); ++e) {
    CElement* element = w.data.GetElementAt(e);
    if (element == nullptr) continue;
    const int type = element->GetTypeCode();
    if (type <= 0 || !wanted(type)) continue;
    // The filter is asked once an element, with the link kind of its typed instance, and so passes
    // or drops all the element's instances together.
    if (!PassesElementFilter(type, element->GetTypedInstance()->GetLinkKind())) continue;
    // The master piece's instance is drawn last, on top of the other sizes.
    CPieceElement* masterInstance = nullptr;
    for (int i = 0; i < element->GetInstanceCount(); ++i) {
      CPieceElement* instance = element->GetInstanceAt(i);
      if (instance == nullptr) continue;
      // Only the first instance of the master piece is held back; a further one is drawn in turn
      // with the rest. It ends on top within its own element only, as later elements are drawn
      // over it.
      if (instance->m_pieceId == master && masterInstance == nullptr) {
        masterInstance = instance;
        continue;
      }
      DrawInstance(w, *instance, element->GetNumber(), type);
    }
    if (masterInstance != nullptr) DrawInstance(w, *masterInstance, element->GetNumber(), type);
  }
}

void DrawAll(DrawWalk& w, int16_t gradingLabels) {
  // Each instance overwrites the shared size, so it is saved here and put back at the end. The
  // painter's own m_currentSize is not restored.
  const int16_t savedSize = g_drawState.GetCurrentSize();
  if (w.output) {
    w.painter.SetCurrentColour(kOutputColour);
    // Fills and pictures first, so that lines stay visible over them.
    const auto underneath = [](int type) { return type == kGeomFill || type == kGeomPicture; };
    // Both passes add to the same lists in w, and each element type falls into exactly one of
    // them, so nothing is drawn twice.
    DrawElementPass(w, underneath);
    DrawElementPass(w, [&](int type) { return !underneath(type); });
    w.painter.SetHitTestMode(0);
  } else {
    DrawElementPass(w, [](int) { return true; });
  }
  DrawPointMarkers(w.painter, w.data, w.points, w.reference, w.output);
  // Labels need collected points as well as the request, so they appear only in module 1.
  if (gradingLabels == 1 && !w.points.empty()) DrawGradingLabels(w.painter, w.data, w.output);
  if (!w.ruleElements.empty() && DisplayWord(Display::kRuleArrows) != 0) {
    const int32_t current = w.data.GetPieceTable().GetCurrentPiece();
    for (int32_t number : w.ruleElements) {
      int16_t kind = 0, side = 0, value = 0;
      int32_t value1 = 0, value2 = 0;
      if (w.data.GetGrading().GetElementRule(number, nullptr, &kind, &side, &value, &value1, &value2) != 0) continue;
      // The rules were gathered from the reference piece, while the arrow belongs to the current
      // one, which may have no instance of that element.
      if (w.data.FindPieceElement(current, number) == nullptr) continue;
      w.data.DrawElementRuleArrow(&w.painter, number, w.output ? kOutputColour : 0);
    }
  }
  g_drawState.SetCurrentSize(savedSize);
}

}  // namespace

int16_t CPatternData::DrawPieces(CElementPainter* painter, const char* sizeNames, int16_t colourCode,
                                 int16_t gradingLabels) {
  if (painter == nullptr) return 0;
  // Labels left from an earlier drawing are dropped first, so they do not mix with those of this
  // one.
  painter->m_markLabels.clear();
  // The values go to the members by position, so a member added to or moved within DrawWalk
  // changes what these mean, here and in DrawPiecesForOutput.
  DrawWalk w{*this, *painter, sizeNames, colourCode, false, CurrentModule(), FindReferencePiece(*this), {}, {}};
  DrawAll(w, gradingLabels);
  return 0;
}

int16_t CPatternData::DrawPiecesForOutput(CElementPainter* painter, int16_t gradingLabels) {
  if (painter == nullptr) return 0;
  painter->m_markLabels.clear();
  DrawWalk w{*this, *painter, nullptr, kOutputColour, true, CurrentModule(), FindReferencePiece(*this), {}, {}};
  DrawAll(w, gradingLabels);
  return 0;
}

int16_t CPatternData::DrawLayerThumbnail(CElementPainter* painter, int32_t layer, const int cell[4],
                                         CString& pieceName) {
  // Answers 1 when there is nothing to draw: no painter, no such layer, no layer piece, or an
  // empty box. Otherwise it answers 0.
  const CLayer* found = FindLayer(layer);
  if (painter == nullptr || found == nullptr) return 1;
  CLayerPiece* drawn = found->FindPiece(m_pieceTable.GetCurrentPiece());
  int16_t code = 0;
  if (drawn != nullptr) {
    // Colour 3 says that other sizes have shapes on the layer too.
    for (int i = 0; i < found->GetPieceCount(); ++i) {
      const CLayerPiece* other = found->GetPieceAt(i);
      if (other != nullptr && other != drawn && other->GetShapeCount() > 0) code = kThumbnailOthersColour;
    }
  } else {
    // Without a layer piece for the current piece, the one with the most shapes stands in. On a
    // tie the earlier wins: shape counts 3, 5, 5 pick the second.
    for (int i = 0; i < found->GetPieceCount(); ++i) {
      CLayerPiece* candidate = found->GetPieceAt(i);
      if (candidate != nullptr && (drawn == nullptr || candidate->GetShapeCount() > drawn->GetShapeCount()))
        drawn = candidate;
    }
    if (drawn == nullptr) return 1;
    code = kThumbnailOthersColour;
  }
  const CBoundBox& box = drawn->GetBox();
  if (box.IsEmpty()) return 1;
  const float world[4] = {box.xmin, box.ymin, box.xmax, box.ymax};
  // The mapping fits the layer piece's box to the cell and must be set before the first shape is
  // drawn.
  painter->SetViewMapping(cell, world);
  painter->m_currentSize = static_cast<int16_t>(drawn->m_pieceId);
  for (int i = 0; i < drawn->GetShapeCount(); ++i) {
    CPieceElement* shape = drawn->GetShapeAt(i);
    if (shape == nullptr) continue;
    const int type = shape->GetType();
    if (!((type >= kGeomLine && type <= kGeomSmoothCurve) || type == kGeomPieceInfo)) continue;
    painter->DrawElements(shape, code, this);
    if (type != kGeomPieceInfo) continue;
    const auto* block = static_cast<const uint8_t*>(shape->GetGeomDataPtr());
    if (block == nullptr) continue;
    const char* name = reinterpret_cast<const char*>(block + PieceRec::kPieceName);
    // pieceName changes only when a piece information shape with data is met, and the last one
    // wins; otherwise the caller's text stays.
    pieceName = CString(name, static_cast<int>(BoundedLength(name, PieceRec::kNameRoom)));
  }
  return 0;
}

int16_t CPatternData::DrawSpecialElements(CElementPainter* painter, int16_t colourCode) {
  if (painter == nullptr || !m_pieceTable.IsPieceShown(m_pieceTable.GetCurrentPiece()) || DisplayWord(Display::kSpecialShown) == 0) return 0;
  // Goes by number and looks each element up, so a number without a shape is passed over. The
  // painter's answers are not used.
  for (int i = 0; i < m_specialEdit.GetSpecialElementCount(); ++i)
    if (CPieceElement* shape = m_specialEdit.FindSpecialElement(m_specialEdit.GetSpecialElementNumber(i)))
      painter->DrawElements(shape, colourCode, this);
  return 0;
}

int16_t CPatternData::DrawSpecialElement(CElementPainter* painter, int32_t number, int16_t colourCode) {
  if (painter == nullptr || !m_pieceTable.IsPieceShown(m_pieceTable.GetCurrentPiece()) || DisplayWord(Display::kSpecialShown) == 0) return 0;
  CPieceElement* shape = m_specialEdit.FindSpecialElement(number);
  // Returns the painter's answer, or 0 when the number has no shape, the same value as when
  // special elements are not shown.
  return shape != nullptr ? painter->DrawElements(shape, colourCode, this) : int16_t{0};
}
