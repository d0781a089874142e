#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "base/CommandTable.h"
#include "base/Folders.h"
#include "base/StartUp.h"
#include "base/SysAttr.h"
#include "base/TextTable.h"
#include "testkit/TempProgramFolder.h"

namespace fs = std::filesystem;

namespace {

// Moves the process's globals onto another program folder for one test and back
// onto the test program's own folder afterwards.
class StartUpTest : public ::testing::Test {
 protected:
  void SetUp() override { m_saved = g_folders.Path(CDataFolders::kProgram); }
  void TearDown() override {
    VkShutDown();
    EXPECT_TRUE(VkStartUp(m_saved.c_str()));
  }
  std::string m_saved;
};

std::string Le32(uint32_t v) {
  std::string s;
  for (int i = 0; i < 4; ++i) s += static_cast<char>(v >> (8 * i));
  return s;
}

// The names of everything below `folder`, sorted, as one text.
std::string Listing(const std::string& folder) {
  std::string names;
  std::error_code ec;
  for (const auto& e : fs::recursive_directory_iterator(folder, ec)) names += e.path().string() + "\n";
  return names;
}

}  // namespace

TEST_F(StartUpTest, LoadsEveryTableOfTheFolderAndShutDownWritesTheBlockBack) {
  TempProgramFolder folder(TempProgramFolder::kEmpty);
  ASSERT_TRUE(folder.Ok());
  folder.Write("vekstr.edt", "5,five\r\n");
  // Module 1 shows category 0x40 only; line style 3, pen width 2.
  std::string block(2 * kSysAttrWords, '\0');
  block[2 * kWordModule] = 1;
  block.replace(2 * kWordFilterMask[1], 4, Le32(0x40));
  block[2 * kWordLineStyle] = 3;
  block[2 * kWordPenWidth] = 2;
  folder.Write("Par/$$SysAtr.par", block);
  // One command without steps, one key binding.
  std::string commands("\x01\x00" "\x00\x00" "\x04\x00" "Line" "\x59\x79", 12);
  commands += std::string(18, '\0') + std::string("\x01\x00" "L", 3) + Le32(0) + std::string(2, '\0');
  folder.Write("Acommand.cm3", commands);
  folder.Write("VekCom.edt", "1\n0,31065,1201,LI\n");

  ASSERT_TRUE(VkStartUp(folder.Path().c_str()));
  EXPECT_EQ(std::string(g_folders.Path(CDataFolders::kPar)), folder / "Par");
  EXPECT_TRUE(folder.Has("Curve"));  // missing sub-folders made at start-up
  char text[128];
  ASSERT_EQ(g_textTable.Query(1, 5, text), 0);
  EXPECT_STREQ(text, "five");
  EXPECT_EQ(g_elementFilter.GetMask(), 0x40u);  // the masks were taken after the load
  EXPECT_EQ(g_drawState.GetLineStyle(), 3);
  EXPECT_EQ(g_drawState.GetPenWidth(), 2);
  ASSERT_EQ(g_commandTable.GetRecordCount(), 1);
  EXPECT_EQ(g_commandTable.GetRecord(0)->number, 31065);
  EXPECT_EQ(g_commandTable.FindKeyCommand("LI"), 31065);

  g_elementFilter.SetMask(0x1234);
  g_sysAttr.m_words[7] = 9;
  VkShutDown();
  const std::string saved = folder.Read("Par/$$SysAtr.par");
  ASSERT_EQ(saved.size(), block.size());
  EXPECT_EQ(saved.substr(2 * kWordFilterMask[1], 4), Le32(0x1234));  // masks back first
  EXPECT_EQ(saved[14], 9);

  // A second shut-down writes nothing more.
  folder.Write("Par/$$SysAtr.par", "");
  VkShutDown();
  EXPECT_EQ(folder.Read("Par/$$SysAtr.par"), "");
}

TEST_F(StartUpTest, RefusesAFolderItCannotTake) {
  EXPECT_FALSE(VkStartUp(""));
  EXPECT_STREQ(g_folders.Path(CDataFolders::kPar), "");
}

// The test program itself, copied to an empty folder and run with an empty home
// and temporary folder: its globals must touch no file (before the explicit
// start-up, the folders, the attribute block's file and a missing-text-table
// error appeared beside the program) and what its start-up makes must go again.
TEST(StartUpProcess, StartsAndEndsWithoutTouchingFilesOrPrintingErrors) {
  TempProgramFolder root(TempProgramFolder::kEmpty);
  ASSERT_TRUE(root.Ok());
  for (const char* sub : {"bin", "home", "tmp"}) fs::create_directories(root / sub);
  const std::string program = root / "bin/base_tests";
  fs::copy_file("/proc/self/exe", program);
  const std::string before = Listing(root.Path());

  struct Run { const char* name; const char* arguments; };
  const Run runs[] = {
      {"only the static constructors and destructors", "--gtest_list_tests"},
      {"start-up, a test, shut-down", "--gtest_filter=Palette.*"},
  };
  for (const Run& run : runs) {
    SCOPED_TRACE(run.name);
    const std::string command = "cd '" + root / "bin" + "' && HOME='" + root / "home" + "' TMPDIR='" +
                                root / "tmp" + "' ./base_tests " + run.arguments + " > '" +
                                root / "out.txt" + "' 2> '" + root / "err.txt" + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << root.Read("out.txt");
    EXPECT_EQ(root.Read("err.txt"), "");
    fs::remove(root / "out.txt");
    fs::remove(root / "err.txt");
    EXPECT_EQ(Listing(root.Path()), before);
  }
}
