/*
 * Gathers the facts of one marker layer as labelled text lines and lays such lines out as a ruled
 * table of shapes. The two halves meet only in the string array: the first fills it from the
 * layer's pieces, beds and settings, the second joins its lines into rows and adds rules and texts
 * to a shape group. Labels come from the global text table and lengths pass through the global
 * unit setting, so both must be ready before the lines are built.
 */
#include "devices/MarkerInfo.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "base/ElementKinds.h"
#include "base/RecordLayout.h"
#include "base/TextTable.h"
#include "base/UnitSetting.h"
#include "draw/FlattenParts.h"
#include "marker/LayerQueries.h"
#include "marker/MarkerLayer.h"
#include "marker/PlacedPiece.h"
#include "marker/PlacedPieceList.h"
#include "pattern/Shape.h"
#include "pattern/ShapeGroup.h"
#include "platform/sys/Files.h"

namespace {

// Text numbers of the labels.
constexpr int32_t kTextUnitNames = 20;  // + the display unit code
constexpr int32_t kTextWidth = 918;
constexpr int32_t kTextBed = 40002;
constexpr int32_t kTextUsedLength = 40013;
constexpr int32_t kTextUtilization = 40014;
constexpr int32_t kTextPieces = 40010;
constexpr int32_t kTextSets = 40009;
constexpr int32_t kTextLengthPerSet = 40309;
constexpr int32_t kTextShrinkage = 40004;
constexpr int32_t kTextNote = 823;

// A row longer than this is never made by joining.
constexpr size_t kRowLimit = 255;

std::string Label(int32_t number) {
  char text[128];
  g_textTable.Query(1, number, text);
  return text;
}

std::string Length(float cm) {
  char text[kLengthTextSize];
  g_unitSetting.FormatDisplayLength(&cm, text);
  return text;
}

std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The text is cut at 511 bytes, since vsnprintf never writes past the buffer and always ends it
// with a zero.
std::string Format(const char* format, ...) {
  char text[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  return text;
}

// The geometry is four floats, x and y of each end, with the point count passed beside them. The
// group takes the shape over through the move.
void AddLine(CShapeGroup& group, float x0, float y0, float x1, float y1) {
  auto shape = std::make_unique<CShape>();
  const float points[4] = {x0, y0, x1, y1};
  const int16_t two = 2;
  shape->SetGeometry(kGeomLine, points, &two);
  group.AddShape(std::move(shape));
}

void AddText(CShapeGroup& group, float x, float y, float angle, float height, const CString& text) {
  uint8_t record[TextRec::kSize];
  flatten::FillTextRecord(record, 1, 2, angle, 0, height, text.GetString());
  auto shape = std::make_unique<CShape>();
  const float anchor[2] = {x, y};
  shape->SetGeometry(kGeomText, anchor, record);
  group.AddShape(std::move(shape));
}

}  // namespace

// Takes today's local date and hands on to the overload below. The tm fields count years from 1900
// and months from 0, hence the two additions.
void BuildMarkerInfoLines(const CMarkerFile* file, const char* fileText, CMarkerLayer* layer, int32_t bed,
                          CStringArray& lines) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  BuildMarkerInfoLines(file, fileText, layer, bed, lines, local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

void BuildMarkerInfoLines(const CMarkerFile* /*file*/, const char* fileText, CMarkerLayer* layer, int32_t bed,
                          CStringArray& lines, int year, int month, int day) {
  lines.RemoveAll();
  if (layer == nullptr) return;

  // Pieces are sorted twice: by the width band and by the bed criterion. Those outside the band
  // and those in the second list together count as unplaced, and without a piece inside the band
  // the lines stay empty.
  CPlacedPieceList inside, outside, offBed;
  CLayerQueries(*layer).SplitPiecesByWidth(inside, outside, -1);
  CLayerQueries(*layer).SelectPieces(CPlacedPiece::kCritOnBed, 0, offBed, 1);
  const int insideCount = inside.GetCount();
  const int unplaced = outside.GetCount() + offBed.GetCount();
  if (insideCount == 0) return;

  const bool oneBed = bed >= 1;
  const float width = layer->GetWidth();
  float length = layer->Beds().GetUsedLength();
  float utilization = layer->Beds().GetUtilization();
  int pieces = 0;
  // For one bed the length, the utilization and the piece count are replaced by that bed's own;
  // sets and length per set stay those of the whole layer.
  if (oneBed) {
    pieces = CLayerQueries(*layer).CountPiecesOnBed(bed);
    length = layer->Beds().GetBedsLength(1, &bed);
    utilization = layer->Beds().GetBedUtilization(bed);
  }
  float sets = layer->GetSetCount();
  // Keeps the division below away from zero: a layer with 0 sets and 600 cm used shows 600 cm per
  // set.
  if (sets < 1) sets = 1;
  const float perSet = layer->Beds().GetUsedLength() / sets;

  // The marker's path as this system writes paths: one read from a file made on
  // Windows may carry backslashes.
  std::string first = fileText != nullptr ? NormalizeSeparators(fileText).GetString() : "";
  CString description;
  if (layer->BuildDescription(description) == 0 && !description.IsEmpty()) {
    first += ";";
    first += description.GetString();
  }
  auto add = [&lines](const std::string& text) { lines.Add(CString(text.c_str())); };
  if (!first.empty()) add(first);
  // Month and day are padded with blanks to two places, as in 2024/ 3/ 7.
  add(Format("%4d/%2d/%2d", year, month, day));
  CString fabric;
  layer->GetName(fabric);
  if (!fabric.IsEmpty()) add(fabric.GetString());
  add(Label(kTextUnitNames + g_unitSetting.GetUnit()));
  add(Label(kTextWidth) + ":" + Length(width));
  if (oneBed) add(Format("%s:%d", Label(kTextBed).c_str(), bed));
  add(Label(kTextUsedLength) + ":" + Length(length));
  // Utilization is held as a fraction: 0.8534 is shown as 85.3%.
  add(Label(kTextUtilization) + ":" + Format("%5.1f%%", utilization * 100.0));
  if (oneBed) {
    // With a bed: pieces on it, pieces inside the band, then all counted pieces, as in 12/40/45.
    // Without a bed the first number is dropped.
    add(Format("%s:%d/%d/%d", Label(kTextPieces).c_str(), pieces, insideCount, insideCount + unplaced));
  } else {
    add(Format("%s:%d/%d", Label(kTextPieces).c_str(), insideCount, insideCount + unplaced));
  }
  add(Format("%s:%5.1f", Label(kTextSets).c_str(), static_cast<double>(sets)));
  add(Label(kTextLengthPerSet) + ":" + Length(perSet));
  int32_t mode = 0;
  float shrink1 = 0, shrink2 = 0;
  // When the shrinkage can't be had the line is still added, with both values zero.
  if (layer->GetShrinkage(&mode, &shrink1, &shrink2) != 0) shrink1 = shrink2 = 0;
  add(Format("%s:%5.3f%%/%5.3f%%", Label(kTextShrinkage).c_str(), static_cast<double>(shrink1),
             static_cast<double>(shrink2)));
  CString note;
  layer->GetNote(note);
  if (!note.IsEmpty()) add(Label(kTextNote) + ":" + note.GetString());
}

int32_t BuildInfoTable(const CStringArray& lines, int16_t layout, float rowHeight, int16_t rowWidthLimit,
                       const float box[4], CShapeGroup& group) {
  if (lines.GetSize() == 0) return 0;
  std::vector<CString> rows;
  std::string row = lines.GetAt(0).GetString();
  for (INT_PTR i = 1; i < lines.GetSize(); ++i) {
    const std::string line = lines.GetAt(i).GetString();
    const size_t n = row.size(), m = line.size();
    // The added 1 is the joining blank. With a limit of 20, a row of 10 bytes takes a line of 9
    // (10 + 9 + 1 = 20) but not one of 10. A negative limit counts as 0, so nothing joins a filled
    // row; a single line longer than the limit is kept whole as its own row.
    if (n == 0 || (n + m + 1 < kRowLimit && n + m + 1 <= static_cast<size_t>(std::max<int16_t>(rowWidthLimit, 0)))) {
      row += " " + line;
    } else {
      rows.emplace_back(row.c_str());
      row = line;
    }
  }
  if (!row.empty()) rows.emplace_back(row.c_str());

  const int r = static_cast<int>(rows.size());
  const float h = rowHeight;
  const float x0 = box[0], y0 = box[1], x1 = box[2], y1 = box[3];
  if (layout == 1) {
    AddLine(group, x0, y0, x1, y0);
    for (int k = 1; k <= r; ++k) AddLine(group, x0, y0 + k * h, x1, y0 + k * h);
    AddLine(group, x0, y0, x0, y0 + r * h);
    AddLine(group, x1, y0, x1, y0 + r * h);
    // The first row gets the highest place, so the table reads downward where y grows upward: with
    // 3 rows of height 1 from y0 = 0, the texts sit at 2.5, 1.5 and 0.5.
    for (int q = 0; q < r; ++q)
      AddText(group, x0, y0 + static_cast<float>(r - q - 1) * h + h / 2, 0, h, rows[static_cast<size_t>(q)]);
  } else {
    AddLine(group, x0, y0, x0, y1);
    for (int k = 1; k <= r; ++k) AddLine(group, x0 + k * h, y0, x0 + k * h, y1);
    AddLine(group, x0, y0, x0 + r * h, y0);
    AddLine(group, x0, y1, x0 + r * h, y1);
    // Turned by -90 degrees, the rows read from right to left in x, so the first again takes the
    // far end of the stack.
    for (int q = 0; q < r; ++q)
      AddText(group, x0 + static_cast<float>(r - q - 1) * h + h / 2, y0, -90, h, rows[static_cast<size_t>(q)]);
  }
  group.m_autoUpdate = 1;
  // The box is computed after the last shape is added, so that it covers rules and texts alike.
  group.RecalcBoundingBox();
  return r;
}
