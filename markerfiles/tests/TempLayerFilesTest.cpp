/*
 * Checks on real files in a temporary folder that deletion goes by exact name and number, and that
 * a path which does not fit comes back empty.
 */
#include "markerfiles/TempLayerFiles.h"

#include <gtest/gtest.h>

#include "testkit/TempProgramFolder.h"

TEST(TempLayerFiles, DeletesTheTwentyAndNothingElse) {
  TempProgramFolder folder(TempProgramFolder::kEmpty);
  ASSERT_TRUE(folder.Ok());
  // Both ends of the range and one between: the gaps show that a missing number does not stop the
  // deletion.
  for (int n : {1, 7, 20}) ASSERT_TRUE(folder.Write("Par/TempLayer" + std::to_string(n) + ".lts", "x"));
  // Beyond the range and another name: kept (a pattern match would take them too).
  ASSERT_TRUE(folder.Write("Par/TempLayer21.lts", "x"));
  ASSERT_TRUE(folder.Write("Par/TempLayer1.ltsx", "x"));
  const std::string par = folder / "Par";
  EXPECT_EQ(DeleteTempLayerFiles(par.c_str()), 3);
  EXPECT_FALSE(folder.Has("Par/TempLayer1.lts"));
  EXPECT_FALSE(folder.Has("Par/TempLayer20.lts"));
  EXPECT_TRUE(folder.Has("Par/TempLayer21.lts"));
  EXPECT_TRUE(folder.Has("Par/TempLayer1.ltsx"));
  // Nothing left to delete is no failure.
  EXPECT_EQ(DeleteTempLayerFiles(par.c_str()), 0);
}

TEST(TempLayerFiles, PathTooLongIsEmpty) {
  char out[256];
  // 250 characters plus the 15 of "/TempLayer3.lts" make 265, more than the 256 of the buffer.
  const std::string folder(250, 'a');
  GetTempLayerFilePath(folder.c_str(), 3, out);
  EXPECT_STREQ(out, "");
  GetTempLayerFilePath("/p/Par", 12, out);
  EXPECT_STREQ(out, "/p/Par/TempLayer12.lts");
}
