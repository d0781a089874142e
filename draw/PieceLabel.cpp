// Annotation texts of a piece.
#include "draw/PieceLabel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "base/RecordLayout.h"
#include "base/TextTable.h"
#include "base/UnitSetting.h"
#include "base/ElementKinds.h"
#include "base/Memory.h"
#include "pattern/PatternData.h"
#include "pattern/PieceElement.h"
#include "pattern/PieceTable.h"

namespace {
// Reads the label fields of a piece's block, composes its text lines, and works out where their
// column stands and which size of a family writes it. ReadPieceLabelFields fills the structure
// that the size and material lines are built from. The placement functions share one frame: the
// reading direction is the grain turned by quarter turns, and the column moves down or sideways
// from the middle of the grain line. DrawnFamily lists the sizes drawn with the element; it serves
// both the choice of the writing size and the distance that clears all their grain lines.
constexpr int32_t kCaptionFirstCount = 543, kCaptionSecondCount = 544;
constexpr int32_t kCaptionShrink1 = 807, kCaptionShrink2 = 808;

// A field that would reach past the block reads as zero.
template <typename T>
T Field(const uint8_t* block, size_t size, size_t offset) {
  T value{};
  if (offset + sizeof value <= size) std::memcpy(&value, block + offset, sizeof value);
  return value;
}

// The text ends at its terminator, at the end of its field or at the end of the block, whichever
// comes first.
std::string Text(const uint8_t* block, size_t size, size_t offset, size_t room) {
  if (offset >= size) return {};
  const auto* p = reinterpret_cast<const char*>(block + offset);
  return std::string(p, strnlen(p, std::min(room, size - offset)));
}

std::string Caption(int32_t number) {
  char text[128] = {};
  g_textTable.Query(1, number, text);
  return text;
}

std::string Length(float value) {
  char text[kLengthTextSize] = {};
  g_unitSetting.FormatDisplayLength(&value, text);
  return text;
}
}  // namespace

PieceLabelFields ReadPieceLabelFields(const uint8_t* block, size_t size) {
  PieceLabelFields f;
  f.arrowStyle = Field<int16_t>(block, size, PieceRec::kGrainType);
  f.textDirection = Field<int16_t>(block, size, PieceRec::kOption);
  f.textHeight = Field<float>(block, size, PieceRec::kLength2);
  f.code = Text(block, size, PieceRec::kPieceName, PieceRec::kNameRoom);
  f.fallbackName = Text(block, size, PieceRec::kSizeName, PieceRec::kNameRoom);
  f.material = Text(block, size, PieceRec::kText, PieceRec::kTextRoom);
  f.shrink1 = Field<float>(block, size, PieceRec::kValue534);
  f.shrink2 = Field<float>(block, size, PieceRec::kValue538);
  // The clamp keeps a damaged count from running past the name and quantity arrays; a negative
  // count means no sizes.
  f.sizeCount = std::clamp<int16_t>(Field<int16_t>(block, size, PieceRec::kItemCount), 0, PieceRec::kMaxItems);
  for (int i = 0; i < f.sizeCount; ++i) {
    // Names lie kNameRoom bytes apart and quantities 2 bytes apart, in two separate tables with
    // the same index.
    f.sizeNames[i] = Text(block, size, PieceRec::kItemNames + i * PieceRec::kNameRoom, PieceRec::kNameRoom);
    f.quantities[i] = Field<int16_t>(block, size, PieceRec::kItemNumbers + i * 2);
  }
  return f;
}

// A positive quantity gives "M*2". A negative one is a total split into two captioned counts, the
// first taking the odd one: -3 gives 2 and 1. Sizes with quantity 0 are left out, so the result
// can be empty.
std::string ComposeSizeList(const PieceLabelFields& f) {
  std::string out;
  char part[160];
  for (int i = 0; i < f.sizeCount; ++i) {
    const int q = f.quantities[i];
    if (q >= 1) {
      std::snprintf(part, sizeof part, "%s*%d ", f.sizeNames[i].c_str(), q);
    } else if (q < 0) {
      const int m = -q;
      std::snprintf(part, sizeof part, "(%s:%s%d,%s%d) ", f.sizeNames[i].c_str(), Caption(kCaptionFirstCount).c_str(),
                    m - m / 2, Caption(kCaptionSecondCount).c_str(), m / 2);
    } else {
      continue;
    }
    out += part;
  }
  if (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

std::string ComposeMaterialLine(const PieceLabelFields& f) {
  std::string out = f.material;
  char part[160];
  const float factors[2] = {f.shrink1, f.shrink2};
  const int32_t captions[2] = {kCaptionShrink1, kCaptionShrink2};
  for (int k = 0; k < 2; ++k) {
    // A factor near zero means none is given and prints nothing; the negated test also skips NaN.
    if (!(std::fabs(factors[k]) > 0.01f)) continue;
    if (!out.empty()) out += ":";
    // The factor is shown as its percentage away from 1: 1.035 prints as 3.50 and 0.98 as -2.00.
    std::snprintf(part, sizeof part, "%s:%5.2f", Caption(captions[k]).c_str(),
                  static_cast<double>((factors[k] - 1) * 100));
    out += part;
  }
  return out;
}

// Formats two values behind a caption, as areas or as plain lengths.
std::string ComposeMeasureLine(int32_t caption, float a, float b, bool areas) {
  auto shown = [&](float v) {
    if (!areas) return Length(v);
    const float rounded = g_unitSetting.ParseLength(Length(v).c_str());
    // The parsed value is in centimetres again: formatting converts it once more.
    return Length(rounded);
  };
  // A zero value formats as no text: a piece of one outline has no second value, so
  // the line ends after the first ("Area(1023.147)", never "Area(1023.147,)"), and a
  // piece with nothing measured shows 0.
  std::string first = shown(a);
  const std::string second = shown(b);
  if (first.empty()) first = "0";
  return Caption(caption) + "(" + first + (second.empty() ? "" : "," + second) + ")";
}

namespace {
// Lines stand this many text heights apart, so that one line's descenders keep off
// the next one's capitals; the column keeps this many heights off the grain line.
constexpr float kLinePitch = 1.25f, kColumnGap = 0.5f;

// Turns a vector counterclockwise, with y upwards, by quarter turns. The double remainder brings
// negative counts into 0 to 3: -1 becomes 3, which turns (1,0) into (0,-1).
FPoint Turned(const FPoint& v, int quarters) {
  switch (((quarters % 4) + 4) % 4) {
    case 1: return {-v.y, v.x};
    case 2: return {-v.x, -v.y};
    case 3: return {v.y, -v.x};
    default: return v;
  }
}

FPoint GrainUnit(const FPoint& s, const FPoint& e) {
  const float dx = e.x - s.x, dy = e.y - s.y, l = std::hypot(dx, dy);
  // A grain line without length counts as running along x, which avoids a division by zero.
  return l > 0 ? FPoint{dx / l, dy / l} : FPoint{1, 0};
}
}  // namespace

// Gives the unit direction in which the column moves away from the grain line. For an upright
// grain (0,1), directions 0 and 1 both give (1,0).
FPoint LabelColumnSide(const FPoint& s, const FPoint& e, int16_t direction) {
  // The texts run at -90 degrees a quarter turn from the grain; lines along the
  // grain stack downwards (as read), lines across it start beside it.
  const FPoint run = Turned(GrainUnit(s, e), -direction);
  return direction % 2 == 0 ? Turned(run, -1) : run;
}

// Example for direction 1: grain (0,0) to (0,40), height 2, three lines, reach 0. The clearance is
// 1 and the pitch 2.5, so the first line starts at (1,22.5) and the others follow at y 20 and
// 17.5, centred on the middle at 20.
LabelColumn PlaceLabelColumn(const FPoint& s, const FPoint& e, int16_t direction, float height, int lines,
                             float reach) {
  const FPoint run = Turned(GrainUnit(s, e), -direction);
  const FPoint down = Turned(run, -1);
  const FPoint mid{(s.x + e.x) / 2, (s.y + e.y) / 2};
  const float clear = std::max(reach, 0.0f) + kColumnGap * height;
  const float pitch = kLinePitch * height;
  LabelColumn c;
  c.side = LabelColumnSide(s, e, direction);
  c.step = {down.x * pitch, down.y * pitch};
  if (direction % 2 == 0) {
    // Lines are centred on their points, so half a height is added to keep the whole clearance
    // free. With the grain above and direction 0 the first line is centred at (2,20).
    const float d = clear + 0.5f * height;
    c.first = {mid.x + down.x * d, mid.y + down.y * d};
    c.hAlign = 2;
  } else {
    // Across the grain: the lines start beside it and stand centred on its middle.
    const float back = 0.5f * static_cast<float>(std::max(lines - 1, 0)) * pitch;
    c.first = {mid.x + run.x * clear - down.x * back, mid.y + run.y * clear - down.y * back};
    c.hAlign = 1;
  }
  return c;
}

// Measures how far the line from s to e extends towards side, starting at the middle of the line
// from s0 to e0; side must be a unit vector. With the middle at (0,0), side (1,0) and ends (3,-5)
// and (1,5) the result is 3. A line wholly on the other side gives 0.
float GrainReach(const FPoint& s0, const FPoint& e0, const FPoint& side, const FPoint& s, const FPoint& e) {
  const FPoint mid{(s0.x + e0.x) / 2, (s0.y + e0.y) / 2};
  auto along = [&](const FPoint& p) { return (p.x - mid.x) * side.x + (p.y - mid.y) * side.y; };
  return std::max({0.0f, along(s), along(e)});
}

namespace {
// A size's place in its piece's family of sizes (1-based, in size order) and the
// family's main piece; 0 when the size is not in the table.
int FamilyPlace(const CPieceTable& table, int32_t size, int32_t* main) {
  // A negative parent means the size is not in the table, and 0 means it is the main piece itself.
  // main is left unset in the first case, so callers must test the result before using it.
  const int parent = table.GetPieceParent(size);
  if (parent < 0) return 0;
  *main = parent == 0 ? size : parent;
  for (int k = 1; k <= table.GetPieceFamilyCount(*main); ++k)
    if (table.GetPieceFamilyMember(*main, k) == size) return k;
  return 0;
}

int32_t ShapeNumber(const CShape& shape) {
  const auto* instance = dynamic_cast<const CPieceElement*>(&shape);
  return instance != nullptr ? instance->m_elementNumber : shape.m_id;
}

// The sizes of the family that are drawn (shown and checked) and hold the element,
// in size order.
std::vector<int32_t> DrawnFamily(const CPatternData& pattern, int32_t size, int32_t number) {
  const CPieceTable& table = pattern.GetPieceTable();
  std::vector<int32_t> drawn;
  int32_t main = 0;
  if (FamilyPlace(table, size, &main) == 0) return drawn;
  for (int k = 1; k <= table.GetPieceFamilyCount(main); ++k) {
    const int32_t member = table.GetPieceFamilyMember(main, k);
    // The lookup here is what lets NestGrainReach use the element of each listed size without
    // testing for null.
    if (member != 0 && table.IsPieceShown(member) && table.IsPieceChecked(member) &&
        pattern.FindPieceElement(member, number) != nullptr)
      drawn.push_back(member);
  }
  return drawn;
}
}  // namespace

// Picks one writer among the drawn sizes: the one at the same place in its family as the master
// piece, or else the first drawn. If the master is third in its family, the third size here writes
// when it is drawn. Without a pattern, or when this size is not among the drawn ones, the answer
// is false and the size writes its own label.
bool AnotherSizeWritesTheLabel(const CShape& shape, const CPatternData* pattern, int32_t size) {
  if (pattern == nullptr) return false;
  const std::vector<int32_t> drawn = DrawnFamily(*pattern, size, ShapeNumber(shape));
  // This also covers an empty list, so front() below has an element to return.
  if (std::find(drawn.begin(), drawn.end(), size) == drawn.end()) return false;
  const CPieceTable& table = pattern->GetPieceTable();
  int32_t masterMain = 0, main = 0;
  const int place = FamilyPlace(table, pattern->GetMasterPiece(), &masterMain);
  int32_t writer = drawn.front();
  if (place != 0 && FamilyPlace(table, size, &main) != 0) {
    const int32_t inPlace = table.GetPieceFamilyMember(main, place);
    if (std::find(drawn.begin(), drawn.end(), inPlace) != drawn.end()) writer = inPlace;
  }
  return writer != size;
}

// Takes the largest reach over the drawn sizes, this one included, so that the single column stays
// clear of the grain lines of the whole nest.
float NestGrainReach(const CShape& shape, const CPatternData* pattern, int32_t size, const FPoint& s, const FPoint& e,
                     const FPoint& side) {
  if (pattern == nullptr) return 0;
  const int32_t number = ShapeNumber(shape);
  float reach = 0;
  for (int32_t member : DrawnFamily(*pattern, size, number)) {
    const CPieceElement* element = pattern->FindPieceElement(member, number);
    int16_t type = 0;
    HeapBlock<float> points;
    HeapBlock<void> block;
    // A size whose element cannot be copied or is of another kind adds nothing to the reach.
    if (element->CopyPoints(&type, points.out(), block.out()) != 0 || !points || type != kGeomPieceInfo) continue;
    const FPoint ms{points.get()[0], points.get()[1]}, me{points.get()[2], points.get()[3]};
    reach = std::max(reach, GrainReach(s, e, side, ms, me));
  }
  return reach;
}
