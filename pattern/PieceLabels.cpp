// Point markers and labels of the reference piece, single point labels, and the
// grading label records with their arrows.
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/Memory.h"
#include "base/RecordLayout.h"
#include "base/SegmentFrame.h"
#include "base/SysAttr.h"
#include "pattern/ElementPainter.h"
#include "pattern/GradeRuleTable.h"
#include "pattern/PatternData.h"
#include "pattern/PieceDrawing.h"
#include "platform/gdi/DC.h"

namespace piece_drawing {

namespace {

constexpr int16_t kMarkCode = 2;        // the marker of a grade point
constexpr float kMarkPixels = 6;        // its size in device pixels
constexpr int kLabelPixels = 12;        // label height on the screen
constexpr int kOutputLabelPixels = 50;  // and on output devices
constexpr int kSingleLabelPixels = 20;  // the label DrawPointLabel draws
constexpr int16_t kLabelColour = 8;     // cyan
constexpr int16_t kBlack = 1;
constexpr int16_t kWhite = 2;
constexpr int16_t kRuleValueNamed = 24;  // a rule whose text names a value
constexpr uint16_t kEraseFlag = 0x8000;

bool WhiteBack() { return g_elementFilter.GetBackColor() == 0xFFFFFF; }

// The first rule of the grade point that belongs to the reference piece: its value
// and text; false when it has none.
bool FirstRuleOfPiece(const CPatternData& data, int gradeIndex, int32_t referencePiece, int16_t* value,
                      char text[kGradeRuleTextSize]) {
  const int16_t kind = g_sysAttr.m_words[kGradingKindWord];
  const int count = data.GetGrading().GetGradeRuleCount(gradeIndex, kind);
  for (int n = 1; n <= count; ++n) {
    int32_t pieceId = 0, stamp = 0;
    text[0] = 0;
    if (data.GetGrading().GetGradeRule(gradeIndex, kind, n, &pieceId, value, text, &stamp) != 0) return false;
    text[kGradeRuleTextSize - 1] = 0;
    if (pieceId == referencePiece) return true;
  }
  return false;
}

// "12(3,5)": the numbers after each "P" past the first ",", those equal to the
// point's own number left out; empty when none is left.
std::string NamedPointsLabel(int number, const char* text) {
  const char* p = std::strchr(text, ',');
  if (p == nullptr) return {};
  std::string label;
  for (++p; (p = std::strchr(p, 'P')) != nullptr;) {
    ++p;
    long value = 0;
    while (*p >= '0' && *p <= '9' && value < 100000000) value = value * 10 + (*p++ - '0');
    while (*p >= '0' && *p <= '9') ++p;  // a run too long for a point number ends here
    if (value == number) continue;
    if (label.empty()) {
      label = std::to_string(number);
      label += '(';
    } else {
      label += ',';
    }
    label += std::to_string(value);
  }
  if (!label.empty()) label += ")";
  return label;
}

}  // namespace

std::string ComposePointLabel(const CPatternData& data, int kind, int number, int gradeIndex,
                              int32_t referencePiece) {
  if (kind == 2) return std::to_string(number);
  if (kind < 3 || kind > 5) return {};
  int16_t value = 0;
  char text[kGradeRuleTextSize] = {};
  const bool found = FirstRuleOfPiece(data, gradeIndex, referencePiece, &value, text);
  switch (kind) {
    case 3: return found ? std::to_string(value) : std::string();
    case 4: return found ? NamedPointsLabel(number, text) : std::string();
    default: {
      if (!found || value != kRuleValueNamed) return "0";
      const char* comma = std::strchr(text, ',');
      if (comma == nullptr) return {};
      const char* close = std::strchr(comma + 1, ')');
      return close != nullptr ? std::string(comma + 1, close) : std::string(comma + 1);
    }
  }
}

void DrawPointMarkers(CElementPainter& painter, CPatternData& data, const std::vector<int32_t>& points,
                      int32_t referencePiece, bool output) {
  if (points.empty()) return;
  const float h = WorldLengthOfPixels(painter, output ? kOutputLabelPixels : kLabelPixels);
  const bool labels = DisplayWord(Display::kLabelsShown) != 0;
  const int kind = DisplayWord(Display::kLabelKind) + 1;
  const bool whiteBack = WhiteBack();
  // The dots of unlabelled points stand out from the background.
  const int16_t dotColour = output ? kBlack : kContrastColourCode;

  std::unique_ptr<CPlainStyleScope> style;
  std::unique_ptr<CLabelColourScope> colours;
  if (labels) {
    style = std::make_unique<CPlainStyleScope>(painter);
    if (kind >= 1) {
      colours = std::make_unique<CLabelColourScope>(painter, output || whiteBack);
      if (!output) painter.SetCurrentColour(kLabelColour);
    }
  }
  for (int32_t id : points) {
    float x = 0, y = 0;
    int32_t element = 0;
    if (data.GetPoints().GetPointCoords(referencePiece, id, &x, &y) != 0 &&
        data.GetPoints().GetAttachedPoint(referencePiece, id, &x, &y, &element) != 0)
      continue;
    const int32_t grade = data.GetGrading().FindGradePoint(id);
    if (grade < 1 || !labels) {
      painter.DrawPixelDot(x, y, dotColour);
      continue;
    }
    painter.SetMarkKind(kMarkCode);
    painter.SetMarkSize(kMarkPixels * painter.GetViewScale());
    const float at[2] = {x, y};
    painter.DrawPrimitiveByType(kGeomPoint, at, nullptr);
    if (std::abs(kind) < 2) continue;
    const std::string label = ComposePointLabel(data, kind, grade, grade, referencePiece);
    if (!label.empty())
      DrawLabelText(painter, x + 0.1f * h, y - 0.1f * h, h, 1, 1, label.c_str(), label.size());
  }
}

// Arrows from near the anchor: horizontal ones carry the first text, vertical ones the
// second. Each row: the horizontal direction (-1 left, 1 right, 0 none) with its text
// alignments, the vertical direction (1 up, -1 down, 0 none), the vertical arrow's
// offset in x (0: it starts 1 above or below the anchor, else beside it at that x and
// runs 2) and its alignments.
namespace {
struct LabelArrows {
  int8_t h;
  int16_t hAlign[2];
  int8_t v;
  int8_t vBeside;
  int16_t vAlign[2];
};
constexpr LabelArrows kLabelArrows[8] = {
    {-1, {3, 2}, 1, -1, {2, 3}}, {0, {0, 0}, 1, 0, {2, 3}},  {1, {1, 2}, 1, 1, {2, 3}},
    {1, {1, 2}, 0, 0, {0, 0}},   {1, {1, 2}, -1, 1, {2, 1}}, {0, {0, 0}, -1, 0, {2, 1}},
    {-1, {3, 2}, -1, -1, {2, 1}}, {-1, {3, 2}, 0, 0, {0, 0}},
};

// A shaft from (x1, y1) to (x2, y2) and two barbs of length 1 back from its tip at 15
// degrees to it.
void DrawArrow(CElementPainter& painter, float x1, float y1, float x2, float y2) {
  const float dx = x2 > x1 ? 1.f : x2 < x1 ? -1.f : 0.f;
  const float dy = y2 > y1 ? 1.f : y2 < y1 ? -1.f : 0.f;
  const float shaft[4] = {x1, y1, x2, y2};
  painter.DrawPrimitiveByType(kGeomLine, shaft, nullptr);
  for (float side : {1.f, -1.f}) {
    const float barb[4] = {x2, y2, x2 - 0.9659f * dx - side * 0.2588f * dy, y2 - 0.9659f * dy + side * 0.2588f * dx};
    painter.DrawPrimitiveByType(kGeomLine, barb, nullptr);
  }
}
}  // namespace

void DrawGradingLabels(CElementPainter& painter, CPatternData& data, bool output) {
  const CIdBuffer& records = data.GetGradingLabels();
  if (records.GetCount() == 0) return;
  const float h = WorldLengthOfPixels(painter, output ? kOutputLabelPixels : kLabelPixels);
  CPlainStyleScope style(painter);
  painter.SetCurrentColour(output || WhiteBack() ? kBlack : kWhite);
  float window[4];
  painter.GetViewWindow(window);
  for (int i = 0; i < records.GetCount(); ++i) {
    const uint8_t* rec = records.GetAt(i);
    const int16_t code = RecI16(rec, 4);
    const float x = RecF32(rec, 6), y = RecF32(rec, 10);
    if (code < 1 || code > 8) continue;
    if (output && (x < window[0] || x > window[2] || y < window[1] || y > window[3])) continue;
    const LabelArrows& a = kLabelArrows[code - 1];
    if (a.h != 0) {
      const float tip = x + 3.f * a.h;
      DrawArrow(painter, x + float(a.h), y, tip, y);
      DrawLabelText(painter, tip, y, h, a.hAlign[0], a.hAlign[1], reinterpret_cast<const char*>(rec + 14),
                    RecTextLen(rec, 14, 80));
    }
    if (a.v != 0) {
      const float vx = x + float(a.vBeside);
      const float from = a.vBeside != 0 ? y : y + float(a.v);
      const float tip = from + 2.f * a.v;
      DrawArrow(painter, vx, from, vx, tip);
      DrawLabelText(painter, vx, tip, h, a.vAlign[0], a.vAlign[1], reinterpret_cast<const char*>(rec + 94),
                    RecTextLen(rec, 94, 78));
    }
  }
}

}  // namespace piece_drawing

using namespace piece_drawing;

int16_t CPatternData::DrawPointLabel(CElementPainter* painter, int32_t index, int16_t colourFlags) {
  const int32_t reference = FindReferencePiece(*this);
  if (painter == nullptr || reference == 0 || DisplayWord(Display::kLabelsShown) == 0) return 0;
  CPlainStyleScope style(*painter);
  const int moduleKind = DisplayWord(Display::kLabelKind) + 1;
  const bool erase = (static_cast<uint16_t>(colourFlags) & kEraseFlag) != 0;
  int kind = 0;
  int32_t point = index;
  int32_t grade = index;
  std::unique_ptr<CLabelColourScope> colours;
  if (colourFlags == 0) {
    kind = moduleKind;
    if (kind >= 1) {
      colours = std::make_unique<CLabelColourScope>(*painter, WhiteBack());
      painter->SetCurrentColour(kLabelColour);
    } else {
      painter->SetCurrentColour(0);
    }
    point = m_grading.GetGradePointKey(index);
  } else {
    painter->SetCurrentColour(colourFlags);
    grade = m_grading.FindGradePoint(point);
  }
  float x = 0, y = 0;
  int32_t element = 0;
  if (m_points.GetAttachedPoint(reference, point, &x, &y, &element) != 0 && m_points.GetPointCoords(reference, point, &x, &y) != 0)
    return 0;
  int dx = 0, dy = 0;
  painter->WorldToView(x, y, &dx, &dy);
  if (erase) {
    const int around[4] = {dx - 3, dy - 3, dx + 3, dy + 3};
    painter->InvalidateDeviceRect(around);
  } else {
    painter->SetMarkKind(kMarkCode);
    painter->SetMarkSize(kMarkPixels * painter->GetViewScale());
    const float at[2] = {x, y};
    painter->DrawPrimitiveByType(kGeomPoint, at, nullptr);
  }
  if (std::abs(kind) < 2 && !erase) return 0;
  const std::string label = ComposePointLabel(*this, moduleKind, index, grade, reference);
  if (label.empty()) return 0;
  if (!erase) {
    const float h = WorldLengthOfPixels(*painter, kSingleLabelPixels);
    DrawLabelText(*painter, x + 0.1f * h, y - 0.1f * h, h, 1, 1, label.c_str(), label.size());
    return 0;
  }
  TEXTMETRIC metrics{};
  CDC* dc = painter->GetDeviceContext();
  if (dc == nullptr || !dc->GetTextMetrics(&metrics)) {
    painter->InvalidateDeviceRect(nullptr);
    return 0;
  }
  const int w = metrics.tmHeight;
  const int rect[4] = {dx, dy, dx + 2 * w * static_cast<int>(label.size()), dy + 2 * w};
  painter->InvalidateDeviceRect(rect);
  return 0;
}

int16_t CPatternData::DrawGradePoints(CElementPainter* painter, int16_t colourFlags) {
  for (int i = 1; i <= m_grading.GetGradePointCount(); ++i) DrawPointLabel(painter, i, colourFlags);
  return 0;
}
