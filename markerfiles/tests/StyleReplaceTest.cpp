#include "markerfiles/StyleReplace.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "marker/MarkerStyle.h"
#include "marker/PieceAction.h"
#include "marker/PlacedPiece.h"
#include "marker/StylePiece.h"
#include "markerfiles/PackageImport.h"
#include "markerfiles/PieceBuilding.h"
#include "markerfiles/tests/PackageKit.h"
#include "platform/sys/MessageBox.h"
#include "platform/tests/TempFolder.h"

using namespace markerfiles;

namespace {

// A marker of style 1 from a pattern of sizes "S" and "M", each with the 10 x 4 piece
// "Front" on the fabric "Shell" (layer 1), one set of each size there.
struct Marker {
  Marker() {
    MessageBoxHook::SetEcho(false);
    file.CreateLayers(50, 150, 1000);
    PieceGiven g;
    g.fabrics = {{"Shell", 1, 0}};
    WritePattern(Path("old.pac"), {"S", "M"}, g);
    auto style = std::make_unique<CMarkerStyle>();
    style->SetStyleNumber(1);
    EXPECT_EQ(LoadPackageIntoStyle(file, *style, Path("old.pac").c_str()), 0);
    const int32_t counts[2] = {1, 1}, flags[2] = {0, 0};
    style->SetSizeNames({CString("S"), CString("M")});
    style->SetLayerSets(1, counts, 1, flags);
    EXPECT_EQ(AddStyleToMarker(file, style), 0);
  }
  std::string Path(const char* name) const { return dir.Path() + "/" + name; }
  CMarkerLayer& Layer() const { return *file.GetLayer(0); }
  CMarkerStyle& Style() const { return *file.GetStyle(0); }
  CPlacedPiece* Serial(int32_t n) const { return Layer().GetPieces().FindBySerialNumber(n); }
  // The first laid piece of the size, as the marker was made.
  CPlacedPiece* OfSize(int32_t size) const {
    for (int i = 0; i < Layer().GetPieceCount(); ++i)
      if (Layer().GetPieces().GetAt(i)->GetSizeNumber() == size) return Layer().GetPieces().GetAt(i);
    return nullptr;
  }
  TempFolder dir;
  CMarkerFile file;
};

FPoint GrainCentre(const CPlacedPiece& p) {
  FPoint c{};
  EXPECT_EQ(p.GetGrainLineCenter(&c), 0);
  return c;
}

}  // namespace

TEST(StyleReplace, KeptPiecesTakeTheNewOutlineWhereTheyLayAndDroppedSizesLeave) {
  Marker m;
  ASSERT_EQ(m.Layer().GetPieceCount(), 2);
  CPlacedPiece* front = m.OfSize(1);
  CPlacedPiece* medium = m.OfSize(2);
  ASSERT_NE(front, nullptr);
  ASSERT_NE(medium, nullptr);
  const int32_t serial = front->GetSerialNumber();
  // Laid on bed 2, turned a quarter and flipped.
  for (auto* action : {new CPieceTransformAction(90.0f), new CPieceTransformAction(int32_t{1}),
                       new CPieceTransformAction(30.0f, 20.0f)}) {
    std::unique_ptr<CPieceAction> owned(action);
    action->SetTarget(front);
    front->DoAction(action);
  }
  front->SetBedNumber(2);
  const FPoint centre = GrainCentre(*front);
  const CPieceTransform before = front->GetTransform();

  // The new pattern names its sizes "s" and "XL" and its rectangle is 12 long; each
  // size has two pieces named "FRONT".
  PieceGiven g;
  g.name = "FRONT";
  g.width = 12;
  g.records = 2;
  g.fabrics = {{"Shell", 1, 0}};
  WritePattern(m.Path("new.pac"), {"s", "XL"}, g);
  ASSERT_EQ(ReplaceStylePattern(m.file, 0, m.Path("new.pac").c_str()), 0);

  CString size;
  m.Style().GetSizeName(2, size);
  EXPECT_STREQ(size.GetString(), "XL");
  EXPECT_STREQ(m.Style().GetFilePath(), m.Path("new.pac").c_str());
  EXPECT_EQ(m.Style().GetSetCount(1, 1), 1);  // "S" and "s" are one size
  EXPECT_EQ(m.Style().GetSetCount(1, 2), 0);  // "M" is gone: "XL" starts without sets

  // The S piece lies as it lay, with the new outline: 12 long across the fabric now.
  ASSERT_EQ(m.Serial(serial), front);
  EXPECT_TRUE(front->IsPlaced());
  EXPECT_EQ(front->GetBedNumber(), 2);
  const FPoint after = GrainCentre(*front);
  EXPECT_NEAR(after.x, centre.x, 1e-3);
  EXPECT_NEAR(after.y, centre.y, 1e-3);
  EXPECT_FLOAT_EQ(front->GetTransform().GetAngle(), before.GetAngle());
  EXPECT_EQ(front->GetTransform().GetFlip(), before.GetFlip());
  const CBoundBox box = front->GetBoundingBox();
  EXPECT_NEAR(box.GetWidth(), 4, 1e-3);
  EXPECT_NEAR(box.GetHeight(), 12, 1e-3);
  EXPECT_STREQ(front->GetStylePiece()->GetName().GetString(), "FRONT");

  // The M piece left the marker.
  EXPECT_FALSE(medium->IsPlaced());

  // The second "FRONT" of size s came in as a new piece, off the fabric; XL's pieces
  // are in the style but have no set to be laid in.
  ASSERT_EQ(m.Style().GetPieceCount(), 4);
  ASSERT_EQ(m.Layer().GetPieceCount(), 3);
  const CPlacedPiece* added = m.Layer().GetPieces().GetAt(2);
  EXPECT_EQ(added->GetSizeNumber(), 1);
  EXPECT_EQ(added->GetPieceNumber(), 2);
  EXPECT_EQ(added->GetBedNumber(), 0);
  int32_t counts[4];
  front->GetStylePiece()->GetLayerPlacedCounts(1, counts);
  EXPECT_EQ(counts[0], 1);  // one normal left piece on a bed
}

TEST(StyleReplace, ACutPieceComesBackWholeOffTheFabricAndItsPartsVanish) {
  Marker m;
  CStylePiece* front = m.Style().GetPiece(0);
  ASSERT_EQ(front->GetSizeNumber(), 1);
  front->SetId(5);
  front->SetLevel(1);
  auto part = std::make_unique<CStylePiece>();
  part->CopyFrom(*front);
  part->SetParentId(5);
  part->SetId(6);
  part->SetPieceNumber(7);
  CStylePiece* partPiece = part.get();
  m.Style().AddPiece(std::move(part));
  CPlacedPiece* whole = m.OfSize(1);
  whole->SetPairBase(1);
  whole->SetPairNumber(3);
  whole->SetBedNumber(1);
  auto laidPart = std::make_unique<CPlacedPiece>();
  laidPart->CopyFrom(*whole);
  laidPart->SetPieceNumber(7);
  laidPart->SetSerialNumber(9);
  laidPart->SetPairBase(0);
  laidPart->SetStylePiece(partPiece);
  m.Layer().AddPiece(std::move(laidPart));

  PieceGiven g;
  g.fabrics = {{"Shell", 1, 0}};
  WritePattern(m.Path("same.pac"), {"S", "M"}, g);
  ASSERT_EQ(ReplaceStylePattern(m.file, 0, m.Path("same.pac").c_str()), 0);

  EXPECT_EQ(m.Style().GetPieceCount(), 2);
  for (int i = 0; i < m.Style().GetPieceCount(); ++i) EXPECT_EQ(m.Style().GetPiece(i)->GetParentId(), 0);
  EXPECT_EQ(front->GetId(), 0);
  EXPECT_EQ(front->GetLevel(), 0);
  EXPECT_TRUE(whole->IsPlaced());
  EXPECT_EQ(whole->GetBedNumber(), 0);
  EXPECT_EQ(whole->GetPairBase(), 0);
  EXPECT_EQ(whole->GetPairNumber(), 0);
  EXPECT_FALSE(m.Serial(9)->IsPlaced());
}

TEST(StyleReplace, AFailedLoadOrAMissingStyleChangesNothing) {
  Marker m;
  CMarkerStyle scratch;
  EXPECT_EQ(MergeReloadedStyle(m.file, 3, scratch), 1);
  EXPECT_EQ(ReplaceStylePattern(m.file, 0, m.Path("missing.pac").c_str()), 1);
  EXPECT_EQ(ReplaceStylePattern(m.file, 0, m.Path("old.pa1").c_str()), 1);
  EXPECT_EQ(m.Style().GetPieceCount(), 2);
  EXPECT_TRUE(m.OfSize(2)->IsPlaced());
}
