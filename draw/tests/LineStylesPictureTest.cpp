// Every built-in line style and sample style of the program folder, and custom dash
// patterns of every component kind, drawn along the same curve on the raster device
// into pictures/line_styles.png for a person to look at; a few pixels are checked.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/Folders.h"
#include "base/ParFile.h"
#include "draw/DashPattern.h"
#include "draw/DashStyles.h"
#include "draw/tests/PainterKit.h"
#include "testkit/ScopedProgramFolder.h"

namespace {

// The styles of the default program folder, loaded as the start-up loads them.
class FolderStyles : public CFlattenLineStyles {
 public:
  // The `&&` chain stops at the first of the three system styles that fails to load, and `loaded`
  // tells of those three alone. What the two library lists loaded shows only in their sizes, which
  // the test asserts separately.
  FolderStyles() {
    auto load = [](CDashLineStyle& item, const char* name, const char* ext) {
      char path[256];
      BuildFilePath(name, g_folders.Path(CDataFolders::kLine), ext, path);
      item.SetName(path);
      return item.Load() == 0;
    };
    loaded = load(dash, "DashLine", ".DFS") && load(dashDot, "DashDotLine", ".DFD") && load(cut, "System", ".CUT");
    dashes.Load();
    dashDots.Load();
  }
  bool GetSystemDashLengths(float out[2]) const override { return dash.GetLengths(out); }
  bool GetSystemDashDotLengths(float out[2]) const override { return dashDot.GetLengths(out); }
  CLineStyleRenderer* GetSystemDash() override { return &dash; }
  CLineStyleRenderer* GetSystemDashDot() override { return &dashDot; }
  CLineStyleRenderer* GetSystemCut() override { return &cut; }
  CLineStyleRenderer* FindLibraryStyle(LineStyleFamily family, const char* path) override {
    // The cast gives both branches the common base type, as the two list classes have none of
    // their own for `?:`. Any family other than kDash picks dashDots here, so kUserLineType has to
    // be turned away before the list is used.
    CLibraryList& list = family == LineStyleFamily::kDash ? static_cast<CLibraryList&>(dashes) : dashDots;
    if (family == LineStyleFamily::kUserLineType) return nullptr;
    // A null item, or one that is no CDashLineStyle, comes out of the cast as null.
    return dynamic_cast<CDashLineStyle*>(list.GetItem(FindLibraryItemByName(list, path)));
  }
  // There is one pattern object for all callers: each call replaces its data and returns the same
  // pointer, so two patterns can't be held side by side.
  CLineStyleRenderer* GetDashPattern(const uint8_t* data) override {
    pattern.SetData(data);
    return &pattern;
  }

  bool loaded = false;
  CDashLineStyle dash;
  CDashDotLineStyle dashDot;
  CCutLineStyle cut;
  CDashStyleList dashes;
  CDashDotStyleList dashDots;
  CDashPattern pattern;
};

// The name is copied without its terminator; the zero fill supplies it, provided the name is
// shorter than the room after kUserPath.
std::vector<uint8_t> UserStyle(const char* name) {
  std::vector<uint8_t> data(CShape::kStyleDataSize, 0);
  std::memcpy(data.data() + StyleData::kUserPath, name, std::strlen(name));
  return data;
}

// Components go in from index 0 in list order, and their number is stored as a 16-bit value at
// byte 4.
std::vector<uint8_t> Pattern(std::initializer_list<DashComponent> components) {
  std::vector<uint8_t> data(CShape::kStyleDataSize, 0);
  int i = 0;
  for (const DashComponent& c : components) CDashPattern::StoreComponent(data.data(), i++, c);
  RecSetI16(data.data(), 4, int16_t(components.size()));
  return data;
}

TEST(LineStylesPicture, EveryStyleAlongACurve) {
  ScopedProgramFolder folder(TempProgramFolder::kDefaultFiles);
  ASSERT_TRUE(folder.Ok());
  FolderStyles styles;
  ASSERT_TRUE(styles.loaded);
  ASSERT_EQ(styles.dashes.GetSize(), 2);
  ASSERT_EQ(styles.dashDots.GetSize(), 2);
  // This hands over the address of a local. Up to the reset to null only EXPECT is used, because a
  // failing ASSERT returns at once and would leave the pointer dangling.
  SetFlattenLineStyles(&styles);

  const int16_t savedSmoothing = g_sysAttr.m_words[752];
  const uint32_t savedMask = g_elementFilter.GetMask();
  g_elementFilter.SetMask(0xFFFFFFFF);
  g_elementFilter.SetBackColor(0xFFFFFF);
  g_sysAttr.m_words[752] = 0;
  auto device = std::make_shared<CRasterDevice>(1000, 1200, RGB(255, 255, 255));
  CDC dc(device);
  CDevicePainter painter;
  painter.AttachDC(&dc);
  const DeviceRect d{0, 0, 1000, 1200};
  const WorldRect w{0, 0, 50, 60};  // 0.05 cm a pixel
  painter.SetMapping(0, &d, &w);

  struct Row {
    const char* label;
    int16_t code;
    std::vector<uint8_t> data;
  };
  const std::vector<Row> rows = {
      {"solid", 0, {}},
      {"1 dashed (DashLine.DFS)", 1, {}},
      {"2 dotted", 2, {}},
      {"3 dash-dot (DashDotLine.DFD)", 3, {}},
      {"999 cut line (System.CUT)", 999, {}},
      {"101 LongDash.dsh", 101, UserStyle("LongDash")},
      {"102 FineDash.dsh", 102, UserStyle("FineDash")},
      {"201 DashTwoDots.ddh", 201, UserStyle("DashTwoDots")},
      {"202 CentreLine.ddh", 202, UserStyle("CentreLine")},
      {"99 sine between two lines", 99,
       Pattern({{kDashSine, 0, 1.2f, 0.8f}, {kDashSolid, 0.6f, 0, 0}, {kDashSolid, -0.6f, 0, 0}})},
      {"99 zigzag", 99, Pattern({{kDashZigzag, 0, 1.0f, 0.8f}})},
      {"99 square wave", 99, Pattern({{kDashSquare, 0, 1.2f, 0.6f}})},
      {"99 half circles on a line", 99, Pattern({{kDashHalfCircles, 0, 0.8f, 0}, {kDashSolid, 0, 0, 0}})},
      {"99 ticks and arrows", 99, Pattern({{kDashTicks, 0, 0.6f, 0.6f}, {kDashArrows, 0, 0.8f, 0}})},
      {"99 dashes beside a dash-dot", 99,
       Pattern({{kDashDashed, 0.5f, 0.8f, 0.3f}, {kDashDashed, -0.5f, 0.3f, 0.3f}, {kDashDashDot, 0, 1.5f, 0.6f}})},
      {"99 reversed arrowheads", 99, Pattern({{kDashReversedArrows, 0, 0.8f, 0}})},
  };
  std::vector<std::unique_ptr<CShape>> shapes;
  for (size_t i = 0; i < rows.size(); ++i) {
    // Sixteen rows fit: the last has y = 58 - 3.6 * 15 = 4. A seventeenth would have y = 0.4 and
    // its curve would dip below the page.
    const float y = 58.0f - 3.6f * float(i);
    // An S-bend with a sharp corner, drawn left to right.
    std::vector<float> curve = {14, y - 1.0f, 20, y + 1.0f, 28, y - 1.0f, 36, y + 1.0f, 42, y - 0.5f, 48, y + 0.8f, 0, 0};
    auto shape = MakeShape(kGeomSmoothCurve, curve);
    shape->m_colour = i % 2 == 0 ? 1 : 5;
    if (!rows[i].data.empty()) {
      shape->SetLineStyle(rows[i].code, rows[i].data.data());
    } else {
      shape->m_lineStyle = rows[i].code;
    }
    EXPECT_NE(painter.DrawShape(shape.get(), kDrawNormal, nullptr), kClassNothing) << rows[i].label;
    auto label = TextRecord(rows[i].label, 0.7f);
    auto text = MakeShape(kGeomText, {0.5f, y - 0.3f}, label.data());
    painter.DrawShape(text.get(), kDrawNormal, nullptr);
    // Moved only after the last use, since `shape` is null from here on.
    shapes.push_back(std::move(shape));
  }
  // Restored before the ASSERT on the picture, which would skip these lines if it failed.
  g_sysAttr.m_words[752] = savedSmoothing;
  g_elementFilter.SetMask(savedMask);
  SetFlattenLineStyles(nullptr);

  std::filesystem::create_directories("pictures");
  ASSERT_TRUE(device->WritePng((std::filesystem::current_path() / "pictures" / "line_styles.png").string()));
  // Along the solid row every column of the curve is inked; a dashed row leaves gaps.
  auto inkedColumns = [&](size_t row) {
    // World y runs up and pixel y down, at 20 pixels a unit. Row 0 has y = 58, so its band starts
    // near (60 - 58 - 1.6) * 20 = 8 and ends near 72; row 1 starts near 80, so bands don't
    // overlap.
    const int y0 = int((60.0f - (58.0f - 3.6f * float(row)) - 1.6f) * 20), y1 = y0 + 64;
    int inked = 0;
    // These 640 columns are world x 15 to 47, inside the curve's 14 to 48.
    for (int x = 300; x < 940; ++x) {
      bool any = false;
      for (int y = y0; y < y1 && !any; ++y) any = device->PixelAt(x, y) != RGB(255, 255, 255);
      inked += any;
    }
    return inked;
  };
  // At most 9 of the 640 columns may be blank here, while row 1 needs at least 41 blank and row 5,
  // LongDash, at least 21. The indexes follow the order of `rows`.
  EXPECT_GT(inkedColumns(0), 630);
  EXPECT_LT(inkedColumns(1), 600);
  EXPECT_LT(inkedColumns(5), 620);
}

}  // namespace
