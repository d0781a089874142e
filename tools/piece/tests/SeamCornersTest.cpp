// Shaped seam corners on a five-sided piece, and a picture of every corner type
// at one vertex: build/tools/pictures/piece_seam_corners.png (the piece in black,
// its seam outline in red, the corner pieces in blue; one panel per type); and the
// same on the sample bodice's back: build/tools/pictures/bodice_seam_corners.png.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/FileStream.h"
#include "draw/DevicePainter.h"
#include "formula/ParametricPattern.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/DrawDevice.h"
#include "platform/gdi/GdiObject.h"
#include "tools/piece/tests/PieceFixture.h"

namespace {

struct Ends {
  FPoint a, b;
};
Ends EndsOf(const CGeoRef& r) {
  Ends e;
  CGeoRef r1, r2;
  g_geometry.GetEndPoints(r, &r1, &r2, &e.a, &e.b);
  return e;
}
bool Near(const FPoint& p, const FPoint& q) { return std::hypot(p.x - q.x, p.y - q.y) < 1e-3f; }

// A bodice-like panel drawn clockwise (allowance of mode 1 outside): shoulder
// slope, side seam, hem, centre line.
const std::vector<FPoint> kPanel = {{0, 0}, {2, 12}, {8, 14}, {14, 10}, {12, 0}};

class SeamCorners : public PieceFixture {
 public:
  void Panel() { Outline(kPanel); }
  // A corner record at the start of edge 2 (the vertex (2, 12), met by edge 1).
  void Corner(int16_t type, float first, float second) {
    g_pieceTool.m_cornerEdges[0].Add(Edge(2));
    g_pieceTool.m_cornerTypes[0][0] = type;
    g_pieceTool.m_cornerParams[0][0][0] = first;
    g_pieceTool.m_cornerParams[0][0][1] = second;
  }
  // The panel's edges as a stored piece with seam lines (type 12 copies the seam
  // line next to its reference edge).
  void StoreReference() {
    std::vector<int32_t> edges;
    for (int32_t k = 1; k <= static_cast<int32_t>(kPanel.size()); ++k) edges.push_back(m_base + k);
    g_pieceTool.InitSeamEdgeLinks(C(), edges);
    for (int32_t number : edges) {
      CShape shape;
      ASSERT_NE(C().GetElement(Id(number), shape), 0);
      g_pieceTool.RegradeSeam(1, C(), shape);
      C().GetModel()->UpdateElement(kUpdateLink, Id(number), shape);
    }
  }
  CGeoRef Component(int i) {
    return g_geometry.GetComponents(g_pieceTool.m_seamOutline, static_cast<uint16_t>(i), static_cast<uint16_t>(i));
  }
};

struct TypeRow {
  int16_t type;
  float first, second;
};
const TypeRow kTypes[] = {{2, 1.5f, 0},   {3, 0, 1},      {4, 1, 0},      {5, 30, 0},    {6, 0, 0},
                          {8, 1.5f, 135}, {9, 1.5f, 180}, {10, 1.5f, 0}, {14, 1.5f, 1}};

// Each type built joins the two seam lines: its piece runs from the end of the own
// seam line (D) to the end of the neighbour's (K), and the ring stays closed.
TEST_F(SeamCorners, EachTypeJoinsBothSeamLines) {
  for (const TypeRow& row : kTypes) {
    SCOPED_TRACE(testing::Message() << "type " << row.type);
    Panel();
    Corner(row.type, row.first, row.second);
    ASSERT_EQ(g_pieceTool.ApplySeamAllowance(1, C()), 0);
    const CGeoRef shape = g_pieceTool.m_cornerShapes[0][0];
    ASSERT_FALSE(shape.IsEmpty());
    const Ends piece = EndsOf(g_geometry.GetComponents(shape, 1, 1));
    const Ends own = EndsOf(Component(2)), neighbour = EndsOf(Component(1));
    EXPECT_TRUE(Near(piece.a, neighbour.b)) << "the piece starts at K, where the neighbour's seam line now ends";
    EXPECT_TRUE(Near(piece.b, own.a)) << "and ends at D, where the own seam line now starts";
    EXPECT_GT(std::hypot(piece.a.x - piece.b.x, piece.a.y - piece.b.y), 0.05f) << "K and D differ";
    // The far ends still meet their other neighbours.
    EXPECT_TRUE(Near(own.b, EndsOf(Component(3)).a));
    EXPECT_TRUE(Near(neighbour.a, EndsOf(Component(5)).b));
  }
}

// The types that do not close the gap with one piece from K to D.
TEST_F(SeamCorners, StretchedAndTwoPieceCorners) {
  // Type 7: no piece; the neighbour's seam line is stretched to where the own one
  // now starts, on the line square to the own edge at the vertex.
  Panel();
  Corner(7, 0, 0);
  ASSERT_EQ(g_pieceTool.ApplySeamAllowance(1, C()), 0);
  EXPECT_TRUE(g_pieceTool.m_cornerShapes[0][0].IsEmpty());
  Ends own = EndsOf(Component(2)), neighbour = EndsOf(Component(1));
  EXPECT_TRUE(Near(neighbour.b, own.a));
  const FPoint u = {6 / std::hypot(6.0f, 2.0f), 2 / std::hypot(6.0f, 2.0f)};  // along edge 2
  EXPECT_NEAR((own.a.x - 2) * u.x + (own.a.y - 12) * u.y, 0, 1e-3) << "D lies square to the edge at the vertex";

  // Type 11: two pieces from one point M2, to D and to K.
  Panel();
  Corner(11, 0.5f, 0);
  ASSERT_EQ(g_pieceTool.ApplySeamAllowance(1, C()), 0);
  const CGeoRef shape = g_pieceTool.m_cornerShapes[0][0];
  ASSERT_EQ(CGeometryEngine::GetComponentCount(shape), 2);
  const Ends toD = EndsOf(g_geometry.GetComponents(shape, 1, 1)), toK = EndsOf(g_geometry.GetComponents(shape, 2, 2));
  own = EndsOf(Component(2));
  neighbour = EndsOf(Component(1));
  EXPECT_TRUE(Near(toD.a, toK.a));
  EXPECT_TRUE(Near(toD.b, own.a));
  EXPECT_TRUE(Near(toK.b, neighbour.b));

  // Type 15 at the panel's one acute vertex (0, 0), the start of edge 1 met by edge
  // 5: the neighbour's seam line mirrored about the own edge from K, then the own
  // seam line mirrored about the neighbour's edge to D; K on the own edge's line, D
  // on the neighbour's.
  Panel();
  g_pieceTool.m_cornerEdges[0].Add(Edge(1));
  g_pieceTool.m_cornerTypes[0][0] = 15;
  g_pieceTool.m_cornerParams[0][0][0] = 1.5f;
  ASSERT_EQ(g_pieceTool.ApplySeamAllowance(1, C()), 0);
  const CGeoRef both = g_pieceTool.m_cornerShapes[0][0];
  ASSERT_EQ(CGeometryEngine::GetComponentCount(both), 2);
  const Ends first = EndsOf(g_geometry.GetComponents(both, 1, 1)), second = EndsOf(g_geometry.GetComponents(both, 2, 2));
  own = EndsOf(Component(1));
  neighbour = EndsOf(Component(5));
  EXPECT_TRUE(Near(first.a, neighbour.b));
  EXPECT_TRUE(Near(first.b, second.a));
  EXPECT_TRUE(Near(second.b, own.a));
  const auto across = [](const FPoint& q, const FPoint& a, const FPoint& b) {
    return ((b.x - a.x) * (q.y - a.y) - (b.y - a.y) * (q.x - a.x)) / std::hypot(b.x - a.x, b.y - a.y);
  };
  EXPECT_NEAR(across(neighbour.b, {0, 0}, {2, 12}), 0, 1e-3) << "K on the own edge's line";
  EXPECT_NEAR(across(own.a, {12, 0}, {0, 0}), 0, 1e-3) << "D on the neighbour's edge's line";
}

// Type 15 at every vertex of the panel. Where it is built, its pieces stay within
// the plain corner's reach of the vertex; at the corners past a right angle the two
// mirrored copies meet far out (near 120 degrees) or inside the piece (beyond): a
// spike, so nothing is built and the plain corner stays.
TEST_F(SeamCorners, MirroredOnBothSidesBuildsNoSpike) {
  struct Row {
    int32_t edge;     // the corner record at this edge's start
    float degrees;    // the panel's angle there
    bool built;
  } rows[] = {{1, 80.5f, true}, {2, 118.1f, false}, {3, 127.9f, false}, {4, 112.4f, false}, {5, 101.3f, false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "vertex at the start of edge " << row.edge << ", " << row.degrees << " degrees");
    const int own = row.edge, neighbour = row.edge == 1 ? 5 : row.edge - 1;
    Panel();
    ASSERT_EQ(g_pieceTool.ApplySeamAllowance(1, C()), 0);
    const FPoint plain = EndsOf(Component(own)).a;  // the seam lines' own crossing
    const FPoint p = kPanel[static_cast<size_t>(row.edge - 1)];
    const float reach = std::hypot(plain.x - p.x, plain.y - p.y);
    Panel();
    g_pieceTool.m_cornerEdges[0].Add(Edge(row.edge));
    g_pieceTool.m_cornerTypes[0][0] = 15;
    g_pieceTool.m_cornerParams[0][0][0] = 1.5f;
    ASSERT_EQ(g_pieceTool.ApplySeamAllowance(1, C()), 0);
    const CGeoRef shape = g_pieceTool.m_cornerShapes[0][0];
    ASSERT_EQ(!shape.IsEmpty(), row.built);
    if (!row.built) {
      EXPECT_TRUE(Near(EndsOf(Component(own)).a, plain)) << "the plain corner stays";
      EXPECT_TRUE(Near(EndsOf(Component(neighbour)).b, plain));
      continue;
    }
    for (int k = 1; k <= CGeometryEngine::GetComponentCount(shape); ++k) {
      const Ends piece = EndsOf(g_geometry.GetComponents(shape, static_cast<uint16_t>(k), static_cast<uint16_t>(k)));
      for (const FPoint& q : {piece.a, piece.b}) EXPECT_LE(std::hypot(q.x - p.x, q.y - p.y), reach + 1e-3f);
    }
  }
}

TEST_F(SeamCorners, SpecificShapes) {
  // Type 6: straight down from the vertex to the own seam line, across to the
  // neighbour's: a horizontal piece.
  Panel();
  Corner(6, 0, 0);
  ASSERT_EQ(g_pieceTool.ApplySeamAllowance(1, C()), 0);
  Ends piece = EndsOf(g_geometry.GetComponents(g_pieceTool.m_cornerShapes[0][0], 1, 1));
  EXPECT_NEAR(piece.a.y, piece.b.y, 1e-3);
  EXPECT_TRUE(Near(piece.b, FPoint{2, piece.b.y}) || Near(piece.a, FPoint{2, piece.a.y}));

  // Type 13 and type 1 build nothing and leave the seam lines as they were.
  for (int16_t type : {int16_t{13}, int16_t{1}, int16_t{16}}) {
    SCOPED_TRACE(testing::Message() << "type " << type);
    Panel();
    ASSERT_EQ(g_pieceTool.ApplySeamAllowance(1, C()), 0);
    const Ends plain = EndsOf(Component(2));
    Panel();
    Corner(type, 1.5f, 1);
    ASSERT_EQ(g_pieceTool.ApplySeamAllowance(1, C()), 0);
    EXPECT_TRUE(g_pieceTool.m_cornerShapes[0][0].IsEmpty());
    EXPECT_TRUE(Near(EndsOf(Component(2)).a, plain.a));
  }

  // Two records at one vertex: the first processed builds it, the other's type
  // becomes the negated type and builds nothing.
  Panel();
  Corner(3, 0, 1);
  g_pieceTool.m_cornerEdges[1].Add(Edge(1));
  g_pieceTool.m_cornerTypes[1][0] = 10;
  ASSERT_EQ(g_pieceTool.ApplySeamAllowance(1, C()), 0);
  EXPECT_FALSE(g_pieceTool.m_cornerShapes[0][0].IsEmpty());
  EXPECT_EQ(g_pieceTool.m_cornerTypes[1][0], -3);
  EXPECT_TRUE(g_pieceTool.m_cornerShapes[1][0].IsEmpty());
}

// ---- the picture

constexpr int kCell = 300;

TEST_F(SeamCorners, Picture) {
  const std::vector<TypeRow> rows = {{0, 0, 0},      {2, 1.5f, 0},  {3, 0, 1},     {4, 1, 0.8f},  {5, 30, 0},
                                     {6, 0, 0},      {7, 0, 0},     {8, 1.5f, 135}, {9, 1.5f, 180}, {10, 1.5f, 0},
                                     {11, 0.5f, 0},  {12, 1.5f, 0}, {14, 1.5f, 1},  {15, 1.5f, 0}};
  auto device = std::make_shared<CRasterDevice>(4 * kCell, 4 * kCell, RGB(255, 255, 255));
  CDC dc(device);
  CPen black(PS_SOLID, 1, RGB(0, 0, 0)), red(PS_SOLID, 2, RGB(220, 0, 0)), blue(PS_SOLID, 3, RGB(0, 0, 230));
  for (size_t i = 0; i < rows.size(); ++i) {
    const TypeRow& row = rows[i];
    Panel();
    if (row.type == 12) StoreReference();
    // Type 15 builds only at a corner of a right angle or less: the panel's bottom
    // left one, the start of edge 1; every other type at the vertex (2, 12).
    if (row.type == 15) {
      g_pieceTool.m_cornerEdges[0].Add(Edge(1));
      g_pieceTool.m_cornerTypes[0][0] = row.type;
      g_pieceTool.m_cornerParams[0][0][0] = row.first;
    } else if (row.type != 0) {
      Corner(row.type, row.first, row.second);
    }
    if (row.type == 12) g_pieceTool.m_cornerRefElements[0][0] = Edge(4);
    ASSERT_EQ(g_pieceTool.ApplySeamAllowance(1, C()), 0);
    CDevicePainter painter;
    painter.AttachDC(&dc);
    const int cx = static_cast<int>(i % 4) * kCell, cy = static_cast<int>(i / 4) * kCell;
    const DeviceRect d{cx, cy, cx + kCell, cy + kCell};
    const WorldRect w{-3, -3, 17, 17};
    painter.SetMapping(0, &d, &w);
    auto line = [&](const FPoint& a, const FPoint& b, CPen& pen) {
      int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
      painter.WorldToView(a.x, a.y, &x1, &y1);
      painter.WorldToView(b.x, b.y, &x2, &y2);
      dc.SelectObject(&pen);
      dc.MoveTo(x1, y1);
      dc.LineTo(x2, y2);
    };
    for (size_t k = 0; k < kPanel.size(); ++k) line(kPanel[k], kPanel[(k + 1) % kPanel.size()], black);
    // Each component along its course (curves as their points).
    auto course = [&](const CGeoRef& e, CPen& pen) {
      const int32_t sense = 1;
      CPointArray points;
      g_geometry.GetOutlinePoints(g_geometry.MakeCompositeFromArray(&e, 1), &sense, &points);
      for (int k = 1; k < points.GetSize(); ++k) line(points[k - 1], points[k], pen);
    };
    for (int k = 1; k <= CGeometryEngine::GetComponentCount(g_pieceTool.m_seamOutline); ++k) course(Component(k), red);
    const CGeoRef shape = g_pieceTool.m_cornerShapes[0][0];
    for (int k = 1; k <= CGeometryEngine::GetComponentCount(shape); ++k)
      course(g_geometry.GetComponents(shape, static_cast<uint16_t>(k), static_cast<uint16_t>(k)), blue);
    dc.SelectObject(&black);
    const std::string label = row.type == 0 ? "plain" : "type " + std::to_string(row.type);
    dc.TextOut(cx + 8, cy + 8, label.c_str());
  }
  const std::filesystem::path folder = std::filesystem::current_path().parent_path() / "tools" / "pictures";
  std::filesystem::create_directories(folder);
  ASSERT_TRUE(device->WritePng((folder / "piece_seam_corners.png").string()));
}

// The outline of the sample bodice's back at its base size, clockwise, as the
// vertices of its edges (curves as their stored points), and where each of its own
// edges starts in that list.
bool BodiceBack(std::vector<FPoint>* points, std::vector<size_t>* starts) {
  CParametricPattern sample;
  CFileStream in;
  if (!in.Open((std::string(VK_TEST_PROGRAM_DIR) + "/Data/Bodice.pac").c_str(), 0, false)) return false;
  const bool read = sample.Read(in) == 0;
  in.Close();
  if (!read) return false;
  const int32_t master = sample.GetMasterPiece();
  // The outline's edges come first, end to end, until one ends where the first began.
  for (int32_t n = 1; n < 100; ++n) {
    CShape shape;
    if (sample.GetElementShape(PackElementId(n, master, 0), shape) == 0) return false;
    int16_t type = 0;
    HeapBlock<float> p;
    HeapBlock<void> second;
    if (shape.CopyPoints(&type, p.out(), second.out()) != 0) return false;
    const int count = type == kGeomLine ? 2 : type == kGeomPolyline ? *static_cast<const int16_t*>(second.get()) : 0;
    if (count < 2) return false;
    const FPoint first{p.get()[0], p.get()[1]};
    if (!points->empty() && std::hypot(first.x - points->back().x, first.y - points->back().y) > 1e-3f) return false;
    if (!points->empty()) points->pop_back();
    starts->push_back(points->size());
    // A curve keeps at most eight of its points, so the outline stays within the
    // seam state's hundred edges.
    const int step = std::max(1, (count - 1 + 6) / 7);
    for (int i = 0; i < count; i += step) points->push_back({p.get()[2 * i], p.get()[2 * i + 1]});
    if ((count - 1) % step != 0) points->push_back({p.get()[2 * (count - 1)], p.get()[2 * (count - 1) + 1]});
    if (points->size() > 3 && std::hypot(points->back().x - points->front().x, points->back().y - points->front().y) < 1e-3f) {
      points->pop_back();
      break;
    }
  }
  // Clockwise (the allowance of mode 1 lies outside): the shoelace area negative.
  double area = 0;
  for (size_t i = 0; i < points->size(); ++i) {
    const FPoint& a = (*points)[i];
    const FPoint& b = (*points)[(i + 1) % points->size()];
    area += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
  }
  if (area > 0) {
    const size_t n = points->size();
    std::reverse(points->begin() + 1, points->end());
    for (size_t& k : *starts) k = (n - k) % n;
    std::sort(starts->begin(), starts->end());
  }
  return points->size() >= 3 && points->size() <= 100;
}

TEST_F(SeamCorners, EveryTypeOnTheSampleBodice) {
  std::vector<FPoint> back;
  std::vector<size_t> starts;
  ASSERT_TRUE(BodiceBack(&back, &starts));
  const size_t n = back.size();
  // The corner: the start of one of the back's own edges with the interior angle
  // nearest a right angle, and no more (type 15 builds only there).
  const auto angle = [&](size_t v) {
    const FPoint& p = back[(v + n - 1) % n];
    const FPoint& q = back[(v + 1) % n];
    const FPoint& o = back[v];
    const double a = std::atan2(p.y - o.y, p.x - o.x), b = std::atan2(q.y - o.y, q.x - o.x);
    double d = std::fabs(a - b) * 180 / M_PI;
    return d > 180 ? 360 - d : d;
  };
  size_t corner = starts[0];
  for (size_t v : starts)
    if (angle(v) <= 90.5 && (angle(corner) > 90.5 || angle(v) > angle(corner))) corner = v;
  ASSERT_LE(angle(corner), 90.5) << "the back has a corner of a right angle or less";
  const int32_t edge = static_cast<int32_t>(corner + 1);  // the edge that starts there
  const int32_t reference = static_cast<int32_t>((corner + 2) % n + 1);
  float minX = back[0].x, maxX = back[0].x, minY = back[0].y, maxY = back[0].y;
  for (const FPoint& p : back) {
    minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
  }
  const float side = std::max(maxX - minX, maxY - minY) + 6;
  const FPoint at = back[corner];
  const std::vector<TypeRow> rows = {{0, 0, 0},     {2, 1.5f, 0},  {3, 0, 1},      {4, 1, 0.8f},   {5, 30, 0},
                                     {6, 0, 0},     {7, 0, 0},     {8, 1.5f, 135}, {9, 1.5f, 180}, {10, 1.5f, 0},
                                     {11, 0.5f, 0}, {12, 1.5f, 0}, {13, 0, 0},     {14, 1.5f, 1},  {15, 1.5f, 0}};
  auto device = std::make_shared<CRasterDevice>(4 * kCell, 4 * kCell, RGB(255, 255, 255));
  CDC dc(device);
  CPen black(PS_SOLID, 1, RGB(0, 0, 0)), red(PS_SOLID, 2, RGB(220, 0, 0)), blue(PS_SOLID, 3, RGB(0, 0, 230));
  for (size_t i = 0; i < rows.size(); ++i) {
    const TypeRow& row = rows[i];
    SCOPED_TRACE(row.type);
    Outline(back);
    if (row.type == 12) {
      std::vector<int32_t> edges;
      for (int32_t k = 1; k <= static_cast<int32_t>(n); ++k) edges.push_back(m_base + k);
      g_pieceTool.InitSeamEdgeLinks(C(), edges);
      for (int32_t number : edges) {
        CShape shape;
        ASSERT_NE(C().GetElement(Id(number), shape), 0);
        g_pieceTool.RegradeSeam(1, C(), shape);
        C().GetModel()->UpdateElement(kUpdateLink, Id(number), shape);
      }
      g_pieceTool.m_cornerRefElements[0][0] = Edge(reference);
    }
    if (row.type == 13) {
      g_pieceTool.m_noSeamEdges.Add(Edge(edge));  // the edge without allowance
    } else if (row.type != 0) {
      g_pieceTool.m_cornerEdges[0].Add(Edge(edge));
      g_pieceTool.m_cornerTypes[0][0] = row.type;
      g_pieceTool.m_cornerParams[0][0][0] = row.first;
      g_pieceTool.m_cornerParams[0][0][1] = row.second;
    }
    ASSERT_EQ(g_pieceTool.ApplySeamAllowance(1, C()), 0);
    ASSERT_GT(CGeometryEngine::GetComponentCount(g_pieceTool.m_seamOutline), 0);
    // Types 6 and 7 change the seam lines' meeting, not a piece; type 8's upright cut
    // through a point of the upright centre-back edge never meets its seam line.
    if (row.type != 0 && row.type != 13 && row.type != 6 && row.type != 7) {
      EXPECT_EQ(g_pieceTool.m_cornerShapes[0][0].IsEmpty(), row.type == 8) << "a corner piece is built";
    }
    CDevicePainter painter;
    painter.AttachDC(&dc);
    const int cx = static_cast<int>(i % 4) * kCell, cy = static_cast<int>(i / 4) * kCell;
    const DeviceRect d{cx, cy, cx + kCell, cy + kCell};
    dc.SelectClipRgn(nullptr);
    dc.IntersectClipRect(cx, cy, cx + kCell, cy + kCell);
    // The plain one shows the whole back; each type the corner, 12 cm across.
    const WorldRect w = row.type == 0 ? WorldRect{minX - 3, minY - 3, minX - 3 + side, minY - 3 + side}
                                      : WorldRect{at.x - 6, at.y - 6, at.x + 6, at.y + 6};
    painter.SetMapping(0, &d, &w);
    auto line = [&](const FPoint& a, const FPoint& b, CPen& pen) {
      int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
      painter.WorldToView(a.x, a.y, &x1, &y1);
      painter.WorldToView(b.x, b.y, &x2, &y2);
      dc.SelectObject(&pen);
      dc.MoveTo(x1, y1);
      dc.LineTo(x2, y2);
    };
    for (size_t k = 0; k < n; ++k) line(back[k], back[(k + 1) % n], black);
    auto course = [&](const CGeoRef& e, CPen& pen) {
      const int32_t sense = 1;
      CPointArray points;
      g_geometry.GetOutlinePoints(g_geometry.MakeCompositeFromArray(&e, 1), &sense, &points);
      for (int k = 1; k < points.GetSize(); ++k) line(points[k - 1], points[k], pen);
    };
    for (int k = 1; k <= CGeometryEngine::GetComponentCount(g_pieceTool.m_seamOutline); ++k) course(Component(k), red);
    const CGeoRef shape = g_pieceTool.m_cornerShapes[0][0];
    for (int k = 1; k <= CGeometryEngine::GetComponentCount(shape); ++k)
      course(g_geometry.GetComponents(shape, static_cast<uint16_t>(k), static_cast<uint16_t>(k)), blue);
    dc.SelectObject(&black);
    const std::string label = row.type == 0 ? "bodice back" : "type " + std::to_string(row.type);
    dc.TextOut(cx + 8, cy + 8, label.c_str());
    dc.SelectClipRgn(nullptr);
    for (const auto& [a, b] : {std::pair{FPoint{0, 0}, FPoint{1, 0}}, std::pair{FPoint{0, 0}, FPoint{0, 1}}}) {
      dc.SelectObject(&black);
      dc.MoveTo(cx + static_cast<int>(a.x) * (kCell - 1), cy + static_cast<int>(a.y) * (kCell - 1));
      dc.LineTo(cx + static_cast<int>(b.x) * (kCell - 1), cy + static_cast<int>(b.y) * (kCell - 1));
    }
  }
  const std::filesystem::path folder = std::filesystem::current_path().parent_path() / "tools" / "pictures";
  std::filesystem::create_directories(folder);
  ASSERT_TRUE(device->WritePng((folder / "bodice_seam_corners.png").string()));
}

}  // namespace
