// File > Open, Save and Save As: a saved marker opens again to the same bytes, a file
// that does not read leaves the open marker as it was, and Save asks before it
// replaces a file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "base/FileStream.h"
#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "marker/StylePieceList.h"
#include "markerfiles/MrkFile.h"
#include "markerfiles/OldMarkerConvert.h"
#include "markerfiles/tests/Mk1WriterKit.h"
#include "markerfiles/tests/MrkWriterKit.h"
#include "markerviews/MarkerText.h"
#include "markerviews/MarkerWorkspace.h"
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

TEST_F(PexaFileCommandsTest, OldMarkersOpenConvertedWithoutAPath) {
  const std::vector<uint8_t> mrk = MrkWriterKit(MrkFixture{}).Write();
  std::ofstream(Path("old.mrk"), std::ios::binary)
      .write(reinterpret_cast<const char*>(mrk.data()), static_cast<std::streamsize>(mrk.size()));
  ASSERT_TRUE(SaveMk1Pair(Mk1SampleFixture(), Path("pair")));
  CMrkFile read;
  ASSERT_EQ(read.LoadBytes(mrk), 0);
  CMarkerFile converted;
  converted.Reset();
  const COldMarkerReport report = ConvertOldMarker(read, converted);
  converted.RebuildAllMatchRecords();
  // The open marker's header texts do not stay with the old one.
  GetMarkerFile()->SetHeaderText(1, "from before");

  SetCurrentMarkerPath(Path("kept.Pxm").c_str());
  MessageBoxHook::Reset();
  MessageBoxHook::SetEcho(false);
  CommonDialogHook::PushFiles({CString(Path("old.mrk").c_str())});
  Run(21002);
  // What the conversion could not take over is said once.
  EXPECT_EQ(MessageBoxHook::ShownCount(), report.Dropped() > 0 ? 1 : 0);
  // The converted marker, held in the program's 50 layers as its saved file opens.
  {
    CFileStream out;
    ASSERT_TRUE(out.OpenMemory());
    ASSERT_EQ(converted.Save(out), 0);
    const std::vector<uint8_t> bytes(out.Writer()->Bytes().begin(), out.Writer()->Bytes().end());
    CMarkerFile held;
    held.CreateLayers(CMarkerFile::kMaxLayers, 120.0f, 1000.0f);
    CFileStream in;
    ASSERT_TRUE(in.OpenBytes(bytes.data(), bytes.size()));
    ASSERT_EQ(held.Load(in), 0);
    held.RebuildAllMatchRecords();
    CFileStream again;
    ASSERT_TRUE(again.OpenMemory());
    ASSERT_EQ(held.Save(again), 0);
    EXPECT_TRUE(MarkerBytes() == std::string(again.Writer()->Bytes().begin(), again.Writer()->Bytes().end()));
  }
  EXPECT_EQ(std::string(GetCurrentMarkerPath()), "");
  EXPECT_EQ(Title(), std::string(pexa::MarkerWindowTitle("").GetString()));
  // Save asks for a name, and the saved marker opens again to the same bytes.
  CommonDialogHook::PushFiles({CString(Path("converted").c_str())});
  Run(21003);
  ASSERT_TRUE(fs::exists(Path("converted.Pxm")));
  const std::string saved = ReadAll(Path("converted.Pxm"));
  CommonDialogHook::PushFiles({CString(Path("converted.Pxm").c_str())});
  Run(21002);
  EXPECT_TRUE(MarkerBytes() == saved);
  EXPECT_EQ(std::string(GetCurrentMarkerPath()), Path("converted.Pxm"));

  // The pair opens into ten layers; without its ".mk2" it is refused and the open
  // marker stays.
  MessageBoxHook::Reset();
  MessageBoxHook::SetEcho(false);
  CommonDialogHook::PushFiles({CString(Path("pair.mk1").c_str())});
  Run(21002);
  EXPECT_EQ(MessageBoxHook::ShownCount(), 0) << MessageBoxHook::LastText().GetString();
  int inUse = 0;
  for (int i = 0; i < GetMarkerFile()->GetLayerCount(); ++i) inUse += GetMarkerFile()->GetLayer(i)->IsInUse() != 0;
  EXPECT_EQ(inUse, 10);
  EXPECT_EQ(GetMarkerFile()->GetLayer(0)->GetPieceCount(), 3);
  EXPECT_EQ(std::string(GetCurrentMarkerPath()), "");
  const std::string pair = MarkerBytes();
  fs::remove(Path("pair.mk2"));
  CommonDialogHook::PushFiles({CString(Path("pair.mk1").c_str())});
  Run(21002);
  EXPECT_EQ(MessageBoxHook::ShownCount(), 1);
  EXPECT_NE(std::string(MessageBoxHook::LastText().GetString()).find("companion"), std::string::npos);
  EXPECT_TRUE(MarkerBytes() == pair);
}

TEST_F(PexaFileCommandsTest, AChangedMarkerIsOfferedForSavingBeforeOpen) {
  ASSERT_EQ(GetMarkerFile()->SaveFile(Path("other.Pxm").c_str()), 0);
  const std::string path = Path("mine.Pxm");
  SetCurrentMarkerPath(path.c_str());
  GetMarkerWorkspace()->NoteChange();
  ASSERT_TRUE(GetMarkerWorkspace()->IsMarkerChanged());
  // Cancel: no dialog, nothing saved.
  MessageBoxHook::Reset();
  MessageBoxHook::SetEcho(false);
  MessageBoxHook::PushAnswer(IDCANCEL);
  Run(21002);
  EXPECT_EQ(MessageBoxHook::ShownCount(), 1);
  EXPECT_EQ(std::string(MessageBoxHook::LastText().GetString()), std::string(MarkerText(pexa::kTextSaveChangesFirst).GetString()));
  EXPECT_FALSE(fs::exists(path));
  EXPECT_TRUE(GetMarkerWorkspace()->IsMarkerChanged());
  // Yes saves to the current path first, then opens.
  MessageBoxHook::PushAnswer(IDYES);
  CommonDialogHook::PushFiles({CString(Path("other.Pxm").c_str())});
  Run(21002);
  EXPECT_TRUE(fs::exists(path));
  EXPECT_EQ(std::string(GetCurrentMarkerPath()), Path("other.Pxm"));
  EXPECT_FALSE(GetMarkerWorkspace()->IsMarkerChanged());
  // No opens without saving; an unchanged marker is not asked about.
  GetMarkerWorkspace()->NoteChange();
  MessageBoxHook::Reset();
  MessageBoxHook::SetEcho(false);
  MessageBoxHook::PushAnswer(IDNO);
  CommonDialogHook::PushFiles({CString(path.c_str())});
  Run(21002);
  EXPECT_EQ(MessageBoxHook::ShownCount(), 1);
  EXPECT_EQ(std::string(GetCurrentMarkerPath()), path);
  CommonDialogHook::PushFiles({CString(Path("other.Pxm").c_str())});
  Run(21002);
  EXPECT_EQ(MessageBoxHook::ShownCount(), 1);
  EXPECT_EQ(std::string(GetCurrentMarkerPath()), Path("other.Pxm"));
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
