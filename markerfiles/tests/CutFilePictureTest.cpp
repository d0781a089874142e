// A notched piece on the selvedge (two slits, a V and a box notch) written to a GGT
// file, the file read back path by path and drawn to pictures/cut_paths.png: the stored
// outline grey, each cut path in its own colour. The reading checks the file against
// the job: N1 first, M14 after each path's first point, M15 after each path, M19
// before the slit ends, every point within one unit of the built path.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "draw/DevicePainter.h"
#include "markerfiles/CutJob.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/DrawDevice.h"

using namespace markerfiles;

namespace {

struct ReadPath {
  std::vector<FPoint> points;  // in centimetres
  bool slitEnd = false;
};

// Reads the paths of the first piece record: a point line is "X<n>Y<n>*".
std::vector<ReadPath> ReadPaths(const std::string& text, std::string* fault) {
  std::vector<ReadPath> paths;
  std::istringstream in(text);
  std::string line;
  bool inPiece = false, down = false, slit = false;
  ReadPath current;
  while (std::getline(in, line)) {
    if (line.empty() || line.back() != '\r') return *fault = "line without CR LF: " + line, paths;
    line.pop_back();
    if (line == "N1*") {
      inPiece = true;
      continue;
    }
    if (!inPiece) continue;
    if (line == "M14*") {
      if (current.points.size() != 1) return *fault = "M14 not after a path's first point", paths;
      down = true;
    } else if (line == "M15*") {
      if (down) current.slitEnd = slit, paths.push_back(current);
      current = {}, down = false, slit = false;
    } else if (line == "M19*") {
      slit = true;
    } else if (line[0] == 'X') {
      char* end = nullptr;
      const long x = std::strtol(line.c_str() + 1, &end, 10);
      if (*end != 'Y') return *fault = "bad point " + line, paths;
      const long y = std::strtol(end + 1, &end, 10);
      if (std::string(end) != "*") return *fault = "bad point " + line, paths;
      current.points.push_back({x / 100.0f, y / 100.0f});
    } else {
      break;  // the next record or the end
    }
  }
  return paths;
}

}  // namespace

TEST(CutFilePicture, NotchedPieceOnTheSelvedge) {
  // A 30 x 20 panel on the selvedge y = 0 with a V notch and a box notch in the top
  // edge and slits in both sides.
  std::vector<FPoint> outline = {{5, 0}, {35, 0}, {35, 20}, {5, 20}, {5, 0}};
  auto piece = std::make_unique<CCutPiece>();
  ASSERT_EQ(piece->SetOutline(outline.data(), int(outline.size())), 0);
  const FPoint v[3] = {{14, 20}, {15, 18.5f}, {16, 20}};
  const FPoint box[4] = {{24, 20}, {24, 18.8f}, {26, 18.8f}, {26, 20}};
  const FPoint right[2] = {{35, 10}, {33.5f, 10}}, left[2] = {{5, 8}, {6.5f, 8}};
  piece->AddNotch(v, 3), piece->AddNotch(box, 4), piece->AddNotch(right, 1), piece->AddNotch(left, 1);
  CCutPiece* cut = piece.get();
  CCutJob job;
  job.m_codes.SetGgtCodes();
  job.m_codes.m_headerCode = GgtMarkerLine("Panel.mrk", 150, 40);
  job.AddPiece(std::move(piece));

  const auto dir = std::filesystem::temp_directory_path() / "vk_cut_picture";
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "panel.ggt").string();
  ASSERT_EQ(job.WriteGgt(path.c_str(), 40, 150, false), 0);
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  std::string fault;
  const std::vector<ReadPath> paths = ReadPaths(s.str(), &fault);
  ASSERT_TRUE(fault.empty()) << fault;

  // The file holds what the job built: three paths (two slit ends), point for point.
  const auto& built = cut->GetPath();
  ASSERT_EQ(paths.size(), built.size());
  ASSERT_EQ(paths.size(), 3u);
  for (size_t i = 0; i < paths.size(); ++i) {
    EXPECT_EQ(paths[i].slitEnd, i + 1 < paths.size()) << "path " << i;
    ASSERT_EQ(int(paths[i].points.size()), built[i]->GetSize()) << "path " << i;
    for (size_t k = 0; k < paths[i].points.size(); ++k) {
      EXPECT_NEAR(paths[i].points[k].x, (*built[i])[int(k)].x, 0.01) << i << " " << k;
      EXPECT_NEAR(paths[i].points[k].y, (*built[i])[int(k)].y, 0.01) << i << " " << k;
    }
  }
  // The selvedge edge is not cut: no path runs along y = 0.
  for (const ReadPath& p : paths)
    for (size_t k = 1; k < p.points.size(); ++k)
      EXPECT_FALSE(p.points[k - 1].y == 0 && p.points[k].y == 0) << "a cut along the selvedge";

  constexpr int kWidth = 900, kHeight = 640;
  auto device = std::make_shared<CRasterDevice>(kWidth, kHeight);
  CDC dc(device);
  CDevicePainter painter;
  painter.AttachDC(&dc);
  const DeviceRect d{0, 0, kWidth, kHeight};
  const WorldRect w{2, -2, 38, 23};
  painter.SetMapping(0, &d, &w);
  painter.SetColourMode(1);
  painter.m_penWidth = 1;
  painter.m_currentColour = int32_t(RGB(170, 170, 170));
  painter.DrawPolyline(reinterpret_cast<const float*>(cut->GetOutline()), int16_t(cut->GetOutlineCount()));
  const COLORREF colours[] = {RGB(220, 30, 30), RGB(30, 140, 30), RGB(30, 60, 220)};
  painter.m_penWidth = 3;
  for (size_t i = 0; i < paths.size(); ++i) {
    painter.m_currentColour = int32_t(colours[i % 3]);
    painter.DrawPolyline(reinterpret_cast<const float*>(paths[i].points.data()), int16_t(paths[i].points.size()));
  }
  std::filesystem::create_directories("pictures");
  ASSERT_TRUE(device->WritePng((std::filesystem::current_path() / "pictures" / "cut_paths.png").string()));
  std::filesystem::remove_all(dir);
}
