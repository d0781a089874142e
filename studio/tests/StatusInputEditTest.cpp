// The status-bar input edit: which keys reach the main frame as the controller's
// messages (and which the edit keeps for itself), the typed text handed over on
// Enter, the click and focus hand-overs, and the Ctrl+wheel size factor's steps.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/Folders.h"
#include "base/ParFile.h"
#include "base/RecordLayout.h"
#include "base/StatusText.h"
#include "formula/CommandContext.h"
#include "formula/CommandScript.h"
#include "platform/ui/App.h"
#include "platform/sys/Files.h"
#include "platform/ui/Display.h"
#include "platform/ui/Doc.h"
#include "platform/ui/Frame.h"
#include "platform/ui/View.h"
#include "platform/ui/Input.h"
#include "platform/ui/Message.h"
#include "platform/ui/Window.h"
#include "studio/StatusInputEdit.h"

namespace {

using Edit = CStatusInputEdit;

// A main window, the application that names it, and the edit as its child.
class StatusInputEditTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitDisplay(DisplayKind::kHeadless);
    ASSERT_TRUE(m_main.CreateEx(0, nullptr, "main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0));
    m_app.m_pMainWnd = &m_main;
    // Multi-line, as the main frame makes it.
    ASSERT_TRUE(m_edit.Create(WS_VISIBLE | ES_MULTILINE | ES_AUTOHSCROLL, CRect(10, 10, 200, 30), &m_main, 5));
    m_edit.AttachController(&m_context);
    ::SetFocus(m_edit.m_hWnd);
    Drain();
  }
  void TearDown() override {
    m_app.m_pMainWnd = nullptr;
    m_edit.DestroyWindow();
    m_main.DestroyWindow();
  }

  // Posted to the main window since the last call: "wParam-WM_USER:lParam".
  std::vector<std::string> Drain() {
    std::vector<std::string> out;
    MSG msg;
    // Everything else is handled as a message loop would (paints validate their
    // windows, keys reach the edit).
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == Edit::kInputReply && msg.hwnd == m_main.m_hWnd)
        out.push_back(std::to_string(static_cast<int>(msg.wParam) - static_cast<int>(WM_USER)) + ":" +
                      std::to_string(static_cast<long long>(msg.lParam)));
      else
        ::DispatchMessage(&msg);
    }
    return out;
  }
  // A running command whose current step has the kind (0: no command runs).
  void RunStep(int16_t kind) {
    m_context.GetRootScript()->ClearCommand();
    if (kind == 0) return;
    ScriptCommand& command = m_context.GetRootScript()->GetCommand();
    command.words[0] = 10001;
    ScriptStep step;
    step.code = kind;
    command.steps.push_back(step);
    m_context.GetRootScript()->m_currentStep = 0;
  }
  int Caret() {
    int a = 0, b = 0;
    m_edit.GetSel(a, b);
    return b;
  }
  void KeyDown(UINT vk) { ::SendMessage(m_edit.m_hWnd, WM_KEYDOWN, vk, 1); }
  void KeyUp(UINT vk) { ::SendMessage(m_edit.m_hWnd, WM_KEYUP, vk, 0xC0000001); }

  CWinApp m_app{"studio test"};
  CWnd m_main;
  Edit m_edit;
  CCommandContext m_context;
};

TEST_F(StatusInputEditTest, KeysPostedToTheMainFrame) {
  struct Row {
    const char* name;
    int16_t stepKind;  // 0: no command runs
    UINT key;
    bool down;
    std::vector<std::string> posted;
    int caretMove;  // what the edit's own handling did to the caret (text "abcd", caret 2)
  };
  const std::string left = std::to_string(VK_LEFT), right = std::to_string(VK_RIGHT);
  const std::string shift = std::to_string(VK_SHIFT), ctrl = std::to_string(VK_CONTROL);
  const Row rows[] = {
      // no command: the arrows move the piece tabs, and the caret as well
      {"left, no command", 0, VK_LEFT, true, {"200:" + left}, -1},
      {"right, no command", 0, VK_RIGHT, true, {"200:" + right}, +1},
      // a point, distance, element or refer-to step takes the arrow as input
      {"left, point step", kStepPoint, VK_LEFT, true, {"7:" + left}, 0},
      {"right, distance step", kStepDistance, VK_RIGHT, true, {"7:" + right}, 0},
      {"left, element step", kStepElement, VK_LEFT, true, {"7:" + left}, 0},
      {"right, refer-to step", kStepReferTo, VK_RIGHT, true, {"7:" + right}, 0},
      // other steps leave the arrow to the edit
      {"left, text step", kStepText, VK_LEFT, true, {}, -1},
      {"right, window step", kStepWindow, VK_RIGHT, true, {}, +1},
      // Shift and Ctrl advance on the way down and report the way up, with or
      // without a command
      {"shift down", 0, VK_SHIFT, true, {"5:" + shift}, 0},
      {"ctrl down", kStepPoint, VK_CONTROL, true, {"5:" + ctrl}, 0},
      {"shift up", kStepPoint, VK_SHIFT, false, {"18:" + shift}, 0},
      {"ctrl up", 0, VK_CONTROL, false, {"18:" + ctrl}, 0},
      // Escape is the controller's: with no command it is swallowed both ways
      {"escape down, no command", 0, VK_ESCAPE, true, {}, 0},
      {"escape up", 0, VK_ESCAPE, false, {}, 0},
      {"home", kStepPoint, VK_HOME, true, {}, -2},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    RunStep(row.stepKind);
    m_edit.SetWindowText("abcd");
    m_edit.SetSel(2, 2);
    Drain();
    if (row.down)
      KeyDown(row.key);
    else
      KeyUp(row.key);
    EXPECT_EQ(Drain(), row.posted);
    EXPECT_EQ(Caret(), 2 + row.caretMove);
    CString text;
    m_edit.GetWindowText(text);
    EXPECT_EQ(text, "abcd");
  }
}

// Escape while a command runs ends it: the edit posts it as typed input with no text
// (what was typed so far goes, so it is not taken for a command name).
TEST_F(StatusInputEditTest, EscapeEndsTheRunningCommand) {
  RunStep(kStepPoint);
  std::strcpy(g_statusText.m_keyInText, "ZO");
  m_edit.SetWindowText("abcd");
  Drain();
  KeyDown(VK_ESCAPE);
  EXPECT_EQ(Drain(), std::vector<std::string>{"7:" + std::to_string(VK_ESCAPE)});
  EXPECT_STREQ(g_statusText.m_keyInText, "");
  CString text;
  m_edit.GetWindowText(text);
  EXPECT_EQ(text, "");
}

TEST_F(StatusInputEditTest, EnterHandsTheTextOver) {
  RunStep(kStepPoint);
  std::strcpy(g_statusText.m_keyInText, "old");
  m_edit.SetWindowText("12.5,3");
  KeyDown(VK_RETURN);
  EXPECT_STREQ(g_statusText.m_keyInText, "12.5,3");
  EXPECT_EQ(Drain(), std::vector<std::string>{"7:" + std::to_string(VK_RETURN)});
  CString text;
  m_edit.GetWindowText(text);
  EXPECT_EQ(text, "");  // cleared for the next entry

  // An empty edit posts nothing and stays as it is; the buffer holds the empty text.
  KeyDown(VK_RETURN);
  EXPECT_TRUE(Drain().empty());
  EXPECT_STREQ(g_statusText.m_keyInText, "");

  // A text longer than the buffer is cut, terminated.
  m_edit.SetLimitText(1000);
  const std::string longText(300, 'x');
  m_edit.SetWindowText(longText.c_str());
  KeyDown(VK_RETURN);
  EXPECT_EQ(std::strlen(g_statusText.m_keyInText), sizeof g_statusText.m_keyInText - 1);
  EXPECT_EQ(Drain().size(), 1u);
}

TEST_F(StatusInputEditTest, TheCharacterOfEnterLeavesNoLineBreakForTheNextEntry) {
  // Enter's key down hands the text over; its character follows and must not put a
  // line break before the next entry ("\r\nZO" names no command).
  for (const char* entry : {"Z", "ZO"}) {
    SCOPED_TRACE(entry);
    for (const char* c = entry; *c != 0; ++c) ::SendMessage(m_edit.m_hWnd, WM_CHAR, static_cast<WPARAM>(*c), 1);
    KeyDown(VK_RETURN);
    ::SendMessage(m_edit.m_hWnd, WM_CHAR, '\r', 1);
    EXPECT_STREQ(g_statusText.m_keyInText, entry);
    CString text;
    m_edit.GetWindowText(text);
    EXPECT_EQ(text, "");
    Drain();
  }
}

TEST_F(StatusInputEditTest, ClickAndFocus) {
  EXPECT_NE(m_edit.GetExStyle() & WS_EX_CLIENTEDGE, 0u);
  // A click tells the parent (the status bar) which edit was clicked.
  ::SendMessage(m_edit.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  MSG msg;
  ASSERT_TRUE(::PeekMessage(&msg, m_main.m_hWnd, Edit::kInputReply, Edit::kInputReply, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 0u);
  EXPECT_EQ(msg.lParam, reinterpret_cast<LPARAM>(m_edit.m_hWnd));
  // Getting the focus makes the edit the key-in target again.
  CWnd other;
  CWnd* target = &other;
  m_edit.AttachFocusTarget(&target);
  ::SetFocus(m_main.m_hWnd);
  ::SetFocus(m_edit.m_hWnd);
  Drain();
  EXPECT_EQ(target, nullptr);
}

TEST(StatusInputEditFactor, WheelStepsAndClamps) {
  struct Row {
    const char* name;
    float factor;
    short delta;
    float expect;
    float step;
  };
  const Row rows[] = {
      {"away from the user shrinks", 2.0f, 120, 1.8f, 0.9f},
      {"towards the user grows", 2.0f, -120, 2.2f, 1.1f},
      {"a zero delta counts as towards", 1.0f, 0, 1.1f, 1.1f},
      {"zero becomes the step, forward", 0.0f, 120, 0.9f, 0.9f},
      {"zero becomes the step, back", 0.0f, -120, 1.1f, 1.1f},
      {"stays at the top", 100.0f, -120, 100.0f, 1.1f},
      {"clamped from above", 95.0f, -120, 100.0f, 1.1f},
      {"stays at the bottom", 0.01f, 120, 0.01f, 0.9f},
      {"clamped from below", 0.0105f, 120, 0.01f, 0.9f},
      {"a negative factor is raised", -3.0f, 120, 0.01f, 0.9f},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    float step = 0;
    EXPECT_FLOAT_EQ(CStatusInputEdit::StepFactor(row.factor, row.delta, &step), row.expect);
    EXPECT_FLOAT_EQ(step, row.step);
  }
}

TEST_F(StatusInputEditTest, CtrlWheelWithoutAViewDoesNothing) {
  // Command 11001 runs, Ctrl is held, but the main window has no child view: the
  // wheel is taken and nothing is written.
  RunStep(kStepPoint);
  m_context.GetRootScript()->GetCommand().words[0] = Edit::kCommandText;
  UiInput::Key(VK_CONTROL, true);
  Drain();
  const LRESULT handled = ::SendMessage(m_edit.m_hWnd, WM_MOUSEWHEEL, MAKEWPARAM(MK_CONTROL, 120), 0);
  EXPECT_EQ(handled, TRUE);
  UiInput::Key(VK_CONTROL, false);
  Drain();
}

// ---- Ctrl+wheel while a placing command runs, in an MDI main frame with a view

class WheelDoc : public CDocument {
  DECLARE_DYNCREATE(WheelDoc)
};
IMPLEMENT_DYNCREATE(WheelDoc, CDocument)
class WheelView : public CView {
  DECLARE_DYNCREATE(WheelView)
 public:
  void OnDraw(CDC*) override {}
};
IMPLEMENT_DYNCREATE(WheelView, CView)
class WheelChild : public CMDIChildWnd {
  DECLARE_DYNCREATE(WheelChild)
};
IMPLEMENT_DYNCREATE(WheelChild, CMDIChildWnd)
class WheelMain : public CMDIFrameWnd {
  DECLARE_DYNCREATE(WheelMain)
};
IMPLEMENT_DYNCREATE(WheelMain, CMDIFrameWnd)

class StatusInputWheelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitDisplay(DisplayKind::kHeadless);
    m_app = new CWinApp("studio test");
    m_main = new WheelMain;
    ASSERT_TRUE(m_main->LoadFrame(1));
    m_app->m_pMainWnd = m_main;
    m_main->ShowWindow(SW_SHOW);
    m_template = new CMultiDocTemplate(31136, RUNTIME_CLASS(WheelDoc), RUNTIME_CLASS(WheelChild), RUNTIME_CLASS(WheelView));
    m_app->AddDocTemplate(m_template);
    ASSERT_TRUE(m_edit.Create(WS_VISIBLE, CRect(10, 10, 200, 30), m_main, 5));
    m_edit.AttachController(&m_context);
    ScriptCommand& command = m_context.GetRootScript()->GetCommand();
    command.words[0] = CStatusInputEdit::kCommandText;
    command.steps.push_back(ScriptStep{});
  }
  void TearDown() override {
    UiInput::Key(VK_CONTROL, false);
    m_edit.DestroyWindow();
    m_app->CloseAllDocuments(TRUE);
    if (m_app->m_pMainWnd) m_app->m_pMainWnd->DestroyWindow();
    delete m_app;
    MSG m;
    while (::PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {}
    ::DeleteFile(ParPath("$$11001").c_str());
    ::DeleteFile(ParPath("$$10221").c_str());
  }
  static std::string ParPath(const char* name) {
    return std::string(g_folders.Path(CDataFolders::kPar)) + "/" + name + ".par";
  }
  // The factor stored for a command (its record's float at `at`), or the given one
  // written first.
  static void StoreFactor(const char* name, int size, int at, float factor) {
    int32_t head = 0;
    std::vector<uint8_t> record(static_cast<size_t>(size), 0);
    RecSetF32(record.data(), static_cast<size_t>(at), factor);
    ASSERT_EQ(ReadWriteParFile(-2, ParPath(name).c_str(), &head, 1, record.data(), static_cast<int16_t>(size), 1,
                               nullptr, 0), 0);
  }
  static float StoredFactor(const char* name, int size, int at) {
    int32_t head = 0;
    std::vector<uint8_t> record(static_cast<size_t>(size), 0);
    ReadWriteParFile(-1, ParPath(name).c_str(), &head, 1, record.data(), static_cast<int16_t>(size), 1, nullptr, 0);
    return RecF32(record.data(), static_cast<size_t>(at));
  }
  LRESULT Wheel(short delta) {
    return ::SendMessage(m_edit.m_hWnd, WM_MOUSEWHEEL, MAKEWPARAM(MK_CONTROL, static_cast<WORD>(delta)), 0);
  }

  CWinApp* m_app = nullptr;
  WheelMain* m_main = nullptr;
  CMultiDocTemplate* m_template = nullptr;
  CStatusInputEdit m_edit;
  CCommandContext m_context;
};

TEST_F(StatusInputWheelTest, CtrlWheelTunesTheStoredFactor) {
  struct Row {
    const char* name;
    int16_t command;
    bool control;
    bool view;
    float stored;
    short delta;
    float expect;
  };
  const Row rows[] = {
      // towards the user at the top: stays at 100
      {"text at 100, towards the user", CStatusInputEdit::kCommandText, true, true, 100.0f, -120, 100.0f},
      // a stored 0 becomes the step itself
      {"text at 0, one forward turn", CStatusInputEdit::kCommandText, true, true, 0.0f, 120, 0.9f},
      {"text, forward", CStatusInputEdit::kCommandText, true, true, 2.0f, 120, 1.8f},
      {"symbol, back", CStatusInputEdit::kCommandSymbol, true, true, 2.0f, -120, 2.2f},
      {"symbol at the bottom, forward", CStatusInputEdit::kCommandSymbol, true, true, 0.01f, 120, 0.01f},
      // no view to place in: taken, nothing written
      {"no view", CStatusInputEdit::kCommandText, true, false, 2.0f, 120, 2.0f},
      // without Ctrl the wheel is not the command's
      {"no Ctrl", CStatusInputEdit::kCommandText, false, true, 2.0f, 120, 2.0f},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    m_app->CloseAllDocuments(TRUE);
    if (row.view) {
      ASSERT_NE(m_template->OpenDocumentFile(nullptr), nullptr);
    }
    ::SetFocus(m_edit.m_hWnd);
    m_context.GetRootScript()->GetCommand().words[0] = row.command;
    const bool text = row.command == CStatusInputEdit::kCommandText;
    const char* name = text ? "$$11001" : "$$10221";
    const int size = text ? CStatusInputEdit::kTextRecordSize : CStatusInputEdit::kSymbolRecordSize;
    const int at = text ? CStatusInputEdit::kTextFactorOffset : 0;
    StoreFactor(name, size, at, row.stored);
    UiInput::Key(VK_CONTROL, row.control);
    MSG m;
    while (::PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessage(&m);
    const LRESULT handled = Wheel(row.delta);
    if (row.control) {
      EXPECT_EQ(handled, TRUE);
    }
    EXPECT_FLOAT_EQ(StoredFactor(name, size, at), row.expect);
  }
}

}  // namespace
