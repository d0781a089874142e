// The document base's saving: File Save, Save As (pattern and exports), the style
// folder, save by size, and the close question, in particular that a save which
// fails keeps the document open and the file as it was.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "pattern/PieceTable.h"
#include "studio/tests/StudioWindowKit.h"

namespace {

std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool Exists(const std::string& path) { return std::filesystem::exists(path); }

std::string EndOf(const CString& s, size_t n) {
  const std::string t = s.GetString();
  return t.size() > n ? t.substr(t.size() - n) : t;
}

// Every write of the process fails past a few bytes while it lives (a full disk
// as the save meets it); the signal such a write raises is ignored meanwhile.
class FailingWrites {
 public:
  FailingWrites() {
    getrlimit(RLIMIT_FSIZE, &m_old);
    m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = m_old;
    small.rlim_cur = 64;
    setrlimit(RLIMIT_FSIZE, &small);
  }
  ~FailingWrites() {
    setrlimit(RLIMIT_FSIZE, &m_old);
    std::signal(SIGXFSZ, m_oldHandler);
  }

 private:
  rlimit m_old{};
  void (*m_oldHandler)(int) = nullptr;
};

using VekDocTest = StudioWindowTest;

TEST_F(VekDocTest, FailedSaveOnCloseKeepsTheDocumentOpenAndTheFile) {
  const std::string path = CopySample("Bodice.pac", "a.pac");
  const std::string before = Bytes(path);
  CVekDoc* doc = OpenStyle(path);
  ASSERT_NE(doc, nullptr);
  doc->GetStyle()->SetModified(1);
  MessageBoxHook::Reset();
  MessageBoxHook::PushAnswer(IDYES);  // the close question: save (over its own file, no second question)
  BOOL closes = TRUE;
  {
    FailingWrites full;
    closes = doc->SaveModified();
  }
  // A close after the failure would lose the edits (no auto-save copy holds them).
  EXPECT_FALSE(closes);
  EXPECT_EQ(MessageBoxHook::ShownCount(), 2);
  EXPECT_EQ(std::string(MessageBoxHook::LastText().GetString()), "file " + path + " failed to save");
  EXPECT_TRUE(doc->GetStyle()->IsModified());
  EXPECT_TRUE(Bytes(path) == before) << "the file changed";
  // Through the window's own close: the document and its window stay.
  MessageBoxHook::PushAnswer(IDYES);
  {
    FailingWrites full;
    doc->OnFileClose();
  }
  ASSERT_EQ(m_template->GetDocumentCount(), 1u);
  EXPECT_EQ(m_template->GetDocument(0), doc);
  EXPECT_TRUE(Bytes(path) == before) << "the file changed";
  // Once the disk has room again the same close saves and goes on.
  MessageBoxHook::PushAnswer(IDYES);
  EXPECT_TRUE(doc->SaveModified());
  EXPECT_FALSE(doc->GetStyle()->IsModified());
}

TEST_F(VekDocTest, CloseQuestion) {
  struct Row {
    const char* name;
    bool modified;
    const char* file;            // the document's path, in the test folder
    std::vector<int> answers;    // message box answers in order
    const char* folder;          // the style folder dialog's answer ("" cancels)
    BOOL closes;
    bool written;                // the style was saved somewhere
    int boxes;
    std::vector<std::string> told;  // what the save dialogs heard was written
  };
  const std::string coat = m_folder / "Coat/Coat.pac";
  const Row rows[] = {
      {"unchanged closes without a question", false, "a.pac", {}, "", TRUE, false, 0, {}},
      {"Cancel stops the close", true, "a.pac", {IDCANCEL}, "", FALSE, false, 1, {}},
      {"No closes without saving", true, "a.pac", {IDNO}, "", TRUE, false, 1, {}},
      // Its own file is written again at once: no second question about replacing it.
      {"Yes saves over its own file and closes", true, "a.pac", {IDYES}, "", TRUE, true, 1, {}},
      {"Yes on a foreign file asks for a style folder", true, "a.dxf", {IDYES}, "Coat", TRUE, true, 1, {coat}},
      {"cancelling the style folder keeps it open", true, "a.dxf", {IDYES}, "", FALSE, false, 1, {"-"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string path = CopySample("Bodice.pac", row.file);
    std::filesystem::remove_all(m_folder / "Coat");
    const auto stamp = std::filesystem::last_write_time(path);
    CVekDoc* doc = OpenStyle(SamplePath("Bodice.pac"));
    ASSERT_NE(doc, nullptr);
    doc->SetPathName(path.c_str(), FALSE);
    doc->GetStyle()->SetModified(row.modified ? 1 : 0);
    m_dialogs = ScriptedSaveDialogs();
    m_dialogs.folderAnswer = *row.folder != 0 ? m_folder / row.folder : "";
    MessageBoxHook::Reset();
    for (int a : row.answers) MessageBoxHook::PushAnswer(a);
    // Later writes must show in the file's time.
    std::filesystem::last_write_time(path, stamp - std::chrono::seconds(10));
    const auto old = std::filesystem::last_write_time(path);
    EXPECT_EQ(doc->SaveModified(), row.closes);
    EXPECT_EQ(MessageBoxHook::ShownCount(), row.boxes);
    const bool written = std::filesystem::last_write_time(path) != old || Exists(m_folder / "Coat/Coat.pac");
    EXPECT_EQ(written, row.written);
    EXPECT_EQ(doc->GetStyle()->IsModified(), row.modified && !row.written);
    EXPECT_EQ(m_dialogs.written, row.told);
    doc->GetStyle()->SetModified(0);
    doc->OnCloseDocument();
  }
}

TEST_F(VekDocTest, SaveSaveAsAndStyleFolder) {
  enum Op { kSave, kSaveAs, kToFolder };
  struct Row {
    const char* name;
    Op op;
    const char* file;      // the document's path before, in the test folder ("" for a new style)
    bool modified;
    std::vector<int> answers;
    const char* folder;    // the style folder answer
    const char* saveAs;    // the save file answer
    int type;              // its file type
    int result;
    const char* target;    // what is written, in the test folder ("" nothing)
    const char* pathAfter; // the document's path after ("" unchanged)
    std::vector<std::string> dialogs;  // the dialogs opened, in order
  };
  const Row rows[] = {
      {"Save of an unchanged style does nothing", kSave, "a.pac", false, {}, "", "", 1, 0, "", "", {}},
      {"Save of an unchanged new style does nothing", kSave, "", false, {}, "Coat", "", 1, 0, "", "", {}},
      {"Save over its own .pac asks nothing", kSave, "a.pac", true, {}, "", "", 1, 1, "a.pac", "a.pac", {}},
      {"Save of a new style into a style folder", kSave, "", true, {}, "Coat", "", 1, 1, "Coat/Coat.pac",
       "Coat/Coat.pac", {"folder:"}},
      {"Save of a foreign file into a style folder", kSave, "a.dxf", true, {}, "Coat", "", 1, 1, "Coat/Coat.pac",
       "Coat/Coat.pac", {"folder:"}},
      {"Save with the style folder cancelled", kSave, "", true, {}, "", "", 1, 0, "", "", {"folder:"}},
      {"Save to the style folder, unchanged too", kToFolder, "a.pac", false, {}, "Coat", "", 1, 1, "Coat/Coat.pac",
       "Coat/Coat.pac", {"folder:a.pac"}},
      {"Save As a pattern", kSaveAs, "a.pac", false, {}, "", "b.pac", 1, 1, "b.pac", "b.pac", {"file:a.pac"}},
      {"Save As over a file asks first", kSaveAs, "a.pac", false, {IDNO}, "", "a.pac", 1, 0, "", "", {"file:a.pac"}},
      {"Save As DXF takes the export's path", kSaveAs, "a.pac", false, {}, "", "b.dxf", 4, 1, "b.dxf", "b.dxf",
       {"file:a.pac"}},
      {"Save As AAMA", kSaveAs, "a.pac", false, {}, "", "b.aama.dxf", 2, 1, "b.aama.dxf", "b.aama.dxf",
       {"file:a.pac"}},
      {"Save As cancelled", kSaveAs, "a.pac", false, {}, "", "", 1, 0, "", "", {"file:a.pac"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    for (const char* f : {"a.pac", "b.pac", "b.dxf", "b.aama.dxf", "b.aama.rul", "a.dxf", "Coat"})
      std::filesystem::remove_all(m_folder / f);
    std::string path = *row.file != 0 ? CopySample("Bodice.pac", row.file) : "";
    CVekDoc* doc = OpenStyle(SamplePath("Bodice.pac"));
    ASSERT_NE(doc, nullptr);
    doc->SetPathName(path.c_str(), FALSE);
    doc->GetStyle()->SetPath(path.c_str());
    doc->GetStyle()->SetModified(row.modified ? 1 : 0);
    m_dialogs = ScriptedSaveDialogs();
    m_dialogs.folderAnswer = *row.folder != 0 ? m_folder / row.folder : "";
    m_dialogs.fileAnswer = *row.saveAs != 0 ? m_folder / row.saveAs : "";
    m_dialogs.fileType_ = row.type;
    MessageBoxHook::Reset();
    for (int a : row.answers) MessageBoxHook::PushAnswer(a);
    if (*row.target != 0 && Exists(m_folder / row.target)) std::filesystem::remove(m_folder / row.target);
    const auto stamp = Exists(path) ? std::filesystem::last_write_time(path) : std::filesystem::file_time_type{};
    if (Exists(path)) std::filesystem::last_write_time(path, stamp - std::chrono::seconds(10));
    int result = -1;
    switch (row.op) {
      case kSave: result = doc->SaveStyle(); break;
      case kSaveAs: result = doc->SaveStyleAs(); break;
      case kToFolder: result = doc->SaveToStyleFolder(); break;
    }
    EXPECT_EQ(result, row.result);
    if (*row.target != 0) {
      const std::string target = m_folder / row.target;
      EXPECT_TRUE(Exists(target));
      if (target == path) {
        EXPECT_NE(std::filesystem::last_write_time(path), stamp - std::chrono::seconds(10));
      }
    } else {
      EXPECT_FALSE(Exists(m_folder / "Coat/Coat.pac"));
      EXPECT_FALSE(Exists(m_folder / "b.pac"));
      if (Exists(path)) {
        EXPECT_EQ(std::filesystem::last_write_time(path), stamp - std::chrono::seconds(10));
      }
    }
    const std::string after = *row.pathAfter != 0 ? m_folder / row.pathAfter : path;
    EXPECT_EQ(std::string(doc->GetPathName().GetString()), after);
    if (*row.pathAfter != 0) {
      // Every title of the style names the module and the path.
      EXPECT_EQ(EndOf(doc->GetTitle(), after.size() + 1), "-" + after);
    }
    std::vector<std::string> defaults;
    for (std::string call : m_dialogs.calls) {
      // Default names are full paths: compare their last component.
      const size_t colon = call.find(':');
      const size_t slash = call.rfind('/');
      if (slash != std::string::npos && slash > colon) call = call.substr(0, colon + 1) + call.substr(slash + 1);
      defaults.push_back(call);
    }
    EXPECT_EQ(defaults, row.dialogs);
    doc->GetStyle()->SetModified(0);
    doc->OnCloseDocument();
  }
}

// File Save from the menu reaches the style's saving, not the plain document's, which
// would write its empty archive over the pattern.
TEST_F(VekDocTest, FileSaveCommandWritesTheStyle) {
  const std::string path = CopySample("Bodice.pac", "a.pac");
  const std::string before = Bytes(path);
  CVekDoc* doc = OpenStyle(path);
  ASSERT_NE(doc, nullptr);
  doc->GetStyle()->SetModified(1);
  MessageBoxHook::Reset();
  ViewOf(doc)->GetParentFrame()->SendMessage(WM_COMMAND, CVekDoc::kCommandSave, 0);
  EXPECT_EQ(MessageBoxHook::ShownCount(), 0) << "no question about replacing its own file";
  // The same style, written again (not an empty archive).
  EXPECT_TRUE(Bytes(path) == before) << Bytes(path).size() << " bytes instead of " << before.size();
  EXPECT_FALSE(doc->GetStyle()->IsModified());
  // Save As from the menu opens the save dialog.
  m_dialogs.calls.clear();
  ViewOf(doc)->GetParentFrame()->SendMessage(WM_COMMAND, CVekDoc::kCommandSaveAs, 0);
  EXPECT_EQ(m_dialogs.calls.size(), 1u);
}

TEST_F(VekDocTest, AfterSavingAsDxfTheNextSaveAsksForAStyleFolder) {
  const std::string path = CopySample("Bodice.pac", "a.pac");
  CVekDoc* doc = OpenStyle(path);
  ASSERT_NE(doc, nullptr);
  m_dialogs.fileAnswer = m_folder / "a.dxf";
  m_dialogs.fileType_ = kSaveTypeDxf;
  ASSERT_EQ(doc->SaveStyleAs(), 1);
  EXPECT_EQ(std::string(doc->GetPathName().GetString()), m_folder / "a.dxf");
  doc->GetStyle()->SetModified(1);
  m_dialogs.folderAnswer = m_folder / "Coat";
  m_dialogs.calls.clear();
  EXPECT_EQ(doc->SaveStyle(), 1);
  ASSERT_EQ(m_dialogs.calls.size(), 1u);
  EXPECT_EQ(m_dialogs.calls[0], "folder:");
  EXPECT_TRUE(Exists(m_folder / "Coat/Coat.pac"));
}

TEST_F(VekDocTest, SaveBySizeWritesTheCheckedEntries) {
  const std::string path = CopySample("Bodice.pac", "coat.pac");
  CVekDoc* doc = OpenStyle(path);
  ASSERT_NE(doc, nullptr);
  const CPieceTable& pieces = doc->GetStyle()->GetPieceTable();
  const int count = pieces.GetPieceCount();
  ASSERT_GE(count, 3);
  struct Row {
    const char* name;
    std::vector<bool> checks;  // empty: the choice is cancelled
    const char* base;          // the save file answer
    std::vector<int> answers;
    std::vector<int> written;  // entry numbers whose files exist afterwards
    std::vector<std::string> told;  // what the save dialogs heard was written
  };
  const Row rows[] = {
      {"entries 1 and 3", {true, false, true}, "p/coat.pac", {}, {1, 3}, {"size:p/coat_1.pac", "size:p/coat_3.pac", "-"}},
      {"a base without .pac", {false, true}, "p/coat", {}, {2}, {"size:p/coat_2.pac", "-"}},
      {"No to one overwrite skips that file only", {true, true}, "p/coat.PAC", {IDNO}, {2},
       {"size:p/coat_2.pac", "-"}},
      {"choice cancelled", {}, "p/coat.pac", {}, {}, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::filesystem::remove_all(m_folder / "p");
    std::filesystem::create_directories(m_folder / "p");
    if (!row.answers.empty()) std::ofstream(m_folder / "p/coat_1.pac") << "old";
    m_dialogs = ScriptedSaveDialogs();
    m_dialogs.checks = row.checks;
    m_dialogs.fileAnswer = m_folder / row.base;
    MessageBoxHook::Reset();
    for (int a : row.answers) MessageBoxHook::PushAnswer(a);
    EXPECT_EQ(doc->SaveBySize(), static_cast<int>(row.written.size()));
    // Every entry of the piece table is offered, each with elements and so enabled.
    ASSERT_EQ(m_dialogs.offered.size(), static_cast<size_t>(count));
    for (int i = 1; i <= count; ++i) {
      const bool expected = std::find(row.written.begin(), row.written.end(), i) != row.written.end();
      const std::string file = m_folder / ("p/coat_" + std::to_string(i) + ".pac");
      if (!row.answers.empty() && i == 1) {
        EXPECT_EQ(Bytes(file), "old");  // the one answered No
        continue;
      }
      EXPECT_EQ(Exists(file), expected) << file;
    }
    EXPECT_EQ(std::string(doc->GetPathName().GetString()), path);  // the document keeps its path
    // Each file written once under its own path, then the dialog's information dropped.
    std::vector<std::string> told;
    for (const std::string& t : row.told) told.push_back(t == "-" ? t : "size:" + m_folder / t.substr(5));
    EXPECT_EQ(m_dialogs.written, told);
  }
  // One written size reads back as a style of that one size.
  m_dialogs = ScriptedSaveDialogs();
  m_dialogs.checks = {false, false, true};
  m_dialogs.fileAnswer = m_folder / "p/one.pac";
  ASSERT_EQ(doc->SaveBySize(), 1);
  CStyleFile one;
  ASSERT_EQ(one.Load(m_context, (m_folder / "p/one_3.pac").c_str()), 1);
  EXPECT_EQ(one.GetPieceTable().GetPieceCount(), 1);
}

}  // namespace
