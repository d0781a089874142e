// Deleting pieces from the marker: one undo step that brings them back with their bed
// and placed flag, and the style piece's use in the layer given up with its last piece.
#include <gtest/gtest.h>

#include <memory>

#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "marker/MarkerStyle.h"
#include "marker/PlacedPiece.h"
#include "marker/StylePiece.h"
#include "markertools/CmdPartDel.h"

namespace {

TEST(PartDelete, PiecesLeaveAndComeBackWithOneUndo) {
  CMarkerFile file;
  file.CreateLayers(1, 100, 300);
  file.SetCurrentLayerNumber(1);
  CMarkerLayer* layer = file.GetCurrentLayer();
  ASSERT_NE(layer, nullptr);
  auto style = std::make_unique<CMarkerStyle>();
  style->SetStyleNumber(1);
  auto sp = std::make_unique<CStylePiece>();
  CStylePiece* stylePiece = sp.get();
  stylePiece->GetKey().Set(1, 1, 1, 1);
  stylePiece->SetLayerUsed(1, 1);
  style->AddPiece(std::move(sp));
  file.AddStyle(std::move(style));
  CPlacedPiece* pieces[2];
  for (int k = 0; k < 2; ++k) {
    auto owned = std::make_unique<CPlacedPiece>();
    pieces[k] = owned.get();
    owned->SetKey(stylePiece->GetKey());
    owned->SetSerialNumber(k + 1);
    owned->SetBedNumber(k + 1);
    owned->SetLayerNumber(1);
    owned->SetPlaced(true);
    owned->SetStylePiece(stylePiece);
    layer->AddPiece(std::move(owned));
  }

  CPlacedPieceList first;
  first.Add(pieces[0]);
  markertools::DeletePieces(*layer, 1, first);
  EXPECT_FALSE(pieces[0]->IsPlaced());
  EXPECT_EQ(pieces[0]->GetBedNumber(), 0);
  EXPECT_GT(stylePiece->GetLayerUsed(1), 0);  // its other piece is still in the marker
  CPlacedPieceList second;
  second.Add(pieces[1]);
  markertools::DeletePieces(*layer, 1, second);
  EXPECT_LE(stylePiece->GetLayerUsed(1), 0);  // the last one gone

  ASSERT_EQ(layer->Undo(), 0);
  EXPECT_TRUE(pieces[1]->IsPlaced());
  EXPECT_EQ(pieces[1]->GetBedNumber(), 2);
  EXPECT_GT(stylePiece->GetLayerUsed(1), 0);
  EXPECT_FALSE(pieces[0]->IsPlaced());  // the earlier deletion is its own step
  ASSERT_EQ(layer->Undo(), 0);
  EXPECT_TRUE(pieces[0]->IsPlaced());
  EXPECT_EQ(pieces[0]->GetBedNumber(), 1);
  first.RemoveAll();
  second.RemoveAll();
}

}  // namespace
