// No-fit traces of a piece around an outline on the figures they were laid down with.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "base/Containers.h"
#include "base/GeomKernel.h"
#include "polygon/OverlapNoFit.h"

namespace {

using Outline = std::vector<FPoint>;

Outline Negated(Outline o) {
  for (FPoint& p : o) p = {-p.x, -p.y};
  return o;
}

// Takes the traces out of the set so that they are freed.
std::vector<Outline> Traces(const Outline& outline, const Outline& negatedPiece, int reference) {
  CObjectSet set;
  TraceNoFitOutline(outline.data(), static_cast<int>(outline.size()), negatedPiece.data(),
                    static_cast<int>(negatedPiece.size()), reference, &set);
  std::vector<Outline> traces;
  for (int k = 0; k < set.GetSize(); ++k) {
    std::unique_ptr<CPointArray> points(static_cast<CPointArray*>(set.GetAt(k)));
    traces.emplace_back(points->GetData(), points->GetData() + points->GetSize());
  }
  return traces;
}

void ExpectPoints(const Outline& got, const Outline& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t k = 0; k < got.size(); ++k) {
    EXPECT_NEAR(got[k].x, want[k].x, 1e-4) << "point " << k;
    EXPECT_NEAR(got[k].y, want[k].y, 1e-4) << "point " << k;
  }
}

const Outline kPiece{{0, 0}, {4, 0}, {4, 2}, {0, 2}, {0, 0}};  // 4 x 2, counter-clockwise

TEST(NoFitTrace, ClockwiseRectangleGivesCornerPositions) {
  const Outline inside{{0, 0}, {0, 10}, {20, 10}, {20, 0}, {0, 0}};  // clockwise
  const std::vector<Outline> traces = Traces(inside, Negated(kPiece), 0);
  ASSERT_EQ(traces.size(), 4u);
  // Where neighbouring traces cross, the piece (its first corner being the
  // reference) sits in a corner of the rectangle.
  const Outline corners{{16, 0}, {0, 0}, {0, 8}, {16, 8}};
  for (size_t k = 0; k < traces.size(); ++k) {
    SCOPED_TRACE(k);
    ASSERT_EQ(traces[k].size(), 2u);
    const Outline& here = traces[k];
    const Outline& before = traces[(k + 3) % 4];
    FPoint x;
    ASSERT_GE(IntersectSegments(before[0], before[1], here[0], here[1], &x), 0);
    EXPECT_NEAR(x.x, corners[k].x, 1e-4);
    EXPECT_NEAR(x.y, corners[k].y, 1e-4);
  }
}

TEST(NoFitTrace, ReferenceOutsideThePieceGivesNothing) {
  const Outline inside{{0, 0}, {0, 10}, {20, 10}, {20, 0}, {0, 0}};
  EXPECT_TRUE(Traces(inside, Negated(kPiece), 5).empty());
  EXPECT_TRUE(Traces(inside, Negated(kPiece), -1).empty());
  // The closing point is still a vertex of the piece.
  EXPECT_EQ(Traces(inside, Negated(kPiece), 4).size(), 4u);
}

TEST(NoFitTrace, VertexCases) {
  std::vector<FPoint> trace;
  const Outline piece = Negated(kPiece);
  // Straight on, and an edge doubling back on itself: no turn to trace.
  EXPECT_EQ(TraceVertexNoFit({0, 0}, {5, 0}, {10, 0}, piece.data(), 5, 0, &trace), -1);
  EXPECT_TRUE(trace.empty());
  EXPECT_EQ(TraceVertexNoFit({0, 0}, {5, 0}, {0, 0}, piece.data(), 5, 0, &trace), -1);

  // A reflex vertex (the region is left of x = 0 and below y = 0) at which the
  // triangle's one upper-right corner touches both edges: B, then A.
  const Outline triangle = Negated({{0, 0}, {2, 2}, {-1, 1}, {0, 0}});
  ASSERT_EQ(TraceVertexNoFit({0, 10}, {0, 0}, {10, 0}, triangle.data(), 4, 0, &trace), 0);
  ExpectPoints(trace, {{-2, -2}, {-2, 8}});

  // The square turns about the same vertex from its lower-right to its upper-right
  // corner: down the incoming edge's side, then along under the outgoing edge.
  const Outline square = Negated({{0, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}});
  ASSERT_EQ(TraceVertexNoFit({0, 10}, {0, 0}, {10, 0}, square.data(), 5, 0, &trace), 0);
  ExpectPoints(trace, {{-2, 10}, {-2, -2}, {8, -2}});
}

}  // namespace
