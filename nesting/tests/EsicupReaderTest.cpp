// The ESICUP instance reader: a small instance read whole, the published ones counted,
// and damaged files refused with their line and element.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "nesting/tests/EsicupLayout.h"
#include "testkit/EsicupReader.h"

namespace {

// The four segments run counter-clockwise from the origin. n changes only the vertex count the tag
// claims, and close is the y at which the last segment ends, so anything but 0 leaves the outline
// open.
std::string Square(const char* id, double s, int n = 4, double close = 0) {
  const std::string v = std::to_string(s);
  return std::string("<polygon id=\"") + id + "\" nVertices=\"" + std::to_string(n) + "\"><lines>\n" +
         "<segment n=\"1\" x0=\"0\" y0=\"0\" x1=\"" + v + "\" y1=\"0\"/>\n" +
         "<segment n=\"2\" x0=\"" + v + "\" y0=\"0\" x1=\"" + v + "\" y1=\"" + v + "\"/>\n" +
         "<segment n=\"3\" x0=\"" + v + "\" y0=\"" + v + "\" x1=\"0\" y1=\"" + v + "\"/>\n" +
         "<segment n=\"4\" x0=\"0\" y0=\"" + v + "\" x1=\"0\" y1=\"" + std::to_string(close) + "\"/>\n" +
         "</lines><xMin>0</xMin></polygon>\n";
}

std::string Instance(const std::string& quantity = "3", const std::string& polygonRef = "p1",
                     const std::string& polygons = Square("p0", 40) + Square("p1", 5), bool board = true) {
  return std::string("<?xml version=\"1.0\"?>\n<nesting>\n<name>t</name>\n<problem>\n") +
         (board ? "<boards><piece id=\"b\" quantity=\"1\"><component idPolygon=\"p0\" type=\"0\" xOffset=\"0\" yOffset=\"0\"/></piece></boards>\n" : "") +
         "<lot><piece id=\"a\" quantity=\"" + quantity + "\">\n<orientation><enumeration angle=\"0\"/><enumeration angle=\"180\"/></orientation>\n" +
         "<component idPolygon=\"" + polygonRef + "\" type=\"0\" xOffset=\"1\" yOffset=\"2\"/></piece></lot>\n</problem>\n" +
         "<polygons>\n" + polygons + "</polygons>\n<nfps><nfp><polygon id=\"junk\" nVertices=\"2\"/></nfp></nfps>\n</nesting>\n";
}

TEST(EsicupReader, ReadsBoardPiecesOrientationsAndOffsets) {
  EsicupInstance inst;
  std::string error;
  ASSERT_TRUE(ParseEsicup(Instance(), inst, error)) << error;
  EXPECT_DOUBLE_EQ(inst.boardHeight, 40);
  ASSERT_EQ(inst.pieces.size(), 1u);
  EXPECT_EQ(inst.pieces[0].quantity, 3);
  EXPECT_EQ(inst.pieces[0].angles, (std::vector<double>{0, 180}));
  ASSERT_EQ(inst.pieces[0].outline.size(), 4u);
  EXPECT_DOUBLE_EQ(inst.pieces[0].outline[2].x, 6);  // 5 + the x offset
  // The far corner (5, 5) moves by the offset (1, 2) to (6, 7); the unequal offsets would show up
  // swapped axes.
  EXPECT_DOUBLE_EQ(inst.pieces[0].outline[2].y, 7);
}

TEST(EsicupReader, RefusesDamagedFilesWithLineAndElement) {
  const std::string badSegment = Square("p0", 40) +
      "<polygon id=\"p1\" nVertices=\"3\"><lines>\n<segment x0=\"0\" y0=\"0\" x1=\"1\" y1=\"0\"/>\n"
      "<segment x0=\"1\" y0=\"zero\" x1=\"1\" y1=\"1\"/>\n</lines></polygon>\n";
  const struct {
    const char* name;
    std::string text, expected;
  } cases[] = {
      {"no board", Instance("3", "p1", Square("p0", 40) + Square("p1", 5), false), "<boards>: no board"},
      {"unknown polygon", Instance("3", "p9"), "line 6, <piece>: unknown polygon p9"},
      {"segments not closing", Instance("3", "p1", Square("p0", 40) + Square("p1", 5, 4, 3)), "<polygon>: p1: the segments do not close"},
      {"count disagrees", Instance("3", "p1", Square("p0", 40) + Square("p1", 5, 5)), "p1: nVertices says 5 but there are 4"},
      {"quantity 0", Instance("0"), "line 6, <piece>: attribute quantity is out of range"},
      {"quantity beyond the limit", Instance("100001"), "attribute quantity is out of range"},
      {"a word for a number", Instance("3", "p1", badSegment), "line 19, <segment>: attribute y0 is not a number"},
      {"cut short", Instance().substr(0, Instance().rfind("</polygons>")), "<polygons>: not closed at the end of the file"},
      {"cut inside a tag", Instance().substr(0, 300), "line 8, <piece>: unclosed token"},
      {"a tag closing another", std::regex_replace(Instance(), std::regex("</lot>"), "</boards>"), "line 8, <lot>: mismatched tag"},
  };
  for (const auto& c : cases) {
    EsicupInstance inst;
    std::string error;
    EXPECT_FALSE(ParseEsicup(c.text, inst, error)) << c.name;
    // A substring match lets a row leave out the line number where only the element and reason
    // matter.
    EXPECT_NE(error.find(c.expected), std::string::npos) << c.name << ": " << error;
    // The instance is new for each row, so a piece found here would be left over from the refused
    // parse.
    EXPECT_TRUE(inst.pieces.empty()) << c.name;
  }
}

// The published instances beside the repository read with their counts; where they are
// not there, an instance file of our own is read from disk the same way.
TEST(EsicupReader, InstanceFilesHaveTheirCounts) {
  struct Case {
    std::string name;
    size_t types;
    int demanded;
    double height;
  };
  std::vector<Case> cases = {{"shirts", 8, 99, 40}, {"trousers", 17, 64, 79}, {"albano", 8, 24, 4900}, {"dagli", 10, 30, 60}};
  // The shirts file alone decides for the whole list: when it opens, all four published instances
  // have to be readable.
  if (!std::ifstream(InstancePath("shirts"))) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "vk_esicup_own" / "own";
    std::filesystem::create_directories(folder);
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the loop reads it.
    std::ofstream(folder / "own.xml") << Instance();
    cases = {{(folder / "own.xml").string(), 1, 3, 40}};
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EsicupInstance inst;
    std::string error;
    // A slash marks a full path, as in our own file's case; the published names have none and go
    // through InstancePath.
    const std::string path = c.name.find('/') != std::string::npos ? c.name : InstancePath(c.name);
    ASSERT_TRUE(ReadEsicupFile(path, inst, error)) << error;
    EXPECT_EQ(inst.pieces.size(), c.types);
    EXPECT_EQ(inst.Demanded(), c.demanded);
    EXPECT_DOUBLE_EQ(inst.boardHeight, c.height);
  }
}

}  // namespace
