// Every built-in style and every sample line type of the program folder, loaded as
// the start-up loads them, drawn along the same curve and along a polyline with
// sharp corners into pictures/line_types.png for a person to look at.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/ElementKinds.h"
#include "draw/LineStyleSet.h"
#include "draw/tests/PainterKit.h"
#include "testkit/ScopedProgramFolder.h"

namespace {

TEST(LineTypesPicture, BuiltInStylesAndSampleLineTypesAlongACurve) {
  ScopedProgramFolder folder(TempProgramFolder::kDefaultFiles);
  ASSERT_TRUE(folder.Ok());
  g_lineStyles.LoadSystemLineStyles();
  ASSERT_EQ(g_lineStyles.m_lineTypes.GetSize(), 4);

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
    std::string label;
    int16_t code;
    const char* file;  // the style file the shape names, or null
  };
  std::vector<Row> rows = {
      {"0 solid", 0, nullptr},           {"1 dashed", 1, nullptr},
      {"2 dotted", 2, nullptr},          {"3 dash-dot", 3, nullptr},
      {"999 cut line", 999, nullptr},    {"101 LongDash", 101, "LongDash"},
      {"102 FineDash", 102, "FineDash"}, {"201 DashTwoDots", 201, "DashTwoDots"},
      {"202 CentreLine", 202, "CentreLine"},
  };
  for (int i = 0; i < g_lineStyles.m_lineTypes.GetSize(); ++i) {
    const std::string path = g_lineStyles.m_lineTypes.GetPathAt(i);
    const std::string name = path.substr(path.find_last_of('/') + 1);
    rows.push_back({std::to_string(kLineStyleUserTypeFirst + i) + " " + name, int16_t(kLineStyleUserTypeFirst + i),
                    g_lineStyles.m_lineTypes.GetPathAt(i)});
  }
  // The line types again along a zigzag polyline, to show the corner cuts.
  for (int i = 0; i < g_lineStyles.m_lineTypes.GetSize(); ++i)
    rows.push_back({rows[9 + size_t(i)].label + " at corners", int16_t(kLineStyleUserTypeFirst + i),
                    g_lineStyles.m_lineTypes.GetPathAt(i)});

  const size_t curves = 9 + size_t(g_lineStyles.m_lineTypes.GetSize());
  for (size_t i = 0; i < rows.size(); ++i) {
    const float y = 58.0f - 3.2f * float(i);
    std::unique_ptr<CShape> shape;
    if (i < curves) {
      shape = MakeShape(kGeomSmoothCurve,
                        {14, y - 1.0f, 20, y + 1.0f, 28, y - 1.0f, 36, y + 1.0f, 42, y - 0.5f, 48, y + 0.8f, 0, 0});
    } else {
      shape = MakeShape(kGeomPolyline, {14, y - 0.8f, 22, y + 0.8f, 30, y - 0.8f, 36, y + 0.8f, 48, y});
    }
    shape->m_colour = i % 2 == 0 ? 1 : 5;
    uint8_t data[CShape::kStyleDataSize] = {};
    if (rows[i].file != nullptr)
      std::memcpy(data + StyleData::kUserPath, rows[i].file,
                  std::min(std::strlen(rows[i].file), StyleData::kUserPathRoom - 1));
    ASSERT_EQ(shape->SetLineStyle(rows[i].code, data), 0);
    EXPECT_NE(painter.DrawShape(shape.get(), kDrawNormal, nullptr), kClassNothing) << rows[i].label;
    auto label = TextRecord(rows[i].label.c_str(), 0.6f);
    auto text = MakeShape(kGeomText, {0.5f, y - 0.3f}, label.data());
    painter.DrawShape(text.get(), kDrawNormal, nullptr);
  }
  g_sysAttr.m_words[752] = savedSmoothing;
  g_elementFilter.SetMask(savedMask);
  g_lineStyles.Unload();

  std::filesystem::create_directories("pictures");
  ASSERT_TRUE(device->WritePng((std::filesystem::current_path() / "pictures" / "line_types.png").string()));
  // A line type's motif reaches well away from its path: rows of the zigzag and the
  // wave are inked above and below the band a solid curve covers.
  auto inkedPixels = [&](size_t row) {
    const float y = 58.0f - 3.2f * float(row);
    const int y0 = int((60.0f - y - 1.5f) * 20), y1 = int((60.0f - y + 1.5f) * 20);
    int inked = 0;
    for (int x = 300; x < 940; ++x)
      for (int yy = y0; yy < y1; ++yy) inked += device->PixelAt(x, yy) != RGB(255, 255, 255);
    return inked;
  };
  const int solid = inkedPixels(0);
  EXPECT_GT(solid, 600);
  for (size_t row = 9; row < rows.size(); ++row) EXPECT_GT(inkedPixels(row), solid) << rows[row].label;
}

}  // namespace
