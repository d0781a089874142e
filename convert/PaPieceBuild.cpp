/*
 * Gathers the grain lines and attribute records of each garment in each size into collectors, and
 * at the end of a pass turns every collector into one piece attribute element. The first grain
 * line or record for a size piece and garment opens the collector; later ones are merged into it.
 * EndPass settles the grain and materials, writes the elements and empties the list. The highest
 * material number is kept across passes, and FillMaterialList reads it, so the list has to be
 * filled after the last EndPass.
 */
#include "convert/PaPieceBuild.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/ElementId.h"
#include "base/GeomKernel.h"
#include "base/RecordLayout.h"
#include "base/TextTable.h"
#include "convert/PaText.h"
#include "formula/PatternModel.h"
#include "pattern/PatternData.h"
#include "pattern/Shape.h"

namespace {

// The bit just above the ten material bits 0 to 9. It decides whether the flags are read as a set
// of bits or as a single number.
constexpr int16_t kMaterialRestart = 0x400;
constexpr float kDefaultGrainLength = 5.0f;
constexpr float kShortestGrain = 0.005f;
constexpr float kLongGrain = 3.1f;
constexpr float kGrainRatio = 4.99f;
constexpr float kCentreTolerance = 0.01f;
constexpr int16_t kPointState = 3;
constexpr int16_t kFirstFlag = 1;
constexpr int16_t kSecondFlag = 2;
constexpr int kMaterialText = 822;

float Length(const float s[4]) { return std::hypot(s[2] - s[0], s[3] - s[1]); }

std::string FixedText(const uint8_t* p, size_t room) {
  // A field that fills its whole room has no terminating zero, so the scan also stops at the
  // room's end.
  size_t n = 0;
  while (n < room && p[n] != 0) ++n;
  return PaCutText(reinterpret_cast<const char*>(p), n, 31);
}

// The default grain segment of an attribute record: 5.0 along x from its position,
// turned about it by the label angle.
void DefaultGrain(const FPoint& at, float angle, float out[4]) {
  // With angle 0, a position of (2,3) gives the segment (2,3) to (7,3).
  FPoint end{at.x + kDefaultGrainLength, at.y};
  RotatePoint(at, angle, end, &end);
  out[0] = at.x;
  out[1] = at.y;
  out[2] = end.x;
  out[3] = end.y;
}

}  // namespace

bool ParsePieceAttributes(const uint8_t* d, size_t size, CPaPieceAttributes* out) {
  // The last field starts at byte 144 and takes 4 bytes, so 148 bytes cover every read below. On
  // refusal the output is left unchanged.
  if (d == nullptr || size < kPaPieceAttributesSize) return false;
  out->position = {RecF32(d, 0), RecF32(d, 4)};
  out->name = FixedText(d + 8, 32);
  out->annotation = FixedText(d + 40, 32);
  out->secondName = FixedText(d + 72, 32);
  out->quantity = RecI16(d, 104);
  // The offset is odd: the record is packed, so its fields are read by byte offset and not through
  // a struct laid over it.
  out->pairCount = RecI16(d, 121);
  out->materialFlags = static_cast<uint16_t>(RecI16(d, 138));
  out->textHeight = RecF32(d, 140);
  out->labelAngle = RecF32(d, 144);
  return true;
}

CPaPieceBuild::CPaPieceBuild(CPatternModel& model, uint32_t background)
    : m_model(model), m_data(model.GetPatternData()), m_background(background) {
  char text[128] = {};
  g_textTable.Query(1, kMaterialText, text);
  m_materialLabel = text;
}

int32_t CPaPieceBuild::ColourOf(int16_t code) const {
  // Codes 16 to 41 name no colour of their own: they draw by element kind, as 42
  // and above do, rather than take the colour of whatever was built before them.
  if (code >= 16) return -1;
  // Codes 1 and 2 fall together on either background: both give 1 on white and both give 2
  // otherwise. The other codes below 16 pass unchanged.
  if (m_background == static_cast<uint32_t>(kPaWhite)) return code == 2 ? 1 : code;
  return code == 1 ? 2 : code;
}

int32_t CPaPieceBuild::AddSizePiece(const char* name, int length, uint32_t colour) {
  // A negative length counts as 0 and gives an empty label.
  const std::string label(name, static_cast<size_t>(std::max(length, 0)));
  const int32_t id = m_data->AddPiece(label.c_str());
  CPieceTable& table = m_data->GetPieceTable();
  table.SetPieceChecked(id, 1);
  table.SetPieceShown(id, 1);
  m_data->GetSizeTable().AppendRow(static_cast<int>(label.size()), label.c_str());
  // A piece in the background's colour could not be seen, so it becomes 0 on white and white on
  // any other background.
  if (colour == m_background) colour = m_background == static_cast<uint32_t>(kPaWhite) ? 0 : kPaWhite;
  table.SetPieceColor(id, static_cast<int32_t>(colour));
  return id;
}

void CPaPieceBuild::AddElement(int32_t sizePiece, int32_t garment, const CShape& shape) {
  if (sizePiece == 0) return;
  const int32_t number = m_data->GetMaxElementNumber() + 1;
  // The layer is the garment number without its sign. Collectors keep the sign in their key, so
  // garments 3 and -3 are collected apart but land on the same layer.
  m_model.InsertElementNumbered(PackElementId(std::abs(garment), sizePiece, 0), shape, number);
}

// The pointer leads into the collector vector; opening another collector or ending the pass can
// make it invalid.
CPaCollector* CPaPieceBuild::Find(int32_t sizePiece, int32_t garment) {
  for (CPaCollector& c : m_collectors)
    if (c.sizePiece == sizePiece && c.garment == garment) return &c;
  return nullptr;
}

CPaCollector& CPaPieceBuild::Open(int32_t sizePiece, int32_t garment, const CPaStyleWords& style) {
  // No check is made for an open collector with the same key, so callers try Find first; a second
  // one would never be found, because Find stops at the first match.
  CPaCollector& c = m_collectors.emplace_back();
  c.sizePiece = sizePiece;
  c.garment = garment;
  c.style = style;
  return c;
}

void CPaPieceBuild::AddGrainCandidate(int32_t sizePiece, int32_t garment, const float line[4],
                                      const CPaStyleWords& style, bool keepLength) {
  CPaCollector* c = Find(sizePiece, garment);
  const bool opened = c == nullptr;
  if (opened) c = &Open(sizePiece, garment, style);
  std::copy(line, line + 4, c->grain);
  c->candidates.push_back({line[0], line[1], line[2], line[3]});
  // With keepLength, lines of 4 and then 6 leave the second as the grain segment but 4 as the
  // length.
  if (opened || !keepLength) c->grainLength = Length(line);
}

void CPaPieceBuild::AddPieceAttributes(int32_t sizePiece, int32_t garment, const CPaPieceAttributes& r,
                                       const CPaStyleWords& style, bool pa3) {
  CPaCollector* c = Find(sizePiece, garment);
  if (c == nullptr) {
    c = &Open(sizePiece, garment, style);
    DefaultGrain(r.position, r.labelAngle, c->grain);
    c->hasPosition = true;
    // The default segment is 5.0 long, yet the length recorded is 1.0; the pa3 branch below
    // replaces it with the segment's own 5.0.
    c->grainLength = 1.0f;
  }
  if (pa3) {
    c->grainLength = Length(c->grain);
    c->style = style;
  }
  c->textHeight = r.textHeight;
  c->labelAngle = r.labelAngle;
  c->name = r.name;
  c->secondName = r.secondName;
  c->annotation = r.annotation;
  MakeMaterials(*c, r.materialFlags, r.quantity, r.pairCount);
}

void CPaPieceBuild::MakeMaterials(CPaCollector& c, uint16_t flags, int16_t quantity, int16_t pairCount) {
  // Pairs are marked by a negative entry holding the sum: quantity 2 with 3 pairs gives -5, and
  // with no pairs 2.
  const int16_t entry = pairCount <= 0 ? quantity : static_cast<int16_t>(-(quantity + pairCount));
  c.materials.clear();
  c.quantities.clear();
  if (flags & kMaterialRestart) {
    for (int m = 1; m <= kPaMaxMaterials; ++m) {
      // Bit m - 1 selects material m: 0x405 gives materials 1 and 3. The bare 0x400 selects none,
      // so it stands for material 1.
      if ((flags & (1u << (m - 1))) != 0 || (m == 1 && flags == kMaterialRestart)) {
        c.materials.push_back(static_cast<int16_t>(m));
        c.quantities.push_back(entry);
      }
    }
  } else {
    // Without the bit, the flags are one number and 1 to 9 mean materials 2 to 10: 4 gives 5,
    // while 0 or 12 gives 1.
    c.materials.push_back(static_cast<int16_t>(flags >= 1 && flags <= 9 ? flags + 1 : 1));
    c.quantities.push_back(entry);
  }
  for (int16_t m : c.materials) m_tally = std::max<int>(m_tally, m);
}

void CPaPieceBuild::ChooseGrain(CPaCollector& c) {
  const auto& k = c.candidates;
  if (k.size() == 2) {
    const float l1 = Length(k[0].data()), l2 = Length(k[1].data());
    const float longer = std::max(l1, l2);
    // The shorter of two lines is normally the grain. The longer wins when it exceeds 3.1 or is
    // more than 4.99 times the other: lengths 2 and 1 choose 1, lengths 4 and 1 choose 4. Equal
    // lengths choose the second. The tests for zero keep the divisions valid.
    const bool takeLonger = longer > kLongGrain || (l2 > 0 && l1 / l2 > kGrainRatio) || (l1 > 0 && l2 / l1 > kGrainRatio);
    const size_t pick = takeLonger ? (l1 > l2 ? 0 : 1) : (l1 < l2 ? 0 : 1);
    std::copy(k[pick].begin(), k[pick].end(), c.grain);
    c.grainLength = Length(c.grain);
  } else if (k.size() >= 3) {
    float box[4] = {k[0][0], k[0][1], k[0][0], k[0][1]};
    for (const auto& s : k) {
      for (int e = 0; e < 2; ++e) {
        box[0] = std::min(box[0], s[2 * e]);
        box[1] = std::min(box[1], s[2 * e + 1]);
        box[2] = std::max(box[2], s[2 * e]);
        box[3] = std::max(box[3], s[2 * e + 1]);
      }
    }
    const float cx = (box[0] + box[2]) / 2, cy = (box[1] + box[3]) / 2;
    for (const auto& s : k) {
      // The first line centred in the box round all candidates is taken. For a box from (0,0) to
      // (10,20), a line from (5,4) to (5,16) qualifies. If none does, the line added last stays as
      // the grain.
      if (std::fabs((s[0] + s[2]) / 2 - cx) < kCentreTolerance && std::fabs((s[1] + s[3]) / 2 - cy) < kCentreTolerance) {
        std::copy(s.begin(), s.end(), c.grain);
        c.grainLength = Length(c.grain);
        break;
      }
    }
  }
}

std::string CPaPieceBuild::MaterialName(int n) const {
  char name[160];
  std::snprintf(name, sizeof name, "%s%d", m_materialLabel.c_str(), n);
  return PaCutText(name, std::strlen(name), 31);
}

void CPaPieceBuild::EndCollector(CPaCollector& c) {
  // The choice comes first, because the length test and every point below use the segment it
  // leaves.
  ChooseGrain(c);
  if (Length(c.grain) < kShortestGrain) {
    // The attribute shape refuses a grain this short; rather than an element with no
    // geometry the piece gets the default grain line, from the attribute record's
    // position or else from the centre of what the piece holds so far.
    FPoint at{c.grain[0], c.grain[1]};
    CBoundBox box;
    if (!c.hasPosition && m_data->GetLayerPieceBounds(c.sizePiece, std::abs(c.garment), box) == 0 && !box.IsEmpty())
      at = {(box.xmin + box.xmax) / 2, (box.ymin + box.ymax) / 2};
    DefaultGrain(at, 0, c.grain);
  }
  // Reached when the piece had grain lines but no attribute record, or when its flags named no
  // material from 1 to 10.
  if (c.materials.empty()) {
    c.materials.push_back(1);
    c.quantities.push_back(1);
    m_tally = std::max(m_tally, 1);
  }
  const FPoint start{c.grain[0], c.grain[1]}, end{c.grain[2], c.grain[3]};
  const FPoint mid{(start.x + end.x) / 2, (start.y + end.y) / 2};
  FPoint turned;
  RotatePoint(mid, 90, end, &turned);
  SegmentRecord seg;
  MakeSegment(mid, turned, &seg);
  FPoint direction = mid;
  // The third point lies 1.0 from the middle of the grain, at a right angle to it. For a grain
  // from (0,0) to (10,0) the middle is (5,0), and the point is one unit straight off the line
  // there.
  PointAtDistanceFromNearerEnd(seg, mid, 1.0f, &direction);

  using namespace PieceRec;
  // The block starts as zeros, so names shorter than their room are followed by zeros and need no
  // terminator of their own.
  std::vector<uint8_t> block(kSize, 0);
  uint8_t* b = block.data();
  RecSetI16(b, kSetMarker, kPointState);
  RecSetI16(b, kGrainType, kFirstFlag);
  RecSetI16(b, kLengthRule, kSecondFlag);
  RecSetF32(b, kLength, c.grainLength);
  RecSetI16(b, kDirection, 0);
  std::memcpy(b + kPieceName, c.name.data(), std::min(c.name.size(), kMaxName));
  std::memcpy(b + kSizeName, c.secondName.data(), std::min(c.secondName.size(), kMaxName));
  const size_t count = std::min(c.materials.size(), kMaxItems);
  RecSetI16(b, kItemCount, static_cast<int16_t>(count));
  for (size_t i = 0; i < count; ++i) {
    const std::string name = MaterialName(c.materials[i]);
    std::memcpy(b + kItemNames + i * kNameRoom, name.data(), std::min(name.size(), kMaxName));
    RecSetI16(b, kItemNumbers + i * 2, c.quantities[i]);
  }
  std::memcpy(b + kText, c.annotation.data(), std::min(c.annotation.size(), kMaxText));
  RecSetF32(b, kLength2, c.textHeight);
  RecSetF32(b, kAngle, c.labelAngle);
  RecSetF32(b, kItemLengths, -1.0f);

  CShape shape;
  shape.m_colour = -1;
  shape.m_lineStyle = c.style.lineStyle;
  shape.m_markKind = c.style.markKind;
  shape.m_penWidth = c.style.third;
  const float points[6] = {start.x, start.y, end.x, end.y, direction.x, direction.y};
  shape.SetGeometry(kGeomPieceInfo, points, b);
  AddElement(c.sizePiece, c.garment, shape);
}

void CPaPieceBuild::EndPass() {
  for (CPaCollector& c : m_collectors) EndCollector(c);
  // Clearing lets the next pass open collectors for the same keys again; the material tally is not
  // reset.
  m_collectors.clear();
}

void CPaPieceBuild::FillMaterialList() {
  CNamedValueList& list = m_data->GetNamedValues();
  list.Clear();
  // A tally of 0 gives one entry with the bare label. Otherwise all ten materials are named, even
  // if only number 3 was used, and the other 40 entries get no name and the no-material value.
  const int named = m_tally == 0 ? 1 : kPaMaxMaterials;
  for (int i = 0; i < kPaMaterialListSize; ++i) {
    CNamedValue item;
    if (i < named) {
      item.name = m_tally == 0 ? m_materialLabel.c_str() : MaterialName(i + 1).c_str();
      item.value = kPaMaterialValue;
    } else {
      item.value = kPaNoMaterialValue;
    }
    list.Add(item);
  }
}
