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

NotchVariant ReadVariant(const uint8_t* r, bool b) {
  const size_t k = b ? 4 : 2, p = b ? 16 : 8, v = b ? 32 : 24, d = b ? 44 : 40, w = b ? 52 : 48;
  return {RecI16(r, k), {RecF32(r, p), RecF32(r, p + 4)}, {RecF32(r, v), RecF32(r, v + 4)}, RecF32(r, d), RecF32(r, w)};
}

bool ValidKind(int16_t kind) { return kind >= 1 && kind <= 4; }

std::vector<FPoint> OwnOutline(const CPlacedPiece& piece) {
  const CPointArray& o = piece.Outline();
  return std::vector<FPoint>(o.GetData(), o.GetData() + o.GetSize());
}

// The outline built from the piece's element lists: that of id list 2 when it has
// points, else that of id list 1. The piece is worked on as a copy, since the build
// may detect an outline into its lists.
std::vector<FPoint> RebuiltOutline(const CPlacedPiece& piece) {
  CPlacedPiece copy;
  copy.CopyFrom(piece);
  CPointArray list2, list1;
  if (BuildPieceOutlines(copy, &list2, &list1, kOutlineLimit, 0, nullptr) != 0) return {};
  const CPointArray& chosen = list2.GetSize() > 0 ? list2 : list1;
  return std::vector<FPoint>(chosen.GetData(), chosen.GetData() + chosen.GetSize());
}

}  // namespace

bool NotchMarkFromRecord(const uint8_t* record, bool positionOnly, CutNotchMark& mark) {
  NotchVariant v = ReadVariant(record, true);
  if (!ValidKind(v.kind)) v = ReadVariant(record, false);
  if (!ValidKind(v.kind)) return false;
  const FPoint p = v.base;
  const FPoint along{p.x + v.direction.x, p.y + v.direction.y};
  SegmentRecord segment;
  FPoint t = p;
  if (MakeSegment(p, along, &segment) == 0) PointAtDistanceFromNearerEnd(segment, p, v.depth, &t);
  const float dx = t.x - p.x, dy = t.y - p.y;
  const float length = std::sqrt(dx * dx + dy * dy);
  const FPoint n = length > 0 ? FPoint{-dy / length, dx / length} : FPoint{0, 0};
  const float h = v.width / 2;
  if (positionOnly || v.kind <= 2) {
    mark.type = kCutSlit;
    mark.points[0] = p;
    mark.points[1] = t;
    return true;
  }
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

int GatherCutJob(const CMarkerFile& file, const CMarkerLayer& layer, const CutJobChoice& choice, CCutJob& job) {
  CPlacedPieceList inside, outside;
  CLayerQueries(layer).SplitPiecesByWidth(inside, outside, 0);
  int added = 0;
  for (int i = 0; i < inside.GetCount(); ++i) {
    const CPlacedPiece* piece = inside.GetAt(i);
    if (piece == nullptr) continue;
    const CMarkerStyle* style = file.FindStyle(piece->GetStyleNumber());
    const int16_t notchCut = style != nullptr ? style->GetNotchCut() : 0;
    bool own = choice.outlineSource == 1;
    if (choice.form == kCutGgt) own = own && (notchCut == 0 || choice.notchMode == 0);
    std::vector<FPoint> outline = own ? OwnOutline(*piece) : RebuiltOutline(*piece);
    auto cut = std::make_unique<CCutPiece>();
    // Fewer than 3 points are refused; the piece still goes into the job, as a
    // record without a path.
    cut->SetOutline(outline.data(), static_cast<int>(outline.size()));
    cut->SetNotchOut(notchCut);
    if (choice.notchOutput && (choice.outlineSource == 0 || notchCut == 0)) {
      const bool positionOnly = choice.form == kCutGgt && choice.notchMode == 1;
      for (int s = 0; s < piece->GetShapeCount(); ++s) {
        const CShape* shape = piece->GetShape(s);
        if (shape == nullptr || shape->GetType() != kGeomTwoArmMark) continue;
        const auto* record = static_cast<const uint8_t*>(shape->GetGeomDataPtr());
        CutNotchMark mark;
        if (record != nullptr && NotchMarkFromRecord(record, positionOnly, mark)) cut->AddNotch(mark.points, mark.type);
      }
    }
    job.AddPiece(std::move(cut));
    ++added;
  }
  return added;
}

std::string WithCutFileExtension(const std::string& name, int16_t form) {
  static const char* const kUpper[] = {".TXT", ".TAC", ".GGT", ".ISO"};
  static const char* const kAppended[] = {".TXT", ".tac", ".ggt", ".ISO"};
  const size_t f = form >= kCutTxt && form <= kCutIso ? static_cast<size_t>(form) : 0;
  std::string tail = name.size() >= 4 ? name.substr(name.size() - 4) : name;
  std::transform(tail.begin(), tail.end(), tail.begin(), [](unsigned char c) { return char(std::toupper(c)); });
  return tail == kUpper[f] ? name : name + kAppended[f];
}

std::string PlotComputerName() {
  char host[256] = {};
  if (::gethostname(host, sizeof host - 1) != 0 || host[0] == '\0') return "VEK";
  return std::string(host).substr(0, 16);
}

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
    const size_t dot = title.rfind('.');
    if (dot != std::string::npos) title.erase(dot);
    const std::string who = computer.empty() ? "VEK" : computer.substr(0, 16);
    file = "[" + (title.empty() ? std::string("Pexa") : "Pexa-" + title) + "][" + who + "]" + std::to_string(seconds) +
           ".plt";
  }
  return folder + "/" + file;
}

}  // namespace markerfiles
