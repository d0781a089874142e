// Plot file names: a named job, and the unnamed form that keeps jobs of several
// studios and styles apart.
#include <gtest/gtest.h>

#include "programs/vekmain/PlotFiles.h"

namespace {

TEST(PlotFilesTest, NamesCarryTheStyleTheComputerAndTheTime) {
  struct Row {
    const char* name;
    const char* folder;
    // Null and empty both select the unnamed form; a given name such as cut1 becomes cut1.plt,
    // without style, computer or time.
    const char* nameText;
    // Only the bare file name is used, after either kind of separator: C:\p\skirt.pac gives skirt,
    // and an empty path drops the hyphen too.
    const char* stylePath;
    const char* expected;
  };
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
    // Computer and time are passed in as fixed values, so the expected names hold on every
    // machine.
    EXPECT_STREQ(ComposePlotFileName(row.folder, row.nameText, row.stylePath, "PC7", 1700000000), row.expected);
  }
}

TEST(PlotFilesTest, ComputerNameIsShortAndNeverEmpty) {
  // This name depends on the machine running the test, so only its length is checked, 1 to 16.
  const CString name = PlotComputerName();
  EXPECT_FALSE(name.IsEmpty());
  EXPECT_LE(name.GetLength(), 16);
}

}  // namespace
