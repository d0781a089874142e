// CPathView: the bar of favourite folders down the left of the studio's file dialogs:
// a pager scrolling an icon list box of named folders (the program folder, each
// project, the DXF, Size, Curve and Text folders and the user's own), kept in
// "$$14607.par". A click sends the dialog message 1626 with the folder's path; the
// list box's menu adds, edits, deletes and resets entries through CFavoriteDlg.
#pragma once
#include <memory>
#include <vector>

#include "platform/ui/Dialog.h"
#include "shell/FavoriteFile.h"
#include "shell/ListBoxEx.h"

// A window that scrolls one child taller than itself, with a button of `buttonSize`
// pixels at each end while there is more to see that way.
class CPagerWnd : public CWnd {
  DECLARE_DYNAMIC(CPagerWnd)
 public:
  using CWnd::Create;
  BOOL Create(DWORD style, const CRect& rect, CWnd* parent, UINT id);
  void SetChild(CWnd* child) { m_child = child; RecalcSize(); }
  void SetChildSize(int width, int height) { m_childWidth = width; m_childHeight = height; RecalcSize(); }
  void SetButtonSize(int size) { m_buttonSize = size; RecalcSize(); }
  int GetButtonSize() const { return m_buttonSize; }
  void SetPos(int pos);
  int GetPos() const { return m_pos; }
  // Lays the child out again: as wide as the pager (a child width of 0), as high as
  // its height.
  void RecalcSize();

  void OnPaint();
  void OnSize(UINT type, int cx, int cy);
  void OnLButtonDown(UINT flags, CPoint point);

 private:
  bool CanScrollUp() const { return m_pos > 0; }
  bool CanScrollDown() const;
  CWnd* m_child = nullptr;
  int m_childWidth = 0, m_childHeight = 0, m_buttonSize = 12, m_pos = 0;
  DECLARE_MESSAGE_MAP()
};

// The favourite dialog (5656, or a program's own template with the same controls): a
// name and a folder, added or edited.
class CFavoriteDlg : public CDialog {
  DECLARE_DYNAMIC(CFavoriteDlg)
 public:
  enum { IDD = 5656, kIdPath = 1182, kIdName = 1180, kIdBrowse = 1178, kIdNameLabel = 1130, kIdPathGroup = 2217 };
  explicit CFavoriteDlg(CWnd* parent = nullptr, UINT templateId = IDD);
  CString m_path;
  CString m_name;
  int m_mode = 0;  // 0 add, 1 edit
  CFont* m_pSysFont = nullptr;

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnBrowse();
  // The name a folder gets: "C:" for a root, else its last component.
  static CString NameFromPath(const char* path);

 private:
  CFont m_font;
  DECLARE_MESSAGE_MAP()
};

// What a program changes in the path bar; the defaults are the studio's.
struct SPathViewOptions {
  // The program folder's name among the built-in entries; null: text 81700.
  const char* programFolderName = nullptr;
  // Makes the dialog that adds and edits an entry; null: the favourite dialog 5656.
  std::unique_ptr<CFavoriteDlg> (*makeDialog)(CWnd* parent) = nullptr;
  // The pager scrolls over every entry (70 pixels each) rather than a fixed 575
  // pixels, past which a ninth entry could not be reached.
  bool pagerFitsEntries = false;
  // A count in the file above its entries reads the whole entries there are.
  FavoriteCount count = FavoriteCount::kExact;
  // The tip's own face and height; null: the dialog font's face at the tip's height.
  const char* tipFace = nullptr;
  int tipHeight = 0;
};

class CPathView : public CWnd {
  DECLARE_DYNAMIC(CPathView)
 public:
  static constexpr int kIdPager = 1111, kIdList = 1112;
  CPathView();
  ~CPathView() override;

  using CWnd::Create;
  BOOL Create(CWnd* parent, const CRect& rect, UINT id);
  // The entries: from "$$14607.par" (those whose folders exist), else the built-in
  // ones (also only those that exist).
  void LoadEntries();
  // The whole list into the file; false (told to the user) when it cannot be written.
  bool WriteEntries();
  const std::vector<FavoriteEntry>& Entries() const { return m_entries; }
  CListBoxEx& List() { return m_list; }
  CPagerWnd& Pager() { return m_pager; }
  // Set before Create.
  SPathViewOptions m_options;
  // Why the file was not taken at the last load (none when it was, or was missing).
  const CReadError& LoadError() const { return m_loadError; }

  int OnCreate(LPCREATESTRUCT cs);
  void OnSize(UINT type, int cx, int cy);
  LRESULT OnListAction(WPARAM code, LPARAM index);

  CFont* m_pSysFont = nullptr;

 private:
  void Refill();
  std::unique_ptr<CFavoriteDlg> MakeDialog();
  CPagerWnd m_pager;
  CListBoxEx m_list;
  CFont m_font;
  std::vector<FavoriteEntry> m_entries;
  CReadError m_loadError;
  DECLARE_MESSAGE_MAP()
};

// Replaces the child template's place holder (control 1119) by a path bar on `rect`.
std::unique_ptr<CPathView> CreatePathBar(CWnd* dialog, const CRect& rect, CFont* font,
                                         const SPathViewOptions& options = SPathViewOptions());
