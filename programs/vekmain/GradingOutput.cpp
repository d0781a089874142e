// Grading print and plot: the piece selection, the plot's tiles, rule numbers and
// move-amount arrows, the plot files spooled or sent, and the two prints.
#include "programs/vekmain/GradingOutput.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/ElementKinds.h"
#include "base/RecordLayout.h"
#include "base/SysAttr.h"
#include "devices/Plotter.h"
#include "devices/RawPrint.h"
#include "draw/DevicePainter.h"
#include "draw/FlattenParts.h"
#include "draw/FlattenShape.h"
#include "layout/PlotFiles.h"
#include "pattern/LayerPiece.h"
#include "pattern/PatternData.h"
#include "pattern/PieceTable.h"
#include "pattern/Shape.h"
#include "pattern/ShapeGroup.h"
#include "platform/gdi/DC.h"
#include "platform/sys/Files.h"
#include "shell/PlotOutputSettings.h"
#include "studio/DrawingOption.h"
#include "studio/StyleFile.h"

namespace {

constexpr float kGrowth = 2.0f;        // the tiled print's margin round the pieces
constexpr float kLabelMargin = 1.0f;   // the test box of the rule numbers and arrows
constexpr float kFrameInset = 0.01f;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr int kTextNoPlotter = 50900;
constexpr int kTextPlotFailed = 50901;
// Move-amount records.
constexpr size_t kRecCode = 4, kRecX = 6, kRecY = 10, kRecTextA = 14, kRecTextB = 94, kRecTextRoom = 80;

std::unique_ptr<CShape> LineShape(float x1, float y1, float x2, float y2) {
  auto s = std::make_unique<CShape>();
  const float p[4] = {x1, y1, x2, y2};
  s->SetGeometry(kGeomLine, p, nullptr);
  return s;
}

std::unique_ptr<CShape> TextShape(float x, float y, int16_t hAlign, int16_t vAlign, float height, const char* text,
                                  size_t length) {
  uint8_t rec[TextRec::kSize];
  const std::string bounded(text, strnlen(text, std::min(length, TextRec::kMaxText)));
  flatten::FillTextRecord(rec, hAlign, vAlign, 0, 0, height, bounded.c_str());
  auto s = std::make_unique<CShape>();
  const float p[2] = {x, y};
  s->SetGeometry(kGeomText, p, rec);
  return s;
}

// A shaft from (x1, y1) to its tip (x2, y2) and the two head lines running back from
// the tip, turned 15 degrees off the shaft.
void AddArrow(CShapeGroup& group, float x1, float y1, float x2, float y2) {
  group.AddShape(LineShape(x1, y1, x2, y2));
  const float len = std::hypot(x2 - x1, y2 - y1);
  if (len <= 0) return;
  const float ux = (x2 - x1) / len, uy = (y2 - y1) / len;
  constexpr float kAlong = 0.9659f, kAcross = 0.2588f;
  for (float side : {1.0f, -1.0f})
    group.AddShape(LineShape(x2, y2, x2 - kAlong * ux - side * kAcross * uy, y2 - kAlong * uy + side * kAcross * ux));
}

// Each direction's arrows: the horizontal one's sign (0 none) and the vertical one's
// (1 up, -1 down, 0 none) with the x offset it stands at (0: it starts 1 off the point).
struct Direction {
  int8_t h, v, beside;
};
constexpr Direction kDirections[8] = {
    {-1, 1, -1}, {0, 1, 0}, {1, 1, 1}, {1, 0, 0}, {1, -1, 1}, {0, -1, 0}, {-1, -1, -1}, {-1, 0, 0},
};


CString FileTitle(const CString& path) {
  CString name = path;
  const int slash = std::max(name.ReverseFind('/'), name.ReverseFind('\\'));
  if (slash >= 0) name = name.Mid(slash + 1);
  const int dot = name.ReverseFind('.');
  if (dot >= 0) name = name.Left(dot);
  return name;
}

// The rule numbers of the piece's grade points and the move-amount arrows, inside
// the group's box grown by 1.
void AddGradeMarks(CShapeGroup& group, CPatternData& style, int32_t pieceId, int32_t layer,
                   const GradingPlotContext& context) {
  CIntArray points;
  style.GetPoints().GetPointEntries(pieceId, layer, points);
  CBoundBox test;
  group.GetBoundingBox(test);
  if (test.IsEmpty()) return;
  test = CBoundBox(test.xmin - kLabelMargin, test.ymin - kLabelMargin, test.xmax + kLabelMargin, test.ymax + kLabelMargin);
  const auto inside = [&](int32_t point) {
    float x = 0, y = 0;
    return style.GetPoints().GetPointCoords(pieceId, point, &x, &y) == 0 && test.ContainsPoint({x, y}, 0.001f);
  };
  if (context.gradePointLabels == 1) {
    for (int i = 0; i < points.GetSize(); ++i) {
      const int32_t point = points.GetAt(i);
      const int32_t rule = style.GetGrading().FindGradePoint(point);
      float x = 0, y = 0;
      if (rule < 1 || style.GetPoints().GetPointCoords(pieceId, point, &x, &y) != 0 || !test.ContainsPoint({x, y}, 0.001f))
        continue;
      char text[16];
      std::snprintf(text, sizeof text, "%d", rule);
      group.AddShape(TextShape(x + 0.5f, y - 0.5f, 1, 1, 0.5f, text, sizeof text));
    }
  }
  if (context.showMoveAmounts == 1) {
    const CIdBuffer& records = style.GetGradingLabels();
    for (int i = 0; i < records.GetCount(); ++i) {
      const uint8_t* rec = records.GetAt(i);
      const int32_t point = RecI32(rec, 0);
      if (points.Find(point) < 0 || !inside(point)) continue;
      AddMoveAmountMarks(group, rec);
    }
  }
}

// The plot writer draws every group with one current size, while a piece's label
// reads its own size: its name, its measures and whether it writes its texts in the
// nest. Each piece information is turned here, for its size, into the grain line and
// texts that are plotted.
void ResolvePieceInformation(CShapeGroup& group, const CPatternData& style, int32_t pieceId) {
  const int16_t saved = g_drawState.GetCurrentSize();
  g_drawState.SetCurrentSize(static_cast<int16_t>(pieceId));
  const int count = group.GetShapeCount();
  for (int i = 0; i < count; ++i) {
    CShape* shape = group.GetShape(i);
    if (shape == nullptr || shape->GetType() != kGeomPieceInfo) continue;
    CShapeFlattener flattener;
    flattener.AddPieceInfo(shape, &style);
    // The first primitive takes the information's place in the group, so that the places
    // the outline lists name stay as they were; the rest follow at the end.
    std::vector<std::unique_ptr<CShape>> made;
    bool placed = false;
    for (const COutputPrimitive& p : flattener.GetPrimitives()) {
      if (p.kind != kGeomLine && p.kind != kGeomText) continue;
      const void* record = p.kind == kGeomText ? p.block : nullptr;
      if (!placed) {
        placed = shape->SetGeometry(p.kind, p.values, record) == 0;
        continue;
      }
      auto one = std::make_unique<CShape>();
      one->CopyFrom(*shape);
      if (one->SetGeometry(p.kind, p.values, record) == 0) made.push_back(std::move(one));
    }
    for (auto& one : made) group.AddShape(std::move(one));
  }
  g_drawState.SetCurrentSize(saved);
}

}  // namespace

GradingPlotOptions ReadGradingPlotOptions(const char* path) {
  GradingPlotOptions out;
  PlotOutputSettings s;
  if (!ReadPlotOutputSettings(path, &s)) return out;
  // Each flag is tested by its first byte only.
  const auto on = [](int32_t flag) { return static_cast<uint8_t>(flag) != 0; };
  out.spool = on(s.toFile);
  out.lastRow = on(s.paperMode);
  out.split = on(s.filePerPage);
  out.edgeMarks = on(s.dashLines);
  out.ask = s.askName;
  return out;
}

std::vector<PlotPage> GradingPlotTiles(float xmax, float ymax, float tileWidth, float tileHeight, float paperWidth,
                                       const GradingPlotOptions& options) {
  std::vector<PlotPage> tiles;
  if (tileWidth <= 0 || tileHeight <= 0) return tiles;
  // Tiles stand in the plotted (already scaled) space: dividing the tile size by the
  // scale once more would plot a scaled nest on tiles of the wrong size.
  const int columns = std::max(1, static_cast<int>((tileWidth - 0.1f + xmax) / tileWidth));
  const int rows = std::max(1, static_cast<int>((tileHeight - 0.1f + ymax) / tileHeight));
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      PlotPage t;
      t.xmin = static_cast<float>(c) * tileWidth;
      t.xmax = c == columns - 1 ? xmax : static_cast<float>(c + 1) * tileWidth;
      t.ymin = static_cast<float>(r) * tileHeight;
      // The last row reaches the paper's width above its bottom: measured from 0 it
      // would end below its own bottom on a roll narrower than the rows before it.
      t.ymax = r == rows - 1 ? t.ymin + paperWidth : static_cast<float>(r + 1) * tileHeight;
      const uint8_t lastRow = options.lastRow && r == rows - 1 && r >= 1 ? 1 : 0;
      uint8_t edges = 0;
      if (options.edgeMarks && rows > 1)
        edges = r == 0 ? PlotPage::kEdgeTop : r == rows - 1 ? PlotPage::kEdgeBottom : PlotPage::kEdgeTop | PlotPage::kEdgeBottom;
      t.flags = static_cast<uint16_t>(lastRow | (edges << 8));
      tiles.push_back(t);
    }
  }
  return tiles;
}

void TiledPrintPages(const CBoundBox& box, float scale, int horzMm, int vertMm, int* across, int* down) {
  const float width = box.GetWidth() + 2 * kGrowth, height = box.GetHeight() + 2 * kGrowth;
  *across = horzMm > 0 ? static_cast<int>(width * 10.0f * scale / static_cast<float>(horzMm)) + 1 : 0;
  *down = vertMm > 0 ? static_cast<int>(height * 10.0f * scale / static_cast<float>(vertMm)) + 1 : 0;
}

void AddMoveAmountMarks(CShapeGroup& group, const uint8_t* rec) {
  const int16_t code = RecI16(rec, kRecCode);
  if (code < 1 || code > 8) return;
  const Direction& d = kDirections[code - 1];
  const float x = RecF32(rec, kRecX), y = RecF32(rec, kRecY);
  const char* a = reinterpret_cast<const char*>(rec + kRecTextA);
  const char* b = reinterpret_cast<const char*>(rec + kRecTextB);
  if (d.h != 0) {
    AddArrow(group, x + d.h, y, x + 3.0f * d.h, y);
    group.AddShape(TextShape(x + 3.0f * d.h, y + 0.3f, 2, 3, 0.5f, a, kRecTextRoom));
  }
  if (d.v != 0) {
    const float vx = x + d.beside;
    const float from = d.beside != 0 ? y : y + d.v;
    const float tip = from + 2.0f * d.v;
    AddArrow(group, vx, from, vx, tip);
    group.AddShape(TextShape(vx, tip, 2, d.v > 0 ? 3 : 1, 0.5f, b, kRecTextRoom));
  }
}

std::vector<SelectedLayerPiece> SelectedLayerPieces(CPatternData& style) {
  std::vector<SelectedLayerPiece> out;
  const CPieceTable& table = style.GetPieceTable();
  for (int position = 1; position <= table.GetPieceCount(); ++position) {
    const int32_t piece = table.GetPieceIdAt(position);
    if (!table.IsPieceShown(piece)) continue;
    for (int32_t layer = 1; layer <= style.GetLayerCount(); ++layer)
      if (CLayerPiece* lp = style.FindLayerPiece(piece, layer)) out.push_back({lp, piece, layer});
  }
  return out;
}

CBoundBox BuildGradingPlotGroups(CPatternData& style, const GradingPlotContext& context, CShapeGroupList& groups) {
  CBoundBox total;
  const int32_t current = style.GetPieceTable().GetCurrentPiece();
  for (const SelectedLayerPiece& lp : SelectedLayerPieces(style)) {
    auto group = std::make_unique<CShapeGroup>();
    lp.piece->ToShapeGroup(*group);
    // Only the current size carries rule numbers and arrows.
    if (lp.pieceId == current) AddGradeMarks(*group, style, current, lp.layer, context);
    ResolvePieceInformation(*group, style, lp.pieceId);
    CBoundBox box;
    group->GetBoundingBox(box);
    if (!box.IsEmpty()) total.Union(box);
    groups.Add(std::move(group));
  }
  return total;
}

int PlotGrading(CStyleFile& style, const CPlotter* plotter, float scale, const GradingPlotOptions& options,
                const GradingPlotContext& context, std::vector<CString>* written) {
  CShapeGroupList groups;
  CBoundBox total = BuildGradingPlotGroups(style, context, groups);
  if (total.IsEmpty()) return 1;
  if (plotter == nullptr) {
    if (context.message) context.message(kTextNoPlotter);
    return 2;
  }
  const FPoint origin{0, 0};
  groups.MoveAll({total.xmin, total.ymin}, origin);
  groups.ScaleAll(scale, &origin);
  total = groups.GetBoundingBox();
  const std::vector<PlotPage> tiles =
      GradingPlotTiles(total.xmax, total.ymax, plotter->m_paperLength, plotter->m_paperWidth, plotter->m_clothWidth, options);
  std::vector<CShapeGroup*> pointers;
  for (int i = 0; i < groups.GetSize(); ++i) pointers.push_back(groups.GetAt(i));
  const CString title = FileTitle(style.GetPath());
  const auto failed = [&] {
    if (context.message) context.message(kTextPlotFailed);
    return 3;
  };
  if (options.spool) {
    // The name text is asked for once the plot is sure to go out.
    const CString name = options.ask == 1 && context.askPlotName ? context.askPlotName() : CString();
    const CString path = context.makePlotFileName ? context.makePlotFileName(name) : CString();
    if (path.IsEmpty()) return 2;
    if (!options.split) {
      if (PlotTiles(&style, pointers, tiles, *plotter, path) != 1) return failed();
      if (written != nullptr) written->push_back(path);
      return 0;
    }
    const int dot = path.ReverseFind('.');
    const CString stem = dot > path.ReverseFind('/') ? path.Left(dot) : path;
    for (size_t i = 0; i < tiles.size(); ++i) {
      CString one;
      one.Format("%s_%d", static_cast<const char*>(stem), static_cast<int>(i + 1));
      one += ".plt";
      if (PlotTiles(&style, pointers, {tiles[i]}, *plotter, one) != 1) return failed();
      if (written != nullptr) written->push_back(one);
    }
    return 0;
  }
  // Through the plotter's printer queue: one file in the program folder, sent and
  // deleted each time. The writer makes "VekPlotter.tmp" while it writes and renames
  // it when done: the finished file cannot carry that name too.
  CString temporary = context.programFolder;
  if (temporary.IsEmpty() || temporary[temporary.GetLength() - 1] != '/') temporary += "/";
  temporary += "VekPlotter.plt";
  const auto send = [&](const std::vector<PlotPage>& some, const CString& document) {
    if (PlotTiles(&style, pointers, some, *plotter, temporary) != 1) {
      std::remove(temporary);
      return false;
    }
    SendFileToPrinter(plotter->m_name, temporary, document);
    if (written != nullptr) written->push_back(document);
    std::remove(temporary);
    return true;
  };
  if (!options.split) return send(tiles, title) ? 0 : failed();
  for (size_t i = 0; i < tiles.size(); ++i) {
    CString document;
    document.Format("%s_%d", static_cast<const char*>(title), static_cast<int>(i + 1));
    if (!send({tiles[i]}, document)) return failed();
  }
  return 0;
}

namespace {

// A painter on the printer context with its clip box off and the view's background
// white while the style is drawn.
class CPrintPainter {
 public:
  CPrintPainter(CDC& dc, CPatternData& style) : m_back(g_elementFilter.GetBackColor()) {
    m_painter.AttachDC(&dc);
    m_painter.SetPattern(&style, nullptr);
    m_painter.SetHitTestMode(0);
    g_elementFilter.SetBackColor(kWhite);
    m_bkMode = dc.SetBkMode(TRANSPARENT);
    m_text = dc.SetTextColor(RGB(0, 0, 0));
    m_dc = &dc;
  }
  ~CPrintPainter() {
    g_elementFilter.SetBackColor(m_back);
    m_dc->SetBkMode(m_bkMode);
    m_dc->SetTextColor(m_text);
  }
  CDevicePainter& Get() { return m_painter; }
  void Map(CDC& dc, const WorldRect& window) {
    const DeviceRect page{0, 0, dc.GetDeviceCaps(HORZRES), dc.GetDeviceCaps(VERTRES)};
    m_painter.SetMapping(0, &page, &window);
  }

 private:
  // Smoothed lines are for the screen: off while the printer draws.
  CSmoothDrawingOff m_smoothOff;
  CDevicePainter m_painter;
  uint32_t m_back;
  int m_bkMode = OPAQUE;
  COLORREF m_text = 0;
  CDC* m_dc = nullptr;
};

}  // namespace

bool PrintGradingScreen(CDC& dc, CPatternData& style, const WorldRect& window, int16_t showMoveAmounts) {
  CPrintPainter painter(dc, style);
  if (dc.StartPage() <= 0) return false;
  painter.Map(dc, window);
  style.DrawPiecesForOutput(&painter.Get(), showMoveAmounts);
  return dc.EndPage() > 0;
}

bool PrintGradingTiles(CDC& dc, CPatternData& style, float scale, int16_t showMoveAmounts) {
  CBoundBox box;
  for (const SelectedLayerPiece& lp : SelectedLayerPieces(style)) {
    CShapeGroup group;
    lp.piece->ToShapeGroup(group);
    CBoundBox one;
    group.GetBoundingBox(one);
    if (!one.IsEmpty()) box.Union(one);
  }
  if (box.IsEmpty() || scale <= 0) return true;
  const int horz = dc.GetDeviceCaps(HORZSIZE), vert = dc.GetDeviceCaps(VERTSIZE);
  int across = 0, down = 0;
  TiledPrintPages(box, scale, horz, vert, &across, &down);
  const float xmin = box.xmin - kGrowth, ymin = box.ymin - kGrowth;
  const float pageW = static_cast<float>(horz) / 10.0f / scale, pageH = static_cast<float>(vert) / 10.0f / scale;
  CPrintPainter painter(dc, style);
  bool ok = true;
  for (int c = 0; c < across; ++c) {
    for (int r = 0; r < down; ++r) {
      if (dc.StartPage() <= 0) {
        ok = false;
        break;
      }
      const WorldRect w{xmin + c * pageW, ymin + r * pageH, xmin + (c + 1) * pageW, ymin + (r + 1) * pageH};
      painter.Map(dc, w);
      style.DrawPiecesForOutput(&painter.Get(), showMoveAmounts);
      // The page's frame, just inside its window.
      const float x0 = w.x0 + kFrameInset, y0 = w.y0 + kFrameInset, x1 = w.x1 - kFrameInset, y1 = w.y1 - kFrameInset;
      const float frame[4][4] = {{x0, y0, x0, y1}, {x0, y1, x1, y1}, {x1, y1, x1, y0}, {x1, y0, x0, y0}};
      for (const auto& f : frame) painter.Get().DrawPrimitiveByType(kGeomLine, f, nullptr);
      if (dc.EndPage() <= 0) {
        ok = false;
        break;
      }
    }
  }
  return ok;
}
