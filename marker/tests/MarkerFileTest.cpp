// The marker document: layers and their numbering, the current layer and its undo,
// styles, linking placed pieces to their style pieces, and the counting helpers.
#include <gtest/gtest.h>

#include <string>

#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "marker/PlacedPiece.h"
#include "marker/StylePiece.h"
#include "pattern/Shape.h"

namespace {

TEST(MarkerFileTest, CreateLayersGivesNumberedFabrics) {
  CMarkerFile file;
  file.CreateLayers(50, 120.0f, 1000.0f);
  ASSERT_EQ(file.GetLayerCount(), 50);
  for (int i : {0, 24, 49}) {
    SCOPED_TRACE(i);
    const CMarkerLayer* layer = file.GetLayer(i);
    EXPECT_EQ(layer->GetLayerNumber(), i + 1);
    EXPECT_EQ(layer->GetWidth(), 120.0f);
    EXPECT_EQ(layer->GetLength(), 1000.0f);
    EXPECT_EQ(layer->GetBedCount(), 1);
    EXPECT_EQ(layer->IsInUse(), 0);
    EXPECT_EQ(layer->GetOwner(), &file);
  }
  EXPECT_EQ(file.GetLayer(50), nullptr);
  file.CreateLayers(60, 100.0f, 10.0f);
  EXPECT_EQ(file.GetLayerCount(), 50);
}

TEST(MarkerFileTest, CurrentLayerAndItsHistory) {
  CMarkerFile file;
  file.SetCurrentLayerNumber(0);
  file.SetCurrentLayerNumber(51);
  EXPECT_EQ(file.GetCurrentLayerNumber(), 1);
  file.SetCurrentLayerNumber(50);
  EXPECT_EQ(file.GetCurrentLayerNumber(), 50);
  file.Reset();
  EXPECT_EQ(file.GetCurrentLayer(), nullptr);
  EXPECT_EQ(file.Undo(), 1);
  EXPECT_FALSE(file.CanUndo());
  file.CreateLayers(3, 120, 1000);
  file.GetLayer(2)->SetInUse(1);
  EXPECT_EQ(file.GetFirstUsedLayerNumber(), 3);
  EXPECT_EQ(file.GetUsedLayerNumber(0), 3);
  EXPECT_EQ(file.GetUsedLayerNumber(1), -1);
  EXPECT_EQ(file.FindUsedLayerIndex(3), 0);
  EXPECT_EQ(file.FindUsedLayerIndex(-3), -1);
  file.GetLayer(1)->SetName(CString("Denim"));
  EXPECT_EQ(file.FindLayerByName(CString("DENIM")), 2);
}

TEST(MarkerFileTest, LabelHeightAndHeaderTexts) {
  CMarkerFile file;
  EXPECT_EQ(file.GetDefaultValue(), 5.0f);
  file.SetDefaultValue(-2.5f);
  EXPECT_EQ(file.GetDefaultValue(), 0.0f);
  file.SetHeaderText(2, std::string(40, 'h').c_str());
  EXPECT_EQ(std::string(file.GetHeaderText(2)), std::string(19, 'h'));
  EXPECT_EQ(file.GetHeaderText(4), nullptr);
}

struct LinkFixture {
  CMarkerFile file;
  CMarkerStyle* style = new CMarkerStyle;
  LinkFixture() {
    file.CreateLayers(2, 120, 1000);
    style->SetStyleNumber(1);
    file.AddStyle(std::unique_ptr<CMarkerStyle>(style));
  }
  CStylePiece* StylePiece(int piece, int size, int side, int id) {
    CStylePiece* p = style->NewPiece();
    p->GetKey().Set(1, piece, size, side);
    p->SetUsed(true);
    p->SetId(id);
    return p;
  }
  CPlacedPiece* Placed(int layer, int piece, int size, int pair, int id) {
    auto* p = new CPlacedPiece;
    CPieceKey key;
    key.Set(1, piece, size, 1);
    p->SetKey(key);
    p->SetPairNumber(pair);
    p->SetStylePieceId(id);
    file.GetLayer(layer - 1)->AddPiece(std::unique_ptr<CPlacedPiece>(p));
    return p;
  }
};

TEST(MarkerFileTest, LinkPiecesByKeyOrByStylePieceId) {
  LinkFixture f;
  CStylePiece* whole = f.StylePiece(2, 3, 2, 0);
  CStylePiece* part = f.StylePiece(2, 3, 1, 7);
  CPlacedPiece* byKey = f.Placed(1, 2, 3, 0, 0);
  CPlacedPiece* byId = f.Placed(2, 2, 3, 3, 7);
  CPlacedPiece* orphan = f.Placed(2, 2, 3, 4, 99);
  f.file.LinkPieces();
  EXPECT_EQ(byKey->GetStylePiece(), whole);
  EXPECT_EQ(byId->GetStylePiece(), part);
  EXPECT_EQ(orphan->GetStylePiece(), nullptr);
  EXPECT_EQ(f.file.GetHighestPairNumber(), 3);
  f.file.Clear();
  EXPECT_EQ(f.file.GetHighestPairNumber(), 0);
  EXPECT_EQ(f.file.GetStyleCount(), 0);
  EXPECT_EQ(f.file.GetLayerCount(), 2);
  EXPECT_FALSE(f.file.HasPieces());
}

// The look-up built once per style must pass over what a scan of the style's list
// passes over: unused style pieces and those keyed to another style number.
TEST(MarkerFileTest, LinkPiecesPassesOverUnusedAndForeignStylePieces) {
  LinkFixture f;
  CStylePiece* unused = f.StylePiece(5, 1, 1, 4);
  unused->SetUsed(false);
  CStylePiece* foreign = f.StylePiece(5, 1, 1, 4);
  foreign->GetKey().Set(2, 5, 1, 1);
  CStylePiece* used = f.StylePiece(5, 1, 2, 4);
  CStylePiece* later = f.StylePiece(5, 1, 1, 4);
  CPlacedPiece* byKey = f.Placed(1, 5, 1, 0, 0);
  CPlacedPiece* byId = f.Placed(1, 5, 1, 1, 4);
  CPlacedPiece* none = f.Placed(1, 6, 1, 0, 0);
  f.file.LinkPieces();
  EXPECT_EQ(byKey->GetStylePiece(), used);
  EXPECT_EQ(byId->GetStylePiece(), used);
  EXPECT_NE(byKey->GetStylePiece(), later);
  EXPECT_EQ(none->GetStylePiece(), nullptr);
}

TEST(MarkerFileTest, MaxPieceNumberAndSizeCounts) {
  LinkFixture f;
  EXPECT_EQ(f.file.GetMaxPieceNumber(9, 2), -1);
  EXPECT_EQ(f.file.GetMaxPieceNumber(1, 2), 0);
  f.StylePiece(4, 1, 1, 0)->SetLayerUsed(1, 1);
  CStylePiece* unused = f.StylePiece(6, 1, 1, 0);
  unused->SetUsed(false);
  f.StylePiece(4, 2, 1, 0)->SetLayerUsed(1, 1);
  EXPECT_EQ(f.file.GetMaxPieceNumber(1, 1), 4);
  EXPECT_EQ(f.file.GetMaxPieceNumber(1, 0), 6);
  EXPECT_EQ(f.file.GetMaxPieceNumber(1, 2), 6);

  std::vector<CString> names = {CString("S"), CString("M")};
  f.style->SetSizeNames(names);
  const int32_t counts[2] = {2, 0};
  const int32_t flags[2][2] = {{0, 1}, {0, 0}};
  f.style->SetLayerSets(1, counts, 2, &flags[0][0]);
  CSizeCountArray sizes;
  CStylePieceList used, distinct;
  EXPECT_EQ(f.file.CollectSizeCounts(sizes, used, distinct), 1);
  EXPECT_EQ(sizes[0].sizeNumber, 1);
  EXPECT_EQ(sizes[0].firstCount, 1);
  EXPECT_EQ(sizes[0].secondCount, 1);
  EXPECT_EQ(std::string(sizes[0].name), "S");
  EXPECT_EQ(used.GetCount(), 2);
  EXPECT_EQ(distinct.GetCount(), 1);
  f.file.SetCurrentStyleIndex(3);
  EXPECT_EQ(f.file.CollectSizeCounts(sizes, used, distinct), -1);
}

TEST(MarkerLayerDescriptionTest, NamesTheSizesWithSetsInTheLayer) {
  const struct { const char* path; const char* want; } rows[] = {
      {"C:\\Styles\\Shirt01.pac", "Shirt01:S*2;"}, {"C:\\Styles\\Shirt01", "Shirt01:S*2;"},
      {"Shirt01.v2.pac", "Shirt01:S*2;"}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.path);
    CMarkerFile file;
    file.CreateLayers(3, 120, 1000);
    auto* style = new CMarkerStyle;
    style->SetFilePath(r.path);
    style->SetSizeNames({CString("S"), CString("M")});
    const int32_t counts[2] = {2, 0};
    const int32_t flags[2][2] = {{0, 1}, {0, 0}};
    style->SetLayerSets(2, counts, 2, &flags[0][0]);
    file.AddStyle(std::unique_ptr<CMarkerStyle>(style));
    CString text;
    ASSERT_EQ(file.GetLayer(1)->BuildDescription(text), 0);
    EXPECT_EQ(std::string(text.GetString()), r.want);
    EXPECT_EQ(std::string(file.GetLayer(1)->GetDescription().GetString()), r.want);
    ASSERT_EQ(file.GetLayer(0)->BuildDescription(text), 0);
    EXPECT_EQ(std::string(text.GetString()), "Shirt01:");
  }
  CMarkerLayer orphan;
  CString text("kept");
  EXPECT_EQ(orphan.BuildDescription(text), 1);
  EXPECT_EQ(std::string(text.GetString()), "kept");
}

}  // namespace
