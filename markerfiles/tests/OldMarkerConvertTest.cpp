/*
 * Builds old markers in memory, by hand or through the writer kits and readers, converts them and
 * checks the styles, placed pieces and shapes that come out. BuildModel gives one style with one
 * 10 x 20 piece, and AddPlaced lays that piece along a chosen grain line, so a case needs to set
 * only what differs. The ids, angles and coordinates expected further down follow from the
 * geometry in AddPieceElements and change with it. The target marker is Reset before a conversion,
 * and several cases end in ExpectSavesStable, which compares two saves byte by byte.
 */
#include "markerfiles/OldMarkerConvert.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>

#include "base/Containers.h"
#include "base/ElementKinds.h"
#include "base/FileStream.h"
#include "base/Memory.h"
#include "base/RecordLayout.h"
#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "marker/MarkerStyle.h"
#include "marker/PlacedPiece.h"
#include "marker/PlacedPieceList.h"
#include "marker/StylePiece.h"
#include "markerfiles/Mk1Converter.h"
#include "markerfiles/MrkFile.h"
#include "markerfiles/tests/Mk1WriterKit.h"
#include "markerfiles/tests/MrkWriterKit.h"

namespace {

std::unique_ptr<CMkElement> Element(int16_t type, std::vector<float> floats, int16_t marker = 0,
                                    int32_t styleValue = 0, std::vector<uint8_t> header = {}) {
  auto e = std::make_unique<CMkElement>();
  // Four bytes to a float, copied as they are. A record field that is not a float has to be
  // written over these bytes afterwards, as AddPieceElements does for the notch kind.
  std::vector<uint8_t> data(floats.size() * 4);
  std::memcpy(data.data(), floats.data(), data.size());
  e->Set(type, data, header);
  e->styleWords = {1, 0, 0};
  e->markerValue = marker;
  e->styleValue = styleValue;
  return e;
}

// A 10 x 20 piece: four outline lines ('M'), a grain line up its middle, a point near
// one corner (to see where the shapes went), a notch and the piece attributes.
void AddPieceElements(CMkStylePiece& p) {
  // Taken in this order the four lines close the loop (0, 0), (10, 0), (10, 20), (0, 20). Their
  // position in the list gives the shape ids the chain test expects, so a new element belongs
  // after them.
  p.elements.push_back(Element(kGeomLine, {0, 0, 10, 0}, 'M'));
  p.elements.push_back(Element(kGeomLine, {10, 20, 10, 0}, 'M'));  // run backwards
  p.elements.push_back(Element(kGeomLine, {10, 20, 0, 20}, 'M'));
  p.elements.push_back(Element(kGeomLine, {0, 20, 0, 0}, 'M'));
  // Without the 'M' this line stays out of the outline chain. It does not become a shape either:
  // its ends come back as the first values of the piece attributes.
  p.elements.push_back(Element(kGeomLine, {5, 2, 5, 18}, 0, 0x30004));
  p.elements.push_back(Element(kGeomPoint, {1, 1}));
  // Ten floats make a 40-byte record. The first four hold the points (0, 5) and (1, 5); the 16-bit
  // kind goes to byte 20, where the sixth float begins, so it can be written only once the floats
  // have been copied.
  std::vector<float> notch(10, 0.0f);
  notch[0] = 0, notch[1] = 5, notch[2] = 1, notch[3] = 5;
  auto n = Element(kGeomTwoArmMark, notch);
  RecSetI16(n->data.data(), 20, 12);
  p.elements.push_back(std::move(n));
  // All zeros on purpose of the checks: the grain line values found in the converted attributes
  // can then come only from the line element above.
  p.elements.push_back(Element(kGeomPieceInfo, std::vector<float>(40, 0.0f)));
  p.outline = {{0, 0}, {10, 0}, {10, 20}, {0, 20}};
}

// One style, one 10 x 20 piece of size 1, layer 1 with 2 drawn and 2 reversed sets.
void BuildModel(CMrkFile& f) {
  auto layer = std::make_unique<CMkLayer>();
  layer->name = "L1";
  layer->width = 150;
  layer->length = 900;
  f.layers.push_back(std::move(layer));
  auto style = std::make_unique<CMkStyle>();
  style->styleNumber = 1;
  style->name = "Coat";
  style->sizeNames = {{1, "M"}};
  CMkSizeEntry size;
  size.sizeNumber = 1;
  // Index 0 of these arrays is layer 1. With two normal sets ahead of them, the reversed sets
  // start at index 2, and the expected set number 5 in SetNumbersAndDroppedPieces rests on that.
  size.present[0] = 1;
  size.normalCount[0] = 2;
  size.reversedCount[0] = 2;
  style->sizeEntries = {size};
  auto piece = std::make_unique<CMkStylePiece>();
  piece->styleNumber = 1;
  piece->sizeNumber = 1;
  piece->pieceNumber = 1;
  piece->flagByte = 1;
  piece->nameText = "front";
  // Layers left at -1 read back as -1 from GetLayerUsed; only layer 1 is overwritten on the next
  // line.
  piece->layerMark.fill(-1);
  piece->layerMark[0] = 0;
  piece->normalCount[0] = 1;
  AddPieceElements(*piece);
  style->stylePieces.push_back(std::move(piece));
  f.styles.push_back(std::move(style));
}

// p0 and p1 are the ends of the grain line on the fabric, and arrow is a third point whose side of
// that line matters for the flip. The returned reference lets a test change single fields
// afterwards; it stays good when more pieces are added, since the list holds pointers and the
// piece itself does not move.
CMkPlacedPiece& AddPlaced(CMrkFile& f, int side, FPoint p0, FPoint p1, FPoint arrow, int32_t setCode = 10) {
  auto p = std::make_unique<CMkPlacedPiece>();
  p->styleNumber = 1;
  p->pieceNumber = 1;
  p->sizeNumber = 1;
  p->side = side;
  p->layerNumber = 1;
  p->setNumber = setCode;
  p->placed = 1;
  p->bedNumber = 1;
  p->grainLine = {CMkPoint{p0.x, p0.y}, CMkPoint{p1.x, p1.y}, CMkPoint{arrow.x, arrow.y}};
  p->outline = {{0, 0}, {1, 0}, {1, 1}};
  // Taken before the push, so the first piece gets 1 and not 0.
  p->index = static_cast<int16_t>(f.placedPieces.size() + 1);
  f.placedPieces.push_back(std::move(p));
  return *f.placedPieces.back();
}

// Gives the first two values of the first shape of this type. If there is none the test is marked
// as failed but runs on with (0, 0), so a coordinate check after it may fail as well.
FPoint ShapePoint(const CShapeGroup& g, int16_t type) {
  for (int i = 0; i < g.GetShapeCount(); ++i) {
    CShape* s = g.GetShape(i);
    if (s->GetType() != type) continue;
    // GetPoints is told no size, so this must hold all values of the type asked for; a point needs
    // two.
    float p[16] = {};
    s->GetPoints(p);
    return {p[0], p[1]};
  }
  ADD_FAILURE() << "no shape of type " << type;
  return {};
}

std::vector<uint8_t> Saved(const CMarkerFile& marker) {
  CFileStream out;
  EXPECT_TRUE(out.OpenMemory());
  EXPECT_EQ(marker.Save(out), 0);
  const auto bytes = out.Writer()->Bytes();
  // Returns a copy of its own, which outlives the stream closed at the end of this function.
  return {bytes.begin(), bytes.end()};
}

// Saved, read back into a fresh marker and saved again: the same bytes.
void ExpectSavesStable(const CMarkerFile& marker) {
  // A failed ASSERT in this helper leaves only the helper; the calling test carries on after it.
  const std::vector<uint8_t> first = Saved(marker);
  CMarkerFile back;
  back.Reset();
  // As many layers as the source has, so that surplus ones cannot make the second save longer.
  back.CreateLayers(marker.GetLayerCount(), 120.0f, 1000.0f);
  CFileStream in;
  ASSERT_TRUE(in.OpenBytes(first.data(), first.size()));
  ASSERT_EQ(back.Load(in), 0);
  const std::vector<uint8_t> again = Saved(back);
  // The sizes must agree before the comparison: std::mismatch is given no end for the second range
  // and would read past a shorter one.
  ASSERT_EQ(again.size(), first.size());
  const auto diff = std::mismatch(first.begin(), first.end(), again.begin());
  EXPECT_TRUE(diff.first == first.end()) << "first difference at byte " << (diff.first - first.begin()) << " of "
                                         << first.size();
}

}  // namespace

TEST(OldMarkerConvert, StylePieceShapesAndOutlineChain) {
  CMrkFile f;
  BuildModel(f);
  CMarkerFile marker;
  marker.Reset();
  EXPECT_EQ(ConvertOldMarker(f, marker).Dropped(), 0);
  ASSERT_EQ(marker.GetStyleCount(), 1);
  const CStylePiece* piece = marker.GetStyle(0)->GetPiece(0);
  ASSERT_NE(piece, nullptr);
  EXPECT_STREQ(piece->GetName().GetString(), "front");
  EXPECT_TRUE(piece->IsUsed());
  EXPECT_EQ(piece->GetLayerUsed(1), 1);
  EXPECT_EQ(piece->GetLayerUsed(2), -1);
  int32_t second = 0, first = 0;
  // The 1 that BuildModel puts into normalCount arrives through the last argument, the one before
  // it stays 0.
  piece->GetLayerQuantity(1, &second, &first);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
  // Four lines, the point, the notch and the piece attributes; the grain line is
  // the attributes' geometry.
  ASSERT_EQ(piece->GetShapeCount(), 7);
  CIntArray ids;
  ASSERT_EQ(piece->GetIdList(1, ids), 4);
  EXPECT_EQ(ids.GetAt(0), 1);
  EXPECT_EQ(ids.GetAt(1), -2);  // the second line runs backwards
  EXPECT_EQ(ids.GetAt(2), 3);
  // Lines take 0 to 3 and the point 4. The grain line takes no place, so the notch is at 5 and the
  // attributes are at 6.
  const CShape* notch = piece->GetShape(5);
  ASSERT_EQ(notch->GetType(), kGeomTwoArmMark);
  int16_t type = 0;
  void* block = nullptr;
  ASSERT_EQ(notch->GetGeomData(&type, &block), 0);
  const uint8_t* rec = static_cast<const uint8_t*>(block);
  EXPECT_EQ(RecI16(rec, Mark37Rec::kArm1), 3);  // old kind 12
  EXPECT_EQ(RecI16(rec, Mark37Rec::kArm2), -1);
  FreeMem(block);
  const CShape* info = piece->GetShape(6);
  ASSERT_EQ(info->GetType(), kGeomPieceInfo);
  float* g = nullptr;
  void* attributes = nullptr;
  // Both blocks handed out here are released with FreeMem below.
  ASSERT_EQ(info->CopyPoints(&type, &g, &attributes), 0);
  EXPECT_FLOAT_EQ(g[0], 5.0f);
  EXPECT_FLOAT_EQ(g[3], 18.0f);
  // The arrow point lies 1.0 back from the end, turned by -30 degrees: to the left.
  EXPECT_NEAR(g[4], 5.0f - 0.5f, 1e-4);
  // Straight back from the end (5, 18) is (0, -1). Turned by -30 degrees it becomes (-0.5,
  // -0.866), which puts the arrow point at (4.5, 17.134).
  EXPECT_NEAR(g[5], 18.0f - 0.8660254f, 1e-4);
  FreeMem(g);
  FreeMem(attributes);
  ExpectSavesStable(marker);
}

TEST(OldMarkerConvert, WholePiecesLieOnTheirGrainLine) {
  // The grain line of the style piece runs up (90 degrees), the placed piece's along
  // x from (100, 50): the corner point (1, 1) lands where the turn and mirror put it.
  struct Row {
    int side;
    float arrowY;  // above 50: the arrow point on the left of the grain line
    FPoint corner;
    float angle;
    int flip;
  };
  // Measured from the start of the style piece's grain line (5, 2), the corner is at (-4, -1). The
  // turn by -90 degrees makes that (-1, 4), so it lands on (99, 54). Mirrored across the grain
  // line it is (-1, -4), giving (99, 46), which happens in the third row only. The expected flip
  // follows the arrow alone: 1 above 50, 0 below.
  const Row rows[] = {
      {1, 50.5f, {99, 54}, -90, 1},
      {2, 50.5f, {99, 54}, -90, 1},  // mirrored twice: not at all
      {2, 49.5f, {99, 46}, 90, 0},
      {1, 49.5f, {99, 54}, -90, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.side << " " << row.arrowY);
    CMrkFile f;
    BuildModel(f);
    // The line is 16 long, just like the one in the style piece from y = 2 to 18, so turn, mirror
    // and shift are enough to match them.
    AddPlaced(f, row.side, {100, 50}, {116, 50}, {115, row.arrowY});
    CMarkerFile marker;
    marker.Reset();
    ASSERT_EQ(ConvertOldMarker(f, marker).Dropped(), 0);
    ASSERT_EQ(marker.GetLayer(0)->GetPieceCount(), 1);
    const CPlacedPiece* p = marker.GetLayer(0)->GetPieces().GetAt(0);
    // The shapes held by a placed piece are already in fabric coordinates, so the transform must
    // not be applied to the point again.
    const FPoint corner = ShapePoint(*p, kGeomPoint);
    EXPECT_NEAR(corner.x, row.corner.x, 1e-3);
    EXPECT_NEAR(corner.y, row.corner.y, 1e-3);
    EXPECT_NEAR(p->GetTransform().GetAngle(), row.angle, 1e-3);
    EXPECT_EQ(p->GetTransform().GetFlip(), row.flip);
    EXPECT_EQ(p->GetSerialNumber(), 1);
    // Compares addresses: the placed piece has to refer to the marker's own style piece, not to an
    // equal copy.
    EXPECT_EQ(p->GetStylePiece(), marker.GetStyle(0)->GetPiece(0));
  }
}

TEST(OldMarkerConvert, SetNumbersAndDroppedPieces) {
  CMrkFile f;
  BuildModel(f);
  AddPlaced(f, 1, {0, 0}, {10, 0}, {9, 1}, 31);  // reversed: first reversed set (index 2) + 3
  // The last digit 0 means not reversed, so 20 gives set 2 from its tens alone, while 31 above
  // gives 2 + 3 = 5.
  AddPlaced(f, 1, {0, 0}, {10, 0}, {9, 1}, 20);
  AddPlaced(f, 1, {0, 0}, {10, 0}, {9, 1}, 10).layerNumber = 7;  // no such layer
  AddPlaced(f, 1, {0, 0}, {10, 0}, {9, 1}, 10).pieceNumber = 9;  // no such style piece
  CMarkerFile marker;
  marker.Reset();
  const COldMarkerReport report = ConvertOldMarker(f, marker);
  EXPECT_EQ(report.piecesWithoutLayer, 1);
  EXPECT_EQ(report.piecesWithoutStyle, 1);
  EXPECT_NE(report.Describe().find("1 piece(s) in a layer the marker lacks"), std::string::npos);
  const CPlacedPieceList& pieces = marker.GetLayer(0)->GetPieces();
  ASSERT_EQ(pieces.GetCount(), 2);
  // The pieces that remain keep the order of the old list, and the dropped ones leave no gap.
  EXPECT_EQ(pieces.GetAt(0)->GetSetNumber(), 5);
  EXPECT_EQ(pieces.GetAt(1)->GetSetNumber(), 2);
}

TEST(OldMarkerConvert, SplitHalvesBecomePairs) {
  for (bool wholeOnFabric : {false, true}) {
    SCOPED_TRACE(wholeOnFabric);
    CMrkFile f;
    BuildModel(f);
    // With placed at 0 the whole piece was not laid and can be split. It still comes through as
    // the first piece of the layer, as the base of the pair.
    AddPlaced(f, 1, {100, 50}, {116, 50}, {115, 50.5f}).placed = wholeOnFabric ? 1 : 0;
    for (int half : {1, 2}) {
      CMkPlacedPiece& h = AddPlaced(f, 1, {100, 50}, {116, 50}, {115, 50.5f});
      h.underscoreFlag = half;
      auto s = std::make_unique<CMkStylePiece>();
      s->kind = 1;
      // The style piece holds the number of its half negated, the placed piece holds it positive:
      // half 2 has -2 here and 2 in underscoreFlag.
      s->extraValue2 = static_cast<int16_t>(-half);
      s->outline = {{0, 0}, {10, 0}, {10, half * 10.0f}};
      s->elements.push_back(Element(kGeomLine, {0, 0, 10, 0}, 'M'));
      f.styles[0]->extraPieces.push_back(std::move(s));
    }
    CMarkerFile marker;
    marker.Reset();
    const COldMarkerReport report = ConvertOldMarker(f, marker);
    const CMarkerStyle& style = *marker.GetStyle(0);
    const CPlacedPieceList& pieces = marker.GetLayer(0)->GetPieces();
    if (wholeOnFabric) {
      // The whole piece was laid: there is none to split, the halves are dropped.
      EXPECT_EQ(report.halvesWithoutWhole, 1);
      // The two halves are counted under different reasons, one each, and neither leaves a piece
      // behind in the layer or the style.
      EXPECT_EQ(report.halvesWithoutPartner, 1);
      EXPECT_EQ(pieces.GetCount(), 1);
      EXPECT_EQ(style.GetPieceCount(), 1);
      continue;
    }
    EXPECT_EQ(report.Dropped(), 0);
    ASSERT_EQ(pieces.GetCount(), 3);
    ASSERT_EQ(style.GetPieceCount(), 3);
    const CStylePiece* g = style.GetPiece(0);
    EXPECT_EQ(g->GetId(), 1);
    EXPECT_EQ(marker.GetHighestPairNumber(), 4);
    EXPECT_EQ(pieces.GetAt(0)->GetPairBase(), 1);
    // Index k serves both lists, because the halves follow the whole in the same order in the
    // style and in the layer.
    for (int k : {1, 2}) {
      const CStylePiece* half = style.GetPiece(k);
      EXPECT_EQ(half->GetParentId(), 1);
      EXPECT_EQ(half->GetLevel(), 1);
      const CPlacedPiece* p = pieces.GetAt(k);
      EXPECT_EQ(p->GetPairMode(), 1);
      EXPECT_EQ(p->GetStylePiece(), half);
      EXPECT_EQ(p->GetStylePieceId(), half->GetId());
      EXPECT_EQ(p->GetPieceNumber(), half->GetPieceNumber());
    }
    // Which half gets 3 and which 4 is left open by comparing sets. A number given twice would
    // shrink the set to one entry and fail.
    std::set<int32_t> ids = {style.GetPiece(1)->GetId(), style.GetPiece(2)->GetId()};
    EXPECT_EQ(ids, (std::set<int32_t>{3, 4}));
    std::set<int32_t> pairs = {pieces.GetAt(1)->GetPairNumber(), pieces.GetAt(2)->GetPairNumber()};
    EXPECT_EQ(pairs, (std::set<int32_t>{3, 4}));
    std::set<int32_t> numbers = {pieces.GetAt(1)->GetPieceNumber(), pieces.GetAt(2)->GetPieceNumber()};
    EXPECT_EQ(numbers, (std::set<int32_t>{3, 4}));
    ExpectSavesStable(marker);
  }
}

TEST(OldMarkerConvert, ReadFilesConvertAndSaveStably) {
  {
    CMrkFile file;
    ASSERT_EQ(file.LoadBytes(MrkWriterKit(MrkFixture{}).Write()), 0) << file.Error().Describe();
    CMarkerFile marker;
    marker.Reset();
    ConvertOldMarker(file, marker);
    EXPECT_EQ(marker.GetLayerCount(), 2);
    ExpectSavesStable(marker);
  }
  Mk1Fixture f;
  Mk1Style& st = f.styles[0];
  st.sizeTable[0][0] = 0x0100;
  st.pieceTable[0][0][0] = 0x0100;
  Mk1Piece p;
  p.name = "1-S";
  f.pieces = {p};
  Mk1Block b;
  b.outline = {{0, 0}, {10, 0}, {10, 20}, {0, 20}};
  b.name = "1-S";
  // The middle line is the grain line and does not come back as a shape, so three elements give
  // two shapes.
  b.elements = {Mk1Line({0, 0}, {10, 0}, 'M'), Mk1Line({5, 2}, {5, 18}, 0, 4), Mk1Text({2, 2}, 1.5f, "front")};
  f.blocks = {b};
  std::vector<uint8_t> index, data;
  WriteMk1Pair(f, index, data);
  CMk1Converter c;
  ASSERT_EQ(c.LoadAndConvertBytes(index, data), 0) << c.ConvertError().Describe();
  CMarkerFile marker;
  marker.Reset();
  // The ten layers are made before this conversion, whereas ConvertOldMarker above started from a
  // marker that was only Reset.
  marker.CreateLayers(10, 120.0f, 1000.0f);
  EXPECT_EQ(ConvertOldMarkerMk1(c, marker).Dropped(), 0);
  EXPECT_EQ(marker.GetLayerCount(), 10);
  ASSERT_EQ(marker.GetLayer(0)->GetPieceCount(), 1);
  // Only the slot that holds a piece becomes a style piece, and it is a used one.
  EXPECT_EQ(marker.FindStyle(1)->GetPieceCount(), 1);
  // A style without pieces is still created: FindStyle has to find it here, with an empty piece
  // list.
  EXPECT_EQ(marker.FindStyle(2)->GetPieceCount(), 0);
  const CStylePiece* piece = marker.FindStyle(1)->GetPiece(0);
  EXPECT_TRUE(piece->IsUsed());
  EXPECT_EQ(marker.GetLayer(0)->GetPieces().GetAt(0)->GetStylePiece(), piece);
  ASSERT_EQ(piece->GetShapeCount(), 2);  // the line and the text
  const CShape* text = piece->GetShape(1);
  ASSERT_EQ(text->GetType(), kGeomText);
  int16_t type = 0;
  void* block = nullptr;
  ASSERT_EQ(text->GetGeomData(&type, &block), 0);
  EXPECT_STREQ(reinterpret_cast<const char*>(static_cast<uint8_t*>(block) + TextRec::kText), "front");
  EXPECT_FLOAT_EQ(RecF32(static_cast<uint8_t*>(block), TextRec::kHeight), 1.5f);
  FreeMem(block);
  ExpectSavesStable(marker);
}

TEST(OldMarkerConvert, ElementsTheFileCannotKeepAreLeftOut) {
  struct Row {
    const char* what;
    int16_t type;
    std::vector<float> data;
  };
  // The third value of an arc is its radius: 0 in the first row, 2 in the good arc that is added
  // in both cases.
  const Row rows[] = {
      {"arc of no radius", kGeomArc, {5, 5, 0, 0, 90}},
      {"symbol without its record", kGeomSymbol, {1, 1}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    CMkStylePiece old;
    old.elements.push_back(Element(row.type, row.data));
    // Comes after the bad element to show that leaving one out does not end the loop over the
    // rest.
    old.elements.push_back(Element(kGeomArc, {5, 5, 2, 0, 90}));
    CShapeGroup group;
    ConvertOldElements(old, group, nullptr, nullptr);
    ASSERT_EQ(group.GetShapeCount(), 1);
    EXPECT_EQ(group.GetShape(0)->GetType(), kGeomArc);
  }
}

TEST(OldMarkerConvert, PairPiecesLieOnTheirOutlines) {
  std::vector<uint8_t> index, data;
  WriteMk1Pair(Mk1SampleFixture(6), index, data);
  CMk1Converter c;
  ASSERT_EQ(c.LoadAndConvertBytes(index, data), 0) << c.ConvertError().Describe();
  CMarkerFile marker;
  marker.Reset();
  marker.CreateLayers(10, 120.0f, 1000.0f);
  ASSERT_EQ(ConvertOldMarkerMk1(c, marker).Dropped(), 0);
  const CPlacedPieceList& pieces = marker.GetLayer(0)->GetPieces();
  ASSERT_EQ(pieces.GetCount(), 6);
  EXPECT_FLOAT_EQ(marker.GetLayer(0)->GetWidth(), 150.0f);
  for (int k = 0; k < pieces.GetCount(); ++k) {
    SCOPED_TRACE(k);
    CPlacedPiece* p = pieces.GetAt(k);
    CBoundBox shapes;
    // The qualified call measures the shapes of the piece, while the plain call below gives the
    // box of its outline. The two agree only if shapes and outline were moved in the same way.
    p->CShapeGroup::GetBoundingBox(shapes);
    const CBoundBox outline = p->GetBoundingBox();
    EXPECT_NEAR(shapes.xmin, outline.xmin, 1e-3);
    EXPECT_NEAR(shapes.ymin, outline.ymin, 1e-3);
    EXPECT_NEAR(shapes.xmax, outline.xmax, 1e-3);
    EXPECT_NEAR(shapes.ymax, outline.ymax, 1e-3);
    EXPECT_NEAR(p->GetTransform().GetAngle(), 0.0f, 1e-3);
  }
}

TEST(OldMarkerConvert, ElementRecordsStoreOnlyTypesAboveZero) {
  // Three 16-bit words 3, 12 and 7, then 'M' as a fourth, then a 32-bit value, each with the low
  // byte first: 4, 0, 1, 0 reads as 0x10004.
  const uint8_t head[12] = {3, 0, 12, 0, 7, 0, 'M', 0, 4, 0, 1, 0};
  for (int16_t type : {int16_t{0}, int16_t{-3}, int16_t{2}}) {
    SCOPED_TRACE(type);
    CMkElement e;
    const std::vector<uint8_t> data(400, 0xAB);
    // Set returns 0 when it stores the element and 1 when it refuses it; a refused element keeps
    // the type -1.
    EXPECT_EQ(e.Set(type, data, {}), type > 0 ? 0 : 1);
    EXPECT_EQ(e.type, type > 0 ? type : -1);
    if (type > 0) {
      EXPECT_EQ(e.data[CMkElement::kDataBytes - 1], 0xAB);  // cut to its room
      EXPECT_EQ(e.header[0], 0);                           // a missing header is zeros
    }
  }
  CMkElement e;
  e.TakeStyleWords(head);
  EXPECT_EQ(e.styleWords[0], 3);
  EXPECT_EQ(e.styleWords[1], 12);
  EXPECT_EQ(e.styleWords[2], 7);
  EXPECT_EQ(e.markerValue, 'M');
  EXPECT_EQ(e.styleValue, 0x10004);
}
