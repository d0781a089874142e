// The system restore on a fixture program folder: a backup made by the system backup
// comes back byte for byte, the project list is merged after the files are copied,
// each part runs only on its yes, and a listed path cannot lead the copy elsewhere.
#include <ctime>
#include <map>

#include "base/Folders.h"
#include "dialogs/project/SystemRestore.h"
#include "dialogs/project/tests/ProjectTestKit.h"
#include "dialogs/system/SystemBackupDlg.h"
#include "platform/sys/Profile.h"
#include "platform/tests/TempFolder.h"

namespace {

using namespace projecttest;

// Every file below `root` (relative path -> bytes).
std::map<std::string, std::string> Snapshot(const fs::path& root) {
  std::map<std::string, std::string> out;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file()) out[fs::relative(it->path(), root).string()] = Read(it->path());
  return out;
}

std::string Ini(const fs::path& file, const char* key) {
  char value[300] = {};
  GetPrivateProfileString("Project", key, "<none>", value, sizeof value, file.c_str());
  return value;
}

auto AllYes = [](RestorePart) { return true; };

class SystemRestoreTest : public ProjectTest {
 protected:
  void SetUp() override {
    ProjectTest::SetUp();
    program = g_folders.Path(CDataFolders::kProgram);
    projects = fs::path(outside.Path()) / "projects";
    backup = fs::path(outside.Path()) / "backup";
  }
  // A backup folder as the system backup lays it out, listing `listed`.
  void MakeBackup(const std::vector<std::string>& listed, int count = -1) {
    std::string ini = "[Project]\nCount=" + std::to_string(count < 0 ? static_cast<int>(listed.size()) : count) + "\n";
    for (size_t i = 0; i < listed.size(); ++i) ini += "Data" + std::to_string(i + 1) + "=" + listed[i] + "\n";
    Put(backup / "Attribute.ini", ini);
    Put(backup / "ProtoType/base.pac", "proto from backup");
    Put(backup / "Symbol/star.sdf", "star from backup");
    Put(backup / "Device.ini", "[Port]\nName=backup\n");
  }
  TempFolder outside;
  fs::path program, projects, backup;
};

}  // namespace

TEST_F(SystemRestoreTest, ABackupRestoredIntoAnEmptiedProgramFolderGivesTheSameBytes) {
  Put(program / "ProtoType/base.pac", "proto");
  Put(program / "Data/coats/winter.pac", "winter");
  Put(program / "Symbol/SysDef/star.sdf", "star");
  Put(program / "InfoDB.dat", std::string(1574, '\x01'));
  Put(program / "Device.drv", "device");
  Put(projects / "spring/dress/a.pac", "spring dress");
  Put(projects / "autumn/dress/b.pac", "autumn dress");  // one last name: kept apart
  Put(projects / "shirts/c.pac", "shirt");
  Put(program / "Attribute.ini", "[Project]\nCount=3\nData1=" + (projects / "spring/dress").string() +
                                     "\nData2=" + (projects / "autumn/dress").string() +
                                     "\nData3=" + (projects / "shirts").string() + "\n");
  const auto before = Snapshot(program);
  const auto projectsBefore = Snapshot(projects);

  const fs::path target = fs::path(outside.Path()) / "backups";
  fs::create_directories(target);
  CSystemBackupDlg dlg;
  dlg.m_target = target.string().c_str();
  uitest::DialogScript script;
  script.Then([](HWND h) {
    ::SendMessage(h, WM_COMMAND, IDOK, 0);
    ::SendMessage(h, WM_COMMAND, IDCANCEL, 0);
  });
  dlg.DoModal();
  ASSERT_TRUE(dlg.m_failed.empty());

  // Everything of the program's data and the projects goes; the restore brings it back.
  for (const char* name : {"ProtoType", "Data", "Symbol", "InfoDB.dat", "Device.drv", "Attribute.ini"})
    fs::remove_all(program / name);
  fs::remove_all(projects);
  const RestoreResult result = RestoreSystem(dlg.m_backupFolder, program.string(), true, true, true, AllYes);
  EXPECT_TRUE(result.failed.empty());
  for (const auto& [name, bytes] : before) {
    SCOPED_TRACE(name);
    EXPECT_EQ(Read(program / name), bytes);
  }
  EXPECT_EQ(Snapshot(projects), projectsBefore);
}

TEST_F(SystemRestoreTest, TheBackupsProjectsJoinTheListOnceAndAfterTheCopy) {
  const std::string kept = (projects / "Kept").string();
  const std::string added = (projects / "new/Added").string();
  Put(program / "Attribute.ini", "[Project]\nCount=1\nData1=" + kept + "\n");
  // The studio's "Kept" again in another case, a project it does not list, and a
  // count past the keys present.
  MakeBackup({(projects / "KEPT").string(), added}, 5);
  Put(backup / "KEPT/k.pac", "kept");
  Put(backup / "Added/a.pac", "added");
  std::vector<RestorePart> asked;
  auto onlyUsers = [&asked](RestorePart p) {
    asked.push_back(p);
    return p == RestorePart::kUserData;
  };
  const RestoreResult result = RestoreSystem(backup.string(), program.string(), true, true, false, onlyUsers);
  EXPECT_EQ(asked, (std::vector<RestorePart>{RestorePart::kUserData, RestorePart::kSystemParams}));
  EXPECT_EQ(result.added, std::vector<std::string>{added});
  const fs::path ini = program / "Attribute.ini";
  EXPECT_EQ(Ini(ini, "Count"), "2");
  EXPECT_EQ(Ini(ini, "Data1"), kept);
  EXPECT_EQ(Ini(ini, "Data2"), added);
  EXPECT_EQ(Read(projects / "new/Added/a.pac"), "added");  // its folder made where the backup lists it
  EXPECT_EQ(Read(program / "ProtoType/base.pac"), "proto from backup");
  // System parameters were answered no: their files stay as they were.
  EXPECT_FALSE(fs::exists(program / "Symbol/star.sdf"));

  // Both parts restored: the merge comes last, so the list is not thrown away, and a
  // backup list the program already holds leaves the restored file as it came.
  const RestoreResult all = RestoreSystem(backup.string(), program.string(), true, true, true, AllYes);
  EXPECT_TRUE(all.added.empty());
  EXPECT_EQ(Read(ini), Read(backup / "Attribute.ini"));
  EXPECT_EQ(Read(program / "Symbol/star.sdf"), "star from backup");
  EXPECT_EQ(Read(program / "Device.ini"), Read(backup / "Device.ini"));
}

TEST_F(SystemRestoreTest, AllPartsAnsweredYesLeaveTheBackupsAttributeFile) {
  const std::string p = (projects / "Only").string();
  MakeBackup({p});
  Put(backup / "Only/o.pac", "o");
  Put(program / "Attribute.ini", "[Project]\nCount=0\n");
  RestoreSystem(backup.string(), program.string(), true, true, true, AllYes);
  EXPECT_EQ(Read(program / "Attribute.ini"), Read(backup / "Attribute.ini"));

  // No box ticked: nothing asked, nothing copied.
  fs::remove_all(program / "ProtoType");
  int asked = 0;
  const RestoreResult none =
      RestoreSystem(backup.string(), program.string(), false, false, false, [&](RestorePart) { return ++asked, true; });
  EXPECT_EQ(asked, 0);
  EXPECT_FALSE(none.changed);
  EXPECT_FALSE(fs::exists(program / "ProtoType/base.pac"));
}

TEST_F(SystemRestoreTest, AListedPathThatClimbsOrIsRelativeIsNotWritten) {
  Put(program / "Attribute.ini", "[Project]\nCount=0\n");
  const std::string climbing = (projects / "a/../../Escape").string();
  MakeBackup({climbing, "relative/Rel", "/"});
  Put(backup / "Escape/e.pac", "e");
  Put(backup / "Rel/r.pac", "r");
  EXPECT_TRUE(RestoreProjects(backup.string()).empty());
  const RestoreResult result = RestoreSystem(backup.string(), program.string(), true, false, false, AllYes);
  EXPECT_TRUE(result.added.empty());
  EXPECT_FALSE(fs::exists(fs::path(outside.Path()) / "Escape"));
  EXPECT_EQ(Ini(program / "Attribute.ini", "Count"), "0");
}

TEST_F(SystemRestoreTest, TheCommandAsksEachPartListingTheProjectFoldersAndAsksForARestart) {
  const std::string p = (projects / "Listed").string();
  MakeBackup({p});
  Put(backup / "Listed/l.pac", "l");
  Put(program / "Attribute.ini", "[Project]\nCount=0\n");
  MessageBoxHook::PushAnswer(IDYES);  // user data
  MessageBoxHook::PushAnswer(IDNO);   // system parameters
  MessageBoxHook::PushAnswer(IDOK);   // the restart
  std::vector<CString> shown;
  uitest::DialogScript script;
  script.Then([&](HWND dlg) {
    ClickFirstPlace(GetDlgItem(dlg, 2304));
    SetDlgItemText(dlg, 2305, backup.c_str());
    uitest::Click(GetDlgItem(dlg, 2308));  // no device settings
    uitest::Click(GetDlgItem(dlg, IDOK));
  });
  EXPECT_TRUE(RunSystemRestore(nullptr));
  EXPECT_EQ(MessageBoxHook::ShownCount(), 3);
  EXPECT_EQ(MessageBoxHook::LastText(), Text(32811));
  EXPECT_EQ(Read(projects / "Listed/l.pac"), "l");
  EXPECT_EQ(Ini(program / "Attribute.ini", "Data1"), p);
  EXPECT_FALSE(fs::exists(program / "Symbol/star.sdf"));  // answered no
  EXPECT_FALSE(fs::exists(program / "Device.ini") && Read(program / "Device.ini") == Read(backup / "Device.ini"));
}
