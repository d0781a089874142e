// Part information sheets built in code: rectangular pieces cut into strips, each with
// its outline as lines and a piece information shape, in groups of a chosen size.
#pragma once
#include <memory>
#include <string>

#include "dialogs/partinfo/PartInfo.h"
#include "testkit/InstanceSamples.h"

namespace partinfotest {

// A closed rectangle (first point repeated).
inline std::vector<FPoint> Rect(float x0, float y0, float x1, float y1) {
  return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}};
}

// A w x h piece at (x, y) cut into `regions` vertical strips of equal width.
inline std::unique_ptr<CPartInfoPiece> StripPiece(const std::string& name, int regions, float w = 20, float h = 30,
                                                  float x = 0, float y = 0, const char* attribute = nullptr) {
  auto piece = std::make_unique<CPartInfoPiece>();
  piece->m_name = name.c_str();
  piece->m_mainArea = w * h;
  piece->m_secondArea = (w + 2) * (h + 2);
  for (int j = 0; j < regions; ++j) {
    const float a = x + w * float(j) / float(regions), b = x + w * float(j + 1) / float(regions);
    piece->m_regions.push_back(Rect(a, y, b, y + h));
  }
  const std::vector<FPoint> outline = Rect(x, y, x + w, y + h);
  for (size_t i = 0; i + 1 < outline.size(); ++i) {
    auto line = std::make_unique<CShape>();
    MakeLine(*line, outline[i].x, outline[i].y, outline[i + 1].x, outline[i + 1].y);
    piece->m_shapes.AddShape(std::move(line));
  }
  for (int j = 1; j < regions; ++j) {
    auto cut = std::make_unique<CShape>();
    const float a = x + w * float(j) / float(regions);
    MakeLine(*cut, a, y, a, y + h);
    piece->m_shapes.AddShape(std::move(cut));
  }
  if (attribute != nullptr) {
    auto info = std::make_unique<CShape>();
    MakePieceInfo(*info, attribute, x + w / 2, y + h / 2);
    piece->m_shapes.AddShape(std::move(info));
  }
  piece->MeasureRegions();
  return piece;
}

// A group of `pieces` pieces of `regions` strips each, every factor `factor`, the
// group factor 1; totals made as a read makes them.
inline std::unique_ptr<CPartInfoGroup> StripGroup(const std::string& name, int pieces, int regions,
                                                  float factor = 0.5f, float totalLength = 100) {
  auto group = std::make_unique<CPartInfoGroup>();
  group->m_name = name.c_str();
  group->m_factor = 1;
  group->m_totalLength = totalLength;
  group->m_factors.assign(static_cast<size_t>(regions), factor);
  for (int i = 0; i < pieces; ++i)
    group->m_pieces.push_back(StripPiece(name + "-" + std::to_string(i + 1), regions, 20 + float(i), 30, 0, 0,
                                         i == 0 ? name.c_str() : nullptr));
  group->Total(true);
  return group;
}

}  // namespace partinfotest
