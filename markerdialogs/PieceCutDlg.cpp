/*
 * Lets the user place a cut line over a piece and turns it into positions on the piece's box. The
 * dialog's buttons and texts set the mode and values of the preview, which keeps the line in
 * device pixels; clicks, drags and typed ratios all set it through PlaceLine. On OK the preview
 * converts the line to world coordinates and hands it to CutAcross or CutThrough. Placed and
 * rubber lines are drawn by inverting pixels, so a line must be erased with its old end points
 * before they change. Choices and texts are saved for the next opening.
 */
#include "markerdialogs/PieceCutDlg.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/Folders.h"
#include "base/Outline.h"
#include "base/ParFile.h"
#include "base/UnitSetting.h"
#include "devices/MarkerDrawing.h"
#include "formula/Formula.h"
#include "marker/MarkerLayer.h"
#include "marker/PlacedPiece.h"
#include "marker/PlacedPieceList.h"
#include "markerdialogs/DialogFont.h"
#include "markerdialogs/ViewCapture.h"
#include "markerviews/MarkerGlobals.h"
#include "markerviews/MarkerText.h"
#include "markerviews/MarkerTools.h"
#include "markerviews/MarkerWorkspace.h"
#include "pattern/GeomBasic.h"
#include "platform/gdi/DC.h"

namespace {

constexpr const char* kCutInfoFile = "$$PexaCutInfo";
// With the terminator this fills the 80-byte text fields of SCutInfo.
constexpr int kMaxFormula = 79;

std::string ParName(const char* name) { return std::string(g_folders.Path(CDataFolders::kPar)) + "/" + name; }

float Distance(const FPoint& a, const FPoint& b) { return std::hypot(a.x - b.x, a.y - b.y); }

// The part of a to b inside the box; false when none.
bool ClipToBox(const CBoundBox& box, FPoint* a, FPoint* b) {
  const FPoint corners[4] = {{box.xmin, box.ymin}, {box.xmin, box.ymax}, {box.xmax, box.ymax}, {box.xmax, box.ymin}};
  FPoint from, to;
  // Zero means that a part lies inside; on a miss the caller's points stay unchanged.
  if (ClipSegmentToPolygon(*a, *b, corners, 4, &from, &to) != 0) return false;
  *a = from;
  *b = to;
  return true;
}

// The end's place on the box's edges: edge x 10 + the fraction from the edge's first
// corner; 0 when it lies on none. `edges` gets a bit per edge the point lies on.
float EdgePosition(const CBoundBox& box, const FPoint& p, int* edges) {
  const float w = box.xmax - box.xmin, h = box.ymax - box.ymin;
  // Clipped points can miss an edge by rounding, so the tolerance grows with the box: sides of 50
  // and 80 give 0.08. It never falls below 0.001.
  const float eps = 1e-3f * std::max(1.0f, std::max(w, h));
  *edges = 0;
  float position = 0;
  // For a box from (0, 0) to (40, 20), the point (0, 5) gives 10 + 5/20 = 10.25 and (30, 20) gives
  // 20 + 30/40 = 20.75.
  const struct {
    bool on;
    float at;
  } rows[4] = {{std::fabs(p.x - box.xmin) < eps, 10 + (p.y - box.ymin) / h},
               {std::fabs(p.y - box.ymax) < eps, 20 + (p.x - box.xmin) / w},
               {std::fabs(p.x - box.xmax) < eps, 30 + (box.ymax - p.y) / h},
               {std::fabs(p.y - box.ymin) < eps, 40 + (box.xmax - p.x) / w}};
  // Counting down lets a lower edge overwrite a higher one: the corner (xmin, ymax) sets bits 0
  // and 1 and ends as 11, not 20.
  for (int i = 3; i >= 0; --i) {
    if (!rows[i].on) continue;
    *edges |= 1 << i;
    position = rows[i].at;  // the lowest edge number holds a corner
  }
  return position;
}

std::string Trimmed(const char* text) {
  std::string s(text ? text : "");
  const size_t b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return std::string();
  const size_t e = s.find_last_not_of(" \t\r\n");
  return s.substr(b, e - b + 1);
}

}  // namespace

// ---- file and rules

SCutInfo ReadCutInfo() {
  SCutInfo info;
  int32_t bits = 0;
  char texts[6][80] = {};
  int16_t words[2] = {};
  // Mode 1 reads and mode 2, in WriteCutInfo, writes; both calls must pass the same counts and
  // sizes. A failed read returns a fresh record, so partly filled buffers are never used.
  if (ReadWriteParFile(1, ParName(kCutInfoFile).c_str(), &bits, 1, texts, 80, 6, words, 2) != 0) return SCutInfo();
  // The allowance travels as the bit pattern of a float inside an integer. Converting the value
  // instead would lose its fraction and misread stored files.
  std::memcpy(&info.allowance, &bits, sizeof bits);
  std::memcpy(info.texts, texts, sizeof texts);
  for (auto& text : info.texts) text[79] = 0;  // a field without its terminator ends there
  info.direction = words[0];
  info.method = words[1];
  return info;
}

bool WriteCutInfo(const SCutInfo& info) {
  int32_t bits = 0;
  std::memcpy(&bits, &info.allowance, sizeof bits);
  char texts[6][80];
  std::memcpy(texts, info.texts, sizeof texts);
  for (auto& text : texts) text[79] = 0;
  int16_t words[2] = {info.direction, info.method};
  return ReadWriteParFile(2, ParName(kCutInfoFile).c_str(), &bits, 1, texts, 80, 6, words, 2) == 0;
}

// `out` is written only on success, so a caller's preset value survives a failure. Overlong text
// is cut to 79 characters before it is evaluated.
bool EvaluateCutText(const char* text, bool trim, float* out) {
  std::string s = trim ? Trimmed(text) : std::string(text ? text : "");
  if (s.size() > static_cast<size_t>(kMaxFormula)) s.resize(kMaxFormula);
  if (s.empty()) return false;
  CFormula formula;
  const float value = formula.EvaluateText(nullptr, s.c_str(), static_cast<int>(s.size()));
  // An infinite or NaN result counts as a failure, which keeps it out of the line's coordinates.
  if (formula.GetLastError() != FormulaError::kNone || !std::isfinite(value)) return false;
  *out = value;
  return true;
}

// Only `a` is measured, as both ends of such a line share the coordinate that counts. In a box
// with y from 0 to 40, a horizontal line at y 30 gives (40 - 30) / 40 = 0.25. A vertical line
// counts from the right, while RatioLine counts from the left, so a typed 0.3 comes back as about
// 0.7.
SCutResult CutAcross(const CBoundBox& box, int direction, FPoint a, FPoint b) {
  SCutResult r;
  r.a = a;
  r.b = b;
  const float h = box.ymax - box.ymin, w = box.xmax - box.xmin;
  // A box without extent in the measured direction, or another direction, returns the ends with
  // `valid` still false.
  if (direction == 0 && h > 0) r.first = (box.ymax - a.y) / h;
  else if (direction == 1 && w > 0) r.first = (box.xmax - a.x) / w;
  else return r;
  r.valid = r.first > 0 && r.first < 1;
  return r;
}

// In a box from (0, 0) to (40, 20), clicks at (10, 10) and (30, 10) are lengthened by 80 to x -70
// and 110, then clipped to x 0 and 40. Those ends code as 10.5 and 30.5; they share no edge, so
// the cut is valid.
SCutResult CutThrough(const CBoundBox& box, FPoint a, FPoint b) {
  SCutResult r;
  const float length = Distance(a, b);
  // Two clicks on one point give no direction, and dividing by their distance would fail.
  if (box.IsEmpty() || length < 1e-6f) return r;
  // Lengthened both ways by twice the box's larger side, so that the line runs from
  // edge to edge wherever it was drawn.
  const float extend = 2 * std::max(box.xmax - box.xmin, box.ymax - box.ymin);
  const FPoint u{(b.x - a.x) / length, (b.y - a.y) / length};
  FPoint s{a.x - u.x * extend, a.y - u.y * extend}, e{b.x + u.x * extend, b.y + u.y * extend};
  if (!ClipToBox(box, &s, &e)) return r;
  int edgesA = 0, edgesB = 0;
  r.a = s;
  r.b = e;
  r.first = EdgePosition(box, s, &edgesA);
  r.second = EdgePosition(box, e, &edgesB);
  // A corner carries the bits of both its edges. A diagonal between opposite corners therefore
  // shares none and passes, while a line running along an edge shares that edge's bit and fails.
  r.valid = edgesA != 0 && edgesB != 0 && (edgesA & edgesB) == 0;
  return r;
}

// ---- the Enter edit

BEGIN_MESSAGE_MAP(CEnterEdit, CEdit)
  ON_WM_KEYDOWN()
  ON_WM_GETDLGCODE()
END_MESSAGE_MAP()

UINT CEnterEdit::OnGetDlgCode() { return static_cast<UINT>(Default()) | DLGC_WANTALLKEYS; }

// Enter arrives here because OnGetDlgCode claims all keys; otherwise the dialog would take it as
// its default button. The message is posted, so the dialog acts on it after this key has been
// handled.
void CEnterEdit::OnKeyDown(UINT key, UINT repeat, UINT flags) {
  if (key == VK_RETURN) {
    if (CWnd* parent = GetParent()) parent->PostMessage(kMsgEnterPressed, GetDlgCtrlID(), 0);
    return;
  }
  CEdit::OnKeyDown(key, repeat, flags);
}

// ---- the preview

BEGIN_MESSAGE_MAP(CPieceCutPreview, CWnd)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONDOWN()
  ON_WM_SIZE()
END_MESSAGE_MAP()

CPieceCutPreview::CPieceCutPreview() = default;

BOOL CPieceCutPreview::CreateAt(CWnd* parent, const CRect& rect, UINT id) {
  if (!CreateEx(WS_EX_CLIENTEDGE, nullptr, "", WS_CHILD | WS_VISIBLE, rect, parent, id)) return FALSE;
  Fit();
  return TRUE;
}

// The piece is not owned and must outlive its use here. m_box is what results are measured
// against; m_world adds a margin of 10 on all sides and sets the visible area, so across lines
// overshoot the piece.
void CPieceCutPreview::SetPiece(CPlacedPiece* piece) {
  m_piece = piece;
  m_box = piece ? piece->GetBoundingBox() : CBoundBox();
  m_world = m_box.IsEmpty() ? CBoundBox()
                            : CBoundBox(m_box.xmin - 10, m_box.ymin - 10, m_box.xmax + 10, m_box.ymax + 10);
  ClearLine();
  Fit();
}

// CreateAt and SetPiece may come in either order: nothing is mapped until there is both a window
// and a box that is not empty.
void CPieceCutPreview::Fit() {
  if (!GetSafeHwnd() || m_world.IsEmpty()) return;
  CRect client;
  GetClientRect(&client);
  const DeviceRect device{client.left, client.top, client.right, client.bottom};
  const WorldRect world{m_world.xmin, m_world.ymin, m_world.xmax, m_world.ymax};
  m_painter.SetMapping(0, &device, &world);
}

void CPieceCutPreview::OnSize(UINT, int, int) { Fit(); }

FPoint CPieceCutPreview::ToWorld(CPoint p) const { return DeviceToWorld(&m_painter, p); }
CPoint CPieceCutPreview::ToDevice(const FPoint& p) const { return WorldToDevice(&m_painter, p); }

// R2_NOT inverts what is on screen whatever the pen's colour, so drawing the same line twice
// restores the picture.
void CPieceCutPreview::XorLine(CPoint a, CPoint b) {
  if (!GetSafeHwnd()) return;
  CClientDC dc(this);
  CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
  CPen* old = dc.SelectObject(&pen);
  const int mode = dc.SetROP2(R2_NOT);
  dc.MoveTo(a);
  dc.LineTo(b);
  dc.SetROP2(mode);
  // The local pen is destroyed before the device context, so it must be deselected first.
  dc.SelectObject(old);
}

// The old rubber line is erased with its stored ends before the new ones replace them.
void CPieceCutPreview::SetRubber(CPoint a, CPoint b) {
  ClearRubber();
  m_rubberA = a;
  m_rubberB = b;
  m_rubberSet = true;
  XorLine(a, b);
}

void CPieceCutPreview::ClearRubber() {
  if (m_rubberSet) XorLine(m_rubberA, m_rubberB);
  m_rubberSet = false;
}

void CPieceCutPreview::ClearLine() {
  ClearRubber();
  if (m_lineSet) XorLine(m_lineA, m_lineB);
  // A pending first click and a drag in progress end together with the line.
  m_lineSet = m_dragging = m_firstSet = false;
}

// Choosing the current mode again keeps the line. A real change drops it, because it was placed
// under other rules.
void CPieceCutPreview::SetMode(int direction, int method) {
  if (direction == m_direction && method == m_method) return;
  m_direction = direction;
  m_method = method;
  ClearLine();
}

// The old line must be inverted away before m_lineA and m_lineB are overwritten, or it would stay
// on screen.
void CPieceCutPreview::PlaceLine(CPoint a, CPoint b) {
  ClearRubber();
  if (m_lineSet) XorLine(m_lineA, m_lineB);
  m_lineA = a;
  m_lineB = b;
  m_lineSet = true;
  XorLine(a, b);
}

// The zero passed to ToDevice is a filler: only the converted x or y is used, and the press
// supplies the other coordinate.
CPoint CPieceCutPreview::AcrossStart(CPoint p) const {
  return Horizontal() ? CPoint(ToDevice({m_world.xmin, 0}).x, p.y) : CPoint(p.x, ToDevice({0, m_world.ymax}).y);
}

CPoint CPieceCutPreview::AcrossEnd(CPoint p) const {
  return Horizontal() ? CPoint(ToDevice({m_world.xmax, 0}).x, p.y) : CPoint(p.x, ToDevice({0, m_world.ymin}).y);
}

void CPieceCutPreview::PlaceAcross(float at) {
  const CPoint p = ToDevice(Horizontal() ? FPoint{m_world.xmin, at} : FPoint{at, m_world.ymin});
  PlaceLine(AcrossStart(p), AcrossEnd(p));
}

void CPieceCutPreview::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  // OnEraseBkgnd reports the background as done without painting it, so the whole client area is
  // filled here.
  dc.FillSolidRect(&client, ::GetSysColor(COLOR_WINDOW));
  CMarkerLayer* layer = GetCurrentMarkerLayer();
  if (!m_piece || !layer) return;
  // The pieces of the bed the workspace gives this window (1, as it is no marker view).
  const int bed = 1;
  bool any = false;
  // The painter is a member but `dc` lives only for this call, so it is detached again before the
  // function returns.
  m_painter.AttachDC(&dc);
  const CPlacedPieceList& pieces = layer->GetPieces();
  for (int i = 0; i < pieces.GetCount(); ++i) {
    const CPlacedPiece* p = pieces.GetAt(i);
    if (!p || p->GetBedNumber() != bed) continue;
    any = true;
    DrawPieceOutline(m_painter, *p, RGB(0, 0, 0));
  }
  if (any) DrawShapeList(m_painter, *m_piece, 3);
  m_painter.AttachDC(nullptr);
  if (!any) return;
  // The inverting lines drawn afresh over the new picture.
  CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
  CPen* old = dc.SelectObject(&pen);
  dc.SetROP2(R2_NOT);
  // These lines go through the paint context, not XorLine, because it is clipped to the area being
  // repainted. Inverting through a client context would also hit parts that still show the line
  // and erase it there.
  if (m_lineSet) {
    dc.MoveTo(m_lineA);
    dc.LineTo(m_lineB);
  }
  if (m_rubberSet) {
    dc.MoveTo(m_rubberA);
    dc.LineTo(m_rubberB);
  }
  dc.SelectObject(old);
}

void CPieceCutPreview::OnMouseMove(UINT, CPoint p) {
  int cursor = 9;
  // A horizontal line at y 100 reacts from 98 to 102, the same range in which a press picks it up.
  if (m_lineSet && m_direction == 0 && std::abs(p.y - m_lineA.y) <= kHandle) cursor = 6;
  else if (m_lineSet && m_direction == 1 && std::abs(p.x - m_lineA.x) <= kHandle) cursor = 5;
  else if (m_method == 2 || m_method == 6) cursor = 8;
  else if (m_method == 3 || m_method == 7) cursor = 3;
  m_cursor = cursor;
  if (CMarkerWorkspace* ws = GetMarkerWorkspace()) ws->SetViewCursor(cursor);
  // The rubber line follows the mouse after the first of two points, in freehand until a line is
  // placed, and during a drag. The placed line stays visible while dragging, since only the rubber
  // line moves.
  if (m_direction == 2) {
    if (m_firstSet) SetRubber(m_first, p);
  } else if ((Freehand() && !m_lineSet) || m_dragging) {
    SetRubber(AcrossStart(p), AcrossEnd(p));
  }
}

// A drag takes two clicks, not a held button: one near the line picks it up and the next drops it.
// In two-point mode clicks alternate between clearing the old line to set a first point and
// placing the new line.
void CPieceCutPreview::OnLButtonDown(UINT, CPoint p) {
  if (m_direction == 2) {
    if (m_firstSet) {
      PlaceLine(m_first, p);
      m_firstSet = false;
    } else {
      ClearLine();
      m_first = p;
      m_firstSet = true;
    }
    return;
  }
  if (m_lineSet) {
    if (m_dragging) {
      // Without a mouse move since the pick-up there is no rubber line, and the line stays where
      // it was.
      if (m_rubberSet) PlaceLine(m_rubberA, m_rubberB);
      m_dragging = false;
    } else if ((Horizontal() && std::abs(p.y - m_lineA.y) <= kHandle) ||
               (!Horizontal() && std::abs(p.x - m_lineA.x) <= kHandle)) {
      m_dragging = true;
    }
    // While a line exists, a click away from it does nothing; a new element can be picked only
    // after the line is cleared.
    return;
  }
  if (Freehand()) {
    PlaceLine(AcrossStart(p), AcrossEnd(p));
    return;
  }
  // The ratio methods take their line from the typed text, not from a click.
  if (m_method == 1 || m_method == 5) return;
  FPoint at;
  if (PickPoint(p, &at)) PlaceAcross(Horizontal() ? at.y : at.x);
}

// Finds the point on an element that the cut must pass through. The caller uses only its y for a
// horizontal line or its x for a vertical one.
bool CPieceCutPreview::PickPoint(CPoint press, FPoint* out) const {
  if (!m_piece) return false;
  const FPoint w = ToWorld(press);
  for (int i = 0; i < m_piece->GetShapeCount(); ++i) {
    const CShape* shape = m_piece->GetShape(i);
    const int type = shape ? shape->GetType() : 0;
    if (type < 2 || type > 8 || !shape->HitTest(w, 1.0f)) continue;
    // The first element near the press decides; only a line or a curve serves.
    std::vector<FPoint> points;
    if (type == kGeomLine) {
      float p[4];
      if (shape->GetPoints(p) != 2) return false;
      points = {{p[0], p[1]}, {p[2], p[3]}};
    } else if (type == kGeomSmoothCurve) {
      int n = 0;
      const auto* curve = dynamic_cast<const CGeomCurve*>(shape->GetGeom());
      const FPoint* smooth = curve ? curve->SmoothedPoints(&n) : nullptr;
      if (!smooth || n < 2) return false;
      // The points are copied because the reversal below must not reorder the curve's own data.
      points.assign(smooth, smooth + n);
    } else {
      return false;
    }
    // Lengths and distances count from the end nearer the press. On a line from (0, 0) to (10, 0),
    // a press at x 8 with length 3 gives x 7.
    if (Distance(points.back(), w) < Distance(points.front(), w)) std::reverse(points.begin(), points.end());
    if (m_method == 2 || m_method == 6) {
      float left = m_length > 0 ? m_length : 0;
      *out = points.back();
      // Walks the path until the remaining length fits in a step. With points at x 0, 4 and 10 and
      // a length of 6, the first step leaves 2 and the second gives x 4 + 2 = 6. A length beyond
      // the path keeps the far end set above, and steps of zero length are passed over to avoid
      // dividing by zero.
      for (size_t k = 0; k + 1 < points.size(); ++k) {
        const float step = Distance(points[k], points[k + 1]);
        if (left <= step && step > 0) {
          const float t = left / step;
          *out = {points[k].x + t * (points[k + 1].x - points[k].x), points[k].y + t * (points[k + 1].y - points[k].y)};
          break;
        }
        left -= step;
      }
    } else {
      *out = points.front();
      // Method 3 belongs to horizontal lines and shifts y; method 7 shifts x. A negative distance
      // moves the point the other way.
      if (m_method == 3) out->y += m_distance;
      else out->x += m_distance;
    }
    return true;
  }
  return false;
}

// The line is read back from whole pixels, so a typed ratio returns only to about pixel accuracy.
// Without a line the default result is invalid.
SCutResult CPieceCutPreview::Result() const {
  if (!m_lineSet) return SCutResult();
  const FPoint a = ToWorld(m_lineA), b = ToWorld(m_lineB);
  if (m_direction == 2) return CutThrough(m_box, a, b);
  return CutAcross(m_box, m_direction, a, b);
}

// ---- the dialog

BEGIN_MESSAGE_MAP(CPieceCutDlg, CDialog)
  ON_MESSAGE(kMsgEnterPressed, OnEnterPressed)
END_MESSAGE_MAP()

void CPieceCutDlg::DoDataExchange(CDataExchange* dx) {
  DDX_Text(dx, kAllowance, m_fAllowance);
  DDV_MinMaxFloat(dx, m_fAllowance, 0.0f, 100.0f);
}

BOOL CPieceCutDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (CreateDialogFont(m_font, 12)) {
    SetFont(&m_font);
    for (CWnd* child = GetWindow(GW_CHILD); child; child = child->GetWindow(GW_HWNDNEXT)) child->SetFont(&m_font);
  }
  SetWindowText(MarkerText(40141));
  const int texts[][2] = {{1034, 40142}, {kHorizontal, 40143}, {kVertical, 40144}, {kTwoPoints, 40145},
                          {1038, 40146}, {1039, 40147},        {1040, 40148},     {1041, 40149},
                          {1042, 40146}, {1043, 40147},        {1044, 40148},     {1045, 40149},
                          {1052, 849},   {IDOK, 901},          {IDCANCEL, 902}};
  for (const auto& t : texts) SetDlgItemText(t[0], MarkerText(t[1]));
  ReleaseViewCapture();
  // Subclassing routes Enter in these edits to OnEnterPressed, so that it does not close the
  // dialog.
  for (int i = 0; i < 6; ++i) m_edits[i].SubclassDlgItem(static_cast<UINT>(kEdits[i]), this);
  // The preview takes the place of its placeholder.
  CRect place(0, 0, 200, 200);
  if (CWnd* placeholder = GetDlgItem(kPreview)) {
    placeholder->GetWindowRect(&place);
    ScreenToClient(&place);
    placeholder->DestroyWindow();
  }
  m_preview.CreateAt(this, place, kPreview);
  m_preview.SetPiece(m_pPiece);

  const SCutInfo info = ReadCutInfo();
  // Stored values are range-checked because they become button ids and select branches: a method
  // of 9 would address 1047, which is an edit.
  m_nDirection = info.direction >= 0 && info.direction <= 2 ? info.direction : 0;
  m_nMethod = info.method >= 0 && info.method <= 7 ? info.method : 0;
  for (int i = 0; i < 6; ++i) SetDlgItemText(kEdits[i], info.texts[i]);
  m_fAllowance = info.allowance;
  UpdateData(FALSE);
  // Runs after the texts are set, since it reads the length and distance from the edits. The ratio
  // lines below must come later still, because a mode change clears the line.
  SyncPreview();
  CenterWindow();
  if (m_nMethod == 1) RatioLine(0);
  else if (m_nMethod == 5) RatioLine(1);
  return TRUE;
}

void CPieceCutDlg::SyncPreview() {
  CheckRadioButton(kHorizontal, kTwoPoints, kHorizontal + m_nDirection);
  CheckRadioButton(kFirstMethod, kLastMethod, kFirstMethod + m_nMethod);
  m_preview.SetMode(m_nDirection, m_nMethod);
  UpdateElementValues();
}

// Reads the edits of the active direction: methods 0 to 3 are horizontal and 4 to 7 vertical.
// Unusable text counts as 0, and so does a length that is not positive, which places the point at
// the element's near end. A distance may be negative.
void CPieceCutDlg::UpdateElementValues() {
  const bool vertical = m_nMethod >= 4;
  float length = 0, distance = 0;
  CString text;
  GetDlgItemText(vertical ? 1050 : 1047, text);
  if (!EvaluateCutText(text.GetString(), false, &length) || !(length > 0)) length = 0;
  GetDlgItemText(vertical ? 1051 : 1048, text);
  if (!EvaluateCutText(text.GetString(), false, &distance)) distance = 0;
  g_unitSetting.Convert(1, &length);
  g_unitSetting.Convert(1, &distance);
  m_preview.SetElementValues(length, distance);
}

void CPieceCutDlg::RatioLine(int direction) {
  CString text;
  GetDlgItemText(direction == 0 ? 1046 : 1049, text);
  float r = 0;
  // A ratio that places no line takes the old one away: OK must not cut where the
  // text no longer says.
  if (!EvaluateCutText(text.GetString(), true, &r) || !(r > 0 && r < 1)) {
    m_preview.ClearLine();
    return;
  }
  // With y from 10 to 50, a horizontal ratio of 0.25 gives 10 + 0.75 * 40 = 40, a quarter of the
  // way down. Ratios of 0 and 1 are refused above because such a line would lie on the box's edge.
  const CBoundBox& box = m_preview.PieceBox();
  // A horizontal ratio is measured from the top, a vertical one from the lowest x.
  if (direction == 0) m_preview.PlaceAcross(box.ymin + (1 - r) * (box.ymax - box.ymin));
  else m_preview.PlaceAcross(box.xmin + r * (box.xmax - box.xmin));
}

// Keeps direction and method in step. The two method groups lie 4 apart, so changing direction
// turns method 2 into 6 or back, and button 1044 gives method 6 with direction 1. Two points
// leaves the method as it was.
void CPieceCutDlg::Chosen(int id) {
  switch (id) {
    case kHorizontal: m_nDirection = 0; if (m_nMethod >= 4) m_nMethod -= 4; break;
    case kVertical: m_nDirection = 1; if (m_nMethod < 4) m_nMethod += 4; break;
    case kTwoPoints: m_nDirection = 2; break;
    default:
      m_nMethod = id - kFirstMethod;
      m_nDirection = m_nMethod >= 4 ? 1 : 0;
      break;
  }
  SyncPreview();
  // The ratio line comes after SyncPreview, whose mode change would otherwise wipe it.
  if (id == 1039) RatioLine(0);
  else if (id == 1043) RatioLine(1);
}

BOOL CPieceCutDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam), code = HIWORD(wParam);
  if (code == BN_CLICKED && ((id >= kHorizontal && id <= kTwoPoints) || (id >= kFirstMethod && id <= kLastMethod))) {
    Chosen(id);
    return TRUE;
  }
  // The preview gets new values as they are typed, ready for the next click on an element; a line
  // already placed does not move.
  if (code == EN_CHANGE && (id == 1047 || id == 1048 || id == 1050 || id == 1051)) UpdateElementValues();
  return CDialog::OnCommand(wParam, lParam);
}

LRESULT CPieceCutDlg::OnEnterPressed(WPARAM wParam, LPARAM) {
  const int id = static_cast<int>(wParam);
  // Enter draws a line only when the edit belongs to the active ratio method.
  if (id == 1046 && m_nDirection == 0 && m_nMethod == 1) RatioLine(0);
  else if (id == 1049 && m_nDirection == 1 && m_nMethod == 5) RatioLine(1);
  return 0;
}

void CPieceCutDlg::OnOK() {
  // The range check runs next, and if it fails no result is stored. A missing or unusable line
  // does not stop OK, so the caller must test m_bValid before using the line.
  const SCutResult r = m_preview.Result();
  // The allowance's range check keeps the dialog open with the exchange's message.
  if (!UpdateData(TRUE)) return;
  m_bValid = r.valid;
  m_line[0] = r.a.x;
  m_line[1] = r.a.y;
  m_line[2] = r.b.x;
  m_line[3] = r.b.y;
  m_direction16 = static_cast<int16_t>(m_nDirection);
  m_fPosition1 = r.first;
  // Holds a value only for a two-point cut; the across directions leave it 0.
  m_fPosition2 = r.second;
  SCutInfo info;
  info.allowance = m_fAllowance;
  CString text;
  for (int i = 0; i < 6; ++i) {
    GetDlgItemText(kEdits[i], text);
    // Longer text is cut to 79 characters and always terminated.
    std::snprintf(info.texts[i], sizeof info.texts[i], "%s", text.GetString());
  }
  info.direction = static_cast<int16_t>(m_nDirection);
  info.method = static_cast<int16_t>(m_nMethod);
  WriteCutInfo(info);
  EndDialog(IDOK);
}
