/*
 * Runs the message loops of threads and of the application, and keeps the application's settings,
 * recent files and document templates. AfxWinMain stores the arguments, initializes the
 * application object and calls Run, which pumps messages until WM_QUIT and leaves through
 * ExitInstance, where the recent files are saved. The application registers itself in a global
 * pointer on construction, while a started thread registers in a thread-local one that lookups try
 * first. Settings are read and written through one ini file, whose path is worked out anew on each
 * access.
 */
#include "platform/ui/App.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/sys/Files.h"
#include "platform/sys/MessageBox.h"
#include "platform/sys/Profile.h"
#include "platform/ui/Doc.h"
#include "platform/ui/Frame.h"
#include "platform/ui/View.h"
#include "platform/ui/Wnd.h"

namespace {
CWinApp* g_app = nullptr;
// Set by ThreadEntry for threads started through CWinThread. It stays null on other threads, the
// main one included, and AfxGetThread then answers with the application object.
thread_local CWinThread* t_thread = nullptr;
}  // namespace

CWinApp* AfxGetApp() { return g_app; }

CWnd* AfxGetMainWnd() {
  CWinThread* t = AfxGetThread();
  return t ? t->GetMainWnd() : nullptr;
}

CWinThread* AfxGetThread() { return t_thread ? t_thread : g_app; }

// Goes from the target window up through its parents and stops after the first window without
// WS_CHILD, so the owner of a popup is not asked. TRUE means that the message is used up and must
// not be dispatched.
BOOL AfxPreTranslateMessage(MSG* msg) {
  // The window and its parents up to the top-level window look at it first.
  for (HWND h = msg->hwnd; h; h = (::GetWindowLongPtr(h, GWL_STYLE) & WS_CHILD) ? ::GetParent(h) : nullptr) {
    // Looks only in the permanent map, so windows without a lasting CWnd are passed over.
    CWnd* w = CWnd::FromHandlePermanent(h);
    if (w && w->PreTranslateMessage(msg)) return TRUE;
  }
  return FALSE;
}

// Lets a nested loop pump through the current thread object, so that its PreTranslateMessage
// override takes part. The plain loop body below serves when there is neither a thread object nor
// an application.
BOOL AfxPumpMessage() {
  CWinThread* t = AfxGetThread();
  if (t) return t->PumpMessage();
  MSG m;
  if (!::GetMessage(&m, nullptr, 0, 0)) return FALSE;
  if (!AfxPreTranslateMessage(&m)) {
    ::TranslateMessage(&m);
    ::DispatchMessage(&m);
  }
  return TRUE;
}

// ---- CWinThread

IMPLEMENT_DYNAMIC(CWinThread, CCmdTarget)

CWinThread::CWinThread() = default;

CWinThread::CWinThread(AFX_THREADPROC fn, void* param) : m_pfnThreadProc(fn), m_pThreadParams(param) {}

CWinThread::~CWinThread() {
  if (m_hThread) ::CloseHandle(m_hThread);
  if (t_thread == this) t_thread = nullptr;
}

// Runs on the new thread. A thread with a function just calls it; one without runs InitInstance
// and then its message loop, or ExitInstance straight away if InitInstance fails.
DWORD CWinThread::ThreadEntry(void* p) {
  auto* self = static_cast<CWinThread*>(p);
  // Must come before any user code, which may call AfxGetThread and would otherwise get the
  // application object.
  t_thread = self;
  DWORD code;
  if (self->m_pfnThreadProc) {
    code = self->m_pfnThreadProc(self->m_pThreadParams);
  } else if (self->InitInstance()) {
    code = static_cast<DWORD>(self->Run());
  } else {
    code = static_cast<DWORD>(self->ExitInstance());
  }
  t_thread = nullptr;
  // The exit code is already in a local variable, because self is gone after this line. Whoever
  // holds a pointer to an auto-deleting thread must not use it once the thread may have ended.
  if (self->m_bAutoDelete) delete self;
  return code;
}

BOOL CWinThread::CreateThread(DWORD flags) {
  if (m_hThread) return FALSE;
  // No system thread exists yet in this case: m_hThread stays null and m_started unset until
  // ResumeThread.
  if (flags & CREATE_SUSPENDED) return TRUE;  // started by ResumeThread
  m_started = true;
  m_hThread = ::CreateThread(nullptr, 0, &ThreadEntry, this, 0, &m_nThreadID);
  return m_hThread != nullptr;
}

DWORD CWinThread::ResumeThread() {
  // The results follow the Windows suspend count: 0 for a thread already running, 1 for one that
  // was waiting to start.
  if (m_started) return 0;
  m_started = true;
  m_hThread = ::CreateThread(nullptr, 0, &ThreadEntry, this, 0, &m_nThreadID);
  return 1;
}

int CWinThread::ExitInstance() {
  CWnd::DeleteTempMap();
  // After a normal end of the loop the last message is WM_QUIT, whose wParam is the value given to
  // PostQuitMessage.
  return static_cast<int>(m_msgCur.wParam);
}

BOOL CWinThread::PreTranslateMessage(MSG* msg) { return AfxPreTranslateMessage(msg); }

// The message is kept in a member because Run looks at it afterwards through IsIdleMessage and
// ExitInstance takes the exit code from it.
BOOL CWinThread::PumpMessage() {
  if (!::GetMessage(&m_msgCur, nullptr, 0, 0)) return FALSE;
  if (!PreTranslateMessage(&m_msgCur)) {
    ::TranslateMessage(&m_msgCur);
    ::DispatchMessage(&m_msgCur);
  }
  return TRUE;
}

BOOL CWinThread::IsIdleMessage(MSG* msg) {
  // Paint, timer and a mouse move that did not move do not restart idle time.
  if (msg->message == WM_PAINT || msg->message == WM_TIMER || msg->message == WM_NULL) return FALSE;
  // Windows can send a mouse move without any movement. Two moves at (10, 20) in a row give TRUE
  // and then FALSE, so a resting mouse does not keep idle work going.
  if (msg->message == WM_MOUSEMOVE) {
    CPoint p(GET_X_LPARAM(msg->lParam), GET_Y_LPARAM(msg->lParam));
    if (p == m_lastMouse) return FALSE;
    m_lastMouse = p;
  }
  return TRUE;
}

// Count 0 refreshes the state of the command controls and a positive count drops the temporary
// window objects. The result is TRUE only for a negative count, so Run, which counts from 0, makes
// one idle call per idle period for a plain thread.
BOOL CWinThread::OnIdle(LONG count) {
  if (count <= 0) {
    if (CWnd* main = GetMainWnd()) {
      if (main->m_hWnd && main->IsWindowVisible()) {
        main->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
        main->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
      }
    }
  } else {
    CWnd::DeleteTempMap();
  }
  return count < 0;
}

int CWinThread::Run() {
  bool idle = true;
  LONG idleCount = 0;
  MSG m;
  for (;;) {
    // Idle work runs only while the queue is empty; PM_NOREMOVE leaves a found message for
    // PumpMessage. Once OnIdle returns FALSE the loop goes on to PumpMessage, which blocks until
    // something arrives.
    while (idle && !::PeekMessage(&m, nullptr, 0, 0, PM_NOREMOVE)) {
      if (!OnIdle(idleCount++)) idle = false;
    }
    do {
      if (!PumpMessage()) return ExitInstance();
      if (IsIdleMessage(&m_msgCur)) {
        idle = true;
        idleCount = 0;
      }
    } while (::PeekMessage(&m, nullptr, 0, 0, PM_NOREMOVE));
  }
}

// The priority and stack size arguments are ignored. With CREATE_SUSPENDED the caller can set up
// the object first and must then call ResumeThread.
CWinThread* AfxBeginThread(AFX_THREADPROC fn, void* param, int, UINT, DWORD flags) {
  auto* t = new CWinThread(fn, param);
  if (!t->CreateThread(flags)) {
    delete t;
    return nullptr;
  }
  return t;
}

// ---- command line

void CCommandLineInfo::ParseParam(const char* param, BOOL flag, BOOL) {
  // Switches are ignored, and only the first plain argument becomes the file to open; later ones
  // are dropped.
  if (flag || !param) return;
  if (m_strFileName.IsEmpty()) {
    m_strFileName = param;
    m_nShellCommand = FileOpen;
  }
}

// ---- recent files

CRecentFileList::CRecentFileList(const char* section, const char* entryFormat, int size)
    : m_section(section), m_format(entryFormat), m_names(static_cast<size_t>(size > 0 ? size : 0)) {}

int CRecentFileList::Count() const {
  int n = 0;
  for (auto& s : m_names) n += !s.IsEmpty();
  return n;
}

void CRecentFileList::Add(const char* path) {
  if (m_names.empty() || !path || !*path) return;
  // Starting at the last slot makes an unknown path push out the oldest name. With A, B, C in the
  // list, adding D gives D, A, B, while adding C finds slot 2 and gives C, A, B.
  size_t at = m_names.size() - 1;
  for (size_t i = 0; i < m_names.size(); ++i) {
    if (m_names[i].CompareNoCase(path) == 0) {  // Windows paths: case does not tell files apart
      at = i;
      break;
    }
  }
  for (size_t i = at; i > 0; --i) m_names[i] = m_names[i - 1];
  m_names[0] = path;
}

void CRecentFileList::Remove(int i) {
  if (i < 0 || static_cast<size_t>(i) >= m_names.size()) return;
  m_names.erase(m_names.begin() + i);
  // An empty name refills the end, so the number of slots never shrinks.
  m_names.emplace_back();
}

void CRecentFileList::ReadList() {
  CWinApp* app = AfxGetApp();
  if (!app) return;
  for (size_t i = 0; i < m_names.size(); ++i) {
    char entry[32];
    // Entries are numbered from 1, so slot 0 is File1 with the format "File%d". WriteList must use
    // the same numbering.
    std::snprintf(entry, sizeof entry, m_format.GetString(), static_cast<int>(i + 1));
    m_names[i] = app->GetProfileString(m_section, entry, "");
  }
}

void CRecentFileList::WriteList() {
  CWinApp* app = AfxGetApp();
  if (!app) return;
  for (size_t i = 0; i < m_names.size(); ++i) {
    char entry[32];
    std::snprintf(entry, sizeof entry, m_format.GetString(), static_cast<int>(i + 1));
    // A null value deletes the key. Without that, a removed name would return with the next
    // ReadList.
    app->WriteProfileString(m_section, entry, m_names[i].IsEmpty() ? nullptr : m_names[i].GetString());
  }
}

// ---- CWinApp

IMPLEMENT_DYNAMIC(CWinApp, CWinThread)

BEGIN_MESSAGE_MAP(CWinApp, CWinThread)
END_MESSAGE_MAP()

CWinApp::CWinApp(const char* appName) {
  m_pszAppName = appName ? appName : "";
  m_pszProfileName = m_pszAppName;
  g_app = this;
  // The application object must not be deleted by the thread code.
  m_bAutoDelete = FALSE;
}

// The application owns its templates. Their documents are closed first, while AfxGetApp still
// finds this object.
CWinApp::~CWinApp() {
  for (CDocTemplate* t : m_templates) {
    t->CloseAllDocuments(TRUE);
    delete t;
  }
  m_templates.clear();
  if (g_app == this) g_app = nullptr;
}

int CWinApp::ExitInstance() {
  SaveStdProfileSettings();
  return CWinThread::ExitInstance();
}

int CWinApp::Run() {
  // The loop then meets WM_QUIT and ends through ExitInstance, so the usual shutdown still takes
  // place.
  if (!m_pMainWnd) ::PostQuitMessage(0);  // nothing to run without a main window
  return CWinThread::Run();
}

BOOL CWinApp::OnIdle(LONG count) {
  if (count <= 0) {
    CWinThread::OnIdle(count);
  } else if (count == 1) {
    CWinThread::OnIdle(count);
  }
  // Count 0 asks for another call and count 1 ends the idle period, so both steps of the base
  // class run: first the command update, then the clearing of temporary objects.
  return count < 1;
}

void CWinApp::SetRegistryKey(const char* key) {
  m_pszRegistryKey = key ? key : "";
  if (m_pszProfileName.IsEmpty()) m_pszProfileName = m_pszAppName;
}

CString CWinApp::GetProfilePath() const {
  CString base;
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  // A relative value is ignored, as it would make the settings depend on the current folder.
  if (xdg && *xdg == '/') {
    base = xdg;
  } else {
    const char* home = std::getenv("HOME");
    base = CString(home ? home : "/tmp") + "/.config";
  }
  base += "/vekora";
  if (!m_pszRegistryKey.IsEmpty()) base += CString("/") + m_pszRegistryKey;
  CString name = m_pszProfileName.IsEmpty() ? CString("profile") : m_pszProfileName;
  // A name is one path component, whatever it holds.
  name.Replace("/", "_");
  name.Replace("\\", "_");
  if (name == "." || name == "..") name = "profile";
  return base + "/" + name + ".ini";
}

namespace {
// Creates each missing folder of the file's path.
bool MakeParents(const CString& file) {
  CString path = file;
  // Starts behind the root slash. For "/a/b/c.ini" it makes "/a" and "/a/b"; the file name has no
  // slash after it and is left alone.
  for (int i = 1; i < path.GetLength(); ++i) {
    if (path[i] != '/') continue;
    CString part = path.Left(i);
    if (!FolderExists(part) && !CreateDirectory(part)) return false;
  }
  return true;
}
}  // namespace

UINT CWinApp::GetProfileInt(const char* section, const char* entry, int def) {
  return ::GetPrivateProfileInt(section, entry, def, GetProfilePath());
}

BOOL CWinApp::WriteProfileInt(const char* section, const char* entry, int value) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%d", value);
  return WriteProfileString(section, entry, buf);
}

CString CWinApp::GetProfileString(const char* section, const char* entry, const char* def) {
  CString out;
  // The buffer holds 4095 characters and the terminator, and longer values are cut.
  // GetProfileBinary reads through here too, which limits it to 2047 bytes.
  char* buf = out.GetBuffer(4096);
  ::GetPrivateProfileString(section, entry, def ? def : "", buf, 4096, GetProfilePath());
  out.ReleaseBuffer();
  return out;
}

BOOL CWinApp::WriteProfileString(const char* section, const char* entry, const char* value) {
  CString path = GetProfilePath();
  if (!MakeParents(path)) return FALSE;
  return ::WritePrivateProfileString(section, entry, value, path);
}

// Reads two hex digits per byte, so "01A0" gives 0x01 and 0xA0. A missing entry, an empty one, an
// odd length and a wrong digit all return FALSE with an empty vector.
BOOL CWinApp::GetProfileBinary(const char* section, const char* entry, std::vector<BYTE>* out) {
  CString hex = GetProfileString(section, entry, "");
  out->clear();
  if (hex.IsEmpty() || hex.GetLength() % 2) return FALSE;
  auto nibble = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
  };
  for (int i = 0; i < hex.GetLength(); i += 2) {
    int hi = nibble(hex[i]), lo = nibble(hex[i + 1]);
    if (hi < 0 || lo < 0) {
      out->clear();
      return FALSE;
    }
    out->push_back(static_cast<BYTE>(hi * 16 + lo));
  }
  return TRUE;
}

BOOL CWinApp::WriteProfileBinary(const char* section, const char* entry, const BYTE* data, UINT size) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string hex;
  for (UINT i = 0; i < size; ++i) {
    hex += kHex[data[i] >> 4];
    hex += kHex[data[i] & 15];
  }
  return WriteProfileString(section, entry, hex.c_str());
}

void CWinApp::LoadStdProfileSettings(UINT maxMRU) {
  // Without a list, adding and saving recent files do nothing.
  if (maxMRU == 0) return;
  m_pRecentFileList = std::make_unique<CRecentFileList>("Recent File List", "File%d", static_cast<int>(maxMRU));
  m_pRecentFileList->ReadList();
}

void CWinApp::SaveStdProfileSettings() {
  if (m_pRecentFileList) m_pRecentFileList->WriteList();
}

void CWinApp::AddToRecentFileList(const char* path) {
  if (m_pRecentFileList) m_pRecentFileList->Add(path);
}

// Takes ownership: the destructor deletes the template, so it must come from new and be added only
// once.
void CWinApp::AddDocTemplate(CDocTemplate* t) { m_templates.push_back(t); }

CDocument* CWinApp::OpenDocumentFile(const char* path) {
  // An open document of that path is activated instead of opened again.
  for (CDocTemplate* t : m_templates) {
    for (size_t i = 0; i < t->GetDocumentCount(); ++i) {
      CDocument* d = t->GetDocument(i);
      // New documents have no path yet and are not candidates. The comparison ignores case, as in
      // the recent file list.
      if (!d->GetPathName().IsEmpty() && d->GetPathName().CompareNoCase(path) == 0) {
        if (!d->Views().empty()) {
          if (CFrameWnd* f = d->Views().front()->GetParentFrame()) f->ActivateFrame();
        }
        return d;
      }
    }
  }
  if (m_templates.empty()) return nullptr;
  // Paths that are not open yet go to the first template, whatever others are registered.
  return m_templates.front()->OpenDocumentFile(path);
}

BOOL CWinApp::SaveAllModified() {
  for (CDocTemplate* t : m_templates) {
    // The first refusal ends the round, and later templates are not asked.
    if (!t->SaveAllModified()) return FALSE;
  }
  return TRUE;
}

void CWinApp::CloseAllDocuments(BOOL endSession) {
  for (CDocTemplate* t : m_templates) t->CloseAllDocuments(endSession);
}

size_t CWinApp::GetOpenDocumentCount() const {
  size_t n = 0;
  for (CDocTemplate* t : m_templates) n += t->GetDocumentCount();
  return n;
}

void CWinApp::OnFileNew() {
  if (!m_templates.empty()) m_templates.front()->OpenDocumentFile(nullptr);
}

void CWinApp::OnFileOpen() {
  CString name;
  if (!DoPromptFileName(name, 0, 0, TRUE, nullptr)) return;
  OpenDocumentFile(name);
}

void CWinApp::ParseCommandLine(CCommandLineInfo& info) {
  // Argument 0 is the program itself.
  for (size_t i = 1; i < m_argv.size(); ++i) {
    const char* a = m_argv[i];
    // Only '-' starts a switch: a '/' starts an absolute path on this system.
    bool flag = a[0] == '-';
    info.ParseParam(flag ? a + 1 : a, flag, i + 1 == m_argv.size());
  }
}

BOOL CWinApp::ProcessShellCommand(CCommandLineInfo& info) {
  switch (info.m_nShellCommand) {
    case CCommandLineInfo::FileNew:
      // Command handlers get the first chance; OnFileNew is the fallback when none takes the
      // command.
      if (!OnCmdMsg(ID_FILE_NEW, CN_COMMAND, nullptr, nullptr)) OnFileNew();
      return TRUE;
    case CCommandLineInfo::FileOpen:
      return OpenDocumentFile(info.m_strFileName) != nullptr;
    default:
      return TRUE;
  }
}

BOOL CWinApp::DoPromptFileName(CString& name, UINT, DWORD, BOOL, CDocTemplate*) {
  return FileDialogHook::NextAnswer(&name);
}

void CWinApp::HideApplication() {
  if (m_pMainWnd && m_pMainWnd->m_hWnd) m_pMainWnd->ShowWindow(SW_HIDE);
}

int AfxWinMain(CWinApp* app, int argc, char** argv) {
  if (!app) return -1;
  app->m_argv.clear();
  for (int i = 0; i < argc; ++i) app->m_argv.emplace_back(argv[i]);
  int code;
  // InitInstance is skipped if InitApplication fails. In either case ExitInstance still runs, so
  // an override must cope with a startup that stopped halfway.
  if (!app->InitApplication() || !app->InitInstance()) {
    if (app->m_pMainWnd && app->m_pMainWnd->m_hWnd) app->m_pMainWnd->DestroyWindow();
    code = app->ExitInstance();
  } else {
    // Run calls ExitInstance itself, so it is not repeated here.
    code = app->Run();
  }
  return code;
}
