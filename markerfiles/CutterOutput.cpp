/*
 * Turns the notch records of placed pieces into slit, V and box marks, fills a cutting job from a
 * marker layer, and forms the names of cutting and plot files. GatherCutJob drives the first part:
 * for each piece it picks an outline, then passes each notch shape through NotchMarkFromShape and
 * NotchMarkFromRecord to ReadNotchRecord, which decides which of the record's two variants counts.
 * The naming functions stand apart from this, and nothing here keeps state between calls.
 */
#include "markerfiles/CutterOutput.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>
#include <vector>

#include "base/Containers.h"
#include "base/ElementKinds.h"
#include "base/GeomKernel.h"
#include "base/RecordLayout.h"
#include "marker/LayerQueries.h"
#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "marker/MarkerStyle.h"
#include "marker/PlacedPiece.h"
#include "marker/PlacedPieceList.h"
#include "markerfiles/CutJob.h"
#include "markerfiles/CutLines.h"
#include "pattern/PieceOutline.h"
#include "pattern/Shape.h"

namespace markerfiles {

namespace {

constexpr int kOutlineLimit = 830;

struct NotchVariant {
  int16_t kind;
  FPoint base, direction;
  float depth, width;
};

// A record holds two notch variants, A and B, with their fields interleaved, so each field has one
// offset per variant. The last field read is B's width at byte 52, so the record must be at least
// 56 bytes long.
NotchVariant ReadVariant(const uint8_t* r, bool b) {
  const size_t k = b ? 4 : 2, p = b ? 16 : 8, v = b ? 32 : 24, d = b ? 44 : 40, w = b ? 52 : 48;
  return {RecI16(r, k), {RecF32(r, p), RecF32(r, p + 4)}, {RecF32(r, v), RecF32(r, v + 4)}, RecF32(r, d), RecF32(r, w)};
}

bool ValidKind(int16_t kind) { return kind >= 1 && kind <= 4; }

// Gives a copy, because CCutPiece::SetOutline may reverse the buffer it is handed and the placed
// piece must keep its own order.
std::vector<FPoint> OwnOutline(const CPlacedPiece& piece) {
  const CPointArray& o = piece.Outline();
  return std::vector<FPoint>(o.GetData(), o.GetData() + o.GetSize());
}

// The outline built from the piece's element lists: that of id list 2 when it has
// entries, else that of id list 1, flattened as every cutting file flattens them.
// Without lists the outline is detected among the shapes, on a copy of the piece.
std::vector<FPoint> RebuiltOutline(const CPlacedPiece& piece) {
  if (piece.m_ids2.GetSize() > 0 || piece.m_ids1.GetSize() > 0) return ChainedCutOutline(piece);
  CPlacedPiece copy;
  copy.CopyFrom(piece);
  CPointArray list2, list1;
  if (BuildPieceOutlines(copy, &list2, &list1, kOutlineLimit, 0, nullptr) != 0) return {};
  const CPointArray& chosen = list2.GetSize() > 0 ? list2 : list1;
  return std::vector<FPoint>(chosen.GetData(), chosen.GetData() + chosen.GetSize());
}

}  // namespace

// Picks variant A or B by the rule, then finds the tip at the notch depth along the direction.
// With kNotchValidKind, B wins whenever its kind is 1 to 4, and the record is refused if neither
// kind is. Under the other rules the chosen kind is not checked, so callers may get one outside 1
// to 4. `out` is written only after every step has succeeded.
bool ReadNotchRecord(const uint8_t* record, const FPoint* anchor, NotchVariantRule rule, NotchReading* out) {
  if (record == nullptr) return false;
  const NotchVariant b = ReadVariant(record, true);
  NotchVariant v = ReadVariant(record, false);
  bool useB = false;
  if (rule == kNotchValidKind) {
    useB = ValidKind(b.kind);
    if (!useB && !ValidKind(v.kind)) return false;
  } else if (rule == kNotchOfListB) {
    // Variant B that was never filled in (no kind, no direction) leaves the notch to A.
    useB = ValidKind(b.kind) || b.direction.x != 0 || b.direction.y != 0;
  }
  // The anchor replaces the base of variant A only; B is placed by the base stored in its own
  // fields.
  if (useB) v = b;
  else if (anchor != nullptr) v.base = *anchor;
  const FPoint p = v.base;
  SegmentRecord segment;
  FPoint t = p;
  if (!std::isfinite(v.depth) || MakeSegment(p, {p.x + v.direction.x, p.y + v.direction.y}, &segment) != 0 ||
      PointAtDistanceFromNearerEnd(segment, p, v.depth, &t) != 0)
    return false;
  out->kind = v.kind;
  out->variantB = useB;
  out->base = p;
  out->direction = v.direction;
  out->tip = t;
  out->depth = v.depth;
  out->width = v.width;
  return true;
}

namespace {

// Only a two-arm mark has an anchor; the type is tested first, so that the points of other shapes
// are not read into the two floats here.
bool ShapeAnchor(const CShape& shape, FPoint* anchor) {
  float at[2] = {};
  if (shape.GetType() != kGeomTwoArmMark || shape.GetPoints(at) < 1) return false;
  *anchor = {at[0], at[1]};
  return true;
}

}  // namespace

bool ReadNotchShape(const CShape& shape, NotchVariantRule rule, NotchReading* out) {
  FPoint anchor;
  if (!ShapeAnchor(shape, &anchor)) return false;
  return ReadNotchRecord(static_cast<const uint8_t*>(shape.GetGeomDataPtr()), &anchor, rule, out);
}

// Gives the chosen variant's base and the base plus its raw direction. The depth plays no part, so
// the line's length is that of the stored direction, not of the notch.
bool NotchVariantLine(const CShape& shape, bool variantB, FPoint* from, FPoint* to) {
  FPoint anchor;
  const auto* record = static_cast<const uint8_t*>(shape.GetGeomDataPtr());
  if (record == nullptr || !ShapeAnchor(shape, &anchor)) return false;
  const NotchVariant v = ReadVariant(record, variantB);
  if (!ValidKind(v.kind)) return false;
  *from = variantB ? v.base : anchor;
  *to = {from->x + v.direction.x, from->y + v.direction.y};
  return true;
}

bool NotchMarkFromRecord(const uint8_t* record, const FPoint* anchor, bool positionOnly, CutNotchMark& mark) {
  NotchReading v;
  if (!ReadNotchRecord(record, anchor, kNotchValidKind, &v)) return false;
  const FPoint p = v.base, t = v.tip;
  const float dx = t.x - p.x, dy = t.y - p.y;
  const float length = std::sqrt(dx * dx + dy * dy);
  // The unit normal, a quarter turn counter-clockwise from the notch direction. A notch of no
  // length gets a zero normal, which avoids a division by zero and lets both sides fall on the
  // base.
  const FPoint n = length > 0 ? FPoint{-dy / length, dx / length} : FPoint{0, 0};
  const float h = v.width / 2;
  // Kinds 1 and 2 both become slits, and positionOnly reduces the wider kinds to a slit as well,
  // so their width is dropped.
  if (positionOnly || v.kind <= 2) {
    mark.type = kCutSlit;
    mark.points[0] = p;
    mark.points[1] = t;
    return true;
  }
  // The types set here are those CCutPiece::AddNotch takes, where a V notch is 3 and a box is 4,
  // not the CutNotchKind values 2 and 3. For base (0, 0), tip (0, 0.5) and width 0.4 the normal is
  // (-1, 0), so the V runs (0.2, 0), (0, 0.5), (-0.2, 0).
  if (v.kind == 3) {
    mark.type = 3;
    mark.points[0] = {p.x - h * n.x, p.y - h * n.y};
    mark.points[1] = t;
    mark.points[2] = {p.x + h * n.x, p.y + h * n.y};
    return true;
  }
  mark.type = 4;
  mark.points[0] = {p.x - h * n.x, p.y - h * n.y};
  mark.points[1] = {t.x - h * n.x, t.y - h * n.y};
  mark.points[2] = {t.x + h * n.x, t.y + h * n.y};
  mark.points[3] = {p.x + h * n.x, p.y + h * n.y};
  return true;
}

bool NotchMarkFromShape(const CShape& shape, bool positionOnly, CutNotchMark& mark) {
  FPoint anchor;
  if (!ShapeAnchor(shape, &anchor)) return false;
  return NotchMarkFromRecord(static_cast<const uint8_t*>(shape.GetGeomDataPtr()), &anchor, positionOnly, mark);
}

// Adds one cut piece for each piece that the width split puts inside, and returns how many were
// added. Pieces whose outline was refused are counted too, so the result is not the number of
// pieces that can be cut.
int GatherCutJob(const CMarkerFile& file, const CMarkerLayer& layer, const CutJobChoice& choice, CCutJob& job) {
  CPlacedPieceList inside, outside;
  CLayerQueries(layer).SplitPiecesByWidth(inside, outside, 0);
  int added = 0;
  for (int i = 0; i < inside.GetCount(); ++i) {
    const CPlacedPiece* piece = inside.GetAt(i);
    if (piece == nullptr) continue;
    const CMarkerStyle* style = file.FindStyle(piece->GetStyleNumber());
    // A piece whose style is not found is treated as having notch cut 0.
    const int16_t notchCut = style != nullptr ? style->GetNotchCut() : 0;
    bool own = choice.outlineSource == 1;
    // For GGT the piece's own outline needs more than the chosen source: with notch cut 1 it is
    // used in notch mode 0, while in any other mode the outline is rebuilt.
    if (choice.form == kCutGgt) own = own && (notchCut == 0 || choice.notchMode == 0);
    std::vector<FPoint> outline = own ? OwnOutline(*piece) : RebuiltOutline(*piece);
    // A piece without element lists (a converted old marker's) is cut along its own
    // outline rather than not at all.
    if (!own && outline.size() < 3) outline = OwnOutline(*piece);
    auto cut = std::make_unique<CCutPiece>();
    cut->SetSerial(piece->GetSerialNumber());
    // Fewer than 3 points are refused; the piece still goes into the job, as a
    // record without a path, and the writers name it.
    cut->SetOutline(outline.data(), static_cast<int>(outline.size()));
    // This marks the direction as the piece's own, even when it is 0, so the job's direction does
    // not replace it later. The notches must come after SetOutline, which removes earlier ones.
    cut->SetNotchOut(notchCut);
    if (choice.notchOutput && (choice.outlineSource == 0 || notchCut == 0)) {
      const bool positionOnly = choice.form == kCutGgt && choice.notchMode == 1;
      for (int s = 0; s < piece->GetShapeCount(); ++s) {
        const CShape* shape = piece->GetShape(s);
        if (shape == nullptr || shape->GetType() != kGeomTwoArmMark) continue;
        CutNotchMark mark;
        // A mark that fails is counted as lost only if variant A (kind at byte 2) or B (kind at
        // byte 4) has a kind from 1 to 4; a mark with neither is passed over without a count.
        if (NotchMarkFromShape(*shape, positionOnly, mark)) {
          cut->AddNotch(mark.points, mark.type);
        } else if (const auto* r = static_cast<const uint8_t*>(shape->GetGeomDataPtr());
                   r != nullptr && (ValidKind(RecI16(r, 2)) || ValidKind(RecI16(r, 4)))) {
          cut->AddLostNotch();  // a notch without a direction to cut along
        }
      }
    }
    job.AddPiece(std::move(cut));
    ++added;
  }
  return added;
}

// Leaves a name that already ends in the form's extension, in upper or lower case, and otherwise
// appends without replacing: form 0 turns "coat.tac" into "coat.tac.TXT". A form out of range is
// handled as form 0.
std::string WithCutFileExtension(const std::string& name, int16_t form) {
  static const char* const kUpper[] = {".TXT", ".TAC", ".GGT", ".ISO"};
  static const char* const kAppended[] = {".TXT", ".tac", ".ggt", ".ISO"};
  const size_t f = form >= kCutTxt && form <= kCutIso ? static_cast<size_t>(form) : 0;
  std::string tail = name.size() >= 4 ? name.substr(name.size() - 4) : name;
  // The unsigned char parameter matters: toupper is undefined for the negative values that bytes
  // above 127 can have as plain char.
  std::transform(tail.begin(), tail.end(), tail.begin(), [](unsigned char c) { return char(std::toupper(c)); });
  return tail == kUpper[f] ? name : name + kAppended[f];
}

std::string PlotComputerName() {
  char host[256] = {};
  // The size passed leaves out the last byte, which stays zero, so the text is terminated even
  // when a long host name is cut off.
  if (::gethostname(host, sizeof host - 1) != 0 || host[0] == '\0') return "VEK";
  return std::string(host).substr(0, 16);
}

// A given name is used without its folder part; otherwise the name is made from the marker's
// title, the computer and the seconds. An empty result means the given name was refused, so
// callers must test for it before opening a file.
std::string PlotFilePath(const std::string& folder, const std::string& name, const char* markerPath,
                         const std::string& computer, long seconds) {
  std::string file;
  if (!name.empty()) {
    // Only a name in the spool folder: no folder parts, no way up.
    const size_t slash = name.find_last_of("\\/");
    file = slash == std::string::npos ? name : name.substr(slash + 1);
    if (file.empty() || file == "." || file == "..") return {};
    file += ".plt";
  } else {
    std::string title = markerPath != nullptr ? markerPath : "";
    const size_t slash = title.find_last_of("\\/");
    if (slash != std::string::npos) title.erase(0, slash + 1);
    // Only the last extension goes, so "coat.v2.mrk" gives "coat.v2", whereas GgtMarkerLine cuts
    // at the first dot.
    const size_t dot = title.rfind('.');
    if (dot != std::string::npos) title.erase(dot);
    const std::string who = computer.empty() ? "VEK" : computer.substr(0, 16);
    file = "[" + (title.empty() ? std::string("Pexa") : "Pexa-" + title) + "][" + who + "]" + std::to_string(seconds) +
           ".plt";
  }
  return folder + "/" + file;
}

}  // namespace markerfiles
