// The measurement panel of the key-in bar: the measuring commands' picks measured in
// every shown size, listed, scaled by typed factors, and saved as variables or as
// size-table columns.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "base/ElementId.h"
#include "base/FPoint.h"
#include "base/GeomKernel.h"
#include "base/GeomMath.h"
#include "base/Memory.h"
#include "base/SysAttr.h"
#include "base/TextTable.h"
#include "base/UnitSetting.h"
#include "studio/StudioController.h"
#include "formula/CommandContext.h"
#include "formula/Formula.h"
#include "formula/ParamPatternModel.h"
#include "formula/ParametricPattern.h"
#include "formula/PatternModel.h"
#include "geometry/GeometryEngine.h"
#include "pattern/JournalStep.h"
#include "pattern/LabeledTable.h"
#include "pattern/PatternData.h"
#include "pattern/Shape.h"
#include "platform/sys/MessageBox.h"
#include "studio/KeyInBar.h"

namespace {

constexpr int16_t kWordStepInput = 8;
constexpr uint16_t kFlagCtrl = 1;
constexpr uint16_t kFlagShift = 2;
constexpr int16_t kTypeLine = 2;
constexpr int kCommandSizeTable = 10504;

// The list's texts.
enum : int {
  kTextSize = 520, kTextHorizontal = 841, kTextVertical = 842, kTextStraight = 843, kTextAlong = 844,
  kTextAngle = 845, kTextLength1 = 18451, kTextLength2 = 18452, kTextChange = 18459, kTextRatio = 836,
  kTextType = 809, kTextPoints = 539, kTextLength = 21551, kTextDirection = 515, kTextValue = 40,
  kTextNameIsLabel = 82000, kTextNameIsSubLabel = 82001, kTextNameIsVariable = 82002,
};
// Element type names by type code.
struct TypeText {
  int16_t type;
  int text;
};
constexpr TypeText kTypeTexts[] = {{1, 21552}, {2, 21553}, {3, 523}, {7, 524}, {8, 525}, {32, 526},
                                   {36, 527}, {37, 528}, {40, 529}, {41, 530}, {42, 531}, {43, 532}};

CPatternModel* Model() { return g_designController.GetModel(); }

int ShownCount() { return std::min(Model() != nullptr ? Model()->GetShownPieceCount() : 0, CKeyInValues::kMaxSizes); }

// The current size's 0-based position among the shown pieces; -1 when it is not shown.
int CurrentShownIndex() {
  const int32_t current = g_drawState.GetCurrentSize();
  for (int p = 1; p <= ShownCount(); ++p)
    if (Model()->GetShownPieceId(p) == current) return p - 1;
  return -1;
}

// The drawing state and the evaluator in one size.
void FollowSize(int32_t pieceId) {
  g_drawState.SetCurrentSize(static_cast<int16_t>(pieceId));
  BindEvaluatorSize(&g_designController, pieceId);
}

// The current size put back when measuring is over, on every path.
class SizeScope {
 public:
  SizeScope() : m_size(g_drawState.GetCurrentSize()) {}
  ~SizeScope() { FollowSize(m_size); }
  SizeScope(const SizeScope&) = delete;
  SizeScope& operator=(const SizeScope&) = delete;

 private:
  int16_t m_size;
};

// Component k (1-based) of a reference.
CGeoRef Component(const CGeoRef& r, int k) {
  return g_geometry.GetComponents(r, static_cast<uint16_t>(k), static_cast<uint16_t>(k));
}

// The packed element id a picked component stands for (0 none).
int32_t PickedId(const CGeoRef& component) {
  CPatternData* pattern = nullptr;
  int32_t id = 0;
  return g_geometry.GetTagPoint(component, &pattern, &id);
}

// The element of `number` in a size as the engine's element (empty when missing),
// and its shape's type and points.
CGeoRef ElementInSize(int32_t number, int32_t pieceId, CShape* shapeOut = nullptr) {
  CShape shape;
  if (Model() == nullptr || Model()->GetElement(PackElementId(number, pieceId, 0), shape) == 0) return {};
  if (shapeOut != nullptr) shapeOut->CopyFrom(shape);
  return g_geometry.MakeElementFromShape(shape);
}

FPoint FirstPoint(const CGeoRef& r) {
  CExpansion x;
  g_geometry.Expand(r, x);
  return x.points != nullptr ? FPoint{x.points[0], x.points[1]} : FPoint{};
}

// Type code, point count and, for a line, its direction, of a shape.
void ShapeFacts(const CShape& shape, float* type, float* count, float* direction) {
  int16_t t = 0;
  float* points = nullptr;
  void* second = nullptr;
  if (shape.CopyPoints(&t, &points, &second) != 0) {
    FreeMem(points);
    FreeMem(second);
    return;
  }
  *type = t;
  *count = 1;
  if (t == kTypeLine) {
    *count = 2;
    if (points != nullptr) {
      float angle = 0;
      CalcSegmentAngleDeg(FPoint{points[0], points[1]}, FPoint{points[2], points[3]}, &angle);
      *direction = angle;
    }
  } else if ((t == 7 || t == 8) && second != nullptr) {
    int16_t n = 0;
    std::memcpy(&n, second, sizeof n);
    *count = n;
  }
  FreeMem(points);
  FreeMem(second);
}

// The angle between two elements at their intersection, 0 to 180; 0 when they do not
// meet.
float AngleBetween(const CGeoRef& a, const CGeoRef& b) {
  if (a.kind == 0 || b.kind == 0) return 0;
  const CGeoRef cross = g_geometry.Intersect(a, b, g_geometry.GetStartPoint(a));
  if (cross.kind == 0) return 0;
  const FPoint x = FirstPoint(cross);
  float direction[2] = {0, 0};
  const CGeoRef elements[2] = {a, b};
  for (int k = 0; k < 2; ++k) {
    CGeoRef startRef{}, endRef{};
    FPoint s, e;
    g_geometry.GetEndPoints(elements[k], &startRef, &endRef, &s, &e);
    // The direction toward the end away from the crossing.
    const FPoint far = geom::Dist(x, s) > geom::Dist(x, e) ? s : e;
    CalcSegmentAngleDeg(x, far, &direction[k]);
  }
  float angle = std::fabs(direction[0] - direction[1]);
  if (angle > 180.0f) angle = 360.0f - angle;
  return angle;
}

// Values turned into steps between neighbouring sizes toward the current one.
void ToSteps(float* c, int n, int current) {
  if (current < 0) return;
  for (int i = 0; i < current && i + 1 < n; ++i) c[i] = c[i + 1] - c[i];
  for (int i = n - 1; i > current; --i) c[i] = c[i] - c[i - 1];
}

struct GroupMember {
  int32_t number;
  int32_t piece;
  bool operator==(const GroupMember& o) const { return number == o.number && piece == o.piece; }
};
std::vector<GroupMember> GroupOf(const CGeoRef& r) {
  std::vector<GroupMember> g;
  const int n = CGeometryEngine::GetComponentCount(r);
  for (int k = 1; k <= n; ++k) {
    const int32_t id = PickedId(Component(r, k));
    if (id == 0) continue;
    const GroupMember m{GetElementIdNumber(id), GetElementIdPiece(id)};
    if (std::find(g.begin(), g.end(), m) == g.end()) g.push_back(m);
  }
  return g;
}
bool OnePiece(const std::vector<GroupMember>& g) {
  return !g.empty() && std::all_of(g.begin(), g.end(), [&](const GroupMember& m) { return m.piece == g[0].piece; });
}

float Evaluate(const char* text) {
  CFormula* formula = g_designController.GetFormula();
  return formula != nullptr ? formula->EvaluateText(&g_designController, text, static_cast<int>(std::strlen(text))) : 0.0f;
}

// The named point (cut point) of a special element nearest to a point: its name, or
// empty when the element has none.
std::string NearestNamedPoint(CPatternData& data, int32_t special, const FPoint& near) {
  const CSpecialElementEdit& edit = data.GetSpecialElementEdit();
  if (edit.FindSpecialElement(special) == nullptr) return {};
  const int position = edit.FindNearestCutPoint(special, near.x, near.y);
  if (position == 0) return {};
  float x = 0, y = 0;
  int32_t value = 0;
  char name[128] = {};
  if (edit.GetCutPoint(special, position, &x, &y, &value, name) != 0) return {};
  return name;
}

CString Format(float v, bool asIs = false) {
  char text[kLengthTextSize] = {};
  if (asIs) g_unitSetting.FormatLengthAsIs(&v, text);
  else g_unitSetting.FormatDisplayLength(&v, text);
  return text;
}

}  // namespace

void CKeyInBar::Measure(int16_t mode, const CGeoRef& first, const CGeoRef& second) {
  if (Pattern() == nullptr || Model() == nullptr) return;
  m_layerStrip = 0;
  m_command = 0;
  m_measureMode = mode;
  m_firstRef = first;
  m_secondRef = second;
  // A continued distance measurement adds to the values already there.
  if (!(mode == 1 && (first.GetFlags() != 0 || second.GetFlags() != 0))) m_values.Clear();
  switch (mode) {
    case 1: MeasureDistances(); break;
    case 2: MeasureAngle(); break;
    case 3: MeasureGroups(); break;
    case 4: MeasureElement(); break;
    case 5: MeasureNamedPoint(); break;
    case 6: MeasureChainLength(); break;
    case 7: MeasureNamedPointSum(); break;
    default: break;
  }
}

void CKeyInBar::MeasureDistances() {
  float* c[5] = {m_values.v[0], m_values.v[1], m_values.v[2], m_values.v[3], m_values.v[4]};
  const uint16_t flags = static_cast<uint16_t>(m_firstRef.GetFlags() | m_secondRef.GetFlags());
  const CGeoRef picks[2] = {Component(m_firstRef, 1), Component(m_firstRef, 2)};
  char texts[2][256] = {};
  FPoint at[2];
  int32_t sizes[2] = {0, 0};
  CFormula* formula = g_designController.GetFormula();
  for (int k = 0; k < 2; ++k) {
    g_geometry.GetTagText(picks[k], texts[k]);
    at[k] = FirstPoint(picks[k]);
    sizes[k] = Model()->FindSizeOfPointFormula(formula, &g_designController, texts[k], at[k]);
  }
  if (sizes[0] == 0 || sizes[0] != sizes[1] || formula == nullptr) {
    // Picked in different sizes: one result from the picked places.
    c[0][0] = std::fabs(at[1].x - at[0].x);
    c[1][0] = std::fabs(at[1].y - at[0].y);
    CalcDistance(at[0], at[1], &c[2][0]);
    c[3][0] = c[2][0];
    m_perSize = 0;
    return;
  }
  // The elements through both points, in the current size.
  const int32_t current = g_drawState.GetCurrentSize();
  CIntArray through[2];
  for (int k = 0; k < 2; ++k) {
    const int32_t point = Model()->FindPointAt(current, at[k]);
    if (point >= 0) Model()->CollectElementsThroughPoint(current, point, through[k]);
  }
  CIntArray common;
  for (int i = 0; i < through[0].GetSize(); ++i)
    for (int j = 0; j < through[1].GetSize(); ++j)
      if (through[0].GetAt(i) == through[1].GetAt(j)) common.Add(through[0].GetAt(i));
  const int n = ShownCount();
  {
    SizeScope scope;
    for (int p = 1; p <= n; ++p) {
      const int i = p - 1;
      const int32_t piece = Model()->GetShownPieceId(p);
      FollowSize(piece);
      FPoint q[2];
      bool evaluated = true;
      for (int k = 0; k < 2; ++k) {
        formula->EvaluateText(&g_designController, texts[k], static_cast<int>(std::strlen(texts[k])), 6);
        evaluated = evaluated && formula->GetLastError() == FormulaError::kNone;
        q[k] = formula->GetResultPoint();
      }
      if (!evaluated) continue;
      if ((flags & kFlagShift) != 0 && through[0].GetSize() > 0 && through[1].GetSize() > 0) {
        const CGeoRef a = ElementInSize(through[0].GetAt(0), piece);
        const CGeoRef b = ElementInSize(through[1].GetAt(0), piece);
        if (a.kind != 0 && b.kind != 0) {
          const CGeoRef cross = g_geometry.Intersect(a, b, g_geometry.GetStartPoint(a));
          if (cross.kind != 0 && CGeometryEngine::GetComponentCount(cross) == 1) q[1] = FirstPoint(cross);
        }
      }
      float d = 0;
      CalcDistance(q[0], q[1], &d);
      const float dx = std::fabs(q[1].x - q[0].x), dy = std::fabs(q[1].y - q[0].y);
      if ((flags & kFlagCtrl) != 0) {
        c[0][i] += dx;
        c[1][i] += dy;
        c[2][i] += d;
      } else {
        c[0][i] = dx;
        c[1][i] = dy;
        c[2][i] = d;
      }
      float along = d;
      if (common.GetSize() == 1) {
        const CGeoRef e = ElementInSize(common.GetAt(0), piece);
        const float x0[1] = {q[0].x}, y0[1] = {q[0].y}, x1[1] = {q[1].x}, y1[1] = {q[1].y};
        const CGeoRef p0 = g_geometry.MakePoint(x0, y0), p1 = g_geometry.MakePoint(x1, y1);
        const CGeoRef part = e.kind != 0 ? g_geometry.GetSubElement(e, p0, p0, p1, p1) : CGeoRef{};
        if (part.kind != 0) along = g_geometry.GetLength(part);
        c[3][i] = flags != 0 ? c[3][i] + along : along;
      } else {
        c[3][i] = c[2][i];
      }
    }
  }
  const int cur = CurrentShownIndex();
  for (int i = 0; i < n; ++i) c[4][i] = c[3][i] - (cur >= 0 ? c[3][cur] : 0.0f);
  m_perSize = 1;
  if (g_sysAttr.m_words[kWordStepInput] == 1) ToSteps(c[4], n, cur);
}

void CKeyInBar::MeasureAngle() {
  const CGeoRef a = Component(m_firstRef, 1), b = Component(m_firstRef, 2);
  const int32_t ida = PickedId(a), idb = PickedId(b);
  if (ida != 0 && idb != 0 && GetElementIdPiece(ida) == GetElementIdPiece(idb)) {
    const int n = ShownCount();
    for (int p = 1; p <= n; ++p) {
      const int32_t piece = Model()->GetShownPieceId(p);
      m_values.v[0][p - 1] =
          AngleBetween(ElementInSize(GetElementIdNumber(ida), piece), ElementInSize(GetElementIdNumber(idb), piece));
    }
    m_perSize = 1;
    return;
  }
  m_values.v[0][0] = AngleBetween(a, b);
  m_perSize = 0;
}

void CKeyInBar::MeasureGroups() {
  if (m_factorEdits[0].m_hWnd != nullptr) {
    m_factorEdits[0].SetWindowText("1");
    m_factorEdits[1].SetWindowText("1");
  }
  m_factor1 = m_factor2 = 1.0f;
  const std::vector<GroupMember> groups[2] = {GroupOf(m_firstRef), GroupOf(m_secondRef)};
  auto total = [](const std::vector<GroupMember>& g, int32_t piece) {
    float sum = 0;
    for (const GroupMember& m : g) {
      const CGeoRef e = ElementInSize(m.number, piece != 0 ? piece : m.piece);
      if (e.kind != 0) sum += g_geometry.GetLength(e);
    }
    return sum;
  };
  if (OnePiece(groups[0]) && OnePiece(groups[1]) && groups[0][0].piece != groups[1][0].piece) {
    m_values.v[0][0] = total(groups[0], 0);
    m_values.v[1][0] = total(groups[1], 0);
    m_perSize = 0;
    return;
  }
  const int n = ShownCount();
  for (int p = 1; p <= n; ++p) {
    const int32_t piece = Model()->GetShownPieceId(p);
    m_values.v[0][p - 1] = total(groups[0], piece);
    m_values.v[1][p - 1] = total(groups[1], piece);
  }
  m_perSize = 1;
}

void CKeyInBar::MeasureElement() {
  const int32_t id = PickedId(Component(m_firstRef, 1));
  const int n = ShownCount();
  for (int p = 1; p <= n; ++p) {
    CShape shape;
    const CGeoRef e = ElementInSize(GetElementIdNumber(id), Model()->GetShownPieceId(p), &shape);
    if (e.kind == 0) continue;  // missing in this size: its values stay 0
    const int i = p - 1;
    ShapeFacts(shape, &m_values.v[0][i], &m_values.v[1][i], &m_values.v[3][i]);
    m_values.v[2][i] = g_geometry.GetLength(e);
  }
  m_perSize = 1;
}

void CKeyInBar::MeasureChainLength() {
  if (m_factorEdits[0].m_hWnd != nullptr) m_factorEdits[0].SetWindowText("1");
  m_factor1 = 1.0f;
  const int count = CGeometryEngine::GetComponentCount(m_firstRef);
  const int n = ShownCount();
  for (int k = 1; k <= count; ++k) {
    const int32_t id = PickedId(Component(m_firstRef, k));
    if (id == 0) continue;
    for (int p = 1; p <= n; ++p) {
      CShape shape;
      const CGeoRef e = ElementInSize(GetElementIdNumber(id), Model()->GetShownPieceId(p), &shape);
      if (e.kind == 0) continue;
      const int i = p - 1;
      float unused = 0;
      ShapeFacts(shape, &m_values.v[0][i], &m_values.v[1][i], &unused);
      m_values.v[2][i] += g_geometry.GetLength(e);
    }
  }
  const int cur = CurrentShownIndex();
  for (int i = 0; i < n; ++i) m_values.v[3][i] = m_values.v[2][i] - (cur >= 0 ? m_values.v[2][cur] : 0.0f);
  if (g_sysAttr.m_words[kWordStepInput] == 1) ToSteps(m_values.v[3], n, cur);
  m_perSize = 1;
}

void CKeyInBar::MeasureNamedPoint() {
  CPatternData& data = *Pattern();
  const CGeoRef pick = Component(m_firstRef, 1);
  const std::string name = NearestNamedPoint(data, PickedId(pick), FirstPoint(g_geometry.GetStartPoint(pick)));
  if (name.empty()) return;
  if (name.find('[') != std::string::npos) {
    // A formula of named values: the rule entry takes it as a formula text.
    if (m_edits[0].m_hWnd != nullptr) m_edits[0].SetWindowText(name.c_str());
    WriteKeyBarType(1);
    return;
  }
  const CPieceTable& pieces = data.GetPieceTable();
  const int count = std::min(pieces.GetMainPieceCount(), CKeyInValues::kMaxSizes);
  {
    SizeScope scope;
    for (int p = 1; p <= count; ++p) {
      FollowSize(pieces.GetMainPieceId(p));
      m_values.v[0][p - 1] = Evaluate(name.c_str());
    }
  }
  if (g_sysAttr.m_words[kWordStepInput] == 1)
    ToSteps(m_values.v[0], count, pieces.GetMainPieceIndex(pieces.GetCurrentPiece()) - 1);
  m_perSize = 1;
  WriteKeyBarType(0);
}

void CKeyInBar::MeasureNamedPointSum() {
  CPatternData& data = *Pattern();
  const int count = CGeometryEngine::GetComponentCount(m_firstRef);
  const int n = ShownCount();
  SizeScope scope;
  for (int k = 1; k <= count; ++k) {
    // Each pick's named point is the one nearest that pick's own start point.
    const CGeoRef pick = Component(m_firstRef, k);
    const std::string name = NearestNamedPoint(data, PickedId(pick), FirstPoint(g_geometry.GetStartPoint(pick)));
    if (name.empty()) continue;
    for (int p = 1; p <= n; ++p) {
      FollowSize(Model()->GetShownPieceId(p));
      m_values.v[0][p - 1] += Evaluate(name.c_str());
    }
  }
  m_perSize = 1;
}

// ---- the list

void CKeyInBar::AddMeasureRow(int row, const CString& name, const CString* cells, int count) {
  m_list.InsertItem(row, name);
  for (int k = 0; k < count; ++k) m_list.SetItemText(row, k + 1, cells[k]);
  m_list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

void CKeyInBar::FillMeasureList() {
  if (Pattern() == nullptr || Model() == nullptr || m_list.m_hWnd == nullptr) return;
  ClearList();
  const int n = m_perSize == 1 ? ShownCount() : 1;
  auto name = [&](int i) {
    CString s;
    if (m_perSize == 1) Model()->GetShownPieceName(i + 1, s);
    return s;
  };
  const float* c[5] = {m_values.v[0], m_values.v[1], m_values.v[2], m_values.v[3], m_values.v[4]};
  switch (m_measureMode) {
    case 1: {
      for (int t : {kTextSize, kTextHorizontal, kTextVertical, kTextStraight, kTextAlong}) AddListColumn(t, 84);
      if (m_perSize == 1) AddListColumn(kTextChange, 84);
      for (int i = 0; i < n; ++i) {
        const CString cells[5] = {Format(c[0][i]), Format(c[1][i]), Format(c[2][i]), Format(c[3][i]), Format(c[4][i])};
        AddMeasureRow(i, name(i), cells, m_perSize == 1 ? 5 : 4);
      }
      break;
    }
    case 2: {
      AddListColumn(kTextSize, 82);
      AddListColumn(kTextAngle, 100);
      for (int i = 0; i < n; ++i) {
        const CString cells[1] = {Format(c[0][i], true)};
        AddMeasureRow(i, name(i), cells, 1);
      }
      break;
    }
    case 3: {
      for (int t : {kTextSize, kTextLength1, kTextLength2, kTextChange, kTextRatio}) AddListColumn(t, 82);
      const bool steps = g_sysAttr.m_words[kWordStepInput] == 1 && m_perSize == 1;
      const int cur = CurrentShownIndex();
      auto difference = [&](int i) { return c[1][i] * m_factor2 - c[0][i] * m_factor1; };
      for (int i = 0; i < n; ++i) {
        const float l1 = c[0][i] * m_factor1, l2 = c[1][i] * m_factor2;
        float change = l2 - l1;
        if (steps && cur >= 0) {
          if (i < cur) change = difference(i + 1) - difference(i);
          else if (i > cur) change = difference(i) - difference(i - 1);
        }
        const float ratio = l1 != 0.0f && c[0][i] != 0.0f ? l2 / c[0][i] * m_factor1 : 0.0f;
        const CString cells[4] = {Format(l1), Format(l2), Format(change), Format(ratio, true)};
        AddMeasureRow(i, name(i), cells, 4);
      }
      break;
    }
    case 4: {
      AddListColumn(kTextSize, 82);
      AddListColumn(kTextType, 82);
      AddListColumn(kTextPoints, 48);
      AddListColumn(kTextLength, 64);
      AddListColumn(kTextDirection, 64);
      for (int i = 0; i < n; ++i) {
        int typeText = 0;
        for (const TypeText& t : kTypeTexts)
          if (t.type == static_cast<int16_t>(c[0][i])) typeText = t.text;
        char count[16] = {};
        CUnitSetting::FormatInteger(static_cast<int>(c[1][i]), count);
        const CString cells[4] = {typeText != 0 ? Text(typeText) : CString(), count, Format(c[2][i]), Format(c[3][i], true)};
        AddMeasureRow(i, name(i), cells, 4);
      }
      break;
    }
    case 6: {
      AddListColumn(kTextSize, 82);
      AddListColumn(kTextLength, 64);
      AddListColumn(kTextChange, 64);
      for (int i = 0; i < n; ++i) {
        const CString cells[2] = {Format(c[2][i] * m_factor1), Format(c[3][i] * m_factor1)};
        AddMeasureRow(i, name(i), cells, 2);
      }
      break;
    }
    case 7: {
      AddListColumn(kTextSize, 82);
      AddListColumn(kTextValue, 64);
      for (int i = 0; i < n; ++i) {
        const CString cells[1] = {Format(c[0][i])};
        AddMeasureRow(i, name(i), cells, 1);
      }
      break;
    }
    default: break;
  }
  FitListToBar();
}

void CKeyInBar::OnMeasureFactors() {
  auto read = [](CEdit& e) {
    CString s;
    if (e.m_hWnd != nullptr) e.GetWindowText(s);
    return CUnitSetting::ParseFloat(s.Left(256));
  };
  m_factor1 = read(m_factorEdits[0]);
  if (m_measureMode == 3) m_factor2 = read(m_factorEdits[1]);
  FillMeasureList();
}

// ---- saving

void CKeyInBar::MeasuredColumn(int name, float* out) const {
  const int n = CKeyInValues::kMaxSizes;
  const float* c = m_values.v[2];
  switch (m_measureMode) {
    case 1: c = m_values.v[std::clamp(name, 0, 3)]; break;
    case 3:
      // The difference the list shows; the lengths' own columns are the first two.
      for (int i = 0; i < n; ++i) out[i] = m_values.v[1][i] * m_factor2 - m_values.v[0][i] * m_factor1;
      return;
    default: break;
  }
  std::copy(c, c + n, out);
}

int CKeyInBar::CheckVariableName(const char* name) {
  CPatternModel* model = Model();
  if (model == nullptr || name == nullptr) return 0;
  for (int k = 0; k < model->GetSizeCount(); ++k) {
    char label[128] = {}, sub[128] = {};
    model->GetSizeColumnLabel(k, label);
    model->GetSizeColumnSubLabel(k, sub);
    if (std::strcmp(label, name) == 0) {
      AfxMessageBox(Text(kTextNameIsLabel), MB_OK);
      return 0;
    }
    if (std::strcmp(sub, name) == 0) {
      AfxMessageBox(Text(kTextNameIsSubLabel), MB_OK);
      return 0;
    }
  }
  if (auto* param = dynamic_cast<CParamPatternModel*>(model)) {
    for (int k = 0; k < param->GetNamedFormulaCount(); ++k) {
      const char* existing = nullptr;
      const char* text = nullptr;
      if (param->GetNamedFormula(k, &existing, &text) == 0 && existing != nullptr && std::strcmp(existing, name) == 0) {
        AfxMessageBox(Text(kTextNameIsVariable), MB_OK);
        return 0;
      }
    }
  }
  return 1;
}

void CKeyInBar::OnSaveAsVariables() {
  CPatternData* data = Pattern();
  if (data == nullptr || m_namePort == nullptr) return;
  std::vector<MeasureName> names;
  if (!m_namePort->AskNames(m_measureMode, &names)) return;
  // The values saved at once are one undo level, as a command's change is: no command
  // brackets these calls of the named-value group.
  CJournalStep step(*data);
  SaveVariables(names);
  if (HasNothingToCommit(*data)) step.Defer();
  else step.Commit();
}

void CKeyInBar::SaveVariables(const std::vector<MeasureName>& names) {
  static const int16_t kDistanceKinds[3] = {5, 6, 3};
  for (size_t k = 0; k < names.size(); ++k) {
    if (!names[k].used || CheckVariableName(names[k].name) == 0) continue;
    const CGeoRef text = g_geometry.MakeText(names[k].name, static_cast<int16_t>(names[k].name.GetLength()));
    CGeoRef refs[20] = {};
    int16_t kind = 0;
    switch (m_measureMode) {
      case 1:
        // The length along the element takes a composite of the common elements'
        // tagged points, which needs the elements through both picked points.
        if (k >= 3) continue;
        kind = kDistanceKinds[k];
        refs[0] = m_firstRef;
        refs[1] = text;
        break;
      case 3:
        kind = 12;
        refs[0] = m_firstRef;
        refs[1] = m_secondRef;
        refs[2] = text;
        break;
      case 4:
      case 6:
        kind = 4;
        refs[0] = m_firstRef;
        refs[1] = text;
        break;
      default: continue;
    }
    g_designController.ExecuteGroup(5, 2, kind, refs);
  }
}

void CKeyInBar::OnSaveToSizeTable() {
  CPatternData* data = Pattern();
  if (data == nullptr || m_namePort == nullptr) return;
  std::vector<MeasureName> names;
  if (!m_namePort->AskNames(m_measureMode, &names)) return;
  CPieceTable& pieces = data->GetPieceTable();
  CLabeledTable& table = data->GetSizeTable();
  std::vector<float> column(CKeyInValues::kMaxSizes);
  bool added = false;
  for (size_t k = 0; k < names.size(); ++k) {
    if (!names[k].used) continue;
    MeasuredColumn(static_cast<int>(k), column.data());
    if (table.AppendColumn(names[k].name.GetLength(), names[k].name) != 0) continue;
    int rows = 0, columns = 0;
    table.GetSize(&rows, &columns);
    // Each piece takes the value measured in its own size: the values are kept by
    // shown position, so a piece is found there by its id.
    for (int p = 1; p <= pieces.GetPieceCount(); ++p) {
      const int32_t id = pieces.GetPieceIdAt(p);
      float value = 0;
      for (int s = 1; s <= ShownCount(); ++s)
        if (pieces.GetShownPieceId(s) == id) value = column[static_cast<size_t>(s - 1)];
      table.SetCell(p, columns, value);
    }
    added = true;
  }
  if (added && m_host != nullptr) m_host->RunCommand(kCommandSizeTable);
}
