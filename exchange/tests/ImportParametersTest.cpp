// The DXF import parameters: defaults, the 62-byte file and its round trip.
#include "exchange/ImportParameters.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "base/Folders.h"

namespace {

std::vector<uint8_t> Bytes(const CDxfInPar& par) {
  CByteWriter w;
  par.Serialize(w);
  return std::vector<uint8_t>(w.Data(), w.Data() + w.Size());
}

std::string ParPath() { return std::string(g_folders.Path(CDataFolders::kPar)) + "/$$dxfin.par"; }

}  // namespace

TEST(ImportParametersTest, DefaultsAndTheirBytes) {
  const CDxfInPar par;
  const std::vector<uint8_t> b = Bytes(par);
  ASSERT_EQ(b.size(), kDxfInParBytes);
  // Offsets of the file layout: notch kind 2 at 4, notch depth 0.5 at 10, attribute
  // height 0.8 at 22, scale 1.0 at 46, button 0.5 at 54, align at 60.
  struct Row {
    size_t offset;
    float value;
  };
  for (const Row row : {Row{10, 0.5f}, Row{14, 0.3f}, Row{22, 0.8f}, Row{30, 0.5f}, Row{36, 15.0f}, Row{42, 30.0f},
                        Row{46, 1.0f}, Row{50, 0.3f}, Row{54, 0.5f}}) {
    SCOPED_TRACE(row.offset);
    float v = 0;
    std::memcpy(&v, &b[row.offset], 4);
    EXPECT_FLOAT_EQ(v, row.value);
  }
  EXPECT_EQ(b[4], 2);
  EXPECT_EQ(b[18], 1);
  EXPECT_EQ(b[20], 1);
  EXPECT_EQ(b[26], 1);
}

TEST(ImportParametersTest, SavedAndLoadedBitForBit) {
  std::filesystem::remove(ParPath());
  CDxfInPar missing;
  missing.m_unit = 4;
  EXPECT_FALSE(missing.Load());  // no file: the members stay
  EXPECT_EQ(missing.m_unit, 4);

  CDxfInPar par;
  par.m_unit = 3;
  par.m_grainKind = 4;
  par.m_notchKind = 3;
  par.m_notchPerpendicular = 1;
  par.m_customNotchSize = 1;
  par.m_notchDepth = 0.75f;
  par.m_scale = 0;  // stored as it is; the import takes it as 1
  par.m_drillDiameter = 0.4f;
  par.m_rearrangePieces = 1;
  par.m_alignGradedNests = 1;
  ASSERT_TRUE(par.Save());
  EXPECT_EQ(std::filesystem::file_size(ParPath()), kDxfInParBytes);
  CDxfInPar back;
  ASSERT_TRUE(back.Load());
  EXPECT_EQ(Bytes(back), Bytes(par));
  EXPECT_EQ(back.m_scale, 0.0f);
  std::filesystem::remove(ParPath());
}

TEST(ImportParametersTest, AShortFileChangesNothing) {
  CDxfInPar par;
  par.m_unit = 2;
  std::vector<uint8_t> b = Bytes(CDxfInPar());
  b[0] = 4;
  b.resize(61);
  CByteReader in(b);
  EXPECT_FALSE(par.Serialize(in));
  EXPECT_EQ(par.m_unit, 2);
  EXPECT_EQ(Bytes(par)[0], 2);
}
