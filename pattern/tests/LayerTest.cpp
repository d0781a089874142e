/*
 * Checks a layer's byte record, its flag and value pair, and the list of layer pieces it owns.
 * Calls that can be refused return 0 when done and 1 when refused, while lookups give a null
 * pointer when nothing matches. For records, one lambda writes a layer out as bytes and another
 * reads those bytes, or a cut copy, into a second layer.
 */
#include <gtest/gtest.h>

#include <memory>

#include "pattern/Layer.h"
#include "pattern/PieceElement.h"
#include "testkit/InstanceSamples.h"
#include "pattern/tests/RecordStream.h"

TEST(Layer, RecordIsTenBytesAndRoundTrips) {
  TempFolder dir;
  CLayer layer;
  layer.SetNumber(3);
  layer.SetValues(1, 2);
  const std::string bytes = WriteRecord(dir, [&](CFileStream& f) { return layer.Write(f); });
  // The flag takes two bytes between two four-byte numbers: 4 + 2 + 4 = 10, with no padding.
  EXPECT_EQ(bytes, I32(3) + I16(1) + I32(2));

  CLayer back;
  EXPECT_EQ(ReadRecord(dir, bytes, [&](CFileStream& f) { return back.Read(f); }), 0);
  int32_t value = 0;
  EXPECT_EQ(back.GetValues(&value), 1);
  EXPECT_EQ(value, 2);
  EXPECT_EQ(back.GetNumber(), 3);

  for (size_t n = 0; n < bytes.size(); ++n) {
    SCOPED_TRACE("cut to " + std::to_string(n) + " bytes");
    CLayer cut;
    // Values unlike the record's 3, 1 and 2, so a refused read that had already stored part of it
    // would show.
    cut.SetNumber(8);
    cut.SetValues(4, 5);
    EXPECT_EQ(ReadRecord(dir, bytes.substr(0, n), [&](CFileStream& f) { return cut.Read(f); }), 1);
    EXPECT_EQ(cut.GetNumber(), 8);
    EXPECT_EQ(cut.GetValues(&value), 4);
    EXPECT_EQ(value, 5);
  }
}

TEST(Layer, ValuesFollowTheFlag) {
  CLayer layer;
  int32_t value = -1;
  EXPECT_EQ(layer.SetValues(0, 5), 0);
  EXPECT_EQ(layer.GetValues(&value), 0);
  EXPECT_EQ(value, 0) << "no value without a flag";
  layer.SetValues(2, 5);
  EXPECT_EQ(layer.GetValues(&value), 2);
  EXPECT_EQ(value, 5);
}

TEST(Layer, OneLayerPiecePerPiece) {
  CLayer layer;
  layer.SetNumber(4);
  EXPECT_EQ(layer.CreatePiece(2), 0);
  EXPECT_EQ(layer.CreatePiece(5), 0);
  EXPECT_EQ(layer.CreatePiece(2), 1);
  ASSERT_EQ(layer.GetPieceCount(), 2);
  EXPECT_EQ(layer.GetPieceAt(0)->m_pieceId, 2);
  EXPECT_EQ(layer.GetPieceAt(0)->m_layerNumber, 4);
  EXPECT_EQ(layer.GetPieceAt(2), nullptr);
  EXPECT_EQ(layer.FindPiece(5), layer.GetPieceAt(1));
  EXPECT_EQ(layer.FindPiece(3), nullptr);

  layer.SetNumber(7);
  // Each layer piece has its own number field, so renumbering the layer has to reach those already
  // made.
  EXPECT_EQ(layer.GetPieceAt(0)->m_layerNumber, 7);
  EXPECT_EQ(layer.GetPieceAt(1)->m_layerNumber, 7);

  layer.Clear();  // deletes the layer pieces; the sanitizers would report a leak
  EXPECT_EQ(layer.GetPieceCount(), 0);
  EXPECT_EQ(layer.GetNumber(), 0);
}

TEST(Layer, DetachedLayerPiecesBelongToTheCaller) {
  CLayer layer;
  layer.CreatePiece(1);
  layer.CreatePiece(2);
  // The argument is a piece id, not a position: position 1 holds piece 2, yet piece 1 comes out.
  std::unique_ptr<CLayerPiece> taken = layer.DetachPiece(1);
  ASSERT_NE(taken, nullptr);
  EXPECT_EQ(taken->m_pieceId, 1);
  EXPECT_EQ(layer.GetPieceCount(), 1);
  EXPECT_EQ(layer.DetachPiece(1), nullptr);

  auto clash = std::make_unique<CLayerPiece>();
  clash->m_pieceId = 2;
  EXPECT_EQ(layer.AttachPiece(clash), 1);
  EXPECT_NE(clash, nullptr) << "a refused layer piece stays with the caller";
  std::unique_ptr<CLayerPiece> none;
  EXPECT_EQ(layer.AttachPiece(none), 1);
  // AttachPiece empties the caller's pointer on success, so the layer piece has one owner at a
  // time.
  EXPECT_EQ(layer.AttachPiece(taken), 0);
  EXPECT_EQ(taken, nullptr);
  EXPECT_EQ(layer.GetPieceCount(), 2);
}

TEST(Layer, PieceInfoOfAPiece) {
  CPieceElement info;
  MakePieceInfo(info, "SLEEVE", 0, 0);
  CLayer layer;
  layer.CreatePiece(3);
  // The layer piece gets the address of a local that is declared before the layer and so outlives
  // it.
  layer.FindPiece(3)->AddElement(&info);
  uint8_t out[CLayerPiece::kPieceInfoSize] = {};
  EXPECT_EQ(layer.GetPieceInfo(4, out), 1);
  EXPECT_EQ(layer.GetPieceInfo(3, out), 0);
  EXPECT_STREQ(reinterpret_cast<const char*>(out + PieceRec::kPieceName), "SLEEVE");
}
