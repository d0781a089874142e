/*
 * Builds one fixed marker from constants, so equal calls give equal contents. BuildSampleMarker
 * makes the layers first, then the styles with their style pieces, then the placed pieces, beds,
 * marks and rules of the first layer, and last a few values of the second. The two piece helpers
 * fill an object completely, move it into its style or layer and hand back a plain pointer,
 * through which the caller may still change it. One running serial number links the placed pieces,
 * and the file gets its final value.
 */
#include "testkit/MarkerSamples.h"

#include <memory>
#include <string>
#include <vector>

#include "base/ElementKinds.h"
#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "marker/PlacedPiece.h"
#include "marker/StylePiece.h"
#include "pattern/Shape.h"

namespace {

// A line and a polyline of `points` points, offset by `shift`.
void AddShapes(CShapeGroup& group, float shift, int points = 5) {
  auto line = std::make_unique<CShape>();
  const float ends[4] = {shift, 0, shift + 10, 5};
  const int16_t two = 2;
  // The count is passed by address, so it needs a variable of its own, 16 bits wide.
  line->SetGeometry(kGeomLine, ends, &two);
  group.AddShape(std::move(line));
  auto poly = std::make_unique<CShape>();
  std::vector<float> xy;
  // The y values repeat with period three, so the line bends. Five points with shift 1 are (1, 0),
  // (2, 2.5), (3, 5), (4, 0) and (5, 2.5).
  for (int i = 0; i < points; ++i) {
    xy.push_back(shift + float(i));
    xy.push_back(float(i % 3) * 2.5f);
  }
  const int16_t n = int16_t(points);
  poly->SetGeometry(kGeomPolyline, xy.data(), &n);
  group.AddShape(std::move(poly));
}

// Four corners in order round the box, starting at (x, y), without repeating the first at the end.
// Box(0, 0, 21, 30) gives (0, 0), (21, 0), (21, 30), (0, 30).
std::vector<FPoint> Box(float x, float y, float w, float h) {
  return {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
}

// The key takes its style number from `style`, so that number must be set before the call. Base
// pieces pass 0 for id, parent and level. The parts of a cut share the key of the piece they come
// from and differ from it by these three values.
CStylePiece* NewStylePiece(CMarkerStyle& style, int32_t piece, int32_t size, int32_t id, int32_t parent,
                           int32_t level) {
  auto owned = std::make_unique<CStylePiece>();
  CStylePiece* p = owned.get();
  CPieceKey key;
  key.Set(style.GetStyleNumber(), piece, size, 1);
  p->SetKey(key);
  p->SetId(id);
  p->SetParentId(parent);
  p->SetLevel(level);
  p->SetUsed(true);
  p->SetName(CString(("Part " + std::to_string(piece) + "-" + std::to_string(size)).c_str()));
  AddShapes(*p, float(piece));
  // The width grows with the size, so the sizes can be told apart by their outlines: size 1 is 21
  // wide and size 3 is 23, all 30 high.
  const std::vector<FPoint> outline = Box(0, 0, 20.0f + float(size), 30.0f);
  p->SetOutline(int(outline.size()), outline.data());
  const int32_t quotas[4] = {2, 1, 0, 0};
  // From here on every setter's first argument is layer number 1, the only layer this piece gets
  // values for.
  p->SetLayerQuotas(1, quotas);
  p->SetLayerUsed(1, 1);
  p->SetLayerNoFlip(1, 1);
  p->SetLayerTiltLimit(1, 2.5f);
  CGridPoint grid;
  grid.SetPoint(3, 4);
  grid.SetFlags(1, 0);
  const int16_t numbers[2] = {3, -1};
  grid.SetAll(3, 4, FPoint{5, 6}, numbers);
  p->SetLayerMainGridPoint(1, grid);
  CGridPointList list;
  // One grid point left as its constructor makes it, so the list is not empty.
  list.Add(std::make_unique<CGridPoint>());
  p->SetLayerGridPoints(1, list);
  const float first = 1.5f, second = 2.0f;
  p->SetLayerShrinkage(1, CShrinkage::kShrink, &first, &second);
  style.AddPiece(std::move(owned));
  return p;
}

// Adds one piece, marked as placed, with a 20 x 30 outline at (x, y) whatever its size. Callers
// that need an unplaced piece or a cut part change it through the returned pointer.
CPlacedPiece* Place(CMarkerLayer& layer, int32_t style, int32_t piece, int32_t size, int32_t serial, int32_t bed,
                    float x, float y) {
  auto owned = std::make_unique<CPlacedPiece>();
  CPlacedPiece* p = owned.get();
  CPieceKey key;
  // The last key value alternates with the serial number: 1 for odd serials, 2 for even ones.
  key.Set(style, piece, size, serial % 2 ? 1 : 2);
  p->SetKey(key);
  p->SetSerialNumber(serial);
  p->SetBedNumber(bed);
  p->SetLayerNumber(layer.GetLayerNumber());
  p->SetSetNumber(1);
  p->SetPlaced(true);
  AddShapes(*p, x);
  const std::vector<FPoint> outline = Box(x, y, 20, 30);
  p->SetOutline(int(outline.size()), outline.data());
  p->SetOutline2(int(outline.size()), outline.data());
  // Left, lower, right and upper edge of the same box as the outline. The grain line's point (x +
  // 10, y + 15) is its middle.
  const float box[4] = {x, y, x + 20, y + 30};
  p->BuildGrainLine(x + 10, y + 15, box);
  CGridPoint grid;
  const int16_t numbers[2] = {3, -1};
  grid.SetAll(x + 1, y + 1, FPoint{x + 2, y + 2}, numbers);
  grid.SetFlags(1, 0);
  p->SetMainGridPoint(grid);
  CGridPointList list;
  list.Add(std::make_unique<CGridPoint>());
  p->SetGridPoints(list);
  p->SetTransform(CPieceTransform(x, y));
  p->SetShrinkage(CShrinkage::kGrowth, 0.5f, 0.25f);
  // Values derived from the serial make each piece recognisable after a round trip: serial 3 has
  // the number 30 and the spare value 3.
  p->NumberList().Add(serial * 10);
  p->SetSpare(serial);
  layer.AddPiece(std::move(owned));
  return p;
}

}  // namespace

// The steps depend on each other: GetLayer needs the layers made here, and the style pieces need
// their style's number.
void BuildSampleMarker(CMarkerFile& file, int extraPlaced) {
  file.Reset();
  file.CreateLayers(CMarkerFile::kMaxLayers, 120.0f, 1000.0f);
  file.SetHeaderText(1, "Spring order 17");
  file.SetHeaderText(2, "Cutting room 3");
  file.SetHeaderText(3, "Checked");
  file.SetDefaultValue(4.5f);

  const char* names[2] = {"Shirt01", "Skirt02"};
  const char* paths[2] = {"C:\\styles\\Shirt01.pac", "C:\\styles\\Skirt02.pac"};
  CMarkerStyle* styles[2];
  for (int s = 0; s < 2; ++s) {
    auto owned = std::make_unique<CMarkerStyle>();
    CMarkerStyle* style = owned.get();
    style->SetStyleNumber(s + 1);
    style->SetStyleName(names[s]);
    style->SetFilePath(paths[s]);
    style->SetNotchCut(1);
    style->SetOption(s);
    style->SetSizeNames({CString("S"), CString("M"), CString("L")});
    file.AddStyle(std::move(owned));
    // The file owns the style now. The plain pointer is kept for the set lists and cut parts added
    // after the loop.
    styles[s] = style;
    // Two pieces in three sizes, so six base pieces for each style, all with id 0.
    for (int32_t size = 1; size <= 3; ++size)
      for (int32_t piece = 1; piece <= 2; ++piece) NewStylePiece(*style, piece, size, 0, 0, 0);
  }
  // Layer 1: style 1 has S twice (the second reversed) and L once; style 2 M once.
  const int32_t counts1[3] = {2, 0, 1}, flags1[3][2] = {{0, 1}, {0, 0}, {0, 0}};
  // The flags are passed as one flat array with 2 values per size. S has two sets and uses both of
  // its flags, 0 and 1, and the 1 marks the reversed set.
  styles[0]->SetLayerSets(1, counts1, 2, &flags1[0][0]);
  const int32_t counts2[3] = {-1, 1, 0}, flags2[3][2] = {{0, 0}, {0, 0}, {0, 0}};
  styles[1]->SetLayerSets(1, counts2, 2, &flags2[0][0]);
  // The parts of a cut of style 2's piece 1 in size M.
  NewStylePiece(*styles[1], 1, 2, 7, 1, 1);
  NewStylePiece(*styles[1], 1, 2, 8, 1, 1);
  // These parts name part 7 as their parent and sit one level deeper, so the family has two
  // generations.
  NewStylePiece(*styles[1], 1, 2, 11, 7, 2);
  NewStylePiece(*styles[1], 1, 2, 12, 7, 2);

  // GetLayer counts from 0, while the layer numbers passed to the style setters count from 1.
  // Index 0 is layer 1.
  CMarkerLayer& layer = *file.GetLayer(0);
  layer.SetName(CString("Denim"));
  layer.SetDescription(CString("Shirt01:S*2;L*1;"));
  layer.SetInUse(1);
  layer.SetBedCount(2);
  layer.Beds().SetBedFabricLength(1, 600);
  layer.Beds().SetBedFabricLength(2, 400);
  int32_t serial = 0;
  // Arguments after the layer: style, piece, size, serial, bed, x, y. These four take serials 1 to
  // 4.
  Place(layer, 1, 1, 1, ++serial, 1, 0, 0);
  Place(layer, 1, 2, 1, ++serial, 1, 25, 0);
  Place(layer, 1, 1, 3, ++serial, 2, 0, 40);
  Place(layer, 1, 2, 3, ++serial, 0, 0, 130);  // beside the fabric
  // Fills columns of four, 22 apart in x and 30 in y, so the 20 x 30 outlines do not overlap one
  // another and a full column spans the layer's 120. For i = 5 this is piece 2 in size 3 at (72,
  // 30).
  for (int i = 0; i < extraPlaced; ++i)
    Place(layer, 1, 1 + i % 2, 1 + i % 3, ++serial, 1, 50.0f + 22.0f * float(i / 4), 30.0f * float(i % 4));
  // The cut family: the cut piece (base 5, so its parts are 7 and 8), part 7 cut
  // again (its parts 11 and 12).
  CPlacedPiece* cut = Place(layer, 2, 1, 2, ++serial, 2, 60, 40);
  // Place marks every piece as placed. The cut piece is taken back here, since its parts stand in
  // for it.
  cut->SetPlaced(false);
  cut->SetPairBase(5);
  // Each row holds the part's id, its pair mode and its pair base. The id is also used as an x
  // offset and as the style piece id, so it must match an id given to NewStylePiece above. Part 11
  // lands at x = 71.
  const int32_t parts[4][3] = {{7, 1, 11}, {8, 1, 0}, {11, 2, 0}, {12, 2, 0}};
  for (const auto& part : parts) {
    CPlacedPiece* p = Place(layer, 2, 1, 2, ++serial, 2, 60 + float(part[0]), 40);
    p->SetPairNumber(part[0]);
    p->SetPairMode(part[1]);
    p->SetPairBase(part[2]);
    p->SetStylePieceId(part[0]);
    // Part 7 is itself cut, so only 8, 11 and 12 stay placed.
    if (part[0] == 7) p->SetPlaced(false);
  }
  // Must follow the last Place call. The total is 9 + extraPlaced: four pieces, the extras, the
  // cut piece and its four parts.
  file.SetLastSerialNumber(serial);
  layer.Beds().SetBedLength(1, 80);
  layer.Beds().SetBedArea(1, 5000);
  layer.Beds().SetBedLength(2, 90);
  layer.Beds().SetBedArea(2, 6000);
  layer.Beds().SetUsedLength(layer.Beds().GetUsedLength());
  layer.Beds().SetUsedArea(layer.Beds().GetUsedArea());
  layer.SetSetCount(3);
  layer.SetGroupCounter(2);

  auto mark = std::make_unique<CLengthMark>();
  mark->m_kind = 1;
  mark->m_position = 35.5f;
  mark->m_firstText = CString("splice");
  layer.GetLengthMarks().Insert(-1, std::move(mark));
  // The move left `mark` empty, so it needs a new object before its members are set again. The
  // first mark fills only the first text, this one only the second.
  mark = std::make_unique<CLengthMark>();
  mark->m_kind = 2;
  mark->m_position = 70;
  mark->m_secondText = CString("end");
  layer.GetLengthMarks().Insert(-1, std::move(mark));
  const FPoint line[3] = {{0, 0}, {50, 60}, {100, 0}};
  layer.GetPolylines().Add(4, line, 3);
  // Shares the array above but passes a count of 2, so it takes only the first two points.
  layer.GetPolylines().Add(9, line, 2);
  CPlacementRules& rules = layer.GetRules();
  rules.SetRotations(1, 0, 7, 30.0f);
  rules.SetOrigins(1, 2.5f, 2, 1.0f);
  const float spacings[2] = {4.0f, 6.0f};
  rules.SetSpacings(2, spacings);
  rules.SetSpacings2(1, spacings);
  layer.GetNumberList().Add(42);
  layer.GetNumberList().Add(43);

  CMarkerLayer& lining = *file.GetLayer(1);
  lining.SetName(CString("Lining"));
  lining.SetNote(CString("cut face down"));
  lining.SetShrinkage(CShrinkage::kShrink, 2.0f, 1.0f);
  // Replaces the width of 120 that CreateLayers gave every layer, so the two layers differ.
  lining.SetWidth(140);
}
