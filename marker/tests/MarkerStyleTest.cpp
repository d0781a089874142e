// Marker styles: fields, sizes, set lists, the style actions, the pieces kept on
// saving, and the document's style and layer lists.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "marker/MarkerStyle.h"
#include "marker/PlacedPiece.h"
#include "marker/StylePiece.h"
#include "pattern/Shape.h"

namespace {

// Names the sizes by single letters from S on, so 3 sizes are "S", "T" and "U". The style is
// changed in place; the returned pointer is the same object.
CMarkerStyle* StyleWithSizes(CMarkerStyle& style, int sizes) {
  std::vector<CString> names;
  for (int i = 0; i < sizes; ++i) names.push_back(CString(std::string(1, static_cast<char>('S' + i)).c_str()));
  style.SetSizeNames(names);
  return &style;
}

TEST(MarkerStyleTest, TextFieldsAreCutToTheirWidth) {
  CMarkerStyle style;
  // Both texts are longer than their fields: 70 characters are cut to 63 and 300 to 255, without
  // an error.
  const std::string longName(70, 'n');
  style.SetStyleName(longName.c_str());
  EXPECT_EQ(std::string(style.GetStyleName()), std::string(63, 'n'));
  const std::string longPath(300, 'p');
  style.SetFilePath(longPath.c_str());
  EXPECT_EQ(std::string(style.GetFilePath()).size(), 255u);
  // A value out of range is ignored and the old 0 stays; 1 is taken.
  style.SetNotchCut(2);
  EXPECT_EQ(style.GetNotchCut(), 0);
  style.SetNotchCut(1);
  EXPECT_EQ(style.GetNotchCut(), 1);
}

TEST(MarkerStyleTest, SizeNames) {
  CMarkerStyle style;
  StyleWithSizes(style, 3);
  CString name;
  // Sizes count from 1 here, so 2 is "T". A number past the last size answers 1 and also empties
  // the name, which still held "T".
  EXPECT_EQ(style.GetSizeName(2, name), 0);
  EXPECT_EQ(name, CString("T"));
  EXPECT_EQ(style.GetSizeName(4, name), 1);
  EXPECT_TRUE(name.IsEmpty());
  // This search answers an index from 0, unlike the size numbers above, and the size count, 3,
  // when nothing matches. Case matters, so "u" is not found.
  EXPECT_EQ(style.FindSizeName("U"), 2);
  EXPECT_EQ(style.FindSizeName("u"), 3);
}

TEST(MarkerStyleTest, SetListsCountAndFind) {
  CMarkerStyle style;
  StyleWithSizes(style, 2);
  const int32_t counts[2] = {3, -1};
  // One row of flags per size, passed on as a flat array with the row length 3 as its own
  // argument.
  const int32_t flags[2][3] = {{0, 1, 2}, {0, 0, 0}};
  ASSERT_EQ(style.SetLayerSets(4, counts, 3, &flags[0][0]), 0);
  EXPECT_EQ(style.SetLayerSets(51, counts, 3, &flags[0][0]), 1);
  int32_t sets[2];
  // Size 1 has the flags 0, 1 and 2: one is zero and two are not, which are the two counts
  // answered.
  EXPECT_EQ(style.CountSets(4, 1, sets), 0);
  EXPECT_EQ(sets[0], 1);
  EXPECT_EQ(sets[1], 2);
  std::vector<std::pair<int32_t, int32_t>> records;
  style.GetSetCountsOfLayer(4, records);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0], std::make_pair(1, 1));
  // A set count of -1 means size 2 has no set list, so counting its sets fails.
  EXPECT_EQ(style.CountSets(4, 2, sets), 1);
  EXPECT_FALSE(style.HasSetList(4, 2));
  EXPECT_TRUE(style.HasSetList(4, 1));
  EXPECT_EQ(style.GetLayerSetTotal(4), 2);
  // Flags answer -1 for a layer or a set out of range. Sets count from 1: set 2 holds the flag 1,
  // and set 4 is past the last.
  EXPECT_EQ(style.GetSetFlag(51, 1, 1), -1);
  EXPECT_EQ(style.GetSetFlag(4, 1, 4), -1);
  EXPECT_EQ(style.GetSetFlag(4, 1, 2), 1);
  // A size without sets answers apart from "not found" and from every set number.
  EXPECT_EQ(style.FindSetOfValue(4, 2, 0), -2);
  EXPECT_EQ(style.FindSetOfValue(4, 1, 7), -1);

  // Only size 1 has sets in this layer, so there is a row of flags for it alone.
  const int32_t f2[3] = {1, 0, 1};
  const int32_t c2[2] = {3, 0};
  style.SetLayerSets(5, c2, 3, f2);
  // Sets 1 and 3 both hold the value 1, and the answer is the last of them.
  EXPECT_EQ(style.FindSetOfValue(5, 1, 1), 3);
  // Takes size 2 from 0 sets to 2. Adding 0 sets, or adding to a size 3 that the style does not
  // have, is refused with 1.
  EXPECT_EQ(style.AddSets(5, 2, 1, 2), 0);
  EXPECT_EQ(style.GetSetCount(5, 2), 2);
  EXPECT_EQ(style.AddSets(5, 2, 1, 0), 1);
  EXPECT_EQ(style.AddSets(5, 3, 1, 1), 1);
}

TEST(MarkerStyleTest, SetCountIfPlacedNeedsAPieceCountInTheLayer) {
  CMarkerStyle style;
  StyleWithSizes(style, 1);
  const int32_t counts[1] = {2};
  style.SetLayerSets(3, counts, 0, nullptr);
  CStylePiece* p = style.NewPiece();
  EXPECT_TRUE(style.IsModified());
  p->SetUsed(true);
  p->GetKey().Set(1, 1, 1, 1);
  // The set count of 2 is there already, but the answer stays 0 until a used piece of this size
  // has a quantity in the layer.
  EXPECT_EQ(style.GetSetCountIfPlaced(3, 1), 0);
  p->SetLayerQuantity(3, 0, 1);
  EXPECT_EQ(style.GetSetCountIfPlaced(3, 1), 2);
}

TEST(MarkerStyleTest, CopyFromIsDeepAndEqual) {
  CMarkerStyle style;
  StyleWithSizes(style, 2);
  style.SetStyleNumber(4);
  style.SetStyleName("Shirt01");
  const int32_t counts[2] = {1, 2};
  style.SetLayerSets(1, counts, 0, nullptr);
  style.NewPiece()->SetName("Back");
  CMarkerStyle copy;
  copy.CopyFrom(style);
  EXPECT_EQ(copy.GetStyleNumber(), 4);
  EXPECT_EQ(std::string(copy.GetStyleName()), "Shirt01");
  EXPECT_EQ(copy.GetSetCount(1, 2), 2);
  ASSERT_EQ(copy.GetPieceCount(), 1);
  // The copy must own pieces of its own; a shared pointer would be deleted by both styles.
  EXPECT_NE(copy.GetPiece(0), style.GetPiece(0));
  EXPECT_EQ(copy.GetPiece(0)->GetName(), CString("Back"));
}

TEST(MarkerStyleActionTest, AddPieceUndoTakesThePieceOfThatPieceAndSize) {
  CMarkerStyle style;
  CStylePiece* first = style.NewPiece();
  first->GetKey().Set(1, 1, 1, 1);
  auto* added = new CStylePiece;
  added->GetKey().Set(1, 2, 3, 1);
  // The action owns the piece from here on, but `added` still points to it, so the test can follow
  // the same object from owner to owner.
  CStyleAddPieceAction action{std::unique_ptr<CStylePiece>(added)};
  added->GetKey().SetSide(2);  // the side is not compared
  style.Redo(&action);
  ASSERT_EQ(style.GetPieceCount(), 2);
  EXPECT_EQ(style.GetPiece(1), added);
  // Ownership moves with each call: after Redo the style holds the piece and the action nothing,
  // after Undo the reverse. At no point may both hold it.
  EXPECT_EQ(action.m_piece, nullptr);
  style.Undo(&action);
  EXPECT_EQ(style.GetPieceCount(), 1);
  EXPECT_EQ(action.m_piece.get(), added);
  style.Redo(&action);
  EXPECT_EQ(style.GetPiece(1), added);
}

// Catches a piece owned twice: redoing an add of a piece the style already holds
// must leave the style its one owner, not the action as well (a second delete).
TEST(MarkerStyleActionTest, RedoOfAPieceAlreadyInTheStyleKeepsOneOwner) {
  CMarkerStyle style;
  CStylePiece* held = style.NewPiece();
  held->GetKey().Set(1, 2, 3, 1);
  {
    // Until Redo runs, the style and the action both own `held`. The block ends the action's life
    // before the checks that follow, so a piece still held by it would be deleted here.
    CStyleAddPieceAction action{std::unique_ptr<CStylePiece>(held)};
    style.Redo(&action);
    EXPECT_EQ(action.m_piece, nullptr);
  }
  ASSERT_EQ(style.GetPieceCount(), 1);
  EXPECT_EQ(style.GetPiece(0), held);
  EXPECT_EQ(style.GetPiece(0)->GetPieceNumber(), 2);
}

TEST(MarkerStyleActionTest, SetFlagsActionExchangesThroughTheHistory) {
  CMarkerStyle style;
  StyleWithSizes(style, 1);
  const int32_t counts[1] = {2};
  const int32_t flags[2] = {0, 0};
  style.SetLayerSets(2, counts, 2, flags);
  CMarkerLayer layer;
  const int32_t newFlags[3] = {1, 1, 0};
  // The layer keeps the history while the style is what changes. Three flags replace two, so the
  // set count rises from 2 to 3, and undoing must bring back the count as well as the flags.
  ASSERT_EQ(layer.RecordStyleAction(&style, std::make_unique<CStyleSetFlagsAction>(2, 1, 3, newFlags)), 0);
  layer.CommitStep();
  EXPECT_EQ(style.GetSetCount(2, 1), 3);
  EXPECT_EQ(style.GetSetFlag(2, 1, 1), 1);
  layer.Undo();
  EXPECT_EQ(style.GetSetCount(2, 1), 2);
  EXPECT_EQ(style.GetSetFlag(2, 1, 1), 0);

  // The style has one size, so size 5 finds no target, and the action must keep its own single
  // flag instead of exchanging it.
  CStyleSetFlagsAction missing(2, 5, 1, newFlags);
  style.Redo(&missing);
  EXPECT_EQ(missing.m_flags.GetCount(), 1);
}

TEST(MarkerStyleTest, PiecesToSaveKeepUsedCutParts) {
  CMarkerFile file;
  auto* style = new CMarkerStyle;
  file.AddStyle(std::unique_ptr<CMarkerStyle>(style));
  CStylePiece* whole = style->NewPiece();
  whole->SetId(3);
  // Parts 5, 6 and 7 are all children of piece 3 at level 1; only what is placed in a layer tells
  // them apart.
  CStylePiece* a = style->NewPiece();
  a->SetId(5); a->SetParentId(3); a->SetLevel(1);
  CStylePiece* b = style->NewPiece();
  b->SetId(6); b->SetParentId(3); b->SetLevel(1);
  CStylePiece* unused = style->NewPiece();
  unused->SetId(7); unused->SetParentId(3); unused->SetLevel(1);
  CStylePiece* skipped = style->NewPiece();
  skipped->SetLevel(-1);

  CStylePieceList out;
  // With nothing placed, only the whole piece is kept; the parts and the piece of level -1 are
  // left out.
  EXPECT_EQ(style->SelectPiecesToSave(out), 1);
  auto* piece = new CPlacedPiece;
  piece->SetStylePieceId(6);
  piece->SetPlaced(true);
  file.CreateLayers(2, 120, 1000);
  file.GetLayer(1)->AddPiece(std::unique_ptr<CPlacedPiece>(piece));
  // Placing part 6 brings in part 5 as well, though it is not placed, while part 7 stays out. The
  // used part comes ahead of the other. The list was filled by the call before, so it must be
  // emptied first for `b` to stand at index 1.
  ASSERT_EQ(style->SelectPiecesToSave(out), 3);
  EXPECT_EQ(out.GetAt(0), whole);
  EXPECT_EQ(out.GetAt(1), b);
  EXPECT_EQ(out.GetAt(2), a);
}

TEST(MarkerStyleListTest, AddKeepsNumbersUnique) {
  CMarkerStyleList list;
  auto a = std::make_unique<CMarkerStyle>(), b = std::make_unique<CMarkerStyle>();
  a->SetStyleNumber(3);
  b->SetStyleNumber(3);
  // Taken before the move, which leaves `a` null.
  CMarkerStyle* first = a.get();
  EXPECT_EQ(list.Add(std::move(a)), 0);
  // The answer is the index of the style already there, so a caller cannot tell from it that its
  // own style was dropped.
  EXPECT_EQ(list.Add(std::move(b)), 0);  // the second of number 3 is dropped
  EXPECT_EQ(list.GetCount(), 1);
  EXPECT_EQ(list.FindByNumber(3), first);
  EXPECT_EQ(list.Remove(first), 1);
  EXPECT_EQ(list.GetCount(), 0);
}

TEST(MarkerLayerListTest, AddNumbersNamesAndLimit) {
  CMarkerLayerList list;
  auto make = [](const char* name) {
    auto layer = std::make_unique<CMarkerLayer>();
    layer->SetName(CString(name));
    return layer;
  };
  EXPECT_EQ(list.Add(make("Cotton")), 0);
  EXPECT_EQ(list.Add(make("COTTON")), 0);  // a same-named layer is dropped
  EXPECT_EQ(list.Add(make("")), 1);
  EXPECT_EQ(list.Add(make("")), 2);
  // Layer numbers are the index plus one. The dropped layer used up no number.
  EXPECT_EQ(list.GetAt(2)->GetLayerNumber(), 3);
  // This search ignores case and answers the layer number, not the index: "Cotton" at index 0
  // gives 1. IndexOfNumber leads back from a number to an index.
  EXPECT_EQ(list.FindByName(CString("cotton")), 1);
  EXPECT_EQ(list.FindByName(CString("")), 2);
  EXPECT_EQ(list.IndexOfNumber(3), 2);
  while (list.GetCount() < 50) list.Add(make(""));
  // The list takes 50 layers at most; a further one is refused with -1.
  EXPECT_EQ(list.Add(make("")), -1);
  EXPECT_EQ(list.Add(nullptr), -1);
  list.GetAt(4)->SetInUse(1);
  // Answers the layer number, so the layer at index 4 gives 5.
  EXPECT_EQ(list.GetFirstUsed(), 5);
}

}  // namespace
