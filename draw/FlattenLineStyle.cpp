// Line styles of flattened shapes: the effective code, dash runs along lines and the
// hand-over of library styles to their renderers.
#include <cmath>
#include <cstring>

#include "base/ElementKinds.h"
#include "base/Folders.h"
#include "base/ParFile.h"
#include "draw/FlattenParts.h"
#include "draw/FlattenShape.h"

namespace {

constexpr float kDashStepCm = 0.05f;  // code 2 counts its dash in these steps
constexpr float kDotLength = 0.05f;
constexpr float kDotHalf = 0.025f;
constexpr double kNothingLeft = 0.001;
// The most dash periods one line is cut into; a finer pattern draws the line whole.
constexpr double kMostDashPeriods = 100000;

// The library key of a style: the file name its style data holds, in the family's folder.
void LibraryKey(const uint8_t* styleData, const char* folder, const char* ext, char out[kPathBufferSize]) {
  out[0] = 0;
  if (styleData == nullptr) return;
  char name[StyleData::kUserPathRoom];
  std::memcpy(name, styleData + StyleData::kUserPath, sizeof name - 1);
  name[sizeof name - 1] = 0;
  if (name[0] == 0) return;
  BuildFilePath(name, folder, ext, out);
}

}  // namespace

void SetFlattenLineStyles(CFlattenLineStyles* styles) { g_flattenStyles = styles; }
CFlattenLineStyles* GetFlattenLineStyles() { return g_flattenStyles; }

CLineStyleRenderer* FindLineStyleRenderer(CFlattenLineStyles* styles, int16_t code, const uint8_t* styleData) {
  if (styles == nullptr) return nullptr;
  char key[kPathBufferSize];
  if (code == kLineStyleDashTable) return styleData != nullptr ? styles->GetDashPattern(styleData) : nullptr;
  if (code >= kLineStyleUserTypeFirst) {
    char folder[kPathBufferSize];
    BuildFilePath("UserDef", g_folders.Path(CDataFolders::kLine), "", folder);
    LibraryKey(styleData, folder, ".lin", key);
    return key[0] ? styles->FindLibraryStyle(LineStyleFamily::kUserLineType, key) : nullptr;
  }
  if (code == kLineStyleCutLine) return styles->GetSystemCut();
  if (code >= kLineStyleUserDashDotFirst) {
    LibraryKey(styleData, g_folders.Path(CDataFolders::kLine), ".ddh", key);
    CLineStyleRenderer* found = key[0] ? styles->FindLibraryStyle(LineStyleFamily::kDashDot, key) : nullptr;
    return found != nullptr ? found : styles->GetSystemDashDot();
  }
  if (code >= kLineStyleUserDashFirst) {
    LibraryKey(styleData, g_folders.Path(CDataFolders::kLine), ".dsh", key);
    CLineStyleRenderer* found = key[0] ? styles->FindLibraryStyle(LineStyleFamily::kDash, key) : nullptr;
    return found != nullptr ? found : styles->GetSystemDash();
  }
  return nullptr;
}

void CShapeFlattener::PrepareLineStyle(const CShape& shape) {
  PrepareStyle(shape.GetType(), shape.GetLinkKind(), flatten::StyleOf(shape));
}

void CShapeFlattener::PrepareStyle(int16_t type, int16_t linkKind, const FlattenStyle& style) {
  m_reversed = (style.flags & kFlagReversed) != 0 ? 1 : 0;
  m_dashState = 1;
  m_dashLeft = 0;
  m_renderer = nullptr;
  m_lineStyle = style.lineStyle;
  // Outline pieces and composite shapes never take a line style. The code is kept
  // here, not written back: flattening for a plot must not change the pattern.
  if (linkKind == kLinkOutline || type == kGeomPieceInfo || type == kGeomTwoArmMark || type == kGeomSymbol ||
      type == kGeomFill || type == kGeomDrawBlock)
    m_lineStyle = 0;
  if (type == kGeomSymbol) return;

  CFlattenLineStyles* styles = g_flattenStyles;
  const int code = m_lineStyle;
  bool resolved = true;
  if (code >= 1 && code <= 3) {
    float dashDot[2] = {};
    if (code == 1) {
      resolved = styles != nullptr && styles->GetSystemDashLengths(m_dashLengths);
    } else if (code == 2) {
      resolved = styles != nullptr && styles->GetSystemDashDotLengths(dashDot);
      m_dashLengths[0] = style.dashStep * kDashStepCm;
      m_dashLengths[1] = dashDot[0] - m_dashLengths[0];
    } else {
      resolved = styles != nullptr && styles->GetSystemDashDotLengths(m_dashLengths);
    }
    m_dashLeft = m_dashLengths[0];
  } else {
    m_renderer = FindLineStyleRenderer(styles, int16_t(code), style.styleData);
  }
  if (flatten::IsRenderedCode(code) && m_renderer == nullptr) resolved = false;
  // A style that is not loaded draws plain, as a missing user line type does.
  if (!resolved) m_lineStyle = 0;
  m_dashState = 1;
}

bool CShapeFlattener::Render(bool reversed, int16_t kind, const float* values, const void* counts,
                             const CPatternData* pattern) {
  if (m_renderer == nullptr) return false;
  m_renderer->Flatten(reversed, kind, values, counts, pattern, m_primitives);
  return true;
}

int CShapeFlattener::DashLine(const float line[4], const float pattern[2]) { return RunDashPattern(1, line, pattern); }

int CShapeFlattener::DashDotLine(const float line[4], const float pattern[2]) {
  return RunDashPattern(2, line, pattern);
}

int CShapeFlattener::RunDashPattern(int mode, const float line[4], const float pattern[2]) {
  const double x0 = line[0], y0 = line[1], dx = double(line[2]) - x0, dy = double(line[3]) - y0;
  const double length = std::sqrt(dx * dx + dy * dy);
  if (!(length > kNothingLeft)) return GetCount();
  const double d = pattern[0];
  // A pattern whose dash or period is not positive (a zeroed style) never ends a
  // piece, and one far too fine for the line would run for ever: the line is drawn whole.
  if (!(d > 0) || !(d + pattern[1] > 0) || length / (d + pattern[1]) > kMostDashPeriods)
    return AddPrimitive(2, line, nullptr);
  // Gaps stay forward: a negative one, or a dash-dot gap shorter than the dot, would
  // walk back over the dash before it.
  const double g = std::fmax(pattern[1], 0);
  const double dotGap = std::fmax(g / 2 - kDotHalf, 0);
  auto at = [&](double s) -> FPoint { return {float(x0 + dx * s / length), float(y0 + dy * s / length)}; };

  double left = length;
  double pieceLeft = m_dashLeft;
  FPoint p = at(0);
  while (left > kNothingLeft) {
    const uint8_t state = m_dashState;
    const bool drawn = state == 1 || state == 3;
    double taken;
    if (left < pieceLeft) {
      taken = left;
      pieceLeft -= left;
    } else {
      taken = pieceLeft;
      switch (state) {
        case 1:
          m_dashState = 2;
          pieceLeft = mode == 1 ? g : dotGap;
          break;
        case 2:
          m_dashState = mode == 1 ? 1 : 3;
          pieceLeft = mode == 1 ? d : kDotLength;
          break;
        case 3:
          m_dashState = 4;
          pieceLeft = dotGap;
          break;
        default:
          m_dashState = 1;
          pieceLeft = d;
          break;
      }
    }
    left -= taken;
    const FPoint q = at(length - left);
    if (drawn && taken > 0) {
      const float v[4] = {p.x, p.y, q.x, q.y};
      AddPrimitive(2, v, nullptr);
      if (m_primitives.Failed()) break;
    }
    p = q;
  }
  m_dashLeft = float(pieceLeft);
  return GetCount();
}
