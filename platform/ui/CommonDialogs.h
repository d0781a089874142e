// The common dialogs: file open and save (filters, several files, default extension),
// the folder chooser, the colour chooser and the font chooser. Each is a dialog from
// its template in the program folder; an answer a test queued (CommonDialogHook) is
// taken without showing anything, and a headless run that nobody drives cancels.
#pragma once
#include <vector>

#include "platform/gdi/LogFont.h"
#include "platform/ui/Dialog.h"

// ---- file dialogs
inline constexpr DWORD OFN_READONLY = 0x1;
inline constexpr DWORD OFN_OVERWRITEPROMPT = 0x2;
inline constexpr DWORD OFN_HIDEREADONLY = 0x4;
inline constexpr DWORD OFN_NOCHANGEDIR = 0x8;
inline constexpr DWORD OFN_ENABLEHOOK = 0x20;      // the dialog's notifications reach the object
inline constexpr DWORD OFN_ENABLETEMPLATE = 0x40;  // lpTemplateName's controls join the dialog
inline constexpr DWORD OFN_ALLOWMULTISELECT = 0x200;
inline constexpr DWORD OFN_PATHMUSTEXIST = 0x800;
inline constexpr DWORD OFN_FILEMUSTEXIST = 0x1000;
inline constexpr DWORD OFN_EXPLORER = 0x80000;

struct OPENFILENAME {
  DWORD lStructSize = 76;  // 88 asks for the places bar; the dialog looks the same either way
  DWORD Flags = 0;
  DWORD nFilterIndex = 1;        // 1-based, as callers store it
  const char* lpstrInitialDir = nullptr;
  const char* lpstrTitle = nullptr;
  const char* lpstrDefExt = nullptr;
  // Pairs of name and patterns, each zero-terminated, the list ended by a second
  // zero ("PAC Files(*.pac)\0*.pac\0\0"); when set it replaces the constructor's filter.
  const char* lpstrFilter = nullptr;
  // With OFN_ENABLETEMPLATE: the child template whose controls are added to the
  // dialog at their own places (dialog units); the dialog takes the larger of the two
  // sizes, and OnInitDone arranges the whole.
  int lpTemplateName = 0;
};

using POSITION = void*;

class CFileDialog : public CDialog {
  DECLARE_DYNAMIC(CFileDialog)
 public:
  // `filter` as "Name (*.a;*.b)|*.a;*.b|All (*.*)|*.*||".
  explicit CFileDialog(BOOL openFileDialog, const char* defExt = nullptr, const char* fileName = nullptr,
                       DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, const char* filter = nullptr,
                       CWnd* parent = nullptr);
  INT_PTR DoModal() override;

  // While the dialog is open: the entry last picked in the list (a folder too), else
  // the shown folder and the typed name. Afterwards: the first chosen file's full path.
  CString GetPathName() const;
  CString GetFileName() const;   // with extension, without folder
  CString GetFileExt() const;    // without the dot
  CString GetFileTitle() const;  // without folder and extension
  // While the dialog is open, the folder it shows; afterwards the chosen file's folder.
  CString GetFolderPath() const;
  // The extension added to a name typed without one (none when empty).
  void SetDefExt(const char* ext);
  // The patterns of the file type chosen ("*.dxf"), or of m_ofn.nFilterIndex when
  // the dialog is not open; empty without file types.
  CString GetTypePatterns() const;
  // Several chosen files (OFN_ALLOWMULTISELECT).
  POSITION GetStartPosition() const;
  CString GetNextPathName(POSITION& pos) const;

  OPENFILENAME m_ofn;

  // What a dialog built on this one hears of the user's work, as the system's
  // explorer-style dialog tells its hook:
  // - the controls are made and the first folder is listed;
  virtual void OnInitDone() {}
  // - the pick in the list changed;
  virtual void OnFileNameChange() {}
  // - another folder is listed;
  virtual void OnFolderChange() {}
  // - another file type is chosen;
  virtual void OnTypeChange() {}
  // - the user confirmed files (OK, Enter or a double-click): nonzero keeps the
  //   dialog open, refusing them.
  virtual BOOL OnFileNameOK() { return FALSE; }
  // The names of the list's selected entries: the folders' (without brackets) or the
  // files', in list order.
  std::vector<CString> GetSelectedNames(bool folders) const;
  // Lists another folder, as a click on it would.
  void ShowFolder(const char* folder);

  // Dialog handling (public for the message map).
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnListDblClk();
  void OnListSelChange();
  void OnFilterChange();

 private:
  bool Accept(const CString& typed);
  bool Confirm();
  void Fill();
  CString m_picked;  // the list entry last picked, as a full path
  CString WithDefaultExt(const CString& path) const;
  BOOL m_open;
  CString m_defExt;
  CString m_initialName;
  std::vector<std::pair<CString, CString>> m_filters;  // name, patterns
  CString m_folder;
  std::vector<CString> m_chosen;
  DECLARE_MESSAGE_MAP()
};

// ---- folder chooser (the shell's folder browser)
inline constexpr UINT BIF_RETURNONLYFSDIRS = 0x1;
inline constexpr UINT BIF_DONTGOBELOWDOMAIN = 0x2;
inline constexpr UINT BIF_STATUSTEXT = 0x4;
inline constexpr UINT BFFM_INITIALIZED = 1;
inline constexpr UINT BFFM_SELCHANGED = 2;
inline constexpr UINT BFFM_SETSTATUSTEXT = WM_USER + 100;
inline constexpr UINT BFFM_SETSELECTION = WM_USER + 102;
struct ITEMIDLIST;
using LPITEMIDLIST = ITEMIDLIST*;
using LPCITEMIDLIST = const ITEMIDLIST*;
// The callback gets BFFM_INITIALIZED, then BFFM_SELCHANGED with the item of each
// folder the user moves to; it may send BFFM_SETSTATUSTEXT (lParam: text) or
// BFFM_SETSELECTION (lParam: path) to the dialog.
using BFFCALLBACK = int (*)(HWND, UINT, LPARAM, LPARAM);
struct BROWSEINFO {
  HWND hwndOwner = nullptr;
  LPCITEMIDLIST pidlRoot = nullptr;
  char* pszDisplayName = nullptr;  // at least 260 bytes: the chosen folder's name
  const char* lpszTitle = nullptr;
  UINT ulFlags = 0;
  BFFCALLBACK lpfn = nullptr;
  LPARAM lParam = 0;
  int iImage = 0;
};
// The chosen folder (free it with CoTaskMemFree), null when cancelled.
LPITEMIDLIST SHBrowseForFolder(BROWSEINFO* info);
bool SHGetPathFromIDList(LPCITEMIDLIST item, char* path);  // path: 260 bytes at least
void CoTaskMemFree(void* p);

// ---- colour chooser
inline constexpr DWORD CC_RGBINIT = 0x1;
inline constexpr DWORD CC_FULLOPEN = 0x2;
inline constexpr DWORD CC_ENABLEHOOK = 0x10;  // accepted; the chooser has no hook here
inline constexpr int kCustomColours = 16;
struct CHOOSECOLOR {
  DWORD lStructSize = 36;
  HWND hwndOwner = nullptr;
  COLORREF rgbResult = 0;
  // The 16 custom colours the user keeps: shown, changed by "Add to custom colours",
  // and written back on OK only. Null: the chooser starts them black and keeps none.
  COLORREF* lpCustColors = nullptr;
  DWORD Flags = 0;
};
// The colour chooser over `cc`'s start colour and custom colours; TRUE on OK with the
// chosen colour in rgbResult, FALSE on Cancel (nothing changed).
BOOL ChooseColor(CHOOSECOLOR* cc);
class CColorDialog : public CDialog {
  DECLARE_DYNAMIC(CColorDialog)
 public:
  explicit CColorDialog(COLORREF init = 0, DWORD flags = 0, CWnd* parent = nullptr);
  INT_PTR DoModal() override;
  COLORREF GetColor() const { return m_cc.rgbResult; }
  CHOOSECOLOR m_cc;

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnSwatch(UINT id);
  void OnCustomSwatch(UINT id);
  void OnAddCustom();
  void OnChannelChange();
  void OnDrawItem(int id, LPDRAWITEMSTRUCT dis);

 private:
  void ShowColour(COLORREF c);
  COLORREF m_current = 0;
  bool m_settingText = false;
  COLORREF m_custom[kCustomColours] = {};
  int m_customSlot = 0;  // the custom colour "Add" fills next
  DECLARE_MESSAGE_MAP()
};

// ---- font chooser
inline constexpr DWORD CF_SCREENFONTS = 0x1;
inline constexpr DWORD CF_INITTOLOGFONTSTRUCT = 0x40;
inline constexpr DWORD CF_EFFECTS = 0x100;
struct CHOOSEFONT {
  LOGFONT* lpLogFont = nullptr;
  DWORD Flags = 0;
  int iPointSize = 0;  // tenths of a point
};
class CFontDialog : public CDialog {
  DECLARE_DYNAMIC(CFontDialog)
 public:
  explicit CFontDialog(const LOGFONT* init = nullptr, DWORD flags = CF_SCREENFONTS, CDC* printer = nullptr,
                       CWnd* parent = nullptr);
  INT_PTR DoModal() override;
  void GetCurrentFont(LOGFONT* out) const { *out = m_lf; }
  CString GetFaceName() const { return CString(m_lf.lfFaceName); }
  int GetSize() const { return m_cf.iPointSize; }
  int GetWeight() const { return m_lf.lfWeight; }
  BOOL IsBold() const { return m_lf.lfWeight >= FW_BOLD; }
  BOOL IsItalic() const { return m_lf.lfItalic != 0; }
  CHOOSEFONT m_cf;

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnChange();
  void OnDrawItem(int id, LPDRAWITEMSTRUCT dis);

 private:
  bool Read(LOGFONT* lf, int* tenths);
  LOGFONT m_lf;
  DECLARE_MESSAGE_MAP()
};

// The faces the font chooser offers: those the system's files name (the font layer
// maps each to an installed face).
const std::vector<CString>& FontChooserFaces();

// ---- answers for headless runs
namespace CommonDialogHook {
// Queues the answer of the next common dialog of that kind (first in, first out).
void PushFiles(const std::vector<CString>& paths);
void PushFolder(const CString& path);
void PushColor(COLORREF colour);
// OK with the colour and these 16 custom colours, as if the user had added them.
void PushColor(COLORREF colour, const std::vector<COLORREF>& custom);
void PushFont(const LOGFONT& font, int pointTenths);
void PushCancel();
void Reset();
}  // namespace CommonDialogHook

// Template and control ids of the common dialogs (their templates are in the
// program folder's Dialog folder).
enum : int {
  kFileDialogTemplate = 64100,
  kFolderDialogTemplate = 64101,
  kColorDialogTemplate = 64102,
  kFontDialogTemplate = 64103,
  kIdFileFolder = 1100, kIdFileList = 1101, kIdFileName = 1102, kIdFileType = 1103,
  kIdFileFolderLabel = 1104, kIdFileNameLabel = 1105, kIdFileTypeLabel = 1106,
  kIdFolderTitle = 1110, kIdFolderTree = 1111, kIdFolderStatus = 1112,
  kIdSwatchFirst = 1120, kIdSwatchLast = 1135,
  kIdRed = 1140, kIdRedSpin = 1141, kIdGreen = 1142, kIdGreenSpin = 1143, kIdBlue = 1144, kIdBlueSpin = 1145,
  kIdColorPreview = 1146,
  kIdCustomFirst = 1160, kIdCustomLast = 1175, kIdAddCustom = 1176,
  kIdFontFace = 1150, kIdFontStyle = 1151, kIdFontSize = 1152, kIdFontSample = 1153,
};
// The control ids each common dialog's code looks up, by template (the template
// check makes sure every one exists).
std::vector<std::pair<int, std::vector<int>>> CommonDialogControlIds();
