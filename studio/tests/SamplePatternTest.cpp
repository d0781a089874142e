// The sample patterns of the program folder: each opens as a style with its pieces in
// five sizes (the blocks a family per piece, the dress one family with a layer per
// piece), saves to the same bytes, and is drawn with every size nested into
// pictures/sample_<name>.png for a person to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/BoundBox.h"
#include "base/ElementKinds.h"
#include "base/Folders.h"
#include "base/Memory.h"
#include "base/RecordLayout.h"
#include "base/SysAttr.h"
#include "draw/DevicePainter.h"
#include "formula/CommandContext.h"
#include "formula/PatternModel.h"
#include "pattern/Element.h"
#include "pattern/LayerPiece.h"
#include "pattern/PieceElement.h"
#include "pattern/PieceTable.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/DrawDevice.h"
#include "studio/StyleFile.h"
#include "studio/tests/ShowEverything.h"

namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct Sample {
  const char* file;
  const char* picture;
  std::vector<std::string> pieces;
  std::vector<int32_t> layers;  // where the pieces lie
};
const Sample kSamples[] = {
    {"Bodice.pac", "sample_bodice.png", {"Back", "Front"}, {1}},
    {"Skirt.pac", "sample_skirt.png", {"Back", "Front"}, {1}},
    {"Trouser.pac", "sample_trouser.png", {"Back", "Front"}, {1}},
};
const Sample kDress = {
    "Dress.pac", "sample_dress.png", {"Bodice back", "Bodice front", "Skirt back", "Skirt front"}, {2, 3, 4, 5}};
std::string Name(const ::testing::TestParamInfo<Sample>& info) {
  const std::string name = info.param.file;
  return name.substr(0, name.find('.'));
}
void PrintTo(const Sample& s, std::ostream* os) { *os << s.file; }

const std::vector<std::string> kSizeNames = {"36", "38", "40", "42", "44"};

class SamplePatternTest : public ::testing::TestWithParam<Sample> {
 protected:
  void SetUp() override { m_context.SetModel(&m_model); }
  std::string SamplePath() const { return std::string(VK_TEST_PROGRAM_DIR) + "/Data/" + GetParam().file; }
  CPatternModel m_model;
  CCommandContext m_context;
};

TEST_P(SamplePatternTest, OpensWithItsPiecesAndSizes) {
  CStyleFile style;
  ASSERT_EQ(style.Load(m_context, SamplePath().c_str()), 1);
  const CPieceTable& table = style.GetPieceTable();
  ASSERT_EQ(table.GetMainPieceCount(), static_cast<int>(GetParam().pieces.size()));
  for (int n = 1; n <= table.GetMainPieceCount(); ++n) {
    const int main = table.GetMainPieceId(n);
    CString name;
    table.GetPieceName(main, name);
    const std::string piece = GetParam().pieces[size_t(n - 1)];
    EXPECT_EQ(std::string(name.GetString()), piece + " 40") << "the main piece is the sample size";
    ASSERT_EQ(table.GetPieceFamilyCount(main), static_cast<int>(kSizeNames.size()));
    // Every size is named by its size, in size order, so that tabs and lists tell
    // them apart (they were all named after the piece).
    for (int k = 1; k <= table.GetPieceFamilyCount(main); ++k) {
      CString sizeName;
      table.GetPieceName(table.GetPieceFamilyMember(main, k), sizeName);
      EXPECT_EQ(std::string(sizeName.GetString()), piece + " " + kSizeNames[size_t(k - 1)]);
    }
    // Each size's label names its size; the sizes differ (graded, not copied).
    std::vector<std::string> sizes;
    std::vector<float> widths;
    for (int k = 1; k <= table.GetPieceFamilyCount(main); ++k) {
      const int piece = table.GetPieceFamilyMember(main, k);
      CBoundBox box;
      ASSERT_EQ(style.GetLayerPieceBounds(piece, 1, box), 0);
      widths.push_back(box.GetWidth());
      for (int e = 0; e < style.GetElementCount(); ++e) {
        const CPieceElement* instance = style.GetElementAt(e)->FindInstance(piece);
        if (instance == nullptr || instance->GetType() != kGeomPieceInfo) continue;
        int16_t type = 0;
        HeapBlock<float> points;
        HeapBlock<void> block;
        ASSERT_EQ(instance->CopyPoints(&type, points.out(), block.out()), 0);
        sizes.emplace_back(static_cast<const char*>(block.get()) + PieceRec::kSizeName);
      }
    }
    std::sort(sizes.begin(), sizes.end());
    EXPECT_EQ(sizes, kSizeNames) << name.GetString();
    std::sort(widths.begin(), widths.end());
    EXPECT_LT(widths.front() + 3, widths.back()) << "the sizes are graded";
  }
}

// The dress as the piece commands leave a garment: one family of the five sizes, named
// by their sizes, and in every size each piece on its own layer, the same layer in
// every size, with its outline lists and its label naming the piece and the size.
TEST(DressSampleTest, OpensAsOneFamilyWithEachPieceOnALayerOfItsOwn) {
  CPatternModel model;
  CCommandContext context;
  context.SetModel(&model);
  CStyleFile style;
  ASSERT_EQ(style.Load(context, (std::string(VK_TEST_PROGRAM_DIR) + "/Data/" + kDress.file).c_str()), 1);
  EXPECT_STREQ(style.GetDesignInfo().m_styleName, "Dress");
  const CPieceTable& table = style.GetPieceTable();
  ASSERT_EQ(table.GetMainPieceCount(), 1);
  const int main = table.GetMainPieceId(1);
  CString mainName;
  table.GetPieceName(main, mainName);
  EXPECT_EQ(std::string(mainName.GetString()), "40") << "the main piece is the sample size";
  ASSERT_EQ(table.GetPieceFamilyCount(main), static_cast<int>(kSizeNames.size()));
  std::vector<std::vector<float>> widths(kDress.layers.size());
  for (int k = 1; k <= table.GetPieceFamilyCount(main); ++k) {
    const int piece = table.GetPieceFamilyMember(main, k);
    const std::string size = kSizeNames[size_t(k - 1)];
    CString sizeName;
    table.GetPieceName(piece, sizeName);
    EXPECT_EQ(std::string(sizeName.GetString()), size);
    EXPECT_EQ(style.FindLayerPiece(piece, 1), nullptr) << "every piece is out of the base drawing";
    for (size_t n = 0; n < kDress.layers.size(); ++n) {
      SCOPED_TRACE(kDress.pieces[n] + " " + size);
      const CLayerPiece* part = style.FindLayerPiece(piece, kDress.layers[n]);
      ASSERT_NE(part, nullptr);
      CIntArray sewing, cutting;
      EXPECT_GT(part->GetIdList(1, sewing), 2);
      EXPECT_EQ(part->GetIdList(2, cutting), 1);
      uint8_t info[CLayerPiece::kPieceInfoSize] = {};
      part->GetPieceInfo(info);
      EXPECT_STREQ(reinterpret_cast<const char*>(info + PieceRec::kPieceName), kDress.pieces[n].c_str());
      EXPECT_STREQ(reinterpret_cast<const char*>(info + PieceRec::kSizeName), size.c_str());
      EXPECT_STREQ(reinterpret_cast<const char*>(info + PieceRec::kItemNames), "Shell");
      CBoundBox box;
      ASSERT_EQ(style.GetLayerPieceBounds(piece, kDress.layers[n], box), 0);
      widths[n].push_back(box.GetWidth());
    }
  }
  for (size_t n = 0; n < widths.size(); ++n)
    EXPECT_LT(widths[n].front() + 3, widths[n].back()) << kDress.pieces[n] << ": the sizes are graded";
}

// Every sample, the blocks and the dress, as a file and a drawing.
class SampleFileTest : public SamplePatternTest {};

TEST_P(SampleFileTest, SavesToTheSameBytes) {
  CStyleFile style;
  ASSERT_EQ(style.Load(m_context, SamplePath().c_str()), 1);
  const std::string copy = std::string(g_folders.Path(CDataFolders::kData)) + "/" + GetParam().file;
  ASSERT_TRUE(style.Save(copy.c_str()));
  const std::string original = ReadAll(SamplePath());
  ASSERT_FALSE(original.empty());
  EXPECT_TRUE(ReadAll(copy) == original) << GetParam().file << " changed on its way through open and save";
}

TEST_P(SampleFileTest, DrawsEverySize) {
  ShowEverything settings;
  CStyleFile style;
  ASSERT_EQ(style.Load(m_context, SamplePath().c_str()), 1);
  CBoundBox all;
  const CPieceTable& table = style.GetPieceTable();
  for (int i = 1; i <= table.GetPieceCount(); ++i)
    for (const int32_t layer : GetParam().layers) {
      CBoundBox box;
      if (style.GetLayerPieceBounds(table.GetPieceIdAt(i), layer, box) == 0) all.Union(box);
    }
  ASSERT_FALSE(all.IsEmpty());
  // The whole pattern with a margin, at one scale in x and y.
  const int width = 1400;
  const float margin = 4;
  const float scale = (all.GetWidth() + 2 * margin) / width;
  const int height = static_cast<int>((all.GetHeight() + 2 * margin) / scale);
  auto device = std::make_shared<CRasterDevice>(width, height, RGB(255, 255, 255));
  CDC dc(device);
  CDevicePainter painter;
  painter.AttachDC(&dc);
  painter.SetPattern(&style, nullptr);
  const DeviceRect d{0, 0, width, height};
  const WorldRect w{all.xmin - margin, all.ymin - margin, all.xmax + margin, all.ymax + margin};
  painter.SetMapping(0, &d, &w);
  EXPECT_EQ(style.DrawPieces(&painter, nullptr, 0, 0), 0);
  std::filesystem::create_directories("pictures");
  ASSERT_TRUE(device->WritePng((std::filesystem::current_path() / "pictures" / GetParam().picture).string()));
  // Something was drawn in the sample size's black and in the other sizes' colours.
  int black = 0, coloured = 0;
  for (int y = 0; y < height; y += 2)
    for (int x = 0; x < width; x += 2) {
      const COLORREF c = device->PixelAt(x, y);
      if (c == RGB(0, 0, 0)) ++black;
      else if (c != RGB(255, 255, 255)) ++coloured;
    }
  EXPECT_GT(black, 500);
  EXPECT_GT(coloured, 500);
}

INSTANTIATE_TEST_SUITE_P(Samples, SamplePatternTest, ::testing::ValuesIn(kSamples), Name);
INSTANTIATE_TEST_SUITE_P(Samples, SampleFileTest,
                         ::testing::Values(kSamples[0], kSamples[1], kSamples[2], kDress), Name);

}  // namespace
