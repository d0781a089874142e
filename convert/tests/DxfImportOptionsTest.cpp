// The DXF import's option and layer files: layouts by version, defaults, short files.
#include "convert/DxfImportOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/ByteSpan.h"
#include "convert/DxfFileReader.h"
#include "testkit/ScopedProgramFolder.h"

namespace {

// Files are compared here as whole byte strings: a struct goes through its Bytes function, and
// this puts the result into the string type that the folder's Read returns, zero bytes included.
std::string Str(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// A version-1 file: the version-2 bytes less the encoding word at offset 32.
std::vector<uint8_t> VersionOne(const DxfImportOptions& o) {
  std::vector<uint8_t> bytes = DxfImportOptionsBytes(o);
  // The version is a two-byte word at offset 0, so changing its low byte is enough.
  bytes[0] = 1;
  // What follows the encoding word moves down by two: the button diameter, at offset 0x28 in
  // version 2, stands at 0x26 in version 1.
  bytes.erase(bytes.begin() + 32, bytes.begin() + 34);
  return bytes;
}

}  // namespace

TEST(DxfImportOptionsTest, NoFilesGiveTheDefaults) {
  ScopedProgramFolder dir(ScopedProgramFolder::kEmpty);
  ASSERT_TRUE(dir.Ok());
  CDxfFileReader r;
  // Both members are changed first, so the checks below show that LoadOptions puts the defaults
  // back and does not merely leave the constructor's values alone.
  r.m_options.notchLength = 9;
  r.m_layers.layers[0] = 50;
  // A missing file is no error: the result is 0 and the error text stays empty.
  EXPECT_EQ(r.LoadOptions(), 0);
  EXPECT_TRUE(r.OptionsError().empty());
  const DxfImportOptions& o = r.m_options;
  EXPECT_EQ(o.notchLength, 1.0f);
  EXPECT_EQ(o.notchSquare, 1);
  EXPECT_EQ(o.attributeTexts, 1);
  EXPECT_EQ(o.internalTexts, 0);
  EXPECT_EQ(o.attributeHeight, 2.0f);
  EXPECT_EQ(o.internalHeight, 2.0f);
  EXPECT_EQ(o.grainArrows, 1);
  // The list has two runs: 16 numbers from index 0, then 7 from index 16 that start again at 1. A
  // number may therefore stand in both runs.
  const std::vector<int16_t> layers(r.m_layers.layers, r.m_layers.layers + kDxfLayerCount);
  EXPECT_EQ(layers, (std::vector<int16_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 14, 15, 19, 100, 1, 2, 3, 5, 8, 9,
                                          10}));
}

TEST(DxfImportOptionsTest, VersionsAndRoundTrips) {
  // The values set here differ from the defaults and lie on both sides of the encoding word, so a
  // version-1 read that did not allow for the missing word would get the later ones wrong.
  DxfImportOptions o;
  o.notchShape = 2;
  o.notchLength = 0.7f;
  o.encoding = 1;
  o.grainArrows = 4;
  o.drillDiameter = 0.3f;
  o.buttonDiameter = 1.5f;
  o.alignSizes = 1;
  const std::vector<uint8_t> v2 = DxfImportOptionsBytes(o);
  ASSERT_EQ(v2.size(), kDxfImportBytesV2);
  const std::vector<uint8_t> v1 = VersionOne(o);
  ASSERT_EQ(v1.size(), kDxfImportBytesV1);

  struct Row {
    const char* name;
    std::vector<uint8_t> bytes;
    int16_t encoding;
  };
  std::vector<uint8_t> v3 = v2;
  v3[0] = 3;  // any version but 1 reads as 2
  // One set of expectations serves the three rows; the encoding alone differs, falling back to 0
  // where the file has no word for it.
  for (const Row& row : {Row{"version 2", v2, 1}, Row{"version 1 has no encoding", v1, 0}, Row{"version 3", v3, 1}}) {
    SCOPED_TRACE(row.name);
    CByteReader reader(row.bytes);
    DxfImportOptions read;
    EXPECT_TRUE(ParseDxfImportOptions(reader, read));
    EXPECT_EQ(read.encoding, row.encoding);
    EXPECT_EQ(read.grainArrows, 4);
    EXPECT_FLOAT_EQ(read.drillDiameter, 0.3f);
    EXPECT_FLOAT_EQ(read.buttonDiameter, 1.5f);
    EXPECT_EQ(read.alignSizes, 1);
    EXPECT_FLOAT_EQ(read.notchLength, 0.7f);
  }

  ScopedProgramFolder dir(ScopedProgramFolder::kEmpty);
  ASSERT_TRUE(dir.Ok());
  ASSERT_TRUE(WriteDxfImportOptions(o));
  EXPECT_EQ(dir.Read("Par/$$DxfImport1.par"), Str(v2));
  ASSERT_TRUE(WriteDxfImportOptions(ReadDxfImportOptions()));
  EXPECT_EQ(dir.Read("Par/$$DxfImport1.par"), Str(v2));  // read and written again: the same bytes

  DxfLayerSet layers;
  // A different number in each slot, 21 to 43, makes two swapped slots show up in the byte
  // comparison.
  for (int i = 0; i < kDxfLayerCount; ++i) layers.layers[i] = int16_t(21 + i);
  ASSERT_TRUE(WriteDxfLayerSet(layers));
  ASSERT_EQ(dir.Read("Par/$$DxfLayerSet.par").size(), kDxfLayerSetBytes);
  ASSERT_TRUE(WriteDxfLayerSet(ReadDxfLayerSet()));
  EXPECT_EQ(dir.Read("Par/$$DxfLayerSet.par"), Str(DxfLayerSetBytes(layers)));
}

TEST(DxfImportOptionsTest, TheLayerSetIsReadAlsoWithoutTheOptionsFile) {
  ScopedProgramFolder dir(ScopedProgramFolder::kEmpty);
  ASSERT_TRUE(dir.Ok());
  DxfLayerSet layers;
  for (int i = 0; i < kDxfLayerCount; ++i) layers.layers[i] = int16_t(21 + i);
  ASSERT_TRUE(WriteDxfLayerSet(layers));
  CDxfFileReader r;
  r.LoadOptions();
  EXPECT_EQ(r.m_layers.layers[kLayerBoundary], 21);
  // Slot 18 of the numbers 21 + i: 21 + 18 = 39.
  EXPECT_EQ(r.m_layers.layers[kLayerTiipGrain], 39);
  // The reader classifies by them: a LINE on 27 (the grain slot) is now the grain line.
  const std::string dxf = "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nP\n0\nLINE\n8\n27\n10\n0\n20\n0\n11\n2\n21\n0\n"
                          "0\nENDBLK\n0\nEOF\n";
  // The layers must be loaded before this call, since lines are sorted by layer while the bytes
  // are read. Slot 6 holds 27 here and 7 by default.
  r.ReadFileBytes(reinterpret_cast<const uint8_t*>(dxf.data()), dxf.size());
  ASSERT_EQ(r.GetPieceCount(), 1);
  EXPECT_EQ(r.GetPiece(0)->m_grainMark, 1);
}

TEST(DxfImportOptionsTest, ShortFilesKeepDefaultsAndNameTheField) {
  DxfImportOptions o;
  o.notchShape = 3;
  o.notchWidth = 4;
  o.buttonDiameter = 9;
  const std::vector<uint8_t> full = DxfImportOptionsBytes(o);
  DxfLayerSet layers;
  layers.layers[0] = 40;
  layers.layers[22] = 41;
  const std::vector<uint8_t> fullLayers = DxfLayerSetBytes(layers);
  struct Row {
    const char* name;
    size_t size;
    const char* error;
  };
  const Row rows[] = {
      {"empty", 0, "version at offset 0x0"},
      {"cut inside the notch width", 14, "notch width at offset 0xc"},
      {"cut before the button diameter", 40, "button diameter at offset 0x28"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CByteReader reader(full.data(), row.size);
    DxfImportOptions read;
    EXPECT_FALSE(ParseDxfImportOptions(reader, read));
    EXPECT_NE(reader.Error().Describe().find(row.error), std::string::npos) << reader.Error().Describe();
    // The notch shape takes bytes 2 and 3, so 4 bytes are enough for it. The width takes bytes 12
    // to 15: a file of 14 bytes cuts it in half, and the whole field then keeps its default 1.0.
    EXPECT_EQ(read.notchShape, row.size >= 4 ? 3 : 0);
    EXPECT_EQ(read.notchWidth, row.size >= 16 ? 4.0f : 1.0f);
    EXPECT_EQ(read.buttonDiameter, 1.0f);  // never there: the default
  }
  // The last slot, number 22, starts at 2 + 22 * 2 = 46 (0x2e), so 46 bytes hold every slot but
  // that one.
  CByteReader reader(fullLayers.data(), 46);
  DxfLayerSet read;
  EXPECT_FALSE(ParseDxfLayerSet(reader, read));
  EXPECT_NE(reader.Error().Describe().find("layer number at offset 0x2e"), std::string::npos);
  EXPECT_EQ(read.layers[0], 40);
  EXPECT_EQ(read.layers[22], 10);  // the one it lacks keeps its default

  ScopedProgramFolder dir(ScopedProgramFolder::kEmpty);
  ASSERT_TRUE(dir.Ok());
  ASSERT_TRUE(dir.Write("Par/$$DxfImport1.par", std::string(full.begin(), full.begin() + 14)));
  CDxfFileReader r;
  // The same 14 bytes now come from disk: the reader keeps the parse error as text and still takes
  // the fields before the cut.
  r.LoadOptions();
  EXPECT_NE(r.OptionsError().find("notch width"), std::string::npos);
  EXPECT_EQ(r.m_options.notchShape, 3);
}
