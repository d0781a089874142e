// Plot file names: a named job, and the unnamed form that keeps jobs of several
// studios and styles apart.
#include <gtest/gtest.h>

#include <filesystem>

#include "devices/HpglWriter.h"
#include "devices/Plotter.h"
#include "devices/tests/PlotTestKit.h"
#include "platform/sys/MessageBox.h"
#include "layout/PlotFiles.h"
#include "studio/StyleFile.h"
#include "testkit/ScopedProgramFolder.h"

namespace {

// The computer name and the time are passed in as plain arguments, so whole names can be compared
// on any machine at any hour. A given name is used alone; an empty or null one gives way to style,
// computer and time.
TEST(PlotFilesTest, NamesCarryTheStyleTheComputerAndTheTime) {
  struct Row {
    const char* name;
    const char* folder;
    const char* nameText;
    const char* stylePath;
    const char* expected;
  };
  // From "/d/coat.pac" the name keeps "coat". In "/d.x/front" the last dot belongs to the folder,
  // so cutting there would lose "front".
  const Row rows[] = {
      {"named job", "/spool/HP", "cut1", "/d/coat.pac", "/spool/HP/cut1.plt"},
      {"folder with its separator", "/spool/HP/", "cut1", "/d/coat.pac", "/spool/HP/cut1.plt"},
      {"unnamed: the style's file name", "/spool/HP", "", "/d/coat.pac", "/spool/HP/[Vekmain-coat][PC7]1700000000.plt"},
      {"a name given by the other system", "/spool/HP", nullptr, "C:\\p\\skirt.pac",
       "/spool/HP/[Vekmain-skirt][PC7]1700000000.plt"},
      {"a style without a file", "/spool/HP", "", "", "/spool/HP/[Vekmain][PC7]1700000000.plt"},
      {"dots in the folder are no extension", "/spool/v1.2", "", "/d.x/front", "/spool/v1.2/[Vekmain-front][PC7]1700000000.plt"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_STREQ(ComposePlotFileName(row.folder, row.nameText, row.stylePath, "PC7", 1700000000), row.expected);
  }
}

// The real name differs by machine, so only its bounds are checked: 1 to 16 characters.
TEST(PlotFilesTest, ComputerNameIsShortAndNeverEmpty) {
  const CString name = PlotComputerName();
  EXPECT_FALSE(name.IsEmpty());
  EXPECT_LE(name.GetLength(), 16);
}

TEST(PlotFilesTest, TilesAreWrittenAndTheResultSaysWhetherTheFileIsThere) {
  // The program folder's plot options (Par/$$14503.par) say what is drawn.
  ScopedProgramFolder folder(ScopedProgramFolder::kDefaultFiles);
  ASSERT_TRUE(folder.Ok());
  MessageBoxHook::SetEcho(false);
  CStyleFile style;
  CPlotter plotter;
  // Owns the shapes; the rows borrow raw pointers to them, so it has to outlive the loop.
  std::vector<std::unique_ptr<CShapeGroup>> square;
  square.push_back(plottest::Square(0, 0, 10));
  const std::vector<PlotPage> tiles = {plottest::Page(-5, -5, 20, 20)};
  struct Row {
    const char* name;
    bool withPieces;
    std::string path;
    int result;
  };
  // Each row has its own path, so a file left by one row cannot satisfy the existence check of
  // another.
  const Row rows[] = {
      {"a square on one tile", true, folder / "job.plt", 1},
      {"nothing to plot", false, folder / "empty.plt", 0},
      {"a folder that is not there", true, folder / "none/job.plt", 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Stays empty for the row without pieces, which must return 0 and leave no file.
    std::vector<CShapeGroup*> groups;
    if (row.withPieces) groups = plottest::Pointers(square);
    EXPECT_EQ(PlotTiles(&style, groups, tiles, plotter, row.path.c_str()), row.result);
    EXPECT_EQ(std::filesystem::exists(row.path), row.result == 1);
  }
  // PD is the HPGL pen-down command; a file holding only setup and pen-up moves would lack it.
  EXPECT_NE(plottest::ReadFile(folder / "job.plt").find("PD"), std::string::npos);  // the square was drawn
  MessageBoxHook::SetEcho(true);
}

}  // namespace
