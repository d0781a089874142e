// The system backup on a fixture program folder: every file of the chosen groups is
// copied, projects of the same last name keep apart, and failures are said.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "base/Folders.h"
#include "base/TextTable.h"
#include "dialogs/system/SystemBackupDlg.h"
#include "platform/sys/MessageBox.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Display.h"
#include "platform/ui/tests/DialogKit.h"
#include "testkit/ProgramTexts.h"
#include "testkit/ScopedProgramFolder.h"
#include "platform/tests/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// The parent folders are made first because ofstream creates none. The stream is a temporary, so
// the file is flushed and closed when the statement ends, and a later Read or a backup run sees
// the whole text.
void Put(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// A file that cannot be opened reads as an empty string, so comparing with a non-empty text also
// proves that the file exists.
std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A fixed clock makes the name of the backup folder predictable. tm_year counts from 1900 and
// tm_mon from 0, so this is 7 March 2026, 12:05:09, and the folder is called
// VekBackup_2026-3-7_12-5-9, without leading zeros.
std::tm Noon() {
  std::tm t{};
  t.tm_year = 2026 - 1900;
  t.tm_mon = 2;
  t.tm_mday = 7;
  t.tm_hour = 12;
  t.tm_min = 5;
  t.tm_sec = 9;
  return t;
}

class SystemBackupTest : public ::testing::Test {
 protected:
  // A failed ASSERT here skips the test body, but TearDown still runs.
  void SetUp() override {
    InitDisplay(DisplayKind::kHeadless);
    ASSERT_TRUE(folder.Ok());
    g_textTable.Reload();
    AfxSetTextSource(&ProgramText);
    AfxSetResourceFolder(VK_TEST_PROGRAM_DIR);
    MessageBoxHook::Reset();
    MessageBoxHook::SetEcho(false);
    program = g_folders.Path(CDataFolders::kProgram);
    // The projects lie in a separate temporary folder, so the backup can find them only through
    // the paths written to Attribute.ini below.
    const fs::path projects = fs::path(outside.Path()) / "projects";
    Put(program / "ProtoType/base.pac", "proto");
    Put(program / "Data/coats/winter.pac", "winter");
    Put(program / "Symbol/SysDef/star.sdf", "star");
    Put(program / "Device.drv", "device");
    Put(projects / "spring/dress/a.pac", "spring dress");
    Put(projects / "autumn/dress/b.pac", "autumn dress");
    Put(projects / "shirts/c.pac", "shirt");
    // Three projects, a gap in the numbering, two of the same last name.
    Put(program / "Attribute.ini", "[Project]\nCount=4\nData1=" + (projects / "spring/dress").string() +
                                       "\nData3=" + (projects / "autumn/dress").string() +
                                       "\nData4=" + (projects / "shirts").string() + "\n");
    target = fs::path(outside.Path()) / "backups";
    fs::create_directories(target);
  }
  // The text source and the resource folder are set process-wide, so they are cleared here and do
  // not reach the next test.
  void TearDown() override {
    MessageBoxHook::Reset();
    AfxSetTextSource(nullptr);
    AfxSetResourceFolder(nullptr);
  }
  // Runs the dialog on `target`, pressing OK, then Cancel; the status text after OK.
  std::string RunBackup(CSystemBackupDlg& dlg, const fs::path& to, bool* okEnabled = nullptr) {
    dlg.m_target = to.string().c_str();
    dlg.m_clock = Noon;
    std::string status;
    uitest::DialogScript script;
    // The step has to be queued before DoModal, which blocks until the step sends Cancel. It
    // captures locals by reference, which is valid because DoModal returns before they go out of
    // scope.
    script.Then([&](HWND h) {
      EXPECT_EQ(uitest::Text(h, CSystemBackupDlg::kStatus), "Back up the system now?");
      ::SendMessage(h, WM_COMMAND, IDOK, 0);
      // The status and the state of OK are read before Cancel, while the window and its controls
      // still exist.
      status = uitest::Text(h, CSystemBackupDlg::kStatus).GetString();
      if (okEnabled != nullptr) *okEnabled = ::IsWindowEnabled(::GetDlgItem(h, IDOK)) != 0;
      ::SendMessage(h, WM_COMMAND, IDCANCEL, 0);
    });
    dlg.DoModal();
    return status;
  }

  // Members are destroyed in reverse order, so the program folder outlives the folder that holds
  // projects and backups. The two paths stay empty until SetUp fills them.
  ScopedProgramFolder folder{TempProgramFolder::kDefaultFiles};
  TempFolder outside;
  fs::path program, target;
};

}  // namespace

TEST_F(SystemBackupTest, EveryFileOfTheGroupsIsCopiedAndProjectsOfOneNameKeepApart) {
  CSystemBackupDlg dlg;
  // The flag starts as the opposite of what is expected, so the check below fails if the script
  // never ran.
  bool okEnabled = true;
  const std::string status = RunBackup(dlg, target, &okEnabled);
  const fs::path backup = target / "VekBackup_2026-3-7_12-5-9";
  EXPECT_EQ(dlg.m_backupFolder, backup.string());
  EXPECT_TRUE(dlg.m_failed.empty());
  EXPECT_EQ(MessageBoxHook::ShownCount(), 0);
  EXPECT_EQ(status, "Backup folder:" + backup.string());
  EXPECT_FALSE(okEnabled);  // one backup a run
  // Every file of the fixture tree, the program's own files among them.
  EXPECT_EQ(Read(backup / "ProtoType/base.pac"), "proto");
  EXPECT_EQ(Read(backup / "Data/coats/winter.pac"), "winter");
  EXPECT_EQ(Read(backup / "Symbol/SysDef/star.sdf"), "star");
  EXPECT_EQ(Read(backup / "Device.drv"), "device");
  EXPECT_EQ(Read(backup / "Attribute.ini"), Read(program / "Attribute.ini"));
  // A project whose last name is unique keeps just that name: projects/shirts becomes shirts.
  EXPECT_EQ(Read(backup / "shirts/c.pac"), "shirt");
  // Both "dress" projects used to go into one "dress" folder, the second over the first.
  const std::string projects = (fs::path(outside.Path()) / "projects").string().substr(1);
  // Builds the long folder name from the full path. With /tmp/x/projects, substr drops the leading
  // slash and this gives tmp_x_projects, so the first project is expected in
  // tmp_x_projects_spring_dress.
  auto flat = [](std::string s) {
    for (char& c : s)
      if (c == '/') c = '_';
    return s;
  };
  EXPECT_EQ(Read(backup / (flat(projects) + "_spring_dress") / "a.pac"), "spring dress");
  EXPECT_EQ(Read(backup / (flat(projects) + "_autumn_dress") / "b.pac"), "autumn dress");
  // Neither of the two projects gets the short name; on a clash both take the long one.
  EXPECT_FALSE(fs::exists(backup / "dress"));
}

// The cases share one fixture and run in order, so files left in the target by one are still there
// for the next. Each later case resets the message box hook, so that counts and texts are its own.
TEST_F(SystemBackupTest, FailuresAreSaidAndNothingPassesForDone) {
  {
    SCOPED_TRACE("a target that is a file: no backup folder can be made");
    const fs::path file = target / "not-a-folder";
    Put(file, "x");
    CSystemBackupDlg dlg;
    // The answer is queued before the run, since the box comes up inside DoModal, where the test
    // cannot step in.
    MessageBoxHook::PushAnswer(IDOK);
    bool okEnabled = false;
    RunBackup(dlg, file, &okEnabled);
    const std::string told = MessageBoxHook::LastText().GetString();
    // rfind with position 0 can match only at the start, so a result of 0 means that the message
    // begins with this text. What follows the second line break is left open.
    EXPECT_EQ(told.rfind("The backup folder could not be made.\n" + (file / "VekBackup_2026-3-7_12-5-9").string() + "\n", 0),
              0u)
        << told;
    EXPECT_TRUE(dlg.m_backupFolder.empty());
    EXPECT_TRUE(okEnabled);  // nothing changed: it may be tried again
  }
  {
    SCOPED_TRACE("a target folder that cannot be written: which and why, nothing touched");
    MessageBoxHook::Reset();
    // A folder without write permission; one who may write anyway (root) meets a
    // target whose parent folder is a file, which nobody can make a folder in.
    fs::path locked = target / "locked";
    fs::create_directories(locked);
    // Read and execute rights stay, so names inside the folder can still be looked up and the
    // exists check at the end gives false instead of throwing.
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
    if (fs::create_directory(locked / "probe")) {
      fs::remove(locked / "probe");
      Put(target / "in-the-way", "x");
      locked = target / "in-the-way" / "locked";
    }
    const std::string before = Read(program / "Device.drv");
    CSystemBackupDlg dlg;
    MessageBoxHook::PushAnswer(IDOK);
    bool okEnabled = false;
    RunBackup(dlg, locked, &okEnabled);
    const std::string told = MessageBoxHook::LastText().GetString();
    const std::string backup = (locked / "VekBackup_2026-3-7_12-5-9").string();
    EXPECT_EQ(told.rfind("The backup folder could not be made.\n" + backup + "\n", 0), 0u) << told;
    // The constant already counts both line breaks, so a longer message must carry a reason after
    // the path.
    EXPECT_GT(told.size(), std::string("The backup folder could not be made.\n\n").size() + backup.size());
    EXPECT_EQ(MessageBoxHook::ShownCount(), 1);
    EXPECT_TRUE(dlg.m_backupFolder.empty());
    EXPECT_TRUE(okEnabled);
    EXPECT_FALSE(fs::exists(backup));
    EXPECT_EQ(Read(program / "Device.drv"), before);
    // The path is spelled out because the variable may by now name the other target.
    fs::permissions(target / "locked", fs::perms::owner_all);
  }
  {
    SCOPED_TRACE("a file that cannot be written in the backup: reported, the rest copied");
    MessageBoxHook::Reset();
    const fs::path backup = target / "VekBackup_2026-3-7_12-5-9";
    // A folder of that name makes opening the file for writing fail whatever the user's rights. It
    // works because the fixed clock makes the run use this very folder, which also shows that an
    // existing backup folder is accepted.
    fs::create_directories(backup / "Device.drv");  // a folder where the file goes
    CSystemBackupDlg dlg;
    MessageBoxHook::PushAnswer(IDOK);
    const std::string status = RunBackup(dlg, target);
    // ASSERT and not EXPECT, because the next line reads element 0. The list holds the source
    // path, not the place in the backup.
    ASSERT_EQ(dlg.m_failed.size(), 1u);
    EXPECT_EQ(dlg.m_failed[0], (program / "Device.drv").string());
    EXPECT_EQ(MessageBoxHook::ShownCount(), 1);
    EXPECT_NE(MessageBoxHook::LastText().Find("Not everything was copied"), -1);
    EXPECT_EQ(status.rfind("Backup made, but not everything was copied:", 0), 0u) << status;
    EXPECT_EQ(Read(backup / "Data/coats/winter.pac"), "winter");
  }
  {
    SCOPED_TRACE("a target inside a copied folder: refused before anything is made");
    MessageBoxHook::Reset();
    // Data is one of the copied folders, so a backup made here would become part of its own
    // source.
    const fs::path inside = program / "Data/coats";
    CSystemBackupDlg dlg;
    MessageBoxHook::PushAnswer(IDOK);
    bool okEnabled = false;
    RunBackup(dlg, inside, &okEnabled);
    EXPECT_NE(MessageBoxHook::LastText().Find("lies inside a folder the backup copies"), -1);
    EXPECT_FALSE(fs::exists(inside / "VekBackup_2026-3-7_12-5-9"));
    EXPECT_TRUE(okEnabled);
  }
}

// The first test leaves the group flags alone and gets everything, so the groups are on by
// default; here two are switched off.
TEST_F(SystemBackupTest, GroupsLeftOutAreNotCopied) {
  CSystemBackupDlg dlg;
  dlg.m_settings = FALSE;
  dlg.m_libraries = FALSE;
  RunBackup(dlg, target);
  const fs::path backup = target / "VekBackup_2026-3-7_12-5-9";
  // This file belongs to a group still on. It proves that the backup was made; without it the
  // absence checks below would also pass if nothing had run.
  EXPECT_EQ(Read(backup / "Device.drv"), "device");
  EXPECT_FALSE(fs::exists(backup / "Data"));
  EXPECT_FALSE(fs::exists(backup / "Symbol"));
  EXPECT_FALSE(fs::exists(backup / "Attribute.ini"));
}
