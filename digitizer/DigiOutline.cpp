// The outline keys of tablet input: corners, curve points, notches and their
// directions, closing, ending, undoing and deleting a piece, the next work area, and
// the texts and symbols text mode and the symbol key place.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/ElementKinds.h"
#include "base/Folders.h"
#include "base/Memory.h"
#include "base/GeomKernel.h"
#include "base/SmoothCurve.h"
#include "digitizer/DigiDoc.h"
#include "digitizer/DigiFrame.h"
#include "digitizer/DigiGlobals.h"
#include "digitizer/TextLibFiles.h"
#include "digitizer/DigiParFiles.h"
#include "digitizer/DigiView.h"
#include "draw/DevicePainter.h"
#include "pattern/PatternData.h"
#include "pattern/PieceElement.h"
#include "platform/sys/MessageBox.h"

namespace {

// The number of the prompt text, not a count; the limit itself is kMaxElementRecords.
constexpr int kTextElementLimit = 56066;

void MarkChanged(CDigiFrame& frame) {
  if (CDigiDoc* doc = frame.GetDigiDoc()) doc->m_changed = 1;
}

}  // namespace

// Ends the element in progress at `corner` and starts the next one there, so neighbouring elements
// share the point. The first corner of a piece passes through here too and leaves a record with no
// points before it, which KeyUndo relies on as the floor of its history. Returns 1, with nothing
// changed, when the records are full.
int CDigiFrame::CompleteElement(FPoint corner) {
  if (static_cast<int>(m_elements.size()) >= kMaxElementRecords) {
    DigitErrorBeep();
    SayPrompt(kTextElementLimit);
    return 1;
  }
  DrawElementFeedback(true);
  SElementRecord record{};
  // Taken before BuildElement runs: the element's shapes are then the numbers from firstShape to
  // m_nextElement - 1, the range KeyUndo deletes.
  record.firstShape = m_nextElement;
  // The history gets the points as they were before this corner, so that undo reopens the element
  // without it.
  m_histPoints.insert(m_histPoints.end(), m_points.begin(), m_points.end());
  m_histNotches.insert(m_histNotches.end(), m_notches.begin(), m_notches.end());
  m_histKinds.insert(m_histKinds.end(), m_kinds.begin(), m_kinds.end());
  // Running totals, not counts of this element. Corners A and B, a curve point C and a corner D
  // leave totals of 0, 1 and 3 over the history A, B, C.
  record.points = static_cast<int32_t>(m_histPoints.size());
  record.notches = static_cast<int32_t>(m_histNotches.size());
  record.kinds = static_cast<int32_t>(m_histKinds.size());
  m_elements.push_back(record);
  m_points.push_back(corner);
  m_kinds.push_back(1);
  BuildElement();
  ClearElement();
  m_points.push_back(corner);
  m_kinds.push_back(1);
  return 0;
}

int CDigiFrame::KeyCorner(FPoint p) {
  p = {p.x + m_offset.x, p.y + m_offset.y};
  if (Duplicate(p)) return 0;
  SayPoint(946, p);
  // The 1001st element is refused before it changes anything.
  if (static_cast<int>(m_elements.size()) >= kMaxElementRecords) {
    DigitErrorBeep();
    SayPrompt(kTextElementLimit);
    return 1;
  }
  // The piece's first corner is kept because KeyClosePiece leads the last element back to it.
  if (m_firstTaken == 0) {
    m_firstTaken = 1;
    m_firstPoint = p;
  }
  m_lastPoint = p;
  m_lastValid = 1;
  // The result needs no test: the limit was checked above and no element has been added since.
  CompleteElement(p);
  if (CDigiView* view = GetDigiView(); view != nullptr && view->GetSafeHwnd() != nullptr) view->Invalidate();
  return 0;
}

// A corner moved onto the nearest existing vertex, or left where it was pressed when there is
// none. The first and last points are stored only after CompleteElement succeeds, so a refused
// corner leaves them alone.
int CDigiFrame::KeySnapCorner(FPoint p) {
  p = {p.x + m_offset.x, p.y + m_offset.y};
  SayPoint(56041, p);
  FPoint corner = p;
  // In this mode the pressed position is spoken but not used: the press that finds
  // m_firstRecordPending set gives target corner 0, later ones give corner 1.
  if (m_inputMode == kModeSpecialArea) {
    if (m_firstRecordPending != 0) {
      corner = m_targetCorner[0];
      m_firstRecordPending = 0;
    } else {
      corner = m_targetCorner[1];
    }
  } else if (!SnapToVertex(p, &corner)) {
    corner = p;
  }
  if (CompleteElement(corner) != 0) return 1;
  if (m_firstTaken == 0) {
    m_firstTaken = 1;
    m_firstPoint = corner;
  }
  m_lastPoint = corner;
  m_lastValid = 1;
  return 0;
}

// Like KeySnapCorner, but the corner may land anywhere along an existing line or curve, not just
// on its defining points.
int CDigiFrame::KeySnapOnElement(FPoint p) {
  p = {p.x + m_offset.x, p.y + m_offset.y};
  SayPoint(48, p);
  FPoint corner = p;
  if (!SnapOntoElement(p, &corner)) corner = p;
  if (CompleteElement(corner) != 0) return 1;
  if (m_firstTaken == 0) {
    m_firstTaken = 1;
    m_firstPoint = corner;
  }
  m_lastPoint = corner;
  m_lastValid = 1;
  return 0;
}

namespace {

// The points of a line or curve of the pattern, else empty.
std::vector<FPoint> ShapePoints(const CShape& shape, int16_t* typeOut) {
  std::vector<FPoint> out;
  int16_t type = 0;
  float* points = nullptr;
  void* second = nullptr;
  // Both buffers belong to this function once CopyPoints has filled them, so they are freed on the
  // failure path as well as at the end.
  if (shape.CopyPoints(&type, &points, &second) != 0 || points == nullptr) {
    FreeMem(points);
    FreeMem(second);
    return out;
  }
  // A curve's point count comes in the second buffer. Other kinds yield their first point alone,
  // which SnapToVertex can reach and SnapOntoElement passes over.
  int count = 0;
  if (type == kGeomLine) count = 2;
  else if (type == kGeomSmoothCurve && second != nullptr) count = *static_cast<const int16_t*>(second);
  else count = 1;
  for (int i = 0; i < count; ++i) out.push_back({points[2 * i], points[2 * i + 1]});
  FreeMem(points);
  FreeMem(second);
  if (typeOut != nullptr) *typeOut = type;
  return out;
}

// Calls `visit` for each shape of the piece on that layer; an id without an element is skipped.
template <class Visit>
void ForLayerShapes(const CPatternData& pattern, int32_t pieceId, int32_t layer, Visit visit) {
  CIntArray ids;
  pattern.GetLayerPieceShapeIds(pieceId, layer, ids);
  for (int i = 0; i < ids.GetSize(); ++i)
    if (const CPieceElement* e = pattern.FindPieceElement(pieceId, ids.GetAt(i))) visit(ids.GetAt(i), *e);
}

}  // namespace

// Searches the current piece on the current layer for the closest defining point. There is no
// distance limit, so a far vertex is taken as well; of two equally near ones the first met wins.
// *out is written only when something was found.
bool CDigiFrame::SnapToVertex(FPoint p, FPoint* out) const {
  const CPatternData* pattern = Pattern();
  if (pattern == nullptr) return false;
  bool found = false;
  float best = 0;
  ForLayerShapes(*pattern, m_currentPieceId, m_currentLayer, [&](int32_t, const CPieceElement& e) {
    for (const FPoint& q : ShapePoints(e, nullptr)) {
      const float d = std::hypot(q.x - p.x, q.y - p.y);
      if (!found || d < best) {
        found = true;
        best = d;
        *out = q;
      }
    }
  });
  return found;
}

bool CDigiFrame::SnapOntoElement(FPoint p, FPoint* out) const {
  const CPatternData* pattern = Pattern();
  if (pattern == nullptr) return false;
  bool found = false;
  float best = 0;
  ForLayerShapes(*pattern, m_currentPieceId, m_currentLayer, [&](int32_t, const CPieceElement& e) {
    int16_t type = 0;
    std::vector<FPoint> q = ShapePoints(e, &type);
    if (type != kGeomLine && type != kGeomSmoothCurve) return;
    if (q.size() < 2) return;
    if (type == kGeomSmoothCurve) {
      const int count = static_cast<int>(q.size());
      q.push_back({0, 0});  // the trim cell: the whole curve
      // SmoothCurve is not told how much room it has, so the buffer is sized ahead: 4 curve points
      // and the trim cell give 5 * 8 + 8 = 48 points.
      std::vector<FPoint> smooth(q.size() * 8 + 8);
      int n = 0;
      if (SmoothCurve(3, q.data(), count, smooth.data(), &n) == 0 && n >= 2) {
        smooth.resize(static_cast<size_t>(n));
        q = smooth;
      } else {
        // Without the smoothed curve the search runs along straight lines between the defining
        // points; the trim cell must go first, or (0, 0) would count as one of them.
        q.pop_back();
      }
    }
    FPoint nearest = p;
    // Here 0 means that no nearest point was found, and the shape is passed over.
    if (NearestPointOnElement(kGeomPolyline, p, q.data(), static_cast<int>(q.size()), &nearest) == 0) return;
    const float d = std::hypot(nearest.x - p.x, nearest.y - p.y);
    if (!found || d < best) {
      found = true;
      best = d;
      *out = nearest;
    }
  });
  return found;
}

int CDigiFrame::KeyCurvePoint(FPoint p) { return KeyElementPoint(p, 947, false); }

int CDigiFrame::KeyNotch(FPoint p) { return KeyElementPoint(p, 56034, true); }

// A curve point, or a notch on one, of the element in progress (there must be one).
int CDigiFrame::KeyElementPoint(FPoint p, int prompt, bool notch) {
  // Only a corner can start an element, since its point is what the curve runs on from.
  if (m_points.empty()) {
    DigitErrorBeep();
    return 1;
  }
  p = {p.x + m_offset.x, p.y + m_offset.y};
  if (Duplicate(p)) return 0;
  m_lastPoint = p;
  m_lastValid = 1;
  SayPoint(prompt, p);
  DrawElementFeedback(true);
  // The mark is stored at the very position of the curve point that follows; KeyUndo matches the
  // two by position to remove them together.
  if (notch) m_notches.push_back({3, p});
  m_points.push_back(p);
  // Kind 2 marks a point the curve passes through, kind 1 a corner at an element's end.
  m_kinds.push_back(2);
  DrawElementFeedback(false);
  return 0;
}

// Adds a mark of kind 31 and no curve point. It belongs to the notch mark directly before it; as
// the first mark of an element it is drawn from the element's first point instead.
int CDigiFrame::KeyNotchDirection(FPoint p) {
  p = {p.x + m_offset.x, p.y + m_offset.y};
  if (Duplicate(p)) return 0;
  m_lastPoint = p;
  m_lastValid = 1;
  SayPoint(56035, p);
  DrawElementFeedback(true);
  m_notches.push_back({31, p});
  DrawElementFeedback(false);
  return 0;
}

int CDigiFrame::KeyClosePiece(FPoint p) {
  (void)p;
  CPatternData* pattern = Pattern();
  if (pattern == nullptr) return 0;
  // While a piece name is pending the key answers that instead: this one passes 15, the delete key
  // 0, and the outline is not closed.
  if (m_attrPending != 0) {
    TakePieceName(15);
    return 0;
  }
  ShowPlain(CString("\r\n") + DigitText(949));
  // Only the flag is cleared; m_firstPoint keeps its value for the closing corner below.
  m_firstTaken = 0;
  DrawElementFeedback(true);
  // With D as the last corner and A as the first, this builds the element from D back to A. It
  // goes straight to BuildElement, without an undo record.
  if (!m_points.empty()) {
    m_points.push_back(m_firstPoint);
    m_kinds.push_back(1);
    BuildElement();
  }
  // Has to come after the closing element is built and before the outline list is emptied.
  if (m_outlineFlag == 1 && !m_outline.empty()) CloseOutlineRing();
  m_outline.clear();
  EmptyPieceState();
  m_outlineFlag = 0;
  if (CDigiView* view = GetDigiView(); view != nullptr && view->GetSafeHwnd() != nullptr) view->Invalidate();
  return 0;
}

// Ends the piece without leading it back to its first point. Clearing m_firstTaken is also what
// lets KeyNextArea go on.
int CDigiFrame::KeyEndPiece(FPoint p) {
  (void)p;
  ShowPlain(CString("\r\n") + DigitText(56044));
  m_firstTaken = 0;
  DrawElementFeedback(true);
  EmptyPieceState();
  return 0;
}

// Takes back one step, chosen by what is in progress: a lone corner without marks reopens the
// element before it, a lone corner with marks loses the last mark, and otherwise the last curve
// point or the marks set after its notch go.
int CDigiFrame::KeyUndo(FPoint p) {
  MarkChanged(*this);
  p = {p.x + m_offset.x, p.y + m_offset.y};
  SayPoint(948, p);
  const size_t n = m_points.size(), m = m_notches.size();
  CPatternData* pattern = Pattern();
  if (n == 0 || !HasActiveView()) return 0;
  if (n == 1 && m == 0) {
    if (m_elements.size() <= 1) {
      // The piece's first element: its shapes stay, the piece starts again.
      ClearElement();
      ClearHistory();
      m_firstTaken = 0;
      return 0;
    }
    const SElementRecord last = m_elements.back();
    const SElementRecord before = m_elements[m_elements.size() - 2];
    if (pattern != nullptr) {
      // Runs from the highest number down so that each deleted shape can be matched with the tail
      // of the outline list. That list holds signed numbers, hence the abs.
      for (int32_t number = m_nextElement - 1; number >= last.firstShape; --number) {
        pattern->DeleteElement(m_currentPieceId, number);
        if (!m_outline.empty() && std::abs(m_outline.back()) == number) m_outline.pop_back();
      }
    }
    // The freed numbers are used again by the next element, which keeps the shape ranges of the
    // records contiguous.
    m_nextElement = last.firstShape;
    ClearElement();
    // The slice between two totals is what the element held before its closing corner. With totals
    // 0, 1 and 3 over A, B, C, undoing corner D restores B and C.
    m_points.assign(m_histPoints.begin() + before.points, m_histPoints.begin() + last.points);
    m_kinds.assign(m_histKinds.begin() + before.kinds, m_histKinds.begin() + last.kinds);
    m_notches.assign(m_histNotches.begin() + before.notches, m_histNotches.begin() + last.notches);
    // The history is cut back to the element before, so that a second undo of an
    // element completed again restores its own points.
    m_histPoints.resize(static_cast<size_t>(before.points));
    m_histKinds.resize(static_cast<size_t>(before.kinds));
    m_histNotches.resize(static_cast<size_t>(before.notches));
    m_elements.pop_back();
    if (!m_points.empty()) {
      m_lastPoint = m_points.back();
      m_lastValid = 1;
    }
    DrawElementFeedback(false);
    if (CDigiView* view = GetDigiView(); view != nullptr && view->GetSafeHwnd() != nullptr) view->Invalidate();
    return 0;
  }
  DrawElementFeedback(true);
  if (n == 1) {
    m_notches.pop_back();
  } else {
    const FPoint lastPoint = m_points.back();
    int found = -1;
    // Looks from the newest mark back for one set at the last point.
    for (int i = static_cast<int>(m) - 1; i >= 0 && found < 0; --i) {
      const FPoint& a = m_notches[static_cast<size_t>(i)].at;
      if (std::fabs(a.x - lastPoint.x) <= 0.005f && std::fabs(a.y - lastPoint.y) <= 0.005f) found = i;
    }
    // Marks after the notch go first and the notch stays. With a notch at C and its direction at
    // E, the first undo drops E, the second drops the notch together with point C. A plain curve
    // point has no mark and goes alone.
    if (found >= 0 && found != static_cast<int>(m) - 1) {
      m_notches.resize(static_cast<size_t>(found) + 1);
    } else {
      if (found >= 0) m_notches.pop_back();
      m_points.pop_back();
      m_kinds.pop_back();
    }
  }
  DrawElementFeedback(false);
  return 0;
}

int CDigiFrame::KeyDeletePiece(FPoint p) {
  (void)p;
  if (m_attrPending != 0) {
    TakePieceName(0);
    return 0;
  }
  SayText(56032);
  DigitErrorBeep();
  // Layers up to m_runLayerStart are refused: with 3, layer 3 gets the message and layer 4 goes on
  // to the question.
  if (m_runLayerStart >= m_currentLayer) {
    MessageBox(DigitText(56062).GetString(), DigitText(951).GetString(), MB_OK | MB_ICONWARNING);
    return 0;
  }
  if (MessageBox(DigitText(56033).GetString(), DigitText(951).GetString(), MB_YESNO | MB_ICONWARNING) != IDYES)
    return 0;
  // State is dropped only after a yes, so a no leaves the element in progress as it was.
  EmptyPieceState();
  m_firstTaken = 0;
  m_lastValid = 0;
  CPatternData* pattern = Pattern();
  if (pattern == nullptr) return 0;
  MarkChanged(*this);
  pattern->RemovePieceFromLayer(m_currentPieceId, m_currentLayer);
  pattern->SetLayerCount(m_currentLayer, 1);
  if (CDigiView* view = GetDigiView(); view != nullptr && view->GetSafeHwnd() != nullptr) view->Invalidate();
  return 0;
}

int CDigiFrame::KeyNextArea(FPoint p) {
  (void)p;
  // An outline still open keeps its work area; it must be closed, ended or deleted first.
  if (m_firstTaken != 0) {
    DigitErrorBeep();
    SayPrompt(56042);
    return 1;
  }
  ShowPlain(CString("\r\n") + DigitText(56043) + "\r\n");
  if (!HasActiveView()) return 0;
  // The step is one tablet width. With corners at x 0 and 90, a work area of 0 to 90 becomes 90 to
  // 180, while the display box only grows to the right and keeps the earlier areas in view.
  const float w = std::fabs(m_tabletCorner[1].x - m_tabletCorner[0].x);
  m_workArea.xmin += w;
  m_workArea.xmax += w;
  m_displayBox.xmax += w;
  FitViewToArea();
  m_targetCorner[0].x += w;
  EmptyPieceState();
  return 0;
}

int CDigiFrame::KeySymbol(FPoint p) {
  p = {p.x + m_offset.x, p.y + m_offset.y};
  if (Duplicate(p)) return 0;
  m_lastPoint = p;
  m_lastValid = 1;
  DigitAcceptBeep();
  SayPoint(529, p);
  // The point is already shifted by m_offset here, as PlaceSymbol expects.
  return PlaceSymbol(p);
}

void CDigiFrame::DrawElementFeedback(bool erase) {
  // The view draws the element in progress with the pattern (CDigiView::OnDraw asks
  // for it); a change of it is a repaint.
  (void)erase;
  // Invalidate only marks the window; painting follows later from the state then reached, so calls
  // before and after a change have the same effect.
  if (CDigiView* view = GetDigiView(); view != nullptr && view->GetSafeHwnd() != nullptr) view->Invalidate();
}

void CDigiFrame::DrawElementInProgress(CDevicePainter& painter) const {
  auto stroke = [&](FPoint a, FPoint b) {
    CShape line;
    const float ends[4] = {a.x, a.y, b.x, b.y};
    const int16_t two = 2;
    if (line.SetGeometry(kGeomLine, ends, &two) == 0) painter.DrawShape(&line, 0, nullptr);
  };
  // A single point draws nothing, two draw a line and more draw a smooth curve.
  if (m_points.size() == 2) {
    stroke(m_points[0], m_points[1]);
  } else if (m_points.size() > 2) {
    std::vector<float> xy;
    for (const FPoint& p : m_points) {
      xy.push_back(p.x);
      xy.push_back(p.y);
    }
    xy.push_back(0);  // the trim cell
    xy.push_back(0);
    // The count leaves out the trim cell appended to the coordinates.
    const int16_t n = static_cast<int16_t>(m_points.size());
    CShape curve;
    if (curve.SetGeometry(kGeomSmoothCurve, xy.data(), &n) == 0) painter.DrawShape(&curve, 0, nullptr);
  }
  // Half the notch length, so a length of 0.6 draws a cross 0.6 across; without a positive length
  // the arm is 0.5.
  const float arm = m_element.notch1Length > 0 ? m_element.notch1Length / 2 : 0.5f;
  for (size_t i = 0; i < m_notches.size(); ++i) {
    const SNotchMark& m = m_notches[i];
    // A notch with a direction directly after it is drawn as one stroke between the two, any other
    // notch as a cross.
    if (m.kind == 3 && i + 1 < m_notches.size() && m_notches[i + 1].kind == 31) {
      stroke(m.at, m_notches[i + 1].at);
    } else if (m.kind == 3) {
      stroke({m.at.x - arm, m.at.y}, {m.at.x + arm, m.at.y});
      stroke({m.at.x, m.at.y - arm}, {m.at.x, m.at.y + arm});
    } else if (i == 0 && !m_points.empty()) {
      stroke(m_points.front(), m.at);
    }
  }
}

// Unlike PlaceSymbol this takes the point as pressed and adds m_offset itself. The texts are
// loaded at each call, so a changed library counts at once.
int CDigiFrame::PlaceText(int row, FPoint p) {
  SKeyTexts texts;
  if (row < 1 || row > kKeyTextCount || LoadKeyTexts(DigitParFolder(), texts) != 0) {
    DigitErrorBeep();
    SayPrompt(56051);
    return 1;
  }
  TextRecord record = texts.records[static_cast<size_t>(row - 1)];
  // A row whose text is empty is refused before anything is placed.
  if (record[TextRecordField::kText] == 0) {
    DigitErrorBeep();
    SayPrompt(56050);
    return 1;
  }
  p = {p.x + m_offset.x, p.y + m_offset.y};
  DigitAcceptBeep();
  SayPoint(526, p);
  const float at[2] = {p.x, p.y};
  return AddShape(kGeomText, at, record.data());
}

int CDigiFrame::PlaceSymbol(FPoint p) {
  SSymbolSettings symbols;
  if (LoadSymbolSettings(DigitParFolder(), symbols) != 0) {
    MessageBox(DigitText(56049).GetString(), "", MB_OK);
    return 1;
  }
  // listInUse picks the name, the folder and the flag passed on together: 1 with the name "A"
  // leads to UserDef/A in the symbol folder.
  const std::string& name = symbols.listInUse == 0 ? symbols.systemName : symbols.userName;
  // A plain file name only: the settings never lead outside the symbol folder.
  if (name.empty() || name.find('/') != std::string::npos || name.find('\\') != std::string::npos ||
      name.find("..") != std::string::npos)
    return 1;
  const std::string path = std::string(g_folders.Path(CDataFolders::kSymbol)) + "/" +
                           (symbols.listInUse == 0 ? "SysDef" : "UserDef") + "/" + name;
  return PlaceSymbolFile(path.c_str(), symbols.listInUse == 0 ? 0 : 1, symbols.size, p);
}
