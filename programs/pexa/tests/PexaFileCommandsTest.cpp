// File > Open, Save and Save As: a saved marker opens again to the same bytes, a file
// that does not read leaves the open marker as it was, and Save asks before it
// replaces a file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "base/FileStream.h"
#include "marker/MarkerFile.h"
#include "marker/StylePieceList.h"
#include "markerviews/MarkerGlobals.h"
#include "platform/sys/MessageBox.h"
#include "platform/ui/CommonDialogs.h"
#include "programs/pexa/Dispatcher.h"
#include "programs/pexa/MarkerFileCommands.h"
#include "programs/pexa/tests/PexaFixture.h"

namespace vk_pexa_test {
namespace {

class PexaFileCommandsTest : public PexaTest {
 protected:
  void SetUp() override {
    PexaTest::SetUp();
    ASSERT_TRUE(StartOnSampleMarker());
  }
  std::string Path(const char* name) const { return m_private / name; }
  std::string Title() const {
    CString title;
    Frame()->GetWindowText(title);
    return title.GetString();
  }
  // The open marker's bytes as a save writes them.
  static std::string MarkerBytes() {
    CFileStream out;
    EXPECT_TRUE(out.OpenMemory());
    EXPECT_EQ(GetMarkerFile()->Save(out), 0);
    const auto& bytes = out.Writer()->Bytes();
    return std::string(bytes.begin(), bytes.end());
  }
  void Run(UINT id) { Frame()->SendMessage(WM_COMMAND, id, 0); }
};

TEST_F(PexaFileCommandsTest, SaveAsThenOpenGivesTheSameMarker) {
  for (UINT id : {21002u, 21003u, 21004u}) EXPECT_TRUE(pexa::HasCommandBody(id)) << id;
  const std::string sample = MarkerBytes();
  // "plan" is saved as "plan.Pxm"; the title then names it.
  CommonDialogHook::PushFiles({CString(Path("plan").c_str())});
  Run(21004);
  ASSERT_TRUE(fs::exists(Path("plan.Pxm")));
  EXPECT_TRUE(ReadAll(Path("plan.Pxm")) == sample);
  EXPECT_EQ(std::string(GetCurrentMarkerPath()), Path("plan.Pxm"));
  EXPECT_EQ(Title(), "Pexa    " + Path("plan.Pxm"));
  EXPECT_EQ(MessageBoxHook::ShownCount(), 0);

  // Another marker, then Open of the saved one.
  GetMarkerFile()->Reset();
  GetMarkerFile()->CreateLayers(50, 120.0f, 1000.0f);
  SetCurrentMarkerPath("");
  CommonDialogHook::PushFiles({CString(Path("plan.Pxm").c_str())});
  Run(21002);
  EXPECT_EQ(MessageBoxHook::ShownCount(), 0) << MessageBoxHook::LastText().GetString();
  EXPECT_TRUE(MarkerBytes() == sample);
  EXPECT_EQ(std::string(GetCurrentMarkerPath()), Path("plan.Pxm"));
  EXPECT_EQ(Title(), "Pexa    " + Path("plan.Pxm"));
  EXPECT_NE(GetCurrentMarkerLayer(), nullptr);
  // The part table shows the opened marker's pieces.
  CStylePieceList columns;
  Frame()->GetPartTableColumns(columns);
  EXPECT_GT(columns.GetCount(), 0);
}

TEST_F(PexaFileCommandsTest, AFileThatDoesNotReadKeepsTheOpenMarker) {
  const std::string before = MarkerBytes();
  SetCurrentMarkerPath(Path("kept.Pxm").c_str());
  ASSERT_EQ(GetMarkerFile()->SaveFile(Path("whole.Pxm").c_str()), 0);
  const std::string whole = ReadAll(Path("whole.Pxm"));
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"cut.Pxm", whole.substr(0, whole.size() / 2)},
      {"empty.PXM", ""},
      {"old.mrk", whole},  // another kind: not read as a marker of this program
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::ofstream(Path(c.name), std::ios::binary) << c.bytes;
    MessageBoxHook::Reset();
    MessageBoxHook::SetEcho(false);
    CommonDialogHook::PushFiles({CString(Path(c.name).c_str())});
    Run(21002);
    EXPECT_EQ(MessageBoxHook::ShownCount(), 1) << "the reason is shown";
    EXPECT_TRUE(MarkerBytes() == before);
    EXPECT_EQ(std::string(GetCurrentMarkerPath()), Path("kept.Pxm"));
  }
  // Cancel in the dialog changes nothing either.
  CommonDialogHook::PushCancel();
  Run(21002);
  EXPECT_TRUE(MarkerBytes() == before);
}

TEST_F(PexaFileCommandsTest, SaveAsksBeforeItReplacesAFile) {
  const std::string path = Path("lay.Pxm");
  std::ofstream(path, std::ios::binary) << "older";
  SetCurrentMarkerPath(path.c_str());
  // No keeps the older file.
  MessageBoxHook::PushAnswer(IDNO);
  Run(21003);
  EXPECT_EQ(MessageBoxHook::ShownCount(), 1);
  EXPECT_EQ(ReadAll(path), "older");
  // Yes replaces it.
  MessageBoxHook::PushAnswer(IDYES);
  Run(21003);
  EXPECT_TRUE(ReadAll(path) == MarkerBytes());
  // A current path whose file is gone is written without a question.
  fs::remove(path);
  MessageBoxHook::Reset();
  MessageBoxHook::SetEcho(false);
  Run(21003);
  EXPECT_EQ(MessageBoxHook::ShownCount(), 0);
  EXPECT_TRUE(ReadAll(path) == MarkerBytes());
  // Without a current path Save asks for a name, as Save As does.
  SetCurrentMarkerPath("");
  CommonDialogHook::PushFiles({CString(Path("named.pxm").c_str())});
  Run(21003);
  EXPECT_TRUE(fs::exists(Path("named.pxm"))) << "a name ending in .pxm in any case is kept";
  // A save that cannot be made is reported and keeps the path.
  const std::string folder = Path("taken.Pxm");
  fs::create_directories(folder);
  CommonDialogHook::PushFiles({CString(folder.c_str())});
  MessageBoxHook::PushAnswer(IDYES);  // not asked: a folder is not a file to replace
  MessageBoxHook::Reset();
  MessageBoxHook::SetEcho(false);
  Run(21004);
  EXPECT_EQ(MessageBoxHook::ShownCount(), 1);
  EXPECT_TRUE(fs::is_directory(folder));
  EXPECT_EQ(std::string(GetCurrentMarkerPath()), Path("named.pxm"));
}

}  // namespace
}  // namespace vk_pexa_test
