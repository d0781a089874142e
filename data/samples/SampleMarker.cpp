/*
 * Turns three pattern files into a filled marker in two stages. Each pattern is first reduced to a
 * list of pieces, one entry per piece and wanted size, with its shapes and outlines; the marker
 * file is reset only once all three lists exist. The styles are then built from these lists, and a
 * shared list of pointers into them drives the placing on both layers, so the lists must not
 * change until the layers are filled. Linking and the bed statistics follow when every piece has
 * its final position.
 */
#include "data/samples/SampleMarker.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "base/Containers.h"
#include "base/FileStream.h"
#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "marker/PieceAction.h"
#include "marker/PlacedPiece.h"
#include "marker/StylePiece.h"
#include "pattern/LayerPiece.h"
#include "pattern/PatternData.h"
#include "pattern/PieceOutline.h"
#include "pattern/PieceTable.h"
#include "pattern/ShapeGroup.h"

namespace {

constexpr int kPatternSizes = 5;        // 36 .. 44, in this order in each piece's entries
constexpr int kFirstSize = 1;           // from 0: 38
constexpr int kMarkerSizes = 3;         // 38, 40, 42
const char* const kSizeNames[kMarkerSizes] = {"38", "40", "42"};
constexpr float kFabricWidth = 150.0f;
constexpr float kFabricLength = 1000.0f;
constexpr float kGap = 1.0f;            // between laid pieces
constexpr float kWaitingStart = kFabricWidth + 10.0f;  // the waiting area beside the fabric

// One piece of one size as the pattern gives it.
struct PatternPiece {
  CString name;
  int32_t piece = 0;  // 1-based within the style
  int32_t size = 0;   // 1-based within the marker style
  std::shared_ptr<CShapeGroup> shapes;
  CPointArray cutting, sewing;
};

// Appends to `out` without clearing it and writes `error` on every failing path, so `error` must
// point to a string. The entry count must be a multiple of five because piece and size are worked
// out from an entry's position alone: a single absent entry would shift all those after it.
bool ReadPattern(const std::string& path, std::vector<PatternPiece>& out, std::string* error) {
  CPatternData pattern;
  CFileStream in;
  if (!in.Open(path.c_str(), 0, false) || pattern.Read(in) != 0) {
    *error = "cannot read " + path;
    return false;
  }
  const CPieceTable& table = pattern.GetPieceTable();
  const int entries = table.GetPieceCount();
  if (entries == 0 || entries % kPatternSizes != 0) {
    *error = path + ": not a pattern of five sizes";
    return false;
  }
  for (int k = 1; k <= entries; ++k) {
    // Entry 8, for example, gives 7 % 5 - 1 = 1, the marker's second size (40), and below 7 / 5 +
    // 1 = piece 2. Entries 1 and 5 give -1 and 3, the sizes 36 and 44, and are skipped.
    const int size = (k - 1) % kPatternSizes - kFirstSize;
    if (size < 0 || size >= kMarkerSizes) continue;
    const CLayerPiece* layerPiece = pattern.FindLayerPiece(table.GetPieceIdAt(k), 1);
    if (layerPiece == nullptr) continue;
    PatternPiece p;
    table.GetPieceNameAt(k, p.name);
    // Taken from the entry and not from a running count, so a piece skipped for lack of an outline
    // leaves a gap and the pieces after it keep their numbers.
    p.piece = (k - 1) / kPatternSizes + 1;
    p.size = size + 1;
    p.shapes = std::make_shared<CShapeGroup>();
    if (layerPiece->ToShapeGroup(*p.shapes) != 0) continue;
    float areas[2] = {};
    CShapeGroup copy;
    // The outlines are built from a second conversion, so p.shapes stays as drafted whatever the
    // builder does with its argument.
    layerPiece->ToShapeGroup(copy);
    // Id list 2 is the cutting line (the seam allowance's edge), id list 1 the sewing line.
    if (BuildPieceOutlines(copy, &p.cutting, &p.sewing, 0, 1, areas) != 0) continue;
    // A piece whose cutting line has fewer than four points is laid by its sewing line; if that is
    // too short as well, the piece is left out without an error.
    if (p.cutting.GetSize() < 4) p.cutting = p.sewing;
    if (p.cutting.GetSize() < 4) continue;
    out.push_back(std::move(p));
  }
  if (out.empty()) {
    *error = path + ": no piece outlines";
    return false;
  }
  return true;
}

// The outline setters take a count and a pointer, so the points are gathered in one contiguous
// block. An empty array gives an empty vector, which Place checks for before it sets the second
// outline.
std::vector<FPoint> Points(const CPointArray& a) {
  std::vector<FPoint> v;
  for (int i = 0; i < a.GetSize(); ++i) v.push_back(a[i]);
  return v;
}

// A placed copy of the piece in the layer: shapes and outlines as drafted, turned a
// quarter turn and moved so that its box starts at (x, y).
CPlacedPiece* Place(CMarkerLayer& layer, const PatternPiece& from, int32_t style, int32_t serial, int32_t bed) {
  auto owned = std::make_unique<CPlacedPiece>();
  // Kept because ownership passes to the layer below, while the turn and the callers still work on
  // the same object.
  CPlacedPiece* p = owned.get();
  CPieceKey key;
  key.Set(style, from.piece, from.size, 1);
  p->SetKey(key);
  p->SetSerialNumber(serial);
  p->SetLayerNumber(layer.GetLayerNumber());
  p->SetSetNumber(1);
  p->SetBedNumber(bed);
  p->SetPlaced(true);
  p->CShapeGroup::CopyFrom(*from.shapes);
  const std::vector<FPoint> cutting = Points(from.cutting), sewing = Points(from.sewing);
  p->SetOutline(static_cast<int>(cutting.size()), cutting.data());
  if (!sewing.empty()) p->SetOutline2(static_cast<int>(sewing.size()), sewing.data());
  float box[4];
  p->GetBoundingBox(box);
  // Runs through the middle of the box in the drafted position, so it has to be built before the
  // piece is turned.
  p->BuildGrainLine((box[0] + box[2]) / 2, (box[1] + box[3]) / 2, box);
  layer.AddPiece(std::move(owned));
  CPieceTransformAction turn(90.0f);
  turn.SetTarget(p);
  turn.Redo();
  return p;
}

// The move is relative, so it is taken from the box as it stands now: a box starting at (12, -3)
// sent to (0, 160) is shifted by (-12, 163).
void MoveTo(CPlacedPiece* p, float x, float y) {
  float box[4];
  p->GetBoundingBox(box);
  CPieceTransformAction move(x - box[0], y - box[1]);
  move.SetTarget(p);
  move.Redo();
}

}  // namespace

bool BuildSampleMarkerFromPatterns(const std::string& dataFolder, CMarkerFile& file, std::string* error) {
  const char* const names[3] = {"Bodice", "Skirt", "Trouser"};
  std::vector<PatternPiece> pieces[3];
  // Reading comes before the reset, so a pattern that fails leaves `file` as the caller passed it.
  for (int s = 0; s < 3; ++s)
    if (!ReadPattern(dataFolder + "/" + names[s] + ".pac", pieces[s], error)) return false;

  file.Reset();
  file.CreateLayers(CMarkerFile::kMaxLayers, kFabricWidth, kFabricLength);
  file.SetHeaderText(1, "Sample marker");
  file.SetHeaderText(2, "Sizes 38 40 42");
  file.SetHeaderText(3, "Bodice Skirt Trouser");

  for (int layerIndex = 0; layerIndex < 2; ++layerIndex) {
    CMarkerLayer& layer = *file.GetLayer(layerIndex);
    layer.SetName(CString(layerIndex == 0 ? "Sample 150" : "Sample 150 laid"));
    layer.SetInUse(1);
    layer.SetWidth(kFabricWidth);
    layer.SetLength(kFabricLength);
    layer.SetBedCount(1);
  }

  const int32_t counts[kMarkerSizes] = {1, 1, 1};
  const int32_t flags[kMarkerSizes] = {0, 0, 0};
  const int32_t quotas[CStylePiece::kSlots] = {1, 0, 0, 0};
  const int32_t none[CStylePiece::kSlots] = {0, 0, 0, 0};
  // Points into `pieces`, whose vectors no longer grow from here on; adding to them would leave
  // these pointers dangling.
  std::vector<std::pair<const PatternPiece*, int32_t>> all;  // piece and its style
  for (int s = 0; s < 3; ++s) {
    auto owned = std::make_unique<CMarkerStyle>();
    CMarkerStyle* style = owned.get();
    style->SetStyleNumber(s + 1);
    style->SetStyleName(names[s]);
    style->SetFilePath((std::string(names[s]) + ".pac").c_str());
    style->SetSizeNames({CString(kSizeNames[0]), CString(kSizeNames[1]), CString(kSizeNames[2])});
    file.AddStyle(std::move(owned));
    // The style and piece setters number the layers from 1, whereas GetLayer counts from 0.
    for (int layer = 1; layer <= 2; ++layer) style->SetLayerSets(layer, counts, 1, flags);
    for (const PatternPiece& from : pieces[s]) {
      auto piece = std::make_unique<CStylePiece>();
      CPieceKey key;
      key.Set(s + 1, from.piece, from.size, 1);
      piece->SetKey(key);
      piece->SetUsed(true);
      piece->SetName(from.name);
      piece->CShapeGroup::CopyFrom(*from.shapes);
      const std::vector<FPoint> cutting = Points(from.cutting);
      piece->SetOutline(static_cast<int>(cutting.size()), cutting.data());
      for (int layer = 1; layer <= 2; ++layer) {
        piece->SetLayerQuotas(layer, quotas);
        piece->SetLayerQuantity(layer, 0, 1);
        piece->SetLayerUsed(layer, layer);
      }
      piece->SetLayerPlacedCounts(1, none);
      piece->SetLayerPlacedCounts(2, quotas);  // every piece laid in layer 2
      style->AddPiece(std::move(piece));
      all.emplace_back(&from, s + 1);
    }
  }

  // Runs on through both layers, so with n pieces layer 1 holds 1 to n and layer 2 holds n + 1 to
  // 2n, and the file's last serial number is 2n.
  int32_t serial = 0;
  // Layer 1: every piece waiting beside the fabric, in rows along it.
  {
    CMarkerLayer& layer = *file.GetLayer(0);
    float x = 0, y = kWaitingStart, rowHeight = 0;
    for (const auto& [from, style] : all) {
      CPlacedPiece* p = Place(layer, *from, style, ++serial, 0);
      const CBoundBox box = p->GetBoundingBox();
      // With x at 960, a piece 50 long would end at 1010, so it opens a new row; after a row 60
      // high that row starts at 160 + 60 + 1 = 221. The x > 0 test keeps a piece longer than the
      // fabric from leaving an empty row before it.
      if (x > 0 && x + box.GetWidth() > kFabricLength) {
        x = 0;
        y += rowHeight + kGap;
        rowHeight = 0;
      }
      MoveTo(p, x, y);
      x += box.GetWidth() + kGap;
      rowHeight = std::max(rowHeight, box.GetHeight());
    }
  }
  // Layer 2: the same pieces on bed 1, longest first, in rows across the width: each
  // row takes pieces while they fit the width, the next starts beyond its longest.
  {
    CMarkerLayer& layer = *file.GetLayer(1);
    std::vector<CPlacedPiece*> laid;
    for (const auto& [from, style] : all) laid.push_back(Place(layer, *from, style, ++serial, 1));
    // The pieces are already turned, so the box width is their length along the fabric. Sorted
    // this way, the first piece of a row sets the row's length; equal lengths keep their pattern
    // order.
    std::stable_sort(laid.begin(), laid.end(), [](CPlacedPiece* a, CPlacedPiece* b) {
      return a->GetBoundingBox().GetWidth() > b->GetBoundingBox().GetWidth();
    });
    float x = 0, y = 0, rowLength = 0;
    for (CPlacedPiece* p : laid) {
      const CBoundBox box = p->GetBoundingBox();
      // At y = 100 a piece 55 high would reach 155 on a fabric 150 wide, so it starts the next row
      // at y = 0.
      if (y > 0 && y + box.GetHeight() > kFabricWidth) {
        x += rowLength + kGap;
        y = 0;
        rowLength = 0;
      }
      MoveTo(p, x, y);
      y += box.GetHeight() + kGap;
      rowLength = std::max(rowLength, box.GetWidth());
    }
  }
  file.SetLastSerialNumber(serial);
  file.LinkPieces();
  for (int layerIndex = 0; layerIndex < 2; ++layerIndex) file.GetLayer(layerIndex)->Beds().RecalcStatistics();
  file.SetCurrentLayerNumber(1);
  return true;
}
