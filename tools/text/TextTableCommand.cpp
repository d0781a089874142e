// The text table command: the table of the file the settings name, placed in every
// size at picked centres or in a picked box, as texts and lines or as one shape; and
// the step before placing that shows it at the cursor.
#include <cstring>
#include <string>
#include <vector>

#include "base/ElementId.h"
#include "base/ElementKinds.h"
#include "base/RecordLayout.h"
#include "base/SysAttr.h"
#include "control/ToolController.h"
#include "control/ParamBranches.h"
#include "formula/CommandScript.h"
#include "pattern/ElementPainter.h"
#include "pattern/Shape.h"
#include "tools/draw/DrawSizes.h"
#include "tools/draw/DrawTool.h"
#include "tools/text/TextTable.h"
#include "tools/text/TextTool.h"

namespace {

constexpr int32_t kTableCommand = 11010;
constexpr int32_t kBlockHeader = 2;  // the first word of a table shape's item block

std::string SettingsName(const uint8_t* settings) {
  return std::string(reinterpret_cast<const char*>(settings + TextTableSettings::kName),
                     RecTextLen(settings, TextTableSettings::kName, TextTableSettings::kNameRoom - 1));
}

bool FrameOn(const uint8_t* settings) { return settings[TextTableSettings::kFile + TextTableFile::kFrame] != 0; }
int32_t LayoutOf(const uint8_t* settings) { return RecI32(settings + TextTableSettings::kFile, TextTableFile::kLayout); }
int16_t OutputOf(const uint8_t* settings) { return RecI16(settings + TextTableSettings::kFile, TextTableFile::kOutput); }

CGeoRef Pt(const FPoint& p) { return g_geometry.MakePoint(&p.x, &p.y); }

// The rows as text elements and, with the frame, the frame's four lines and the row
// lines: one composite.
CGeoRef TableElements(const CTextTableLayout& table, const uint8_t* settings) {
  std::vector<CGeoRef> parts;
  for (int j = 0; j < table.m_rowCount; ++j) {
    uint8_t rec[TextRec::kSize];
    table.RowRecord(settings, j, rec);
    parts.push_back(g_geometry.MakeTextsAtPoints(Pt(table.m_anchors[j]), rec));
  }
  if (FrameOn(settings)) {
    FPoint corners[5];
    table.FramePoints(settings, corners);
    CGeoRef points[5];
    for (int i = 0; i < 5; ++i) points[i] = Pt(corners[i]);
    parts.push_back(g_geometry.MakeLineFromPoints(0, g_geometry.MakeCompositeFromArray(points, 5), CGeoRef{}));
    for (const auto& [a, b] : table.RowLines(settings)) parts.push_back(g_geometry.MakeLineXY(&a.x, &a.y, &b.x, &b.y));
  }
  return g_geometry.MakeComposite(CGeoRef{}, parts.data(), static_cast<int16_t>(parts.size()));
}

// The table as one shape of items: rows, then the frame's lines, then the row lines;
// each item in the current colour and pen width, line style 0.
bool TableShape(const CTextTableLayout& table, const uint8_t* settings, CShape& shape) {
  using namespace DrawBlock;
  std::vector<uint8_t> block(kHeaderSize, 0);
  int32_t count = 0;
  const auto item = [&](int16_t kind, const void* data, size_t dataBytes, const float* points, size_t floats) {
    const size_t at = block.size();
    block.resize(at + kSubSize, 0);
    uint8_t* sub = block.data() + at;
    RecSetI16(sub, kSubType, kind);
    std::memcpy(sub + kSubData, data, dataBytes);
    std::memcpy(sub + kSubGeometry, points, floats * 4);
    RecSetI32(sub, kSubColour, g_drawState.GetColor());
    RecSetI16(sub, kSubLineStyle, 0);
    RecSetI16(sub, kSubPenWidth, g_drawState.GetPenWidth());
    ++count;
  };
  for (int j = 0; j < table.m_rowCount; ++j) {
    uint8_t rec[TextRec::kSize];
    table.RowRecord(settings, j, rec);
    const float anchor[2] = {table.m_anchors[j].x, table.m_anchors[j].y};
    item(kGeomText, rec, sizeof rec, anchor, 2);
  }
  const int16_t two = 2;
  const auto line = [&](const FPoint& a, const FPoint& b) {
    const float ends[4] = {a.x, a.y, b.x, b.y};
    item(kGeomLine, &two, sizeof two, ends, 4);
  };
  if (FrameOn(settings)) {
    FPoint corners[5];
    table.FramePoints(settings, corners);
    for (int i = 0; i < 4; ++i) line(corners[i], corners[i + 1]);
    for (const auto& [a, b] : table.RowLines(settings)) line(a, b);
  }
  if (count == 0) return false;
  RecSetI32(block.data(), kValue, kBlockHeader);
  RecSetI32(block.data(), kCount, count);
  return shape.SetGeometry(kGeomDrawBlock, table.m_box, block.data()) == 0;
}

// The places of the tables of one size: each point a table (layout 0), or the box's
// two corners as one place (layout 1).
std::vector<std::vector<FPoint>> PlacesOf(const uint8_t* settings, const CGeoRef& input) {
  const std::vector<FPoint> points = PointsIn(input);
  std::vector<std::vector<FPoint>> places;
  if (LayoutOf(settings) == 1) {
    if (points.size() >= 2) places.push_back({points[0], points[1]});
  } else {
    for (const FPoint& p : points) places.push_back({p});
  }
  return places;
}

bool LayOut(CTextTableLayout& table, CToolController& c, const uint8_t* settings, const std::vector<FPoint>& place) {
  table.BuildRows(settings);
  table.ExpandFields(c.GetPatternData(), g_drawState.GetCurrentSize());
  if (!table.ComputeBox(settings, place.data(), static_cast<int>(place.size()))) return false;
  table.PlaceRows(settings);
  return true;
}

}  // namespace

int16_t CTextTool::LayoutTextTable(CToolController& c, CGeoRef* refs) {
  if (refs == nullptr) return 0;
  CParRecord record(TextTableSettings::kSize);
  record.Read(kTableCommand);
  const std::string name = SettingsName(record.Bytes().data());
  const int32_t layout = LayoutOf(record.Bytes().data());
  const int slot = layout == 1 ? TextSlots::kTableBox : TextSlots::kTablePoints;
  const int32_t layer = g_drawState.GetCurrentLayer();
  std::vector<std::pair<int32_t, CGeoRef>> made;
  std::vector<int32_t> numbers;  // of the shapes of the first size that made any
  {
    CDrawSizeLoop sizes(c, true);
    for (int k = 1; k <= sizes.Count(); ++k) {
      const int32_t piece = sizes.Enter(k);
      const CGeoRef input = PieceInput(refs[slot], k);
      if (k == 1) g_drawState.SetCurrentLayer(LayerOfPoints(c, input));
      // The file of the table as it is now; a missing or damaged one places nothing.
      CTextTableLayout table;
      std::vector<uint8_t> settings = record.Bytes();
      std::vector<CGeoRef> parts;
      size_t shapes = 0;
      if (table.ReadFile(name.c_str(), settings.data()) == 0) {
        const uint8_t* s = settings.data();
        for (const std::vector<FPoint>& place : PlacesOf(s, input)) {
          if (!LayOut(table, c, s, place)) continue;
          if (OutputOf(s) != 1) {
            parts.push_back(TableElements(table, s));
            continue;
          }
          CShape shape;
          if (!TableShape(table, s, shape)) continue;
          c.ApplyCurrentLineStyle(shape);
          const int32_t number = numbers.size() > shapes ? numbers[shapes] : 0;
          const int32_t id =
              c.InsertElement(0, number, PackElementId(g_drawState.GetCurrentLayer(), piece, 0), shape);
          if (id < 1) continue;
          if (number == 0) numbers.push_back(GetElementIdNumber(id));
          ++shapes;
          if (c.GetPainter() != nullptr && c.IsCurrentPieceShown())
            c.GetPainter()->DrawShape(&shape, 0, c.GetPatternData());
        }
      }
      made.push_back({piece, parts.empty() ? CGeoRef{}
                                           : g_geometry.MakeComposite(CGeoRef{}, parts.data(),
                                                                      static_cast<int16_t>(parts.size()))});
      sizes.Leave();
    }
  }
  InsertMadePerSize(c, made);
  g_drawState.SetCurrentLayer(layer);
  return 0;
}

void CTextTool::PrepareTextTable(CToolController& c) {
  CCommandScript* script = c.GetCurrentScript();
  const ScriptStep* step = script != nullptr ? script->GetCurrentStep() : nullptr;
  if (step == nullptr) return;
  CParRecord record(TextTableSettings::kSize);
  record.Read(kTableCommand);
  const int32_t layout = LayoutOf(record.Bytes().data());
  if (layout == 1) {
    script->m_nextStep = static_cast<int16_t>(StepNextField(*step) - 1);
    return;
  }
  if (layout != 0) return;
  script->m_nextStep = static_cast<int16_t>(StepAltField(*step) - 1);
  int32_t device[2] = {0, 0};
  FPoint at;
  if (!FeedbackPoint(c, device, &at)) return;
  CTextTableLayout table;
  std::vector<uint8_t>& settings = record.Bytes();
  table.ReadFile(SettingsName(settings.data()).c_str(), settings.data());
  CGeoRef shown;
  if (LayOut(table, c, settings.data(), {at})) shown = TableElements(table, settings.data());
  c.SetFeedbackFromElement(kFeedbackElementMove, device, shown);
  // Shown once where it was made; the mouse moves take it along from there.
  script->DrawFeedback(&c, -kFeedbackElementMove, device[0], device[1]);
}
