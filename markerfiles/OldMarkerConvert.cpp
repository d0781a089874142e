/*
 * Turns old marker data, held as layers, styles and placed pieces, into the marker's own objects,
 * and counts the pieces that had to be left out. Layers come first, then styles with their style
 * pieces, then the placed pieces, since each step looks up what the one before it added. Old
 * elements pass through one converter that makes shapes and holds back the grain line and the
 * piece attributes. Placed pieces go in as whole pieces or as pairs of halves; a pair needs its
 * whole piece already in the layer and not placed. Raw pointers kept in lookup maps link the
 * steps, while the marker owns the objects.
 */
#include "markerfiles/OldMarkerConvert.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <tuple>
#include <vector>

#include "base/Containers.h"
#include "base/ElementKinds.h"
#include "base/GeomKernel.h"
#include "base/RecordLayout.h"
#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "marker/MarkerStyle.h"
#include "marker/PlacedPiece.h"
#include "marker/PlacedPieceList.h"
#include "marker/StylePiece.h"
#include "markerfiles/Mk1Converter.h"
#include "markerfiles/MrkFile.h"
#include "markerfiles/OldMarkerLayers.h"
#include "markerfiles/OutlineChain.h"

namespace {

constexpr float kRadToDeg = 57.295776f;
constexpr int16_t kOutlineMarker = 77;  // 'M'
constexpr int16_t kInnerMarker = 99;    // 'c'
constexpr int kGrainStyle = 4;          // a line's style value (low 16 bits) marking the grain line
constexpr int kMarkerLayers = CMarkerFile::kMaxLayers;

// What ConvertElement holds back while a piece's elements are walked. ConvertOldElements joins the
// two parts into one closing shape, and only when both were found. A later grain line or attribute
// element replaces an earlier one.
struct COldShapes {
  bool hasGrain = false;
  FPoint grain[3];  // start, end, arrow point
  bool hasAttributes = false;
  uint8_t attributes[PieceRec::kSize] = {};
};

FPoint Pt(const CMkPoint& p) { return {p.x, p.y}; }

// The arrow point of a grain line: 1.0 back from the end towards the start, turned by
// -30 degrees about the end. A line of no length has none but its end.
FPoint ArrowPoint(FPoint start, FPoint end) {
  const float dx = start.x - end.x, dy = start.y - end.y;
  const float length = std::sqrt(dx * dx + dy * dy);
  if (length <= 0) return end;
  const float ux = dx / length, uy = dy / length;
  const float c = std::cos(-30.0f / kRadToDeg), s = std::sin(-30.0f / kRadToDeg);
  // With start (0, 0) and end (10, 0) the unit vector back is (-1, 0), the cosine 0.866 and the
  // sine -0.5, so the arrow point is about (9.134, 0.5).
  return {end.x + ux * c - uy * s, end.y + ux * s + uy * c};
}

// One element made a shape; null for the grain line, the piece attributes, an empty
// element and a type this conversion does not make (symbols, fills, pictures and
// blocks, whose records an old element has no room for).
std::unique_ptr<CShape> ConvertElement(const CMkElement& e, COldShapes& kept) {
  if (e.type <= 0) return nullptr;
  float g[CMkElement::kDataBytes / 4];
  // The data are plain bytes, so the floats are copied out rather than read through a cast
  // pointer, which alignment and aliasing rules forbid.
  std::memcpy(g, e.data.data(), sizeof g);
  const uint8_t* d = e.data.data();
  const uint8_t* a = e.header.data();
  auto shape = std::make_unique<CShape>();
  shape->m_lineStyle = e.styleWords[0];
  shape->m_markKind = e.styleWords[1];
  shape->m_penWidth = e.styleWords[2];
  // Starts as a failure; a shape is taken over only when SetGeometry answers 0.
  int16_t made = 1;
  switch (e.type) {
    case kGeomPoint:
      // The four bytes are taken over as they stand, not converted from an integer value.
      if (e.styleWords[1] > 10) std::memcpy(&shape->m_markSize, &e.styleValue, 4);
      made = shape->SetGeometry(kGeomPoint, g, nullptr);
      break;
    case kGeomLine: {
      // The high 16 bits are masked off before the comparison, so a line with other bits set there
      // still counts as the grain line. It gives no shape of its own and so has no index in the
      // outline or inner list.
      if ((e.styleValue & 0xFFFF) == kGrainStyle) {
        kept.hasGrain = true;
        kept.grain[0] = {g[0], g[1]};
        kept.grain[1] = {g[2], g[3]};
        kept.grain[2] = ArrowPoint(kept.grain[0], kept.grain[1]);
        return nullptr;
      }
      const int16_t n = 2;
      made = shape->SetGeometry(kGeomLine, g, &n);
      break;
    }
    case kGeomArc: {
      const int16_t n = 1;
      made = shape->SetGeometry(kGeomArc, g, &n);
      break;
    }
    case kGeomSmoothCurve:
    case kGeomPolyline: {
      // The count block's first word; the data holds no more points than its room.
      const int room = static_cast<int>(CMkElement::kDataBytes / 8) - (e.type == kGeomSmoothCurve ? 1 : 0);
      const int16_t n = static_cast<int16_t>(std::min<int>(RecI16(a, 0), room));
      // A stored count of zero or less makes no shape; too large a count was already cut down to
      // the room.
      if (n < 1) return nullptr;
      made = shape->SetGeometry(e.type, g, &n);
      break;
    }
    case kGeomText: {
      // Zeroed first, so the bytes after a text shorter than its field stay zero.
      uint8_t text[TextRec::kSize] = {};
      RecSetI16(text, TextRec::kSetMarker, 1);
      RecSetI16(text, TextRec::kQuarterTurn, RecI16(a, 0));
      RecSetI16(text, TextRec::kHAlign, RecI16(a, 4));
      RecSetI16(text, TextRec::kVAlign, RecI16(a, 6));
      RecSetF32(text, TextRec::kAngle, 0.0f);
      // Moved as 32 raw bits, which keeps the value exact whatever type the field has.
      RecSetI32(text, TextRec::kAngle2, RecI32(d, 28));
      RecSetI32(text, TextRec::kHeight, RecI32(d, 8));
      // The characters start at header byte 10, hence the 10 taken off the room. A negative stored
      // length becomes 0 and gives an empty text.
      const int length = std::clamp<int>(RecI16(a, 8), 0, std::min<int>(127, CMkElement::kHeaderBytes - 10));
      std::memcpy(text + TextRec::kText, a + 10, static_cast<size_t>(length));
      made = shape->SetGeometry(kGeomText, g, text);
      break;
    }
    case kGeomPieceInfo: {
      uint8_t* r = kept.attributes;
      // Clears what an earlier attribute element of the same piece may have left, so the record
      // comes from one element alone.
      std::memset(r, 0, sizeof kept.attributes);
      RecSetI16(r, 0, 3);
      RecSetI16(r, 26, 3);
      RecSetI16(r, 28, 2);
      RecSetF32(r, 30, 1.0f);
      RecSetI16(r, 34, 0);
      std::memcpy(r + 36, d + 8, 32);
      std::memcpy(r + 68, d + 72, 32);
      RecSetI16(r, 100, 1);
      RecSetI16(r, 422, static_cast<int16_t>(-(RecI32(d, 104) + RecI32(d, 121))));
      std::memcpy(r + 442, d + 40, 32);
      RecSetI32(r, 486, RecI32(d, 140));
      RecSetI32(r, 490, RecI32(d, 144));
      RecSetF32(r, 494, -1.0f);
      kept.hasAttributes = true;
      return nullptr;
    }
    case kGeomTwoArmMark: {
      uint8_t r[Mark37Rec::kSize] = {};
      RecSetI16(r, 0, 1);
      const int16_t kind = RecI16(d, 20);
      // The old kinds are numbered 9 higher: 10 becomes 1 and 12 becomes 3.
      RecSetI16(r, 2, static_cast<int16_t>(kind - 9));
      RecSetI16(r, 4, -1);
      RecSetI16(r, 6, 1);
      RecSetF32(r, 8, RecF32(d, 0));
      RecSetF32(r, 12, RecF32(d, 4));
      // The old element holds two absolute points, the record the first point and the offset to
      // the second: (2, 3) and (5, 7) give the offset (3, 4).
      RecSetF32(r, 24, RecF32(d, 8) - RecF32(d, 0));
      RecSetF32(r, 28, RecF32(d, 12) - RecF32(d, 4));
      RecSetI32(r, 40, RecI32(d, 24));
      // Kind 10 keeps this value as a 16-bit count of tenths, so 15 becomes 1.5; the other kinds
      // keep four bytes elsewhere that are copied unchanged.
      if (kind == 10)
        RecSetF32(r, 48, static_cast<float>(RecI16(d, 22)) * 0.1f);
      else
        RecSetI32(r, 48, RecI32(d, 28));
      RecSetI32(r, 56, -1);
      RecSetI32(r, 60, -1);
      RecSetI16(r, 68, 1);
      made = shape->SetGeometry(kGeomTwoArmMark, g, r);
      break;
    }
    default:
      return nullptr;
  }
  // A shape the marker file could not read back (an arc of no radius, points that
  // are not numbers) is not taken over.
  if (made != 0 || !shape->IsValid()) return nullptr;
  return shape;
}

// The grain line an old style piece stores: its grain-line element's midpoint, start
// and end. False when it has none.
bool StoredGrain(const CMkStylePiece& old, FPoint r[3]) {
  for (const auto& e : old.elements) {
    if (e->type != kGeomLine || (e->styleValue & 0xFFFF) != kGrainStyle) continue;
    float g[4];
    std::memcpy(g, e->data.data(), sizeof g);
    r[1] = {g[0], g[1]};
    r[2] = {g[2], g[3]};
    r[0] = {(g[0] + g[2]) / 2, (g[1] + g[3]) / 2};
    return true;
  }
  // r is left untouched here, so the caller's starting values stand.
  return false;
}

// Gives one layer its grid points. Only the first main point is used, and an empty list leaves
// that part of the layer as it was.
void SetLayerPoints(CStylePiece& piece, int layer, const std::vector<CMkPoint>& main,
                    const std::vector<CMkPoint>& points) {
  if (!main.empty()) {
    CGridPoint g;
    g.SetPoint(main[0].x, main[0].y);
    piece.SetLayerMainGridPoint(layer, g);
  }
  if (!points.empty()) {
    CGridPointList list;
    for (const CMkPoint& p : points) {
      auto g = std::make_unique<CGridPoint>();
      g->SetPoint(p.x, p.y);
      list.Add(std::move(g));
    }
    piece.SetLayerGridPoints(layer, list);
  }
}

// The old pieces as both readers hold them.
struct COldModel {
  std::span<const std::unique_ptr<CMkLayer>> layers;
  std::span<const std::unique_ptr<CMkStyle>> styles;
  std::span<const std::unique_ptr<CMkPlacedPiece>> pieces;
  bool halfIdLists = true;  // the ".mrk" form gives halves' style pieces id lists
  // The pair form holds a slot for every size and piece number of a style; a slot
  // that got no piece block and that no placed piece names is not a piece of the
  // marker and is left out.
  bool skipEmptySlots = false;
};

using CSlotKey = std::tuple<int32_t, int32_t, int32_t>;  // style, size, piece

// The slots that placed pieces refer to, gathered once so that each slot's test is a set lookup
// and not a walk over the pieces.
std::set<CSlotKey> NamedSlots(const COldModel& m) {
  std::set<CSlotKey> out;
  for (const auto& h : m.pieces)
    if (h) out.emplace(h->styleNumber, h->sizeNumber, h->pieceNumber);
  return out;
}

// A slot with an outline or elements is kept even when no placed piece names it; an empty one is
// kept when it is named, so that its placed pieces still find their style piece.
bool IsEmptySlot(const std::set<CSlotKey>& named, const CMkStylePiece& slot) {
  if (!slot.outline.empty() || !slot.elements.empty()) return false;
  return named.count({slot.styleNumber, slot.sizeNumber, slot.pieceNumber}) == 0;
}

const CMkStyle* FindOldStyle(const COldModel& m, int32_t number) {
  for (const auto& s : m.styles)
    if (s && s->styleNumber == number) return s.get();
  return nullptr;
}

// Turns the old set code into a set number. An even code is ten times the number: 30 gives 3. An
// odd one counts on from the sets before the first flagged 1: code 21 with set 4 the first flagged
// gives 3 + 2 = 5. When no set is flagged it counts on from the last set, and without the style
// from 0. The style must therefore be in the marker already.
int32_t SetNumberOf(const CMkPlacedPiece& h, const CMarkerFile& marker) {
  const int32_t code = h.setNumber;
  if (code > 0 && code % 2 == 1) {
    int32_t first = 0;
    if (const CMarkerStyle* style = marker.FindStyle(h.styleNumber)) {
      const int32_t count = style->GetSetCount(h.layerNumber, h.sizeNumber);
      first = count;
      for (int32_t set = 1; set <= count; ++set)
        if (style->GetSetFlag(h.layerNumber, h.sizeNumber, set) == 1) {
          first = set - 1;
          break;
        }
      if (count < 1) first = 0;
    }
    return first + code / 10;
  }
  return code / 10;
}

// One run over one model. It holds references to the model and the marker, and its maps hold raw
// pointers to pieces the marker owns, so those pieces must stay alive and in place until Run
// returns.
class CConversion {
 public:
  CConversion(const COldModel& model, CMarkerFile& marker) : m_model(model), m_marker(marker) {}

  COldMarkerReport Run() {
    // Stages 1 to 3.
    if (ConvertOldLayers(m_model.layers, m_marker) == 0) return m_report;
    // PlaceHalves numbers its pairs upwards from this value, so the numbering starts afresh with
    // each conversion.
    m_marker.SetHighestPairNumber(0);
    const std::set<CSlotKey> named = m_model.skipEmptySlots ? NamedSlots(m_model) : std::set<CSlotKey>();
    for (const auto& old : m_model.styles) {
      if (!old) continue;
      std::unique_ptr<CMarkerStyle> style = ConvertOldStyleSettings(*old);
      for (const auto& piece : old->stylePieces)
        if (piece && !(m_model.skipEmptySlots && IsEmptySlot(named, *piece))) {
          // A style whose rotate flag is 1 gets -90 degrees on its pieces' layers, which
          // PlacePieceShapes later reads back.
          std::unique_ptr<CStylePiece> converted = ConvertOldStylePiece(*piece, old->rotateFlag == 1, true);
          // Read while the piece is still at hand, as it is moved into the style below. The map is
          // keyed by the style's address, which moving its unique_ptr into the marker does not
          // change.
          int32_t key[4];
          converted->GetKey().Get(key);
          // The first of its key in its style, as the style's own search finds it (no
          // converted piece is a half, the pieces split later are).
          if (converted->GetParentId() < 1)
            m_linked.emplace(std::make_tuple(style.get(), key[0], key[1], key[2]), converted.get());
          style->AddPiece(std::move(converted));
        }
      m_marker.AddStyle(std::move(style));
    }
    // Needs all styles added: the placed pieces look up their style, its set flags and their style
    // piece.
    PlacePieces();
    // Done once, after the last piece is in, so the statistics cover all of them.
    for (int i = 0; i < kMarkerLayers; ++i)
      if (CMarkerLayer* layer = m_marker.GetLayer(i)) layer->Beds().RecalcStatistics();
    m_marker.ClearAllHistory();
    return m_report;
  }

 private:
  // The points in the marker's form, in a buffer kept for the next piece.
  const FPoint* Points(const std::vector<CMkPoint>& points) {
    // The next call overwrites the buffer, so the pointer must be used up before Points is called
    // again. No points give a count of 0 and a pointer that must not be read.
    m_points.resize(points.size());
    std::transform(points.begin(), points.end(), m_points.begin(), Pt);
    return m_points.data();
  }

  // The next serial number of the marker, taken.
  int32_t TakeSerial() {
    m_marker.SetLastSerialNumber(m_marker.GetLastSerialNumber() + 1);
    return m_marker.GetLastSerialNumber();
  }

  std::unique_ptr<CPlacedPiece> MakePlaced(const CMkPlacedPiece& h) { return MakePlaced(h, TakeSerial()); }

  // Fills in what the old record itself holds. Style piece, shapes and transform are left to the
  // caller, who must add them before the piece goes into a layer. The grain line set here is what
  // PlacePieceShapes later aligns the shapes to.
  std::unique_ptr<CPlacedPiece> MakePlaced(const CMkPlacedPiece& h, int32_t serial) {
    auto p = std::make_unique<CPlacedPiece>();
    p->SetStyleNumber(h.styleNumber);
    p->SetSizeNumber(h.sizeNumber);
    p->SetPieceNumber(h.pieceNumber);
    p->SetSide(h.side);
    p->SetLayerNumber(h.layerNumber);
    p->SetTriState(static_cast<int16_t>(h.triState));
    p->SetBedNumber(h.bedNumber);
    p->SetSerialNumber(serial);
    p->SetRegionBox(h.regionBox.data());
    p->SetPlaced(h.placed != 0);
    p->SetOutline(static_cast<int>(h.outline.size()), Points(h.outline));
    const FPoint grain[3] = {Pt(h.grainLine[0]), Pt(h.grainLine[1]), Pt(h.grainLine[2])};
    p->SetGrainLine(3, grain);
    if (!h.mainGridPoints.empty()) {
      CGridPoint g;
      g.SetPoint(h.mainGridPoints[0].x, h.mainGridPoints[0].y);
      p->SetMainGridPoint(g);
    }
    if (!h.gridPoints.empty()) {  // a new piece has none
      CGridPointList list;
      for (const CMkPoint& q : h.gridPoints) {
        auto g = std::make_unique<CGridPoint>();
        g->SetPoint(q.x, q.y);
        list.Add(std::move(g));
      }
      p->SetGridPoints(list);
    }
    p->SetSetNumber(SetNumberOf(h, m_marker));
    return p;
  }

  // The first old style piece of the piece's size and number in the first old style of
  // its number, by an index made once.
  const CMkStylePiece* FindOldStylePiece(const CMkPlacedPiece& h) {
    // The seen set admits the first style of each number, and emplace keeps the first piece of
    // each key. Pieces of a later style with a number already seen are not found, which matches
    // FindOldStyle.
    if (!m_indexed) {
      m_indexed = true;
      std::set<int32_t> seen;
      for (const auto& s : m_model.styles) {
        if (!s || !seen.insert(s->styleNumber).second) continue;
        for (const auto& p : s->stylePieces)
          if (p) m_oldPieces.emplace(CSlotKey{s->styleNumber, p->sizeNumber, p->pieceNumber}, p.get());
      }
    }
    const auto it = m_oldPieces.find({h.styleNumber, h.sizeNumber, h.pieceNumber});
    return it != m_oldPieces.end() ? it->second : nullptr;
  }

  // A piece put into a layer; one waiting off the fabric may be the whole piece of
  // halves met later (the first of its kind in its layer).
  void AddToLayer(CMarkerLayer& layer, std::unique_ptr<CPlacedPiece> p) {
    // Recorded before the move, which leaves p null; the pointer then refers to the piece the
    // layer owns. Halves pass through here too, under the new piece number they have by then. An
    // earlier entry of the same key stays.
    if (!p->IsPlaced())
      m_waiting.emplace(std::make_tuple(p->GetStyleNumber(), p->GetLayerNumber(), p->GetPieceNumber(), p->GetSide(),
                                        p->GetSetNumber()),
                        p.get());
    layer.AddPiece(std::move(p));
  }

  // Layer numbers count from 1 and GetLayer from 0; a number outside the marker's layers gives
  // null.
  CMarkerLayer* LayerOf(int32_t number) const {
    return number >= 1 && number <= m_marker.GetLayerCount() ? m_marker.GetLayer(number - 1) : nullptr;
  }

  // A whole piece needs both its converted style piece, to link to, and the old one, whose
  // elements give its shapes. The checks come before MakePlaced, so a piece left out takes no
  // serial number.
  void PlaceWhole(const CMkPlacedPiece& h) {
    CMarkerStyle* style = m_marker.FindStyle(h.styleNumber);
    CStylePiece* linked = nullptr;
    if (style != nullptr) {
      // The order here is style, piece, size, as in CPieceKey, while CSlotKey has size before
      // piece. Both are plain integers, so a swap would compile and merely find the wrong piece or
      // none.
      const auto found = m_linked.find(std::make_tuple(style, h.styleNumber, h.pieceNumber, h.sizeNumber));
      if (found != m_linked.end()) {
        linked = found->second;
      } else {  // a style the marker held before
        CPieceKey key;
        key.Set(h.styleNumber, h.pieceNumber, h.sizeNumber, 1);
        linked = style->FindPieceByKey(key);
      }
    }
    const CMkStylePiece* old = FindOldStylePiece(h);
    if (linked == nullptr || old == nullptr) {
      ++m_report.piecesWithoutStyle;
      return;
    }
    CMarkerLayer* layer = LayerOf(h.layerNumber);
    if (layer == nullptr) {
      ++m_report.piecesWithoutLayer;
      return;
    }
    std::unique_ptr<CPlacedPiece> p = MakePlaced(h);
    // Must come before PlacePieceShapes, which takes the layer angle from the linked style piece.
    p->SetStylePiece(linked);
    PlacePieceShapes(0, *p, *old, m_marker);
    AddToLayer(*layer, std::move(p));
  }

  // The one copy of a half in its layer, by side and set kind.
  void SetHalfCounts(CStylePiece& f, const CMkStylePiece& s, const CPlacedPiece& p1, const CPlacedPiece& half,
                     const CMarkerStyle& style) {
    const int layer = p1.GetLayerNumber();
    for (int t = 0; t < kMkLayers; ++t) {
      const int l = t + 1;
      f.SetLayerUsed(l, s.layerMark[static_cast<size_t>(t)] >= 0 ? l : -1);
      f.SetLayerRegionBox(l, s.regionBox[static_cast<size_t>(t)].data());
      SetLayerPoints(f, l, s.mainGridPoints[static_cast<size_t>(t)], s.gridPoints[static_cast<size_t>(t)]);
      // Each layer is cleared first; the half's own layer gets its single copy after the loop, so
      // the two steps cannot change places.
      const int32_t zeros[CStylePiece::kSlots] = {};
      f.SetLayerQuantity(l, 0, 0);
      f.SetLayerQuotas(l, zeros);
      f.SetLayerPlacedCounts(l, zeros);
    }
    const int32_t flag = style.GetSetFlag(layer, p1.GetSizeNumber(), p1.GetSetNumber());
    const bool reversed = flag != 0;  // a flag that cannot be read counts as reversed
    const int side = half.GetSide();
    int32_t quotas[CStylePiece::kSlots] = {}, placed[CStylePiece::kSlots] = {};
    // Side 1 gives slot 1, or 2 when reversed; side 2 gives slot 3, or 4 when reversed. The arrays
    // count from 0, hence slot - 1 below.
    const int slot = 2 * side + (reversed ? 1 : 0) - 1;
    quotas[slot - 1] = 1;
    if (p1.IsOnBed()) placed[slot - 1] = 1;
    if (side == 1)
      f.SetLayerQuantity(layer, 0, 1);
    else
      f.SetLayerQuantity(layer, 1, 0);
    f.SetLayerQuotas(layer, quotas);
    f.SetLayerPlacedCounts(layer, placed);
  }

  // Builds the style piece of one half from the old extra piece. The key starts with the piece
  // number in the old record; PlaceHalves gives the half its own number once both halves exist.
  std::unique_ptr<CStylePiece> MakeHalfPiece(const CMkPlacedPiece& h, const CMkStylePiece& s, const CPlacedPiece& p1,
                                             const CPlacedPiece& half, const CMarkerStyle& style, bool idLists) {
    auto f = std::make_unique<CStylePiece>();
    CPieceKey key;
    key.Set(h.styleNumber, h.pieceNumber, h.sizeNumber, 1);
    f->SetKey(key);
    f->SetName(CString(""));
    f->SetUsed(s.flagByte != 0);
    SetHalfCounts(*f, s, p1, half, style);
    f->SetOutline(static_cast<int>(s.outline.size()), Points(s.outline));
    CIntArray outlineList, innerList;
    ConvertOldElements(s, *f, idLists ? &outlineList : nullptr, idLists ? &innerList : nullptr);
    f->RecalcBoundingBox();
    // The lists index the shapes just added, so they are chained after the elements are converted.
    // One that ChainOutline does not answer with 0 is not stored.
    if (idLists) {
      if (ChainOutline(*f, outlineList) == 0) f->SetIdList(1, outlineList);
      if (ChainOutline(*f, innerList) == 0) f->SetIdList(2, innerList);
    }
    return f;
  }

  // The old record gives angle and flip directly. A flip value other than 1 or 2 leaves the
  // transform with its angle alone.
  static CPieceTransform HalfTransform(const CMkPlacedPiece& h) {
    CPieceTransform t(h.transformAngle);
    if (h.transformFlags == 1 || h.transformFlags == 2) t.SetFlip(h.transformFlags);
    return t;
  }

  // Groups (b) and (d): the halves, last first.
  void PlaceHalves(const std::vector<const CMkPlacedPiece*>& group) {
    // The halves by what pairs them (pair number, set, side, piece, layer, style), in
    // group order; an entry taken or dropped is marked gone.
    using CHalfKey = std::tuple<int32_t, int32_t, int32_t, int32_t, int32_t, int32_t>;
    // The pair number is a separate argument so that the same function builds a half's own key
    // and, with the partner's number, the key to search for. The set number in it is the raw old
    // code, not the converted one.
    auto keyOf = [](const CMkPlacedPiece& h, int32_t pair) {
      return CHalfKey{pair, h.setNumber, h.side, h.pieceNumber, h.layerNumber, h.styleNumber};
    };
    std::map<CHalfKey, std::vector<size_t>> byKey;
    for (size_t i = 0; i < group.size(); ++i) byKey[keyOf(*group[i], group[i]->underscoreFlag)].push_back(i);
    std::vector<bool> gone(group.size(), false);
    // The test comes before the decrement, so index 0 is still reached and an empty group ends at
    // once although size_t cannot go below zero.
    for (size_t last = group.size(); last-- > 0;) {
      if (gone[last]) continue;
      gone[last] = true;
      const CMkPlacedPiece& h1 = *group[last];
      const CMkStyle* oldStyle = FindOldStyle(m_model, h1.styleNumber);
      CMarkerStyle* style = m_marker.FindStyle(h1.styleNumber);
      if (oldStyle == nullptr || style == nullptr) {
        ++m_report.piecesWithoutStyle;
        continue;
      }
      // A half dropped below still takes its serial number; the piece itself is made
      // only once it is known to be kept.
      const int32_t serial1 = TakeSerial();
      const int32_t set1 = SetNumberOf(h1, m_marker);
      // An odd number pairs with the next and an even one with the one before: 3 with 4, and 4
      // with 3.
      const int32_t partner = h1.underscoreFlag % 2 != 0 ? h1.underscoreFlag + 1 : h1.underscoreFlag - 1;
      size_t partnerAt = group.size();
      const auto candidates = byKey.find(keyOf(h1, partner));
      if (candidates != byKey.end())
        for (size_t at : candidates->second)
          if (!gone[at]) {
            partnerAt = at;
            break;
          }
      if (partnerAt == group.size()) {
        ++m_report.halvesWithoutPartner;
        continue;
      }
      // The whole piece the halves were cut from waits off the fabric.
      const auto found = m_waiting.find(
          std::make_tuple(h1.styleNumber, h1.layerNumber, h1.pieceNumber, h1.side, set1));
      CPlacedPiece* whole = found != m_waiting.end() ? found->second : nullptr;
      if (whole == nullptr || whole->GetStylePiece() == nullptr) {
        // The partner is not marked gone yet. It is met on its own later in the loop, and then
        // this half is no longer available to it.
        ++m_report.halvesWithoutWhole;
        continue;
      }
      const CMkPlacedPiece& h2 = *group[partnerAt];
      // From here both halves are used up, which is why the counts below go up by two.
      gone[partnerAt] = true;
      const int32_t serial2 = TakeSerial();
      const CMkStylePiece *s1 = nullptr, *s2 = nullptr;
      // A half's style piece has the half's side as its kind and its negated pair number as the
      // second extra value: pair number 4 is looked up as -4.
      for (const auto& s : oldStyle->extraPieces) {
        if (s->kind == h1.side && s->extraValue2 == -h1.underscoreFlag) s1 = s.get();
        if (s->kind == h2.side && s->extraValue2 == -h2.underscoreFlag) s2 = s.get();
        if (s1 != nullptr && s2 != nullptr) break;
      }
      CMarkerLayer* layer = LayerOf(h1.layerNumber);
      if (s1 == nullptr || s2 == nullptr) {
        m_report.halvesWithoutStylePiece += 2;
        continue;
      }
      if (layer == nullptr) {
        m_report.piecesWithoutLayer += 2;
        continue;
      }
      // The serial numbers taken earlier are passed in, so the halves keep the order of the loop
      // whatever was dropped between.
      std::unique_ptr<CPlacedPiece> p1 = MakePlaced(h1, serial1);
      std::unique_ptr<CPlacedPiece> p2 = MakePlaced(h2, serial2);
      std::unique_ptr<CStylePiece> f1 = MakeHalfPiece(h1, *s1, *p1, *p1, *style, m_model.halfIdLists);
      std::unique_ptr<CStylePiece> f2 = MakeHalfPiece(h2, *s2, *p1, *p1, *style, false);
      CStylePiece* g = whole->GetStylePiece();
      // In a first split with x = 0 the whole piece gets id 1 and the halves 3 and 4; with pair
      // mode 0 the highest number then becomes 4, from which the next pair counts on.
      const int32_t x = m_marker.GetHighestPairNumber();
      g->SetId(x + 1);
      for (CStylePiece* f : {f1.get(), f2.get()}) {
        f->SetLevel(g->GetLevel() + 1);
        f->SetParentId(g->GetId());
      }
      const bool firstSplit = g->GetLevel() == 0;
      f1->SetId(firstSplit ? x + 3 : x + 1);
      f2->SetId(firstSplit ? x + 4 : x + 2);
      const int32_t pairMode = whole->GetPairMode();
      whole->SetPairBase(x + 1);
      p1->SetPairNumber(pairMode == 0 ? x + 3 : x + 1);
      p2->SetPairNumber(pairMode == 0 ? x + 4 : x + 2);
      p1->SetPairMode(pairMode + 1);
      p2->SetPairMode(pairMode + 1);
      p1->SetStylePieceId(f1->GetId());
      p2->SetStylePieceId(f2->GetId());
      m_marker.SetHighestPairNumber(x + (pairMode == 0 ? 4 : 2));

      // The unique_ptrs are moved into the style below, while the pieces still have to be numbered
      // and linked.
      CStylePiece* f1p = f1.get();
      CStylePiece* f2p = f2.get();
      style->AddPiece(std::move(f1));
      const int n = style->GetPieceCount();
      // The extra values are negated pair numbers, so the higher pair number gets the lower piece
      // number: for 4 and 3, -4 < -3 gives n + 1 to the half with 4.
      const bool firstLower = s1->extraValue2 < s2->extraValue2;
      f1p->SetPieceNumber(firstLower ? n + 1 : n + 2);
      p1->SetPieceNumber(firstLower ? n + 1 : n + 2);
      f2p->SetPieceNumber(firstLower ? n + 2 : n + 1);
      p2->SetPieceNumber(firstLower ? n + 2 : n + 1);
      style->AddPiece(std::move(f2));
      p1->SetStylePiece(f1p);
      // Mode 1 reads this transform to turn and mirror the shapes, so it has to be set before
      // them.
      p1->SetTransform(HalfTransform(h1));
      PlacePieceShapes(1, *p1, *s1, m_marker);
      p2->SetStylePiece(f2p);
      p2->SetTransform(HalfTransform(h2));
      PlacePieceShapes(1, *p2, *s2, m_marker);
      // Last, because the layer takes ownership, and a half not placed is entered for lookup under
      // the piece number it has now.
      AddToLayer(*layer, std::move(p1));
      AddToLayer(*layer, std::move(p2));
    }
  }

  void PlacePieces() {
    std::vector<const CMkPlacedPiece*> groups[4];
    for (const auto& h : m_model.pieces) {
      if (!h) continue;
      // Bit 0 marks a half and bit 1 a tri-state of 1 or more, so a half with a tri-state of 1
      // falls in group 3. Each group of whole pieces is placed before the halves of the same
      // tri-state, which look for their whole piece among those waiting.
      const int g = (h->underscoreFlag >= 1 ? 1 : 0) + (h->triState >= 1 ? 2 : 0);
      groups[g].push_back(h.get());
    }
    for (const CMkPlacedPiece* h : groups[0]) PlaceWhole(*h);
    PlaceHalves(groups[1]);
    for (const CMkPlacedPiece* h : groups[2]) PlaceWhole(*h);
    PlaceHalves(groups[3]);
  }

  const COldModel& m_model;
  CMarkerFile& m_marker;
  COldMarkerReport m_report;
  bool m_indexed = false;
  // Filled by FindOldStylePiece at its first call; the pointers refer to pieces of the model.
  std::map<CSlotKey, const CMkStylePiece*> m_oldPieces;
  std::vector<FPoint> m_points;
  // The converted style pieces by style and key (style, piece and size numbers).
  std::map<std::tuple<const CMarkerStyle*, int32_t, int32_t, int32_t>, CStylePiece*> m_linked;
  // Pieces not placed, by style, layer, piece number, side and converted set number. The layers
  // own them.
  std::map<std::tuple<int32_t, int32_t, int32_t, int32_t, int32_t>, CPlacedPiece*> m_waiting;
};

}  // namespace

// One line for each count above zero, so an empty result means that no piece was counted as left
// out.
std::string COldMarkerReport::Describe() const {
  std::string out;
  auto line = [&](int count, const char* why) {
    if (count > 0) out += std::to_string(count) + " " + why + "\n";
  };
  line(piecesWithoutStyle, "piece(s) without their style or style piece");
  line(piecesWithoutLayer, "piece(s) in a layer the marker lacks");
  line(halvesWithoutPartner, "split half(s) without the other half");
  line(halvesWithoutWhole, "split half(s) without the whole piece waiting off the fabric");
  line(halvesWithoutStylePiece, "split half(s) without their style piece");
  return out;
}

// Adds an old piece's elements to any shape group; style pieces and placed pieces both come
// through here. An element that yields no shape is skipped and takes no index. Either list may be
// null, and then its indexes are not gathered.
void ConvertOldElements(const CMkStylePiece& old, CShapeGroup& target, CIntArray* outlineList, CIntArray* innerList) {
  COldShapes kept;
  // Every element and the piece attributes at most.
  target.ReserveShapes(target.GetShapeCount() + static_cast<int>(old.elements.size()) + 1);
  for (const auto& e : old.elements) {
    if (!e) continue;
    std::unique_ptr<CShape> shape = ConvertElement(*e, kept);
    if (!shape) continue;
    target.AddShape(std::move(shape));
    // Taken after the shape is added, so the lists count from 1: the first shape of an empty group
    // is 1.
    const int index = target.GetShapeCount();
    if (e->markerValue == kInnerMarker && innerList != nullptr) innerList->Add(index);
    if (e->markerValue == kOutlineMarker && outlineList != nullptr) outlineList->Add(index);
  }
  // The attribute record takes its three points from the grain line, so one without the other
  // gives no shape. It is added after the loop because the two elements may come in either order.
  if (kept.hasAttributes && kept.hasGrain) {
    auto info = std::make_unique<CShape>();
    const float points[6] = {kept.grain[0].x, kept.grain[0].y, kept.grain[1].x,
                             kept.grain[1].y, kept.grain[2].x, kept.grain[2].y};
    if (info->SetGeometry(kGeomPieceInfo, points, kept.attributes) == 0) target.AddShape(std::move(info));
  }
}

// Builds a whole style piece: key and name, then the settings of each layer, then outline and
// shapes. The bounding box is computed after these, as it depends on them.
std::unique_ptr<CStylePiece> ConvertOldStylePiece(const CMkStylePiece& old, bool rotated, bool idLists) {
  auto piece = std::make_unique<CStylePiece>();
  CPieceKey key;
  key.Set(old.styleNumber, old.pieceNumber, old.sizeNumber, 1);
  piece->SetKey(key);
  piece->SetName(CString(old.nameText.c_str()));
  piece->SetUsed(old.flagByte != 0);
  for (int t = 0; t < kMkLayers; ++t) {
    const size_t i = static_cast<size_t>(t);
    const int layer = t + 1;
    // The old marks are layer indexes, -1 for a layer the piece is not cut in.
    piece->SetLayerUsed(layer, old.layerMark[i] >= 0 ? layer : -1);
    piece->SetLayerQuantity(layer, old.reversedCount[i], old.normalCount[i]);
    piece->SetLayerQuotas(layer, old.quotas[i].data());
    piece->SetLayerPlacedCounts(layer, old.placedCounts[i].data());
    piece->SetLayerRegionBox(layer, old.regionBox[i].data());
    // PlacePieceShapes takes this angle out of the transform it stores for a placed piece.
    if (rotated) piece->SetLayerAngle(layer, -90.0f);
    SetLayerPoints(*piece, layer, old.mainGridPoints[i], old.gridPoints[i]);
  }
  std::vector<FPoint> outline;
  outline.reserve(old.outline.size());
  for (const CMkPoint& q : old.outline) outline.push_back(Pt(q));
  piece->SetOutline(static_cast<int>(outline.size()), outline.data());
  CIntArray outlineList, innerList;
  ConvertOldElements(old, *piece, &outlineList, &innerList);
  piece->RecalcBoundingBox();
  if (idLists) {
    // Chained after conversion, as the lists hold indexes of the piece's shapes. A list whose
    // chaining does not answer 0 is left out.
    if (ChainOutline(*piece, outlineList) == 0) piece->SetIdList(1, outlineList);
    if (ChainOutline(*piece, innerList) == 0) piece->SetIdList(2, innerList);
  }
  return piece;
}

// Puts the old piece's shapes onto a placed piece, lined up with its grain line. Mode 0 works out
// turn and mirroring from the stored and the placed grain line and records the transform; mode 1
// applies the transform already set and leaves it as it is. The piece needs its grain line
// beforehand, and for mode 0 also its side, set number and style piece.
void PlacePieceShapes(int mode, CPlacedPiece& piece, const CMkStylePiece& old, const CMarkerFile& marker) {
  ConvertOldElements(old, piece, nullptr, nullptr);
  piece.RecalcBoundingBox();
  FPoint grain[3];
  const int count = piece.GetGrainLineCount() >= 3 ? piece.GetGrainLine(grain) : 0;
  // Without a full grain line the target is the origin.
  if (count < 3) grain[0] = grain[1] = grain[2] = FPoint{0, 0};
  const FPoint middle{(grain[0].x + grain[1].x) / 2, (grain[0].y + grain[1].y) / 2};
  if (mode == 1) {
    // The box below starts from the first outline point, so an empty outline has to leave before
    // it.
    if (old.outline.empty()) {
      piece.Move(FPoint{0, 0}, middle);
      return;
    }
    float box[4] = {old.outline[0].x, old.outline[0].y, old.outline[0].x, old.outline[0].y};
    for (const CMkPoint& q : old.outline) {
      box[0] = std::min(box[0], q.x), box[1] = std::min(box[1], q.y);
      box[2] = std::max(box[2], q.x), box[3] = std::max(box[3], q.y);
    }
    // The centre of the outline's box: corners (0, 0) and (10, 4) give (5, 2). Turn and mirroring
    // are both made about it, so it is still the point to move from afterwards.
    const FPoint k{(box[0] + box[2]) / 2, (box[1] + box[3]) / 2};
    const CPieceTransform& t = piece.GetTransform();
    piece.Rotate(t.GetAngle(), &k);
    if (t.GetFlip() > 0) piece.Mirror(static_cast<int16_t>(t.GetFlip()), &k, k);
    piece.Move(k, middle);
    return;
  }

  // The zeros stand when the old piece has no grain line: its direction then counts as 0 degrees
  // and the turn is about the origin.
  FPoint r[3] = {};
  StoredGrain(old, r);
  SegmentRecord seg;
  MakeSegment(grain[0], grain[1], &seg);
  const bool arrowLeft = SideOfSegment(seg, grain[2]) != -1;
  // Mirrors the shapes and the stored grain line together, so that the angle taken from r below
  // fits the shapes. With r[0].y = 3 a point at y = 5 goes to 1, while r[0] itself stays put, so
  // changing it within the loop does no harm.
  auto mirrorAboutR0 = [&]() {
    piece.Mirror(1, &r[0], r[0]);
    for (FPoint& q : r) q.y = 2 * r[0].y - q.y;
  };
  if (piece.GetSide() == 2) {
    mirrorAboutR0();
    if (arrowLeft) mirrorAboutR0();
  }
  // Placed direction less stored direction: a stored line at 0 degrees and a placed one at 90 turn
  // the shapes by 90. It has to follow the mirroring, which changes r. Turning about the stored
  // midpoint keeps that point fixed, so the move then lays it on the placed midpoint.
  const float rotation = (std::atan2(grain[1].y - grain[0].y, grain[1].x - grain[0].x) -
                          std::atan2(r[2].y - r[1].y, r[2].x - r[1].x)) *
                         kRadToDeg;
  piece.Rotate(rotation, &r[0]);
  piece.Move(r[0], middle);

  CPieceTransform t(rotation);
  if (arrowLeft) t.SetFlip(1);
  const CStylePiece* stylePiece = piece.GetStylePiece();
  // Gathers the turns that come from the layer and the set rather than from the piece: the layer's
  // angle, and a half turn for a set whose flag is exactly 1. Without a linked style piece the
  // angle is 0.
  CPieceTransform u(stylePiece != nullptr ? stylePiece->GetLayerAngle(piece.GetLayerNumber()) : 0.0f);
  const CMarkerStyle* style = marker.FindStyle(piece.GetStyleNumber());
  if (style != nullptr && style->GetSetFlag(piece.GetLayerNumber(), piece.GetSizeNumber(), piece.GetSetNumber()) == 1)
    u.Compose(CPieceTransform(180.0f));
  t.ComposeInverse(u);
  piece.SetTransform(t);
}

COldMarkerReport ConvertOldMarker(const CMrkFile& file, CMarkerFile& marker) {
  // The model holds spans over the file's lists and the conversion a reference to the model, so
  // both must last until Run returns. The values are given by position; the last two are
  // halfIdLists and skipEmptySlots.
  const COldModel model{file.layers, file.styles, file.placedPieces, true, false};
  return CConversion(model, marker).Run();
}

COldMarkerReport ConvertOldMarkerMk1(const CMk1Converter& file, CMarkerFile& marker) {
  // Here the halves get no id lists, and empty slots that no placed piece names are dropped.
  const COldModel model{file.layers, file.styles, file.placedPieces, false, true};
  return CConversion(model, marker).Run();
}
