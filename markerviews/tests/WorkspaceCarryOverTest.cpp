// The carry-over marker: the tenth change saves it, exit and start bring the marker
// and its path back with the same bytes, a carry-over that does not load is kept
// aside, and the current path is held to its buffer.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "base/FileStream.h"
#include "marker/MarkerFile.h"
#include "markerviews/MarkerGlobals.h"
#include "markerviews/MarkerWorkspace.h"
#include "markerviews/tests/WorkspaceKit.h"
#include "platform/sys/MessageBox.h"
#include "testkit/MarkerSamples.h"
#include "testkit/ScopedProgramFolder.h"

using namespace wstest;

namespace {

std::string MarkerBytes(const CMarkerFile& file) {
  CFileStream out;
  EXPECT_TRUE(out.OpenMemory());
  EXPECT_EQ(file.Save(out), 0);
  const auto& bytes = out.Writer()->Bytes();
  return std::string(bytes.begin(), bytes.end());
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class WorkspaceCarryOverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder.Ok());
    ws.LoadOptions();
    ws.SetFramePort(&frame);
    SetCurrentMarkerPath("");
  }
  void TearDown() override {
    g_markerFile.Reset();
    SetCurrentMarkerPath("");
  }
  static std::string CarryOver() {
    char path[256];
    CMarkerWorkspace::GetCarryOverPath(path);
    return path;
  }
  ScopedProgramFolder folder{TempProgramFolder::kEmpty};
  CMarkerWorkspace ws;
  RecordingFrame frame;
};

TEST_F(WorkspaceCarryOverTest, TheTenthChangeSavesTheCarryOver) {
  BuildSampleMarker(g_markerFile);
  for (int i = 0; i < 9; ++i) ws.NoteChange();
  EXPECT_FALSE(folder.Has("Par/sys$data.tem"));
  ws.NoteChange();
  ASSERT_TRUE(folder.Has("Par/sys$data.tem"));
  EXPECT_TRUE(folder.Read("Par/sys$data.tem") == MarkerBytes(g_markerFile));
  EXPECT_EQ(ws.GetChangeCount(), 0);
  // The count starts again: nine more write nothing new.
  remove(CarryOver().c_str());
  for (int i = 0; i < 9; ++i) ws.NoteChange();
  EXPECT_FALSE(folder.Has("Par/sys$data.tem"));
}

// The start recomputes the statistics and match records of what it loads; from then
// on each quit and start keeps the marker's bytes.
TEST_F(WorkspaceCarryOverTest, ExitAndStartBringBackTheSameMarkerAndPath) {
  BuildSampleMarker(g_markerFile);
  SetCurrentMarkerPath("/home/cutter/Orders/Spring.pxm");
  ws.SaveLastMarker();
  EXPECT_EQ(folder.Read("Par/$$Pexafilename.par").size(), 256u);

  std::string shown;
  for (int run = 0; run < 3; ++run) {
    SCOPED_TRACE(run);
    g_markerFile.Reset();
    SetCurrentMarkerPath("");
    ws.RestoreLastMarker();
    EXPECT_EQ(frame.title, "Pexa    /home/cutter/Orders/Spring.pxm");
    EXPECT_STREQ(GetCurrentMarkerPath(), "/home/cutter/Orders/Spring.pxm");
    EXPECT_EQ(g_markerFile.GetCurrentLayerNumber(), g_markerFile.GetFirstUsedLayerNumber());
    EXPECT_EQ(g_markerFile.GetStyleCount(), 2);
    const std::string bytes = MarkerBytes(g_markerFile);
    if (run > 0) {
      EXPECT_TRUE(bytes == shown) << "the marker changed between two starts";
    }
    shown = bytes;
    ws.SaveLastMarker();
    EXPECT_TRUE(folder.Read("Par/sys$data.tem") == bytes) << "the quit saved other bytes";
  }
}

// The default folder's carry-over is the sample marker: a start and a quit keep its
// bytes, so the first run of the program leaves it as it was.
TEST_F(WorkspaceCarryOverTest, TheSampleCarryOverKeepsItsBytesThroughAStartAndAQuit) {
  const std::string sample = ReadFile(std::string(DefaultProgramFolder()) + "/Data/Samples.pxm");
  ASSERT_FALSE(sample.empty());
  ASSERT_TRUE(folder.Write("Par/sys$data.tem", sample));
  ws.RestoreLastMarker();
  EXPECT_EQ(g_markerFile.GetStyleCount(), 3);
  EXPECT_EQ(g_markerFile.GetCurrentLayerNumber(), 1);
  ws.SaveLastMarker();
  EXPECT_TRUE(folder.Read("Par/sys$data.tem") == sample) << "a start and a quit changed the sample";
}

TEST_F(WorkspaceCarryOverTest, NoCarryOverGivesAnEmptyMarker) {
  BuildSampleMarker(g_markerFile);
  ws.RestoreLastMarker();
  EXPECT_EQ(frame.title, "Pexa");
  EXPECT_EQ(g_markerFile.GetLayerCount(), 50);
  EXPECT_EQ(g_markerFile.GetStyleCount(), 0);
  EXPECT_FALSE(folder.Has("Par/sys$data.tem.bad"));
}

// A carry-over that does not load would be overwritten by the next exit's save.
TEST_F(WorkspaceCarryOverTest, ADamagedCarryOverIsKeptAside) {
  BuildSampleMarker(g_markerFile);
  std::string bytes = MarkerBytes(g_markerFile);
  bytes.resize(bytes.size() / 2);
  ASSERT_TRUE(folder.Write("Par/sys$data.tem", bytes));
  ws.RestoreLastMarker();
  EXPECT_EQ(frame.title, "Pexa");
  EXPECT_EQ(g_markerFile.GetStyleCount(), 0);
  EXPECT_EQ(g_markerFile.GetLayerCount(), 50);
  EXPECT_FALSE(folder.Has("Par/sys$data.tem"));
  EXPECT_TRUE(folder.Read("Par/sys$data.tem.bad") == bytes);
  ws.SaveLastMarker();
  EXPECT_TRUE(folder.Read("Par/sys$data.tem.bad") == bytes);
}

TEST_F(WorkspaceCarryOverTest, AFailedSaveKeepsThePreviousCarryOver) {
  BuildSampleMarker(g_markerFile);
  ws.AutoSave();
  const std::string saved = folder.Read("Par/sys$data.tem");
  // A carry-over path that is a folder cannot be replaced: the old bytes stay.
  EXPECT_EQ(ws.SaveMarker((folder / "Par").c_str()), 1);
  EXPECT_TRUE(folder.Read("Par/sys$data.tem") == saved);
  MessageBoxHook::SetEcho(false);
  EXPECT_EQ(ws.LoadMarker((folder / "Par/missing.pxm").c_str()), 1);
  EXPECT_EQ(ws.LoadMarker(CarryOver().c_str()), 0);
  EXPECT_TRUE(MarkerBytes(g_markerFile) == saved) << "a load and a save differ";
}

TEST(MarkerPathTest, CopiesAtMostTheBufferAndEndsIt) {
  const std::string longPath(300, 'p');
  SetCurrentMarkerPath(longPath.c_str());
  EXPECT_EQ(std::string(GetCurrentMarkerPath()), std::string(255, 'p'));
  SetCurrentMarkerPath("a.pxm");  // shorter than the buffer: nothing read beyond it
  EXPECT_STREQ(GetCurrentMarkerPath(), "a.pxm");
  EXPECT_EQ(GetCurrentMarkerPath()[6], '\0');
  SetCurrentMarkerPath(nullptr);
  EXPECT_STREQ(GetCurrentMarkerPath(), "");
  EXPECT_EQ(GetMarkerWorkspace(), &g_markerWorkspace);
  EXPECT_EQ(GetMarkerFile(), &g_markerFile);
}

}  // namespace
