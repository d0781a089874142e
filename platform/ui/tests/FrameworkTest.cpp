// The application framework: message maps, command routing with update handlers,
// documents with their open, save and close flows, MDI activation, modal loops,
// the message loop's idle calls and the profile settings.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/sys/Files.h"
#include "platform/sys/MessageBox.h"
#include "platform/tests/TempFolder.h"
#include "platform/ui/App.h"
#include "platform/ui/Frame.h"
#include "platform/ui/Input.h"
#include "platform/ui/Mdi.h"
#include "platform/ui/Picture.h"
#include "platform/ui/View.h"

namespace {

// Builds a small MDI application out of logging classes and checks command routing, document
// flows, modal loops, reflected notifications, threads and title strips. Handlers append a line to
// the shared g_log, and a test compares the whole sequence, so the order of entries matters as
// much as their presence. The fixture clears the log in SetUp, but creating a document logs
// "view:initial", which is why many tests clear it again before the action they check. Answers for
// message boxes and file dialogs are queued in the hooks before the action that asks for them.
std::vector<std::string> g_log;

// ---- a document, view and frames that log which of them handled a command

class TDoc : public CDocument {
  // The document template creates documents through RUNTIME_CLASS(TDoc), which needs this macro
  // and a default constructor.
  DECLARE_DYNCREATE(TDoc)
 public:
  std::string text;  // the document's contents
  // The whole file is one archived string, a length followed by the characters. The save test
  // relies on this for the file size, and the damaged-file test for a length that is too large.
  void Serialize(CArchive& ar) override {
    if (ar.IsStoring()) {
      ar << CString(text);
    } else {
      CString s;
      ar >> s;
      text = s.Str();
    }
  }
  // Empties the text, so that a document loaded or started anew holds nothing from before.
  void DeleteContents() override { text.clear(); }
  // Mapped to 100 as well as 200. For 100 the view comes earlier in the route, so this handler
  // must stay silent there.
  void On200() { g_log.push_back("doc"); }
  // Disables a command that does have a handler, On250, to show that the update handler has the
  // last word.
  void OnUpdate250(CCmdUI* ui) { ui->Enable(FALSE); }
  void On250() { g_log.push_back("doc:250"); }
  DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(TDoc, CDocument)
BEGIN_MESSAGE_MAP(TDoc, CDocument)
  ON_COMMAND(200, On200)
  ON_COMMAND(100, On200)
  ON_COMMAND(250, On250)
  ON_UPDATE_COMMAND_UI(250, OnUpdate250)
END_MESSAGE_MAP()

class TView : public CView {
  DECLARE_DYNCREATE(TView)
 public:
  void OnDraw(CDC*) override {}
  void On100() { g_log.push_back("view"); }
  // Logs position and key flags as they arrive, so a test can check the conversion to client
  // coordinates.
  void OnLButtonDown(UINT flags, CPoint p) {
    g_log.push_back("view:click " + std::to_string(p.x) + "," + std::to_string(p.y) + " " + std::to_string(flags));
  }
  // Logs before calling the base class, so the entry precedes anything the base update causes.
  void OnInitialUpdate() override {
    g_log.push_back("view:initial");
    CView::OnInitialUpdate();
  }
  DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(TView, CView)
BEGIN_MESSAGE_MAP(TView, CView)
  ON_COMMAND(100, On100)
  ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

class TChild : public CMDIChildWnd {
  DECLARE_DYNCREATE(TChild)
 public:
  // Its range, 100 to 300, also covers the ids of the view and the document. It is reached only
  // for ids that neither of them took, such as 300.
  void OnCmd(UINT id) { g_log.push_back("child:" + std::to_string(id)); }
  DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(TChild, CMDIChildWnd)
BEGIN_MESSAGE_MAP(TChild, CMDIChildWnd)
  ON_COMMAND_RANGE(100, 300, OnCmd)
END_MESSAGE_MAP()

class TMain : public CMDIFrameWnd {
  DECLARE_DYNCREATE(TMain)
 public:
  // The range ends at 400, so 450 and 500 pass on to the application.
  void OnCmd(UINT id) { g_log.push_back("main:" + std::to_string(id)); }
  // The 42 lets callers prove that a handler's result travels back to the sender, in one test from
  // another thread.
  LRESULT OnPrivate(WPARAM wp, LPARAM lp) {
    g_log.push_back("main:private " + std::to_string(wp) + " " + std::to_string(lp));
    return 42;
  }
  LRESULT OnHandOver(WPARAM, LPARAM) {
    g_log.push_back("main:hand-over");
    return 7;
  }
  // The number of a registered message is known only at run time, so the map entry names this
  // variable instead of a constant.
  static UINT s_handOver;
  DECLARE_MESSAGE_MAP()
};
UINT TMain::s_handOver = RegisterWindowMessage("{9FDF0C60-B366-4027-8CD2-087BEEB19A96}");
IMPLEMENT_DYNCREATE(TMain, CMDIFrameWnd)
BEGIN_MESSAGE_MAP(TMain, CMDIFrameWnd)
  ON_COMMAND_RANGE(100, 400, OnCmd)
  ON_MESSAGE(WM_USER + 100, OnPrivate)
  ON_REGISTERED_MESSAGE(TMain::s_handOver, OnHandOver)
END_MESSAGE_MAP()

class TApp : public CWinApp {
 public:
  // The name given here also becomes the name of the profile file, Vekora.ini.
  TApp() : CWinApp("Vekora") {}
  void OnCmd(UINT id) { g_log.push_back("app:" + std::to_string(id)); }
  std::vector<LONG> idle;
  // Records the count, lets the test act, and then returns the base class's answer, which decides
  // whether another idle call follows in the same round.
  BOOL OnIdle(LONG count) override {
    idle.push_back(count);
    if (onIdle) onIdle(this, count);
    return CWinApp::OnIdle(count);
  }
  // A plain function pointer, so a lambda assigned to it cannot capture anything; it reaches the
  // test's state through the TApp argument.
  void (*onIdle)(TApp*, LONG) = nullptr;
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(TApp, CWinApp)
  ON_COMMAND_RANGE(100, 500, OnCmd)
  ON_COMMAND(ID_FILE_NEW, OnFileNew)
END_MESSAGE_MAP()

// Two-level application: an MDI main frame and a template of document, child, view.
class FrameworkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_log.clear();
    MessageBoxHook::Reset();
    MessageBoxHook::SetEcho(false);
    FileDialogHook::Reset();
    // Points the per-user settings at the temporary folder before the application exists, so that
    // tests neither read nor change the real settings of whoever runs them.
    setenv("XDG_CONFIG_HOME", m_folder.Path().c_str(), 1);
    app = new TApp;
    main = new TMain;
    ASSERT_TRUE(main->LoadFrame(1));
    app->m_pMainWnd = main;
    main->ShowWindow(SW_SHOW);
    // Ties the three classes together: opening a document makes one TDoc, one TChild frame and one
    // TView. The fixture hands the template to the application and does not delete it itself.
    tmpl = new CMultiDocTemplate(31136, RUNTIME_CLASS(TDoc), RUNTIME_CLASS(TChild), RUNTIME_CLASS(TView));
    app->AddDocTemplate(tmpl);
  }
  // The order matters: documents go first, then the main window, then the application they refer
  // to. A test may already have closed the main window, hence the null check. The last loop
  // empties the queue, including a left-over WM_QUIT, which would otherwise end the next test's
  // message loop at once.
  void TearDown() override {
    app->CloseAllDocuments(TRUE);
    if (app->m_pMainWnd) app->m_pMainWnd->DestroyWindow();
    delete app;
    MSG m;
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {}
    MessageBoxHook::Reset();
    MessageBoxHook::SetEcho(true);
    FileDialogHook::Reset();
  }
  // Dispatches what is queued and returns when the queue is empty, without waiting for more. A
  // WM_QUIT also stops it and is removed from the queue.
  static void Pump() {
    MSG m;
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE) && m.message != WM_QUIT) {
      TranslateMessage(&m);
      DispatchMessage(&m);
    }
  }
  // A null path asks the template for a new, untitled document. A failed creation stays null
  // through the cast, so callers can test the result.
  TDoc* NewDoc() { return static_cast<TDoc*>(tmpl->OpenDocumentFile(nullptr)); }
  // Takes the first view, which is enough because each document here is opened with a single view.
  static TView* ViewOf(CDocument* d) { return static_cast<TView*>(d->GetView(0)); }

  TempFolder m_folder;
  TApp* app = nullptr;
  TMain* main = nullptr;
  CMultiDocTemplate* tmpl = nullptr;
};

// Id 100 has a handler at all five levels and only the view may log it. Each higher id drops the
// innermost level left: 200 starts at the document, 300 at the child frame, 400 at the main frame
// and 500 at the application.
TEST_F(FrameworkTest, CommandsRouteViewDocumentChildMainApplication) {
  ASSERT_NE(NewDoc(), nullptr);
  struct Row { UINT id; const char* handler; };
  // Each level handles the ids from 100 up to its own number; the first in the
  // route that has a handler takes the command.
  const Row rows[] = {{100, "view"}, {200, "doc"}, {300, "child:300"}, {400, "main:400"}, {500, "app:500"}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.id);
    g_log.clear();
    // Sent to the main frame, as a menu would do; the frame itself has to pass the command inward
    // to the active child first.
    main->SendMessage(WM_COMMAND, r.id, 0);
    EXPECT_EQ(g_log, std::vector<std::string>{r.handler});
  }
  g_log.clear();
  // 600 lies above every range in the maps. The route is called directly here because its return
  // value tells whether anybody took the command.
  EXPECT_FALSE(main->OnCmdMsg(600, CN_COMMAND, nullptr, nullptr));  // nobody takes it
  EXPECT_TRUE(g_log.empty());
}

// The same id 200 that goes to the document when a child is open reaches the main frame here; 450
// is above the main frame's range and goes on to the application.
TEST_F(FrameworkTest, WithoutAChildTheMainFrameThenTheApplicationTake) {
  main->SendMessage(WM_COMMAND, 200, 0);
  main->SendMessage(WM_COMMAND, 450, 0);
  EXPECT_EQ(g_log, (std::vector<std::string>{"main:200", "app:450"}));
}

// Keeps the last state passed to Enable. The value -1 means Enable was never called, which is
// different from being disabled.
struct RecordingCmdUI : CCmdUI {
  int enabled = -1;
  void Enable(BOOL on) override {
    CCmdUI::Enable(on);
    enabled = on ? 1 : 0;
  }
};

TEST_F(FrameworkTest, UpdateHandlersDisableCommands) {
  ASSERT_NE(NewDoc(), nullptr);
  struct Row { UINT id; int enabled; };
  // 100: a handler, no update handler: left alone (-1) and, with disable-if-no-handler,
  // enabled. 250: the document's update handler disables it. 600: no handler: disabled.
  const Row rows[] = {{100, 1}, {250, 0}, {600, 0}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.id);
    // A fresh object for each row, so that the state recorded for one command cannot pass for the
    // next.
    RecordingCmdUI ui;
    ui.m_nID = r.id;
    ui.DoUpdate(main, TRUE);
    EXPECT_EQ(ui.enabled, r.enabled);
  }
  // A menu command whose update handler disables it is not carried out.
  g_log.clear();
  main->SendMessage(WM_COMMAND, 250, 0);
  EXPECT_TRUE(g_log.empty());
}

// The message under the other name has no map entry: it yields 0 and logs nothing, so the log
// holds just the two mapped calls.
TEST_F(FrameworkTest, MessageMapsTakePrivateAndRegisteredMessages) {
  EXPECT_EQ(main->SendMessage(WM_USER + 100, 3, 4), 42);
  EXPECT_EQ(main->SendMessage(RegisterWindowMessage("{9fdf0c60-b366-4027-8cd2-087bea19a96}"), 0, 0), 0);  // another name
  EXPECT_EQ(main->SendMessage(TMain::s_handOver, 0, 0), 7);
  EXPECT_EQ(g_log, (std::vector<std::string>{"main:private 3 4", "main:hand-over"}));
}

TEST_F(FrameworkTest, ActiveChildViewAndDocumentAnswerAsTheFrameworkDoes) {
  TDoc* a = NewDoc();
  TDoc* b = NewDoc();
  ASSERT_TRUE(a && b);
  CMDIChildWnd* childB = main->MDIGetActive();
  ASSERT_NE(childB, nullptr);
  EXPECT_EQ(childB->GetActiveDocument(), b);  // the last opened is active
  EXPECT_EQ(childB->GetActiveView(), ViewOf(b));
  EXPECT_EQ(main->GetActiveView(), nullptr);  // an MDI main frame has no view of its own
  EXPECT_EQ(main->GetActiveDocument(), nullptr);
  EXPECT_EQ(CWnd::GetFocus(), ViewOf(b));
  CFrameWnd* childA = ViewOf(a)->GetParentFrame();
  // Activation by code has to move the focus too, from the view of b to the view of a.
  main->MDIActivate(childA);
  EXPECT_EQ(main->MDIGetActive(), childA);
  EXPECT_EQ(CWnd::GetFocus(), ViewOf(a));
  // Commands follow the active child.
  g_log.clear();
  main->SendMessage(WM_COMMAND, 100, 0);
  EXPECT_EQ(g_log, std::vector<std::string>{"view"});
  // Closing the active child activates the other.
  childA->SendMessage(WM_CLOSE);
  // The child frame was the only window of its document, so closing it ended the document as well
  // and the count fell from 2 to 1. Neither a nor childA may be used from here on.
  EXPECT_EQ(main->MDIGetActive(), childB);
  EXPECT_EQ(tmpl->GetDocumentCount(), 1u);
  EXPECT_EQ(tmpl->GetDocument(0), b);
}

// Untitled documents are numbered in the order of their creation, and the frame's caption shows
// the document's title.
TEST_F(FrameworkTest, NewViewsGetTheirInitialUpdateAndTitles) {
  TDoc* a = NewDoc();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(g_log, std::vector<std::string>{"view:initial"});
  EXPECT_EQ(a->GetTitle(), CString("Untitled1"));
  TDoc* b = NewDoc();
  EXPECT_EQ(b->GetTitle(), CString("Untitled2"));
  CString title;
  ViewOf(b)->GetParentFrame()->GetWindowText(title);
  EXPECT_EQ(title, CString("Untitled2"));
}

TEST_F(FrameworkTest, DocumentSavesThroughATemporaryFileAndOpensAgain) {
  // The file name later serves as the document's title, without the folder.
  std::string path = m_folder / "style.pat";
  TDoc* d = NewDoc();
  d->text = "pattern bytes";
  d->SetModifiedFlag();
  FileDialogHook::PushAnswer(path.c_str());
  EXPECT_TRUE(d->DoFileSave());  // untitled: asks for the name
  EXPECT_FALSE(d->IsModified());
  EXPECT_EQ(d->GetPathName(), CString(path));
  EXPECT_EQ(d->GetTitle(), CString("style.pat"));
  // Four bytes of length and the 13 characters of "pattern bytes", 17 in all.
  EXPECT_EQ(m_folder.Read("style.pat").size(), 4u + 13u);
  EXPECT_EQ(ListFolder(m_folder.Path().c_str()).size(), 1u);  // no temporary file left
  // Opened again in a second window: the same contents.
  TDoc* e = static_cast<TDoc*>(tmpl->OpenDocumentFile(path.c_str()));
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->text, "pattern bytes");
  EXPECT_EQ(e->GetPathName(), CString(path));
}

TEST_F(FrameworkTest, ProfileSettingsLiveInAPerUserFile) {
  app->SetRegistryKey("Vandro");
  // The path is made of the configuration folder, "vekora", the registry key and the application's
  // name.
  EXPECT_EQ(app->GetProfilePath(), CString(m_folder / "vekora/Vandro/Vekora.ini"));
  EXPECT_EQ(app->GetProfileInt("Settings", "Count", 5), 5u);  // nothing written yet
  EXPECT_TRUE(app->WriteProfileInt("Settings", "Count", 12));
  // Bytes outside ASCII must come back from the file unchanged.
  EXPECT_TRUE(app->WriteProfileString("Settings", "Name", "\xD6\xD0 x"));
  // Contains a zero byte and values above 0x7F, which would be lost if the data were stored as
  // plain text.
  const BYTE bar[] = {0x00, 0x7F, 0xFF, 0x10};
  EXPECT_TRUE(app->WriteProfileBinary("Control Bar States", "Bar0", bar, sizeof bar));
  // Written as "Settings" and "Count": sections and keys are found whatever their case. The
  // default of 0 would show if the lookup failed.
  EXPECT_EQ(app->GetProfileInt("settings", "count", 0), 12u);
  EXPECT_EQ(app->GetProfileString("Settings", "Name"), CString("\xD6\xD0 x"));
  std::vector<BYTE> back;
  EXPECT_TRUE(app->GetProfileBinary("Control Bar States", "Bar0", &back));
  EXPECT_EQ(back, std::vector<BYTE>(bar, bar + sizeof bar));
  EXPECT_TRUE(m_folder.Has("vekora/Vandro/Vekora.ini"));
  // Recent files: most recent first, a reopened file moves up, kept across runs.
  app->LoadStdProfileSettings(4);
  // Paths that differ only in case count as the same file. The list goes from a.pac to b.pac,
  // a.pac and then to A.PAC, b.pac: two entries, with the newest spelling kept.
  for (const char* f : {"/p/a.pac", "/p/b.pac", "/p/A.PAC"}) app->AddToRecentFileList(f);
  app->SaveStdProfileSettings();
  // A second list with the same section, entry format and size stands in for the next run, so its
  // contents can come only from the saved file.
  CRecentFileList again("Recent File List", "File%d", 4);
  again.ReadList();
  EXPECT_EQ(again.Count(), 2);
  EXPECT_EQ(again[0], CString("/p/A.PAC"));
  EXPECT_EQ(again[1], CString("/p/b.pac"));
}

// A leading slash starts an absolute path here and not a switch, as it would on Windows; the dash
// marks a switch. After the first file name, further names are ignored.
TEST_F(FrameworkTest, CommandLineTakesAnAbsolutePathAsTheFileToOpen) {
  struct Row {
    const char* name;
    std::vector<const char*> args;
    int command;
    const char* file;
  };
  const Row rows[] = {
      {"nothing: a new document", {}, CCommandLineInfo::FileNew, ""},
      {"an absolute path is no switch", {"/home/u/Data/coat.pac"}, CCommandLineInfo::FileOpen, "/home/u/Data/coat.pac"},
      {"a switch before the file", {"-x", "coat.pac"}, CCommandLineInfo::FileOpen, "coat.pac"},
      {"only the first file", {"a.pac", "/b.pac"}, CCommandLineInfo::FileOpen, "a.pac"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // The first element is the program's name, which is not parsed as an argument. Assigning the
    // vector also drops the arguments of the row before.
    app->m_argv = {"vekmain"};
    for (const char* a : r.args) app->m_argv.emplace_back(a);
    CCommandLineInfo info;
    app->ParseCommandLine(info);
    EXPECT_EQ(static_cast<int>(info.m_nShellCommand), r.command);
    EXPECT_EQ(info.m_strFileName, CString(r.file));
  }
}

TEST_F(FrameworkTest, OpenFailuresAreReportedAndLeaveNoWindow) {
  // The size 6 is passed explicitly because the zero bytes would otherwise end the string. The
  // length field says 80, but only two characters follow.
  m_folder.Write("short.pat", std::string("\x50\0\0\0ab", 6));  // a length beyond the bytes
  struct Row { const char* name; const char* file; };
  const Row rows[] = {{"missing", "none.pat"}, {"damaged", "short.pat"}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    MessageBoxHook::Reset();
    std::string path = m_folder / r.file;
    EXPECT_EQ(tmpl->OpenDocumentFile(path.c_str()), nullptr);
    // One failure must give exactly one message, not one from each layer that notices it.
    EXPECT_EQ(MessageBoxHook::ShownCount(), 1);
    EXPECT_EQ(MessageBoxHook::LastText(), CString("Failed to open document."));
    // By the time the file fails to load, a document may already exist; nothing of it may remain
    // in the template or as a child window.
    EXPECT_EQ(tmpl->GetDocumentCount(), 0u);
    EXPECT_EQ(main->MDIGetActive(), nullptr);
  }
}

// Each row opens the same file, changes the text in memory and closes the frame. Whether the disk
// then holds "new" or "old" shows if a save took place, and the document count shows if the close
// went through.
TEST_F(FrameworkTest, CloseAsksToSaveAndFollowsTheAnswer) {
  std::string path = m_folder / "a.pat";
  struct Row {
    const char* name;
    std::vector<int> answers;  // message box answers, in order
    const char* fileName;      // file dialog answer ("" cancels), null when none is asked
    bool closed;
    std::string onDisk;
  };
  const Row rows[] = {
      {"yes saves and closes", {IDYES}, nullptr, true, "new"},
      {"no closes without saving", {IDNO}, nullptr, true, "old"},
      {"cancel keeps it open", {IDCANCEL}, nullptr, false, "old"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // A document used without template or window, just to put "old" back on disk, since the row
    // before may have saved "new".
    TDoc seed;
    seed.text = "old";
    ASSERT_TRUE(seed.OnSaveDocument(path.c_str()));
    TDoc* d = static_cast<TDoc*>(tmpl->OpenDocumentFile(path.c_str()));
    ASSERT_NE(d, nullptr);
    d->text = "new";
    d->SetModifiedFlag();
    MessageBoxHook::Reset();
    for (int a : r.answers) MessageBoxHook::PushAnswer(a);
    // If the answer lets the close proceed, d is gone after this call, so the checks below use the
    // template and the file and never d.
    ViewOf(d)->GetParentFrame()->SendMessage(WM_CLOSE);
    EXPECT_EQ(MessageBoxHook::LastText(), CString("Save changes to a.pat?"));
    EXPECT_EQ(tmpl->GetDocumentCount(), r.closed ? 0u : 1u);
    CString onDisk;
    // Reads the file through a separate document, so the result does not depend on what the open
    // one holds in memory.
    TDoc check;
    ASSERT_TRUE(check.OnOpenDocument(path.c_str()));
    EXPECT_EQ(check.text, r.onDisk);
    // A cancelled close leaves its document open; closing it here keeps the count of a following
    // row right.
    app->CloseAllDocuments(TRUE);
  }
}

// Yes to saving is not enough when there is no file name yet. Cancelling the name dialog cancels
// the close, and the document stays modified, so the second close asks both questions again.
TEST_F(FrameworkTest, CloseOfANewDocumentAsksForAName) {
  TDoc* d = NewDoc();
  d->text = "x";
  d->SetModifiedFlag();
  MessageBoxHook::PushAnswer(IDYES);
  FileDialogHook::PushAnswer("");  // the name dialog cancelled: the close stops
  ViewOf(d)->GetParentFrame()->SendMessage(WM_CLOSE);
  EXPECT_EQ(tmpl->GetDocumentCount(), 1u);
  std::string path = m_folder / "b.pat";
  MessageBoxHook::PushAnswer(IDYES);
  FileDialogHook::PushAnswer(path.c_str());
  ViewOf(d)->GetParentFrame()->SendMessage(WM_CLOSE);
  EXPECT_EQ(tmpl->GetDocumentCount(), 0u);
  EXPECT_TRUE(FileExists(path.c_str()));
}

// The first document's No lets the exit go on to the second, whose Cancel stops it. Both boxes
// must have been shown and the main window must still exist.
TEST_F(FrameworkTest, ClosingTheMainWindowAsksForEveryModifiedDocument) {
  TDoc* a = NewDoc();
  TDoc* b = NewDoc();
  a->SetModifiedFlag();
  b->SetModifiedFlag();
  MessageBoxHook::PushAnswer(IDNO);
  MessageBoxHook::PushAnswer(IDCANCEL);  // the second answer stops the exit
  main->SendMessage(WM_CLOSE);
  EXPECT_TRUE(IsWindow(main->m_hWnd));
  EXPECT_EQ(MessageBoxHook::ShownCount(), 2);
}

// ---- message loop and modal loops

TEST_F(FrameworkTest, RunCallsOnIdleWithCountsUntilTheMainWindowCloses) {
  // Acts only at count 1, the second idle call of a round. In the first round two counts are
  // recorded, so the private message is posted, and handling it restarts the counting at 0. In the
  // second round four are recorded, so the window is closed, which gives 0, 1, 0, 1.
  app->onIdle = [](TApp* a, LONG count) {
    if (count != 1) return;
    // After each full idle round: first a message that restarts idle time, then the close.
    if (a->idle.size() == 2) a->m_pMainWnd->PostMessage(WM_USER + 100, 1, 2);
    else a->m_pMainWnd->PostMessage(WM_CLOSE);
  };
  EXPECT_EQ(app->Run(), 0);
  EXPECT_EQ(app->idle, (std::vector<LONG>{0, 1, 0, 1}));
  // Closing the main window clears the application's pointer to it, the case that TearDown checks
  // for.
  EXPECT_EQ(app->m_pMainWnd, nullptr);
}

class ModalWnd : public CWnd {
 public:
  std::string name;
  // Logs before it ends the loop, so the log shows when the request was handled, separately from
  // when RunModalLoop returned.
  LRESULT OnEnd(WPARAM, LPARAM) {
    g_log.push_back(name + ":end");
    EndModalLoop(IDOK);
    return 0;
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(ModalWnd, CWnd)
  ON_MESSAGE(WM_USER + 1, OnEnd)
END_MESSAGE_MAP()

class OuterWnd : public ModalWnd {
 public:
  // Not owned; the test points it at a window of its own that outlives the loops.
  ModalWnd* inner = nullptr;
  LRESULT OnStartInner(WPARAM, LPARAM) {
    // The outer loop's end is asked for while the inner loop runs; it takes
    // effect only when the inner loop has returned.
    PostMessage(WM_USER + 1);
    inner->PostMessage(WM_USER + 1);
    // The loop runs while the argument is being built, so this entry is added only after the inner
    // loop has returned.
    g_log.push_back("inner:" + std::to_string(inner->RunModalLoop()));
    return 0;
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(OuterWnd, ModalWnd)
  ON_MESSAGE(WM_USER + 2, OnStartInner)
END_MESSAGE_MAP()

TEST_F(FrameworkTest, ModalLoopsNestAndEndInnerFirst) {
  OuterWnd outer;
  ModalWnd inner;
  outer.name = "outer";
  inner.name = "inner";
  outer.inner = &inner;
  ASSERT_TRUE(outer.CreateEx(0, nullptr, "outer", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
  ASSERT_TRUE(inner.CreateEx(0, nullptr, "inner", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
  // Posted before the loop starts; it waits in the queue and becomes the first thing the outer
  // loop handles.
  outer.PostMessage(WM_USER + 2);
  int r = outer.RunModalLoop();
  g_log.push_back("outer:" + std::to_string(r));
  // The outer window's end request was posted first, so the inner loop dispatches it first, and it
  // ends nothing yet. The inner window's own request then ends the inner loop, and only after that
  // does the outer loop return. Both give 1, the value of IDOK.
  EXPECT_EQ(g_log, (std::vector<std::string>{"outer:end", "inner:end", "inner:1", "outer:1"}));
}

// ---- notifications: the control sees its own (reflected) first, then the parent

constexpr UINT kCodeBoth = 0xFFFFFF00;  // a negative code, as notification codes are
// The control has no entry for this code, so it shows the case where reflection finds no taker.
constexpr UINT kCodeParent = 0xFFFFFF01;

class Control : public CWnd {
 public:
  // Returns 5 where a parent handler returns 9, so the result alone tells who answered.
  void OnBoth(NMHDR*, LRESULT* result) {
    g_log.push_back("control:reflected");
    *result = 5;
  }
  void OnClicked() { g_log.push_back("control:clicked"); }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(Control, CWnd)
  ON_NOTIFY_REFLECT(kCodeBoth, OnBoth)
  ON_CONTROL_REFLECT(BN_CLICKED, OnClicked)
END_MESSAGE_MAP()

class Parent : public CWnd {
 public:
  // Has a matching entry for the control's id and code but must not run, because the control takes
  // the reflected notification first.
  void OnNotifyBoth(NMHDR*, LRESULT*) { g_log.push_back("parent:both"); }
  void OnNotifyParent(NMHDR* n, LRESULT* result) {
    g_log.push_back("parent:" + std::to_string(n->idFrom));
    *result = 9;
  }
  // Leaves the result alone, so the sender of a notification in the range 40 to 49 gets 0.
  void OnRange(UINT id, NMHDR*, LRESULT*) { g_log.push_back("parent:range " + std::to_string(id)); }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(Parent, CWnd)
  ON_NOTIFY(kCodeBoth, 31, OnNotifyBoth)
  ON_NOTIFY(kCodeParent, 31, OnNotifyParent)
  ON_NOTIFY_RANGE(kCodeParent, 40, 49, OnRange)
END_MESSAGE_MAP()

TEST_F(FrameworkTest, NotificationsAreReflectedToTheControlFirst) {
  Parent parent;
  Control control;
  ASSERT_TRUE(parent.CreateEx(0, nullptr, "p", WS_POPUP, CRect(0, 0, 50, 50), nullptr, 0));
  ASSERT_TRUE(control.Create(nullptr, "c", WS_CHILD, CRect(0, 0, 10, 10), &parent, 31));
  struct Row { const char* name; UINT code; UINT_PTR id; LRESULT result; std::vector<std::string> log; };
  const Row rows[] = {
      {"the control takes its reflected notification", kCodeBoth, 31, 5, {"control:reflected"}},
      {"else the parent's entry for the id", kCodeParent, 31, 9, {"parent:31"}},
      {"a range entry", kCodeParent, 42, 0, {"parent:range 42"}},
      {"nobody", kCodeParent, 77, 0, {}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    g_log.clear();
    // Only id 31 belongs to a real control. The other rows give a null sender, so there is no
    // window to reflect to and only the parent's map counts.
    NMHDR n{r.id == 31 ? control.m_hWnd : nullptr, r.id, r.code};
    EXPECT_EQ(parent.SendMessage(WM_NOTIFY, r.id, reinterpret_cast<LPARAM>(&n)), r.result);
    EXPECT_EQ(g_log, r.log);
  }
  g_log.clear();
  // A command notification carries the id in the low word, the code in the high word and the
  // control's handle in lParam. The handle is what allows it to be reflected.
  parent.SendMessage(WM_COMMAND, MAKEWPARAM(31, BN_CLICKED), reinterpret_cast<LPARAM>(control.m_hWnd));
  EXPECT_EQ(g_log, std::vector<std::string>{"control:clicked"});
  // The child goes before its parent, while both handles are still valid.
  control.DestroyWindow();
  parent.DestroyWindow();
}

// ---- a worker thread sending to a window while the window's thread waits for it

UINT WorkerSends(void* p) {
  auto* wnd = static_cast<CWnd*>(p);
  // Blocks the worker until the window's own thread has run the handler, then makes the handler's
  // result the thread's exit code.
  return static_cast<UINT>(::SendMessage(wnd->m_hWnd, WM_USER + 100, 8, 9));
}

// Created suspended so that automatic deletion can be switched off before the thread runs.
// Otherwise the object could be deleted when the thread ends, while the test still needs its
// handle.
TEST_F(FrameworkTest, WorkerThreadSendsWhileTheOwnerWaitsDispatching) {
  CWinThread* t = AfxBeginThread(WorkerSends, main, 0, 0, CREATE_SUSPENDED);
  ASSERT_NE(t, nullptr);
  t->m_bAutoDelete = FALSE;
  t->ResumeThread();
  // The wait has to dispatch sent messages. With a plain wait the worker would wait for this
  // thread's handler and this thread for the worker's end, and neither would move until the
  // timeout.
  EXPECT_EQ(WaitDispatchingSent(t->m_hThread, 5000), WAIT_OBJECT_0);
  DWORD code = 0;
  GetExitCodeThread(t->m_hThread, &code);
  EXPECT_EQ(code, 42u);
  EXPECT_EQ(g_log, std::vector<std::string>{"main:private 8 9"});
  // Needed because automatic deletion was switched off above.
  delete t;
}

// ---- windows and their objects

TEST_F(FrameworkTest, PermanentAndTemporaryWindowObjects) {
  TDoc* d = NewDoc();
  TView* v = ViewOf(d);
  EXPECT_EQ(CWnd::FromHandle(v->m_hWnd), v);
  EXPECT_EQ(CWnd::FromHandlePermanent(main->m_hWndMDIClient), nullptr);  // made without an object
  // The client window has no object of its own, so this call makes a temporary wrapper for the
  // handle.
  CWnd* temp = CWnd::FromHandle(main->m_hWndMDIClient);
  ASSERT_NE(temp, nullptr);
  EXPECT_EQ(temp->m_hWnd, main->m_hWndMDIClient);
  EXPECT_EQ(CWnd::FromHandle(main->m_hWndMDIClient), temp);  // one wrapper per handle
  // Discards the temporary wrappers, so temp must not be used after this. The permanent object v
  // is not affected.
  CWnd::DeleteTempMap();
  // Mouse input reaches the view's handler with client coordinates and key flags.
  CRect r;
  v->GetWindowRect(&r);
  // The input is in screen coordinates: 7 and 9 pixels from the view's corner, which must arrive
  // as 7,9. The 1 in the log is the flag for the left button being down.
  UiInput::MouseButton(UiInput::kLeft, true, r.left + 7, r.top + 9);
  Pump();
  EXPECT_EQ(g_log.back(), "view:click 7,9 1");
}

// ---- the title strips of document frames

// How many pixels of the colour lie in a row band of a window's composed picture.
int CountColour(HWND h, const CRect& band, COLORREF colour) {
  // The band is cut to the picture before the loops, so a strip that is partly outside cannot
  // index past the pixels. Only exact matches of the colour count.
  int width = 0, height = 0;
  std::vector<DWORD> px = GetWindowPixels(h, &width, &height);
  int n = 0;
  for (int y = std::max(0, band.top); y < std::min(height, static_cast<int>(band.bottom)); ++y) {
    for (int x = std::max(0, band.left); x < std::min(width, static_cast<int>(band.right)); ++x) {
      // The pixels are stored row by row, so a position is its row times the width plus its
      // column.
      if (px[static_cast<size_t>(y) * width + x] == colour) ++n;
    }
  }
  return n;
}

// The strip of a child in its MDI frame's picture.
CRect StripIn(CWnd* frame, CWnd* child) {
  // Both rectangles are in screen coordinates, while the picture starts at the frame's corner. A
  // child at x 210 in a frame at x 200 therefore has its strip at x 10.
  CRect r, f;
  child->GetWindowRect(&r);
  frame->GetWindowRect(&f);
  r.OffsetRect(-f.left, -f.top);
  r.bottom = r.top + kMDICaptionHeight;
  return r;
}

// Checks geometry, colours and mouse input on the same two frames. The steps build on each other:
// the tiling makes both strips visible, and the later click and maximise steps rely on the state
// left before them.
TEST_F(FrameworkTest, TiledDocumentFramesShowTheirOwnTitlesActiveAndInactive) {
  TDoc* skirt = NewDoc();
  TDoc* bodice = NewDoc();
  ASSERT_TRUE(skirt && bodice);
  skirt->SetTitle("skirt.pac");
  bodice->SetTitle("bodice.pac");
  CWnd* skirtFrame = ViewOf(skirt)->GetParentFrame();
  CWnd* bodiceFrame = ViewOf(bodice)->GetParentFrame();
  // Titles reach the frames during the idle update. No message loop runs here, so the test sends
  // that message itself.
  main->SendMessage(WM_IDLEUPDATECMDUI, 0, 0);
  EXPECT_EQ(::GetWindowTextString(skirtFrame->m_hWnd), CString("skirt.pac"));
  EXPECT_EQ(::GetWindowTextString(bodiceFrame->m_hWnd), CString("bodice.pac"));
  ::SendMessage(main->m_hWndMDIClient, WM_MDITILE, MDITILE_VERTICAL, 0);
  Pump();

  // The strip sits above the client area: the view fills the client, which starts
  // under the strip, and screen points map through it.
  for (CWnd* frame : {skirtFrame, bodiceFrame}) {
    CRect window, client, view;
    frame->GetWindowRect(&window);
    frame->GetClientRect(&client);
    EXPECT_EQ(client.Height(), window.Height() - kMDICaptionHeight);
    EXPECT_EQ(client.Width(), window.Width());
    CPoint origin(0, 0);
    frame->ClientToScreen(&origin);
    EXPECT_EQ(origin, CPoint(window.left, window.top + kMDICaptionHeight));
    // The cast gives both branches the common type CWnd*.
    CWnd* v = frame == skirtFrame ? static_cast<CWnd*>(ViewOf(skirt)) : ViewOf(bodice);
    v->GetWindowRect(&view);
    EXPECT_EQ(view, CRect(origin.x, origin.y, origin.x + client.Width(), origin.y + client.Height()));
  }

  // The active frame (the last one opened) has the active strip, the other the inactive
  // one, each with its title's text drawn on it.
  CWnd* active = main->MDIGetActive();
  ASSERT_EQ(active, bodiceFrame);
  const CRect bodiceStrip = StripIn(main, bodiceFrame), skirtStrip = StripIn(main, skirtFrame);
  // More than ten full rows of the background colour must be present; the rest of the strip is
  // left for the text.
  EXPECT_GT(CountColour(main->m_hWnd, bodiceStrip, GetSysColor(COLOR_ACTIVECAPTION)), bodiceStrip.Width() * 10);
  // A low threshold that shows some text was drawn, without depending on the exact shapes of the
  // letters.
  EXPECT_GT(CountColour(main->m_hWnd, bodiceStrip, GetSysColor(COLOR_CAPTIONTEXT)), 20);
  EXPECT_GT(CountColour(main->m_hWnd, skirtStrip, GetSysColor(COLOR_INACTIVECAPTION)), skirtStrip.Width() * 10);
  EXPECT_GT(CountColour(main->m_hWnd, skirtStrip, GetSysColor(COLOR_INACTIVECAPTIONTEXT)), 20);
  EXPECT_EQ(CountColour(main->m_hWnd, skirtStrip, GetSysColor(COLOR_ACTIVECAPTION)), 0);

  // A new title redraws the strip: a longer name covers more of it.
  const int before = CountColour(main->m_hWnd, skirtStrip, GetSysColor(COLOR_INACTIVECAPTIONTEXT));
  skirt->SetTitle("skirt with a long pleated back.pac");
  main->SendMessage(WM_IDLEUPDATECMDUI, 0, 0);
  EXPECT_GT(CountColour(main->m_hWnd, skirtStrip, GetSysColor(COLOR_INACTIVECAPTIONTEXT)), before);

  // A click on the inactive strip activates its frame, and the strips trade looks.
  CRect skirtWindow;
  skirtFrame->GetWindowRect(&skirtWindow);
  // The middle of the strip, half its height below the window's top edge, which is outside the
  // client area.
  const CPoint onStrip(skirtWindow.CenterPoint().x, skirtWindow.top + kMDICaptionHeight / 2);
  UiInput::MouseButton(UiInput::kLeft, true, onStrip.x, onStrip.y);
  UiInput::MouseButton(UiInput::kLeft, false, onStrip.x, onStrip.y);
  Pump();
  EXPECT_EQ(main->MDIGetActive(), skirtFrame);
  // The strip rectangles taken before the click are still right, because activating a tiled frame
  // changes its colours and not its place.
  EXPECT_GT(CountColour(main->m_hWnd, skirtStrip, GetSysColor(COLOR_ACTIVECAPTION)), skirtStrip.Width() * 10);
  EXPECT_EQ(CountColour(main->m_hWnd, bodiceStrip, GetSysColor(COLOR_ACTIVECAPTION)), 0);

  // Maximised, a frame has no strip (the main frame's title names the document) and
  // its client is the whole window; restored, the strip comes back.
  ::SendMessage(main->m_hWndMDIClient, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(skirtFrame->m_hWnd), 0);
  CRect window, client;
  skirtFrame->GetWindowRect(&window);
  skirtFrame->GetClientRect(&client);
  EXPECT_EQ(client.Height(), window.Height());
  // The strip's place is worked out anew here, because maximising moved and resized the frame.
  EXPECT_EQ(CountColour(main->m_hWnd, StripIn(main, skirtFrame), GetSysColor(COLOR_ACTIVECAPTION)), 0);
  ::SendMessage(main->m_hWndMDIClient, WM_MDIRESTORE, reinterpret_cast<WPARAM>(skirtFrame->m_hWnd), 0);
  skirtFrame->GetWindowRect(&window);
  skirtFrame->GetClientRect(&client);
  // The rectangles are read again after the restore, and the client must once more be shorter than
  // the window by the height of the strip.
  EXPECT_EQ(client.Height(), window.Height() - kMDICaptionHeight);
}

}  // namespace
