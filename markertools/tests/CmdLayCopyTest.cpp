// Copies of placed pieces into other layers and within the layer: the set a copy takes
// in the target (a missing one appended once), the move out of the current layer, the
// copies of every size, a cut piece's family copied once under fresh pair numbers, the
// refusals, and the one undo step of each layer that gives its bytes back.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/FileStream.h"
#include "marker/LayerBeds.h"
#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "marker/MarkerStyle.h"
#include "marker/PlacedPiece.h"
#include "marker/StylePiece.h"
#include "markertools/CmdCutPartByLn.h"
#include "markertools/CmdLayCopy.h"
#include "markertools/tests/BoxPieces.h"

namespace {

using markertools::CopyToLayers;
using markertools::CopyWithinLayer;
using markertools::LayerCopyRequest;

// Copies pieces between the layers of a small marker file and checks the sets, quotas, pair
// numbers and undo steps that result. SetUp builds three layers and one style with three sizes,
// Place puts boxes in layer 1, and Added picks out the copies, which are appended behind the
// pieces already there. The main check is Bytes: the saved file is compared before a copy and
// after its undo. Undo works on the current layer, so the tests select the target layer first and
// return to layer 1 before they save again.
class LayCopyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    file.CreateLayers(3, 100, 300);
    for (int l = 0; l < 3; ++l) file.GetLayer(l)->SetInUse(1);
    file.SetCurrentLayerNumber(1);
    // The raw pointer is kept before ownership moves into the file; the style pieces below are
    // handled the same way. These pointers stay valid only as long as the file holds the style.
    auto owned = std::make_unique<CMarkerStyle>();
    style = owned.get();
    style->SetStyleNumber(1);
    style->SetSizeNames({"S", "M", "L"});
    file.AddStyle(std::move(owned));
    for (int size = 1; size <= 3; ++size) {
      auto sp = std::make_unique<CStylePiece>();
      CPieceKey key;
      key.Set(1, 1, size, 1);
      sp->SetKey(key);
      sp->SetUsed(true);
      sp->SetLayerUsed(1, 1);
      stylePieces.push_back(sp.get());
      style->AddPiece(std::move(sp));
    }
    // Two normal sets of each size in layer 1; one reversed set of size S in layer 2;
    // no set in layer 3.
    const int32_t counts1[3] = {2, 2, 2}, counts2[3] = {1, 0, 0}, counts3[3] = {0, 0, 0};
    const int32_t normal[6] = {0, 0, 0, 0, 0, 0}, reversed[6] = {1, 0, 0, 0, 0, 0};
    style->SetLayerSets(1, counts1, 2, normal);
    style->SetLayerSets(2, counts2, 2, reversed);
    style->SetLayerSets(3, counts3, 2, normal);
    for (int l = 1; l <= 3; ++l) file.GetLayer(l - 1)->SetSetCount(2);
  }
  CMarkerLayer* Layer(int number) { return file.GetLayer(number - 1); }
  // The serial number is the file's last one plus 1 and is stored back, so each box gets a fresh
  // number and the copies are numbered after it. Sizes count from 1, the vector from 0.
  CPlacedPiece* Place(int size, int set, float x0, float y0, float x1, float y1) {
    CPlacedPiece* p = PlaceBoxPiece(*Layer(1), file.GetLastSerialNumber() + 1, x0, y0, x1, y1);
    file.SetLastSerialNumber(p->GetSerialNumber());
    p->SetKey(stylePieces[size_t(size - 1)]->GetKey());
    p->SetStylePiece(stylePieces[size_t(size - 1)]);
    p->SetSetNumber(set);
    AddNetRectangle(*p, x0, y0, x1, y1);
    return p;
  }
  std::string Bytes() {
    // Statistics are recalculated before saving, so that figures derived from the pieces cannot
    // differ merely because one of the two saves came before a recalculation.
    for (int l = 0; l < 3; ++l) file.GetLayer(l)->Beds().RecalcStatistics();
    CFileStream out;
    out.OpenMemory();
    if (file.Save(out) != 0) return "<failed>";
    const auto bytes = out.Writer()->Bytes();
    return std::string(bytes.begin(), bytes.end());
  }
  // The pieces of the layer added after the first `from`.
  std::vector<CPlacedPiece*> Added(int layer, int from) {
    std::vector<CPlacedPiece*> out;
    for (int i = from; i < Layer(layer)->GetPieceCount(); ++i) out.push_back(Layer(layer)->GetPieces().GetAt(i));
    return out;
  }
  // A selection of the pieces; it points at them only.
  struct Selection {
    Selection(std::initializer_list<CPlacedPiece*> pieces) {
      for (CPlacedPiece* p : pieces) list.Add(p);
    }
    // Empties the list before its own destructor runs, because the pieces belong to the layers and
    // must outlive the selection.
    ~Selection() { list.RemoveAll(); }
    operator const CPlacedPieceList&() const { return list; }
    CPlacedPieceList list;
  };

  CMarkerFile file;
  CMarkerStyle* style = nullptr;
  std::vector<CStylePiece*> stylePieces;
};

// Two rounds of the same copy: the first appends the missing normal set as set 2 of layer 2, and
// the second must find and reuse it.
TEST_F(LayCopyTest, ACopyTakesTheTargetsSetOfItsFlagAppendingOneOnce) {
  CPlacedPiece* piece = Place(1, 1, 10, 10, 30, 30);
  const std::string original = Bytes();
  const Selection selection{piece};
  LayerCopyRequest request;
  request.targets = {2};
  request.copies = 1;
  int32_t start[4];
  stylePieces[0]->GetLayerQuotas(2, start);
  // The quota rises by one with each copy, while the set count goes from 2 to 3 in the first round
  // and then stays.
  const int32_t startQuota = start[0];
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    ASSERT_EQ(CopyToLayers(file, selection, request), markertools::kCopied);
    ASSERT_EQ(Layer(2)->GetPieceCount(), round);
    const CPlacedPiece* copy = Layer(2)->GetPieces().GetAt(round - 1);
    EXPECT_EQ(style->GetSetCount(2, 1), 2);  // the reversed set and one normal set after it
    EXPECT_EQ(style->GetSetFlag(2, 1, 2), 0);
    EXPECT_FLOAT_EQ(Layer(2)->GetSetCount(), 3);  // raised once only
    EXPECT_EQ(copy->GetSetNumber(), 2);
    EXPECT_EQ(copy->GetLayerNumber(), 2);
    EXPECT_EQ(copy->GetBedNumber(), 0);
    EXPECT_TRUE(copy->IsPlaced());
    EXPECT_EQ(copy->GetTriState(), 1);
    EXPECT_GT(copy->GetSerialNumber(), piece->GetSerialNumber());
    EXPECT_GT(stylePieces[0]->GetLayerUsed(2), 0);
    int32_t quotas[4];
    stylePieces[0]->GetLayerQuotas(2, quotas);
    EXPECT_EQ(quotas[0], startQuota + round);  // side 1 of a normal set
    int32_t second = 0, first = 0;
    stylePieces[0]->GetLayerQuantity(2, &second, &first);
    EXPECT_EQ(first, 1);
  }
  EXPECT_TRUE(piece->IsPlaced());  // a copy leaves the piece where it is
  // Each copy was one step of layer 2, so two undos there remove both copies and the appended set.
  // The first save was made with layer 1 current, hence the switch back before comparing.
  file.SetCurrentLayerNumber(2);
  ASSERT_EQ(file.Undo(), 0);
  ASSERT_EQ(file.Undo(), 0);
  file.SetCurrentLayerNumber(1);
  EXPECT_TRUE(Bytes() == original);
}

// With two targets the piece gets a copy in each but leaves layer 1 in a single step.
TEST_F(LayCopyTest, AMoveTakesThePieceOutOfTheCurrentLayer) {
  CPlacedPiece* piece = Place(2, 1, 10, 10, 30, 30);
  const std::string original = Bytes();
  LayerCopyRequest request;
  request.targets = {2, 3};
  request.mode = LayerCopyRequest::kMove;
  ASSERT_EQ(CopyToLayers(file, Selection{piece}, request), markertools::kCopied);
  EXPECT_FALSE(piece->IsPlaced());
  EXPECT_EQ(piece->GetBedNumber(), 0);
  EXPECT_EQ(Layer(2)->GetPieceCount(), 1);
  EXPECT_EQ(Layer(3)->GetPieceCount(), 1);
  EXPECT_LE(stylePieces[1]->GetLayerUsed(1), 0);  // its last piece left the layer
  EXPECT_EQ(Layer(1)->GetCurrentStep(), 1);  // it left the current layer once
  // The order shows how the move ran: the copy into layer 2, the removal from layer 1, then the
  // copy into layer 3.
  for (int layer : {3, 1, 2}) {  // the steps in the reverse order they were made
    file.SetCurrentLayerNumber(layer);
    ASSERT_EQ(file.Undo(), 0) << layer;
  }
  file.SetCurrentLayerNumber(1);
  EXPECT_TRUE(Bytes() == original);
}

TEST_F(LayCopyTest, RefusedCopiesChangeNothing) {
  CPlacedPiece* piece = Place(1, 1, 10, 10, 30, 30);
  CPlacedPiece* whole = Place(1, 2, 90, 40, 110, 60);  // across the used end of 100
  // This box ends at x = 100 and sets the used end there, so that the piece from 90 to 110 lies
  // across it and can be cut.
  Place(1, 1, 0, 70, 100, 90);
  ASSERT_EQ(markertools::CutPieceAcrossBed(file, *Layer(1), whole, 0, 1), 0);
  // The parts of a cut are appended to the layer, so the last piece is one of them; its pair
  // number above 0 marks it as a part.
  CPlacedPiece* part = Layer(1)->GetPieces().GetAt(Layer(1)->GetPieceCount() - 1);
  ASSERT_GT(part->GetPairNumber(), 0);
  struct Row {
    const char* what;
    int mode, copies;
    std::vector<int> targets;
    bool withPart;
    int result;
  };
  // In the last two rows an ordinary piece is selected along with the part: one paired piece is
  // enough to refuse the whole request, with a result of its own.
  const Row rows[] = {
      {"no copy at all", LayerCopyRequest::kCopy, 0, {2}, false, markertools::kCopyRefused},
      {"no copy in move mode", LayerCopyRequest::kMove, 0, {2}, false, markertools::kCopyRefused},
      {"a layer not in use", LayerCopyRequest::kCopy, 1, {3}, false, markertools::kCopyRefused},
      {"a layer that is not there", LayerCopyRequest::kCopy, 1, {7}, false, markertools::kCopyRefused},
      {"a part moved", LayerCopyRequest::kMove, 1, {2}, true, markertools::kPairedRefused},
      {"a part in all sizes", LayerCopyRequest::kAllSizes, 1, {2}, true, markertools::kPairedRefused},
  };
  // Switched off before the first save, so that this change is not taken for an effect of a
  // refused copy.
  Layer(3)->SetInUse(0);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const std::string before = Bytes();
    LayerCopyRequest request;
    request.targets = row.targets;
    request.mode = row.mode;
    request.copies = row.copies;
    const Selection selection = row.withPart ? Selection{piece, part} : Selection{piece};
    EXPECT_EQ(CopyToLayers(file, selection, request), row.result);
    EXPECT_TRUE(Bytes() == before);
  }
  EXPECT_EQ(CopyWithinLayer(file, Selection{piece}, 0), markertools::kCopyRefused);
}

// Only the S piece is selected; M and L come along by themselves. Set 2 of M is placed before set
// 1, so taking the first piece found would give xmin 40 instead of the 70 expected from the lowest
// set.
TEST_F(LayCopyTest, AllSizesCopiesTheLowestSetOfEachOtherSize) {
  CPlacedPiece* piece = Place(1, 1, 10, 10, 30, 30);
  Place(2, 2, 40, 10, 60, 30);
  CPlacedPiece* m1 = Place(2, 1, 70, 10, 90, 30);
  CPlacedPiece* l1 = Place(3, 1, 100, 10, 120, 30);
  Place(3, 2, 130, 10, 150, 30);
  LayerCopyRequest request;
  request.targets = {3};
  request.mode = LayerCopyRequest::kAllSizes;
  ASSERT_EQ(CopyToLayers(file, Selection{piece}, request), markertools::kCopied);
  const std::vector<CPlacedPiece*> copies = Added(3, 0);
  ASSERT_EQ(copies.size(), 3u);
  EXPECT_EQ(copies[0]->GetSizeNumber(), 1);
  EXPECT_FLOAT_EQ(copies[1]->GetBoundingBox().xmin, m1->GetBoundingBox().xmin);
  EXPECT_FLOAT_EQ(copies[2]->GetBoundingBox().xmin, l1->GetBoundingBox().xmin);
}

// Both parts of a cut selected: the family (the whole piece and its two parts) is
// copied once, with fresh pair numbers that link the copies as the originals are.
TEST_F(LayCopyTest, ACutPiecesFamilyIsCopiedOnceWithFreshPairNumbers) {
  CPlacedPiece* whole = Place(1, 1, 90, 40, 110, 60);
  Place(1, 2, 0, 10, 100, 30);
  ASSERT_EQ(markertools::CutPieceAcrossBed(file, *Layer(1), whole, 0, 1), 0);
  // Two pieces were there before the cut, so its two parts begin at index 2.
  const std::vector<CPlacedPiece*> parts = Added(1, 2);
  ASSERT_EQ(parts.size(), 2u);
  struct Row {
    const char* what;
    int target;  // 0: within the layer
  };
  for (const Row& row : {Row{"into another layer", 2}, Row{"within the layer", 0}}) {
    SCOPED_TRACE(row.what);
    const int layer = row.target > 0 ? row.target : 1;
    const int from = Layer(layer)->GetPieceCount();
    // Remembered because the new pair numbers are expected relative to it and because it is put
    // back by hand after the undo.
    const int32_t counter = file.GetHighestPairNumber();
    const std::string before = Bytes();
    const Selection selection{parts[0], parts[1]};
    if (row.target > 0) {
      LayerCopyRequest request;
      request.targets = {row.target};
      ASSERT_EQ(CopyToLayers(file, selection, request), markertools::kCopied);
    } else {
      ASSERT_EQ(CopyWithinLayer(file, selection, 1), markertools::kCopied);
    }
    const std::vector<CPlacedPiece*> copies = Added(layer, from);
    ASSERT_EQ(copies.size(), 3u);  // once, though both partners were selected
    // One family takes four numbers. From a counter of 10 it would end at 14, with 11 as the base
    // of the root and 13 and 14 as the numbers of the two parts.
    EXPECT_EQ(file.GetHighestPairNumber(), counter + 4);
    const CPlacedPiece* root = copies[0];
    EXPECT_EQ(root->GetPairMode(), 0);
    // The whole piece is copied as unplaced, since its two parts lie in its stead; it is needed as
    // their parent.
    EXPECT_FALSE(root->IsPlaced());
    EXPECT_EQ(root->GetPairBase(), counter + 1);
    for (int k = 1; k <= 2; ++k) {
      EXPECT_EQ(copies[size_t(k)]->GetPairNumber(), counter + 2 + k);
      EXPECT_TRUE(copies[size_t(k)]->IsPlaced());
      EXPECT_EQ(copies[size_t(k)]->GetBedNumber(), 0);
    }
    // The search runs over the whole layer. Within the layer the original family is in the list
    // too, so finding the copied root and partner shows that the fresh numbers do not lead back to
    // the originals. The list is emptied afterwards because it does not own the pieces.
    CPlacedPieceList all;
    all.Copy(Layer(layer)->GetPieces());
    EXPECT_EQ(all.FindParent(copies[1]), root);
    EXPECT_EQ(all.FindPartner(copies[1]), copies[2]);
    all.RemoveAll();
    file.SetCurrentLayerNumber(layer);
    ASSERT_EQ(file.Undo(), 0);
    file.SetCurrentLayerNumber(1);
    file.SetHighestPairNumber(counter);  // the counter moves on outside the undo
    EXPECT_TRUE(Bytes() == before);
  }
}

// Unlike a copy into another layer, a copy within the layer keeps the set of its original: the
// piece is in set 2, and so are its three copies.
TEST_F(LayCopyTest, SelfCopiesWaitBesideTheFabricInTheirOwnSet) {
  CPlacedPiece* piece = Place(1, 2, 10, 10, 30, 30);
  const std::string original = Bytes();
  int32_t start[4];
  stylePieces[0]->GetLayerQuotas(1, start);
  const int32_t startQuota = start[0];
  ASSERT_EQ(CopyWithinLayer(file, Selection{piece}, 3), markertools::kCopied);
  const std::vector<CPlacedPiece*> copies = Added(1, 1);
  ASSERT_EQ(copies.size(), 3u);
  for (const CPlacedPiece* copy : copies) {
    EXPECT_EQ(copy->GetSetNumber(), 2);
    EXPECT_EQ(copy->GetBedNumber(), 0);
    EXPECT_TRUE(copy->IsPlaced());
  }
  int32_t quotas[4];
  stylePieces[0]->GetLayerQuotas(1, quotas);
  // The quota grows by the number of copies, here 3, so that the additional pieces are accounted
  // for.
  EXPECT_EQ(quotas[0], startQuota + 3);
  ASSERT_EQ(file.Undo(), 0);  // one step for all
  EXPECT_TRUE(Bytes() == original);
}

}  // namespace
