#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "base/Folders.h"
#include "platform/core/String.h"
#include "platform/sys/Files.h"
#include "platform/sys/MessageBox.h"
#include "platform/tests/TempFolder.h"

namespace fs = std::filesystem;

namespace {

class FoldersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MessageBoxHook::Reset();
    MessageBoxHook::SetEcho(false);
  }
  void TearDown() override {
    MessageBoxHook::Reset();
    MessageBoxHook::SetEcho(true);
  }
  TempFolder t;
};

std::string Question(const std::string& name, const std::string& folder) {
  CString q;
  q.Format("The file %s already exists in %s. Replace it?", name.c_str(), folder.c_str());
  return q.Str();
}

}  // namespace

TEST_F(FoldersTest, TreeBelowTheProgramFolder) {
  struct Row {
    int index;
    const char* name;
    bool created;
  };
  static const Row rows[] = {
      {CDataFolders::kData, "Data", true},     {CDataFolders::kProtoType, "ProtoType", false},
      {CDataFolders::kCurve, "Curve", true},   {CDataFolders::kText, "Text", true},
      {CDataFolders::kImage, "Image", true},   {CDataFolders::kOut, "Out", false},
      {CDataFolders::kSize, "Size", true},     {CDataFolders::kDxf, "DXF", true},
      {CDataFolders::kAama, "AAMA", true},     {CDataFolders::kTiip, "TIIP", true},
      {CDataFolders::kHpgl, "HPGL", true},     {CDataFolders::kSymbol, "Symbol", true},
      {CDataFolders::kLine, "Line", true},     {CDataFolders::kPar, "Par", true},
      {CDataFolders::kPbu, "Pbu", true},
  };
  // A stored program folder may come with backslashes and a trailing separator.
  CDataFolders folders((t.Path() + "\\").c_str());
  EXPECT_EQ(std::string(folders.Path(CDataFolders::kProgram)), t.Path());
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(std::string(folders.Path(r.index)), t / r.name);
    EXPECT_EQ(FolderExists(folders.Path(r.index)), r.created);
  }
  EXPECT_EQ(ListFolder(t.Path().c_str()).size(), 13u);
}

TEST_F(FoldersTest, ProgramFolderMustLeaveRoomForEveryPath) {
  // "/ProtoType" is the longest name: the folder may take 245 bytes, not 246.
  std::string fits = t / "";
  fits += std::string(245 - fits.size(), 'x');
  CDataFolders folders(fits.c_str());
  EXPECT_EQ(std::string(folders.Path(CDataFolders::kProtoType)), fits + "/ProtoType");

  EXPECT_FALSE(folders.SetProgramFolder((fits + "y").c_str()));
  for (int i = 0; i < CDataFolders::kCount; ++i) EXPECT_STREQ(folders.Path(i), "");
  EXPECT_FALSE(folders.SetProgramFolder(""));
  EXPECT_FALSE(folders.SetProgramFolder("/"));
}

TEST_F(FoldersTest, RunningProgramsFolder) {
  // The system gives the program's path with links resolved.
  const std::string program = fs::canonical(VK_TEST_PROGRAM_DIR).string();
  char out[MAX_PATH];
  GetProgramFolder(out);
  EXPECT_EQ(std::string(out), program + "/");
  // Tests run on a private program folder that their start-up took, never on the
  // folder the programs sit in.
  EXPECT_NE(std::string(g_folders.Path(CDataFolders::kProgram)), program);
  EXPECT_TRUE(FolderExists(g_folders.Path(CDataFolders::kPar)));
  // Built empty: a folder tree knows no folder before it is given one.
  CDataFolders unset;
  for (int i = 0; i < CDataFolders::kCount; ++i) EXPECT_STREQ(unset.Path(i), "");
}

TEST_F(FoldersTest, CopyFolderTreeRefusals) {
  t.Write("Src/a.txt", "a");
  t.MakeFolder("SRC");
  t.MakeFolder("Dst");
  t.MakeFolder("Src/inner");
  struct Row {
    const char* name;
    std::string source;
    std::string target;
  };
  const Row rows[] = {
      {"same folder", t / "Src", t / "Src"},
      {"same folder in another case", t / "Src", t / "SRC"},
      {"same folder with a trailing separator", t / "Src", t / "Src/"},
      {"target inside the source", t / "Src", t / "Src/inner"},
      {"source missing", t / "None", t / "Dst"},
      {"target missing", t / "Src", t / "None"},
      {"source is a file", t / "Src/a.txt", t / "Dst"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_FALSE(CopyFolderTree(r.source.c_str(), r.target.c_str(), true));
  }
  EXPECT_TRUE(ListFolder((t / "SRC").c_str()).empty());
  EXPECT_TRUE(ListFolder((t / "Dst").c_str()).empty());
  EXPECT_TRUE(ListFolder((t / "Src/inner").c_str()).empty());
  EXPECT_EQ(MessageBoxHook::ShownCount(), 0);
}

TEST_F(FoldersTest, CopyFolderTreeAsksOnceAndGoesOn) {
  t.Write("src/a.txt", "new a");
  t.Write("src/b.txt", "new b");
  t.Write("src/sub/c.txt", "new c");
  t.Write("src/sub/deep/d.txt", "new d");
  t.Write("dst/a.txt", "old a");
  t.Write("dst/sub/c.txt", "old c");

  // No for a.txt, Yes for sub/c.txt (the listing is sorted: files in name order).
  MessageBoxHook::PushAnswer(IDNO);
  MessageBoxHook::PushAnswer(IDYES);
  EXPECT_TRUE(CopyFolderTree((t / "src").c_str(), (t / "dst").c_str(), false));
  EXPECT_EQ(MessageBoxHook::ShownCount(), 2);
  EXPECT_EQ(std::string(MessageBoxHook::LastText()), Question("c.txt", t / "dst/sub"));
  EXPECT_EQ(t.Read("dst/a.txt"), "old a");
  EXPECT_EQ(t.Read("dst/b.txt"), "new b");
  EXPECT_EQ(t.Read("dst/sub/c.txt"), "new c");
  EXPECT_EQ(t.Read("dst/sub/deep/d.txt"), "new d");

  // With the overwrite flag nothing is asked.
  MessageBoxHook::Reset();
  EXPECT_TRUE(CopyFolderTree((t / "src").c_str(), (t / "dst").c_str(), true));
  EXPECT_EQ(MessageBoxHook::ShownCount(), 0);
  EXPECT_EQ(t.Read("dst/a.txt"), "new a");
}

TEST_F(FoldersTest, CopyFolderTreeReportsFailures) {
  // A file where the sub-folder should go: that sub-folder fails, the rest is copied.
  t.Write("src/sub/x.txt", "x");
  t.Write("src/z.txt", "z");
  t.Write("dst/sub", "a file");
  EXPECT_FALSE(CopyFolderTree((t / "src").c_str(), (t / "dst").c_str(), false));
  EXPECT_EQ(t.Read("dst/z.txt"), "z");
  EXPECT_EQ(t.Read("dst/sub"), "a file");

  // A file that cannot be read fails the copy without a question about a target
  // that is not there, with and without the overwrite flag.
  t.Write("src2/ok.txt", "ok");
  fs::create_symlink(t / "nowhere", t / "src2/broken");
  t.MakeFolder("dst2");
  for (bool overwrite : {false, true}) {
    SCOPED_TRACE(overwrite);
    EXPECT_FALSE(CopyFolderTree((t / "src2").c_str(), (t / "dst2").c_str(), overwrite));
    EXPECT_FALSE(t.Has("dst2/broken"));
  }
  EXPECT_EQ(MessageBoxHook::ShownCount(), 0);
}

TEST_F(FoldersTest, DeleteFilesByPattern) {
  t.Write("d/a.tmp", "");
  t.Write("d/b.tmp", "");
  t.Write("d/c.txt", "");
  t.Write("d/e.tmp/inner.txt", "");
  t.Write("kept/k.txt", "k");
  fs::create_directory_symlink(t / "kept", t / "d/link.tmp");

  EXPECT_EQ(DeleteFiles((t.Path() + "\\d\\*.tmp").c_str()), 1);
  EXPECT_EQ(ListFolder((t / "d").c_str()).size(), 1u);
  EXPECT_TRUE(t.Has("d/c.txt"));
  EXPECT_EQ(t.Read("kept/k.txt"), "k");  // a link goes, not what it points to

  EXPECT_EQ(DeleteFiles((t / "d/*.none").c_str()), 1);  // nothing to do
  EXPECT_EQ(DeleteFiles((t / "d/missing.txt").c_str()), 0);
  std::string tooLong = t / std::string(259 - t.Path().size() - 1, 'x');
  ASSERT_EQ(tooLong.size(), 259u);
  t.Write(tooLong.substr(t.Path().size() + 1), "");
  EXPECT_EQ(DeleteFiles(tooLong.c_str()), 0);
  EXPECT_TRUE(t.Has(tooLong.substr(t.Path().size() + 1)));
  EXPECT_EQ(DeleteFiles((t / "d").c_str()), 1);
  EXPECT_FALSE(t.Has("d"));
}

TEST_F(FoldersTest, CopyAndMoveFiles) {
  t.Write("src/a.txt", "a");
  t.Write("src/b.txt", "b");
  t.Write("src/c.dat", "c");
  t.Write("src/f/x.txt", "x");
  t.Write("out/b.txt", "old b");

  // The target is created; the existing b.txt is asked about and kept.
  EXPECT_EQ(CopyFiles((t / "src/*.txt").c_str(), (t / "new/deeper").c_str()), 1);
  EXPECT_EQ(MessageBoxHook::ShownCount(), 0);
  MessageBoxHook::PushAnswer(IDNO);
  EXPECT_EQ(CopyFiles((t / "src/*.txt").c_str(), (t / "out").c_str()), 1);
  EXPECT_EQ(MessageBoxHook::ShownCount(), 1);
  EXPECT_EQ(t.Read("new/deeper/a.txt"), "a");
  EXPECT_EQ(t.Read("out/a.txt"), "a");
  EXPECT_EQ(t.Read("out/b.txt"), "old b");
  EXPECT_FALSE(t.Has("out/c.dat"));
  EXPECT_EQ(CopyFiles((t / "src/f").c_str(), (t / "out").c_str()), 1);  // a folder, whole
  EXPECT_EQ(t.Read("out/f/x.txt"), "x");

  // A folder never goes into itself; a file never onto itself.
  EXPECT_EQ(CopyFiles((t / "src").c_str(), (t / "src/f").c_str()), 0);
  EXPECT_EQ(CopyFiles((t / "src/a.txt").c_str(), (t / "src").c_str()), 0);
  EXPECT_EQ(CopyFiles((t / "src/none.txt").c_str(), (t / "out").c_str()), 0);
  EXPECT_FALSE(t.Has("src/f/src"));

  // Moving: the kept b.txt stays in the source, the rest leaves it; folders merge.
  t.Write("moved/b.txt", "old b");
  t.Write("moved/f/y.txt", "y");
  MessageBoxHook::Reset();
  MessageBoxHook::PushAnswer(IDNO);
  EXPECT_EQ(MoveFiles((t / "src/*").c_str(), (t / "moved").c_str()), 1);
  EXPECT_EQ(MessageBoxHook::ShownCount(), 1);
  EXPECT_EQ(t.Read("moved/a.txt"), "a");
  EXPECT_EQ(t.Read("moved/b.txt"), "old b");
  EXPECT_EQ(t.Read("moved/c.dat"), "c");
  EXPECT_EQ(t.Read("moved/f/x.txt"), "x");
  EXPECT_EQ(t.Read("moved/f/y.txt"), "y");
  EXPECT_EQ(ListFolder((t / "src").c_str()).size(), 1u);
  EXPECT_EQ(t.Read("src/b.txt"), "b");
  MessageBoxHook::PushAnswer(IDYES);
  EXPECT_EQ(MoveFiles((t / "src/b.txt").c_str(), (t / "moved").c_str()), 1);
  EXPECT_EQ(t.Read("moved/b.txt"), "b");
  EXPECT_FALSE(t.Has("src/b.txt"));
}
