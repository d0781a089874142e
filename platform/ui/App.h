// The application: CWinThread (the message loop with idle time), CWinApp (start-up
// and exit, document templates, file commands, the recent-file list, and the profile
// settings: a per-user INI file under the XDG config folder standing in for the
// registry), and the entry that runs an application object.
#pragma once
#include <memory>
#include <vector>

#include "platform/core/String.h"
#include "platform/ui/CmdTarget.h"
#include "platform/ui/Thread.h"

class CWnd;
class CDocTemplate;
class CDocument;

class CWinThread : public CCmdTarget {
  DECLARE_DYNAMIC(CWinThread)
 public:
  CWinThread();
  CWinThread(AFX_THREADPROC fn, void* param);
  ~CWinThread() override;

  CWnd* m_pMainWnd = nullptr;
  HANDLE m_hThread = nullptr;
  DWORD m_nThreadID = 0;
  BOOL m_bAutoDelete = TRUE;
  MSG m_msgCur{};

  BOOL CreateThread(DWORD flags = 0);
  DWORD ResumeThread();
  virtual BOOL InitInstance() { return FALSE; }
  virtual int ExitInstance();
  // The message loop: idle calls (count 0, 1, ... until OnIdle answers FALSE) when
  // the queue is empty, again after each message that is not a paint or timer.
  virtual int Run();
  virtual BOOL PumpMessage();
  virtual BOOL OnIdle(LONG count);
  virtual BOOL IsIdleMessage(MSG* msg);
  virtual BOOL PreTranslateMessage(MSG* msg);
  virtual CWnd* GetMainWnd() { return m_pMainWnd; }

  AFX_THREADPROC m_pfnThreadProc = nullptr;
  void* m_pThreadParams = nullptr;
  bool m_started = false;

 private:
  static DWORD ThreadEntry(void* p);
  CPoint m_lastMouse{-1, -1};
};

// The CCommandLineInfo of the class library: a file to open, or a new document.
class CCommandLineInfo {
 public:
  enum { FileNew = 0, FileOpen = 1, FileNothing = 5 } m_nShellCommand = FileNew;
  CString m_strFileName;
  virtual ~CCommandLineInfo() = default;
  virtual void ParseParam(const char* param, BOOL flag, BOOL last);
};

class CRecentFileList {
 public:
  CRecentFileList(const char* section, const char* entryFormat, int size);
  int GetSize() const { return static_cast<int>(m_names.size()); }
  const CString& operator[](int i) const { return m_names[static_cast<size_t>(i)]; }
  int Count() const;  // names in use
  void Add(const char* path);  // to the front; an existing entry moves up
  void Remove(int i);
  void ReadList();
  void WriteList();

 private:
  CString m_section, m_format;
  std::vector<CString> m_names;
};

class CWinApp : public CWinThread {
  DECLARE_DYNAMIC(CWinApp)
 public:
  explicit CWinApp(const char* appName = nullptr);
  ~CWinApp() override;

  CString m_pszAppName;
  CString m_pszRegistryKey;
  CString m_pszProfileName;
  int m_nCmdShow = 1;
  std::vector<CString> m_argv;
  std::vector<CDocTemplate*> m_templates;  // owned
  std::unique_ptr<CRecentFileList> m_pRecentFileList;

  virtual BOOL InitApplication() { return TRUE; }
  BOOL InitInstance() override { return TRUE; }
  int ExitInstance() override;
  int Run() override;
  BOOL OnIdle(LONG count) override;

  // Profile settings: sections and entries in the per-user file
  // $XDG_CONFIG_HOME/vekora/<registry key>/<profile name>.ini (XDG_CONFIG_HOME
  // defaulting to ~/.config); binary values as hexadecimal text.
  void SetRegistryKey(const char* key);
  CString GetProfilePath() const;
  UINT GetProfileInt(const char* section, const char* entry, int def);
  BOOL WriteProfileInt(const char* section, const char* entry, int value);
  CString GetProfileString(const char* section, const char* entry, const char* def = nullptr);
  BOOL WriteProfileString(const char* section, const char* entry, const char* value);
  BOOL GetProfileBinary(const char* section, const char* entry, std::vector<BYTE>* out);
  BOOL WriteProfileBinary(const char* section, const char* entry, const BYTE* data, UINT size);
  void LoadStdProfileSettings(UINT maxMRU = 4);
  void SaveStdProfileSettings();
  virtual void AddToRecentFileList(const char* path);

  void AddDocTemplate(CDocTemplate* t);
  size_t GetTemplateCount() const { return m_templates.size(); }
  virtual CDocument* OpenDocumentFile(const char* path);
  BOOL SaveAllModified();
  void CloseAllDocuments(BOOL endSession);
  size_t GetOpenDocumentCount() const;
  void OnFileNew();
  void OnFileOpen();
  // The command line: the first argument that is not a switch ("-x") is a file to open.
  void ParseCommandLine(CCommandLineInfo& info);
  BOOL ProcessShellCommand(CCommandLineInfo& info);
  // Asks for a file name (headless: FileDialogHook's answers); false when cancelled.
  virtual BOOL DoPromptFileName(CString& name, UINT titleId, DWORD flags, BOOL open, CDocTemplate* t);
  void HideApplication();

  DECLARE_MESSAGE_MAP()
};

CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();
CWinThread* AfxGetThread();
// Takes and dispatches one message through the thread's PreTranslateMessage; FALSE on WM_QUIT.
BOOL AfxPumpMessage();
// Offers a message to the windows from its target up to the top-level window
// (PreTranslateMessage: dialogs take their keys there); TRUE when one took it.
BOOL AfxPreTranslateMessage(MSG* msg);
// Runs the application object as the class library's entry does: InitApplication,
// InitInstance (FALSE ends at once through ExitInstance), Run; the exit code.
int AfxWinMain(CWinApp* app, int argc, char** argv);

// Standard command ids of the class library.
inline constexpr UINT ID_FILE_NEW = 0xE100;
inline constexpr UINT ID_FILE_OPEN = 0xE101;
inline constexpr UINT ID_FILE_CLOSE = 0xE102;
inline constexpr UINT ID_FILE_SAVE = 0xE103;
inline constexpr UINT ID_FILE_SAVE_AS = 0xE104;
inline constexpr UINT ID_FILE_MRU_FILE1 = 0xE110;
inline constexpr UINT ID_FILE_MRU_LAST = 0xE11F;
inline constexpr UINT ID_APP_EXIT = 0xE141;
inline constexpr UINT ID_APP_ABOUT = 0xE140;
