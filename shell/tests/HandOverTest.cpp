// The hand-overs of the digitizer and import programs: what is opened, and that a
// hand-over copy is deleted only once its open succeeded (a failed open must leave the
// digitized or converted work on disk).
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include <cerrno>

#include "platform/sys/NamedLock.h"
#include "platform/sys/Profile.h"
#include "platform/ui/Display.h"
#include "shell/HandOver.h"
#include "testkit/ScopedEnv.h"
#include "testkit/ScopedProgramFolder.h"

namespace {

// Stands in for the studio's open: it records each path and answers 0 for the names in failing, 1
// for the rest. The function Fn returns keeps a pointer to this object, so the Opener must outlive
// it.
struct Opener {
  std::set<std::string> failing;  // file names whose open fails
  std::vector<std::string> opened;
  StyleOpener Fn(const std::string& folder) {
    return [this, folder](const char* path) {
      std::string p = path;
      // A path inside the folder is cut to its relative part, so the rows can name files without
      // knowing the temporary folder; any other path is kept whole. The names in failing are
      // compared in this short form.
      opened.push_back(p.rfind(folder + "/", 0) == 0 ? p.substr(folder.size() + 1) : p);
      return failing.count(opened.back()) ? 0 : 1;
    };
  }
};

TEST(HandOverTest, DigitizedFileIsOpenedAndTheScratchCopyGoesOnlyAfterSuccess) {
  struct Row {
    const char* name;
    const char* ini;       // Main.ini
    bool openFails;
    const char* expectOpened;
    bool scratchKept;
  };
  const Row rows[] = {
      {"scratch copy opened", "[VekDigit]\nSaved=0\n", false, "DigitDefault.pac", false},
      {"scratch copy fails to open: kept", "[VekDigit]\nSaved=0\n", true, "DigitDefault.pac", true},
      {"no section: the scratch copy", "", false, "DigitDefault.pac", false},
      {"saved file opened, scratch copy still goes", "[VekDigit]\nSaved=1\nFilePath=@/Data/coat.pac\n", false,
       "Data/coat.pac", false},
      {"saved file fails: scratch copy kept", "[VekDigit]\nSaved=1\nFilePath=@/Data/coat.pac\n", true,
       "Data/coat.pac", true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ScopedProgramFolder folder;
    ASSERT_TRUE(folder.Ok());
    std::string ini = row.ini;
    // The rows write @ for the program folder, whose path is known only at run time.
    for (size_t at; (at = ini.find('@')) != std::string::npos;) ini.replace(at, 1, folder.Path());
    ASSERT_TRUE(folder.Write("Main.ini", ini));
    ASSERT_TRUE(folder.Write("DigitDefault.pac", "digitized"));
    ASSERT_TRUE(folder.Write("Data/coat.pac", "saved"));
    Opener opener;
    if (row.openFails) opener.failing.insert(row.expectOpened);
    // Set after Main.ini is written, since it edits that file. In the row with no section this
    // call creates one that holds Pending alone, so the row shows that a missing Saved key counts
    // as 0.
    WritePrivateProfileString("VekDigit", "Pending", "1", (folder.Path() + "/Main.ini").c_str());
    EXPECT_TRUE(DigitizerHandOverPending());
    EXPECT_EQ(HandOverDigitized(opener.Fn(folder.Path())), row.openFails ? 0 : 1);
    EXPECT_EQ(opener.opened, std::vector<std::string>{row.expectOpened});
    // Taken once, opened or not: a later start-up of the studio opens nothing more.
    EXPECT_FALSE(DigitizerHandOverPending());
    EXPECT_EQ(folder.Has("DigitDefault.pac"), row.scratchKept);
    EXPECT_TRUE(folder.Has("Data/coat.pac"));  // the user's own file is never deleted
  }
}

TEST(HandOverTest, ImportedCopiesGoOnlyAfterTheirOpenAndPatternFilesStay) {
  struct Row {
    const char* name;
    std::vector<std::string> files;  // Name0, Name1, ...
    std::set<std::string> failing;
    int expectOpened;
    std::set<std::string> kept;
  };
  // A file is deleted only if it opened, has the extension pa_ in either case and lies directly in
  // the program folder. So i.PA_ goes, while Data/h.pa_ opens as well but stays because of its
  // subfolder.
  const Row rows[] = {
      {"a converted copy goes, a pattern file stays", {"a.pa_", "b.pac"}, {}, 2, {"b.pac"}},
      {"a copy that fails to open stays, another kind of file too", {"a.pa_", "c.dxf"}, {"a.pa_"}, 1, {"a.pa_", "c.dxf"}},
      {"only copies right in the program folder go", {"Data/h.pa_", "i.PA_"}, {}, 2, {"Data/h.pa_"}},
      {"the pattern extension in capitals stays", {"D.PAC"}, {}, 1, {"D.PAC"}},
      {"a failed pattern file stays too", {"e.pac", "f.pa_"}, {"e.pac", "f.pa_"}, 0, {"e.pac", "f.pa_"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ScopedProgramFolder folder;
    ASSERT_TRUE(folder.Ok());
    // The first row gives Count=2, then Name0 and Name1 with the full paths of a.pa_ and b.pac.
    std::string ini = "[Vekconv]\nCount=" + std::to_string(row.files.size()) + "\n";
    for (size_t i = 0; i < row.files.size(); ++i) {
      ini += "Name" + std::to_string(i) + "=" + folder.Path() + "/" + row.files[i] + "\n";
      ASSERT_TRUE(folder.Write(row.files[i], "pattern"));
    }
    ASSERT_TRUE(folder.Write("Main.ini", ini));
    Opener opener;
    opener.failing = row.failing;
    // The answer counts the files that opened, not those tried: with a.pa_ failing and c.dxf
    // opening it is 1, and the failure does not stop the files after it.
    EXPECT_EQ(HandOverImported(opener.Fn(folder.Path())), row.expectOpened);
    EXPECT_EQ(opener.opened, row.files);  // each named file is tried once, in order
    for (const std::string& f : row.files) EXPECT_EQ(folder.Has(f), row.kept.count(f) == 1) << f;
    char count[16] = {};
    // The default is empty, so a missing key would not pass for the expected 0. The count is reset
    // even when every open failed, as in the last row.
    GetPrivateProfileString("Vekconv", "Count", "", count, sizeof count, (folder / "Main.ini").c_str());
    EXPECT_STREQ(count, "0");  // nothing is opened twice
  }
}

TEST(HandOverTest, PathsWrittenWithTheOtherSeparatorAreFound) {
  ScopedProgramFolder folder;
  ASSERT_TRUE(folder.Ok());
  ASSERT_TRUE(folder.Write("g.pa_", "pattern"));
  // Only the last separator is a backslash. The opener strips the folder only when a slash follows
  // it, so seeing plain g.pa_ below proves that the path was converted before the open.
  std::string windowsPath = folder.Path() + "\\g.pa_";
  ASSERT_TRUE(folder.Write("Main.ini", "[Vekconv]\nCount=1\nName0=" + windowsPath + "\n"));
  Opener opener;
  EXPECT_EQ(HandOverImported(opener.Fn(folder.Path())), 1);
  EXPECT_EQ(opener.opened, std::vector<std::string>{"g.pa_"});
  EXPECT_FALSE(folder.Has("g.pa_"));
}

}  // namespace

// Unlike an imported copy, a replayed one is deleted although it lies in a subfolder, here Par.
TEST(HandOverTest, TheReplayedCopyGoesOnlyAfterItOpened) {
  for (const bool fails : {false, true}) {
    SCOPED_TRACE(fails ? "the open fails: the copy stays" : "opened: the copy goes");
    ScopedProgramFolder folder;
    ASSERT_TRUE(folder.Ok());
    ASSERT_TRUE(folder.Write("Par/Pat0.pa_", "replayed"));
    Opener opener;
    if (fails) opener.failing.insert("Par/Pat0.pa_");
    const std::string path = folder.Path() + "/Par/Pat0.pa_";
    EXPECT_EQ(HandOverReplayed(path.c_str(), opener.Fn(folder.Path())), fails ? 0 : 1);
    EXPECT_EQ(opener.opened, std::vector<std::string>{"Par/Pat0.pa_"});
    EXPECT_EQ(folder.Has("Par/Pat0.pa_"), fails);
  }
}

// The sending side: a studio that holds its lock is told at once and none is started;
// a started one is told only when it answers (here it never does, within the wait);
// one that cannot be started is reported.
TEST(HandOverTest, TheStudioIsStartedOnlyWhenItsLockIsFreeAndToldWhenItAnswers) {
  ScopedProgramFolder folder;
  ASSERT_TRUE(folder.Ok());
  // The runtime directory is moved into the test's own folder, which keeps the test apart from a
  // studio running in the user's session.
  const ScopedEnv runtime("XDG_RUNTIME_DIR", folder / "run");
  ASSERT_TRUE(folder.Write("run/.keep", ""));
  InitDisplay(DisplayKind::kHeadless);
  struct Row {
    const char* name;
    bool running;
    int startError;
    int expected;
    int starts;
  };
  const Row rows[] = {
      {"running: told at once", true, 0, 1, 0},
      {"started, never answers in time", false, 0, 0, 1},
      {"cannot be started", false, ENOENT, -1, 1},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // Declared inside the loop so that it lasts for one row: the test itself holds the lock to
    // play a running studio, and the next rows need it free.
    CNamedLock lock;
    bool existed = false;
    if (r.running) ASSERT_TRUE(lock.Open("TESTSTUDIO", &existed));
    int starts = 0;
    std::string started;
    // The starter replaces a real program start and answers 0 for started or an error number. It
    // refers to this row's locals, so each row sets its own and the last one is removed after the
    // loop.
    SetStudioStarter([&](const char* path) {
      ++starts;
      started = path;
      return r.startError;
    });
    StudioCall call;
    call.studioLock = "TESTSTUDIO";
    call.studioPath = "/nowhere/vekmain";
    call.messageName = kImportReturnName;
    call.waitMs = 300;
    // 1 means told, 0 started but silent until the wait ran out, and -1 not started. The second
    // row therefore takes the full 300 ms.
    EXPECT_EQ(TellStudio(call), r.expected);
    EXPECT_EQ(starts, r.starts);
    if (r.starts > 0) EXPECT_EQ(started, "/nowhere/vekmain");
  }
  SetStudioStarter(nullptr);
  ShutDownDisplay();
}
