// The sample patterns of the program folder: each opens as a style with its pieces in
// five sizes, saves to the same bytes, and is drawn with every size nested into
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
};
const Sample kSamples[] = {
    {"Bodice.pac", "sample_bodice.png", {"Back", "Front"}},
    {"Skirt.pac", "sample_skirt.png", {"Back", "Front"}},
    {"Trouser.pac", "sample_trouser.png", {"Back", "Front"}},
};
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

TEST_P(SamplePatternTest, SavesToTheSameBytes) {
  CStyleFile style;
  ASSERT_EQ(style.Load(m_context, SamplePath().c_str()), 1);
  const std::string copy = std::string(g_folders.Path(CDataFolders::kData)) + "/" + GetParam().file;
  ASSERT_TRUE(style.Save(copy.c_str()));
  const std::string original = ReadAll(SamplePath());
  ASSERT_FALSE(original.empty());
  EXPECT_TRUE(ReadAll(copy) == original) << GetParam().file << " changed on its way through open and save";
}

TEST_P(SamplePatternTest, DrawsEverySize) {
  ShowEverything settings;
  CStyleFile style;
  ASSERT_EQ(style.Load(m_context, SamplePath().c_str()), 1);
  CBoundBox all;
  const CPieceTable& table = style.GetPieceTable();
  for (int i = 1; i <= table.GetPieceCount(); ++i) {
    CBoundBox box;
    if (style.GetLayerPieceBounds(table.GetPieceIdAt(i), 1, box) == 0) all.Union(box);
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

INSTANTIATE_TEST_SUITE_P(Samples, SamplePatternTest, ::testing::ValuesIn(kSamples),
                         [](const ::testing::TestParamInfo<Sample>& info) {
                           std::string name = info.param.file;
                           return name.substr(0, name.find('.'));
                         });

}  // namespace
