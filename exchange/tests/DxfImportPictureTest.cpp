// The FRONT/BACK piece file imported and drawn through the device painter, written
// to pictures/dxf_import.png for a person to look at; a few pixels are checked.
#include <gtest/gtest.h>

#include <filesystem>

#include "draw/DevicePainter.h"
#include "exchange/tests/DxfImportTestKit.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/DrawDevice.h"
#include "testkit/PatternSamples.h"

TEST(DxfImportPictureTest, FrontAndBackDrawn) {
  MessageBoxHook::Reset();
  MessageBoxHook::SetEcho(false);
  TestPattern pattern;
  CDxfImporter importer;
  ASSERT_TRUE(importer.ImportFile((std::string(VK_TEST_SOURCE_DIR) + "/tests/data/front_back_sml.dxf").c_str(),
                                  pattern));
  auto device = std::make_shared<CRasterDevice>(900, 1200, RGB(255, 255, 255));
  CDC dc(device);
  CDevicePainter painter;
  painter.AttachDC(&dc);
  painter.SetPattern(&pattern, nullptr);
  const DeviceRect d{0, 0, 900, 1200};
  const WorldRect w{-10, -10, 65, 130};
  painter.SetMapping(0, &d, &w);
  EXPECT_EQ(pattern.DrawPieces(&painter, nullptr, 0, 0), 0);
  std::filesystem::create_directories("pictures");
  ASSERT_TRUE(device->WritePng((std::filesystem::current_path() / "pictures" / "dxf_import.png").string()));
  // The sample size M's FRONT sits at its INSERT (0, 45 cm): its bottom edge runs
  // along y = 45 from x = 0 to 20, and something is drawn there.
  int dx = 0, dy = 0;
  painter.WorldToView(10, 45, &dx, &dy);
  int inked = 0;
  for (int y = dy - 2; y <= dy + 2; ++y) inked += device->PixelAt(dx, y) != RGB(255, 255, 255);
  EXPECT_GT(inked, 0);
  // Inside the piece, away from its texts and lines, the paper stays white.
  painter.WorldToView(3, 60, &dx, &dy);
  EXPECT_EQ(device->PixelAt(dx, dy), RGB(255, 255, 255));
}
