// A plot file written by the studio's HPGL writer, opened as a pattern document and
// drawn by the painter, against the same file drawn by hp2xx, an HPGL reader of its
// own: both pictures reduced to a grid of inked cells over their drawings' extents
// must agree. Both are kept in pictures/ for a person to compare.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "devices/HpglWriter.h"
#include "devices/Plotter.h"
#include "draw/DevicePainter.h"
#include "exchange/HpglImport.h"
#include "pattern/PatternData.h"
#include "pattern/Shape.h"
#include "pattern/ShapeGroup.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/DrawDevice.h"
#include "platform/gdi/ImageDecode.h"
#include "platform/sys/MessageBox.h"
#include "testkit/OutsideTool.h"
#include "testkit/TempProgramFolder.h"

namespace {

constexpr int kCells = 12;
using Grid = std::vector<bool>;

std::unique_ptr<CShape> Stroke(std::vector<float> points) {
  auto s = std::make_unique<CShape>();
  const auto n = static_cast<int16_t>(points.size() / 2);
  s->SetGeometry(n == 2 ? kGeomLine : kGeomPolyline, points.data(), &n);
  return s;
}

// A piece that shows a turn or a mirror: an L outline and a triangle in its upper arm.
std::unique_ptr<CShapeGroup> Piece() {
  auto g = std::make_unique<CShapeGroup>();
  g->m_id = 1;
  g->AddShape(Stroke({2, 2, 22, 2, 22, 8, 8, 8, 8, 30, 2, 30, 2, 2}));
  g->AddShape(Stroke({3, 20, 7, 20, 5, 27, 3, 20}));
  CBoundBox box;
  g->GetBoundingBox(box);
  return g;
}

// Cells of the picture's inked extent that hold ink (pixels darker than the paper).
template <typename Inked>
Grid CellsOf(int width, int height, Inked inked) {
  int x0 = width, y0 = height, x1 = -1, y1 = -1;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (inked(x, y)) x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
  Grid grid(kCells * kCells, false);
  if (x1 < x0) return grid;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x)
      if (inked(x, y)) {
        const int cx = std::min(kCells - 1, (x - x0) * kCells / (x1 - x0 + 1));
        const int cy = std::min(kCells - 1, (y - y0) * kCells / (y1 - y0 + 1));
        grid[static_cast<size_t>(cy * kCells + cx)] = true;
      }
  return grid;
}

int Agreement(const Grid& a, const Grid& b) {
  int same = 0;
  for (size_t i = 0; i < a.size(); ++i) same += a[i] == b[i] ? 1 : 0;
  return same;
}

Grid Mirrored(const Grid& g) {
  Grid out(g.size());
  for (int y = 0; y < kCells; ++y)
    for (int x = 0; x < kCells; ++x) out[static_cast<size_t>(y * kCells + x)] = g[static_cast<size_t>(y * kCells + kCells - 1 - x)];
  return out;
}

TEST(PltPicture, ImportedPlotLooksAsAnHpglReaderDrawsIt) {
  VK_SKIP_WITHOUT_TOOL("hp2xx");
  MessageBoxHook::Reset();
  MessageBoxHook::SetEcho(false);
  TempProgramFolder dir(TempProgramFolder::kEmpty);
  const std::string plt = dir / "piece.plt";
  std::vector<std::unique_ptr<CShapeGroup>> groups;
  groups.push_back(Piece());
  PlotPage page;
  page.xmax = 30;
  page.ymax = 40;
  CPlotter plotter;
  plotter.m_name = "Plotter";
  CHpglWriter writer;
  writer.m_options[PlotOption::kDrawOutline2] = 1;
  ASSERT_TRUE(writer.WritePieces({groups[0].get()}, {page}, plotter, plt.c_str()));

  CPatternData data;
  CPltImporter importer;
  ASSERT_TRUE(importer.ReadFileIntoPattern(plt.c_str(), data, 1));
  ASSERT_GT(data.GetElementCount(), 0);
  auto device = std::make_shared<CRasterDevice>(400, 500, RGB(255, 255, 255));
  CDC dc(device);
  CDevicePainter painter;
  painter.AttachDC(&dc);
  painter.SetPattern(&data, nullptr);
  const DeviceRect d{0, 0, 400, 500};
  const WorldRect w{0, 0, 32, 40};
  painter.SetMapping(0, &d, &w);
  EXPECT_EQ(data.DrawPieces(&painter, nullptr, 0, 0), 0);
  std::filesystem::create_directories("pictures");
  const std::string ours = (std::filesystem::current_path() / "pictures" / "plt_import_painter.png").string();
  const std::string theirs = (std::filesystem::current_path() / "pictures" / "plt_import_hp2xx.png").string();
  ASSERT_TRUE(device->WritePng(ours));
  const std::string command = "hp2xx -q -m png -f '" + theirs + "' '" + plt + "' >/dev/null 2>&1 </dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0);
  std::ifstream in(theirs, std::ios::binary);
  const std::vector<char> png{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  SDecodedImage image;
  ASSERT_EQ(DecodeImage(png.data(), png.size(), image), EImageError::None);

  const Grid painted = CellsOf(400, 500, [&](int x, int y) { return device->PixelAt(x, y) != RGB(255, 255, 255); });
  const Grid reference = CellsOf(image.width, image.height, [&](int x, int y) {
    const uint32_t p = image.pixels[static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x)];
    const uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
    return r + g + b < 3 * 128;
  });
  const int cells = kCells * kCells;
  EXPECT_GE(Agreement(painted, reference), cells * 95 / 100) << "the two drawings differ";
  // The figure is not symmetric: its mirror image would not pass.
  EXPECT_LT(Agreement(painted, Mirrored(reference)), cells * 85 / 100);
}

}  // namespace
