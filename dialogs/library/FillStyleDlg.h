// CFillStyleDlg (dialog 1622): the style of the area fill (mode 1, "$$10218") and the
// piece fill (mode 2, "$$10220"): numbers and expressions only (kind 0), a symbol of
// the system or user library (1), a colour (2) or a material picture (3). For kinds 1
// and 3 a folder tree and six preview panes browse the library a page at a time; a
// large preview shows the fill on the boundary the running command has collected.
// 792-byte record, 7 after OK and 8 after Cancel.
#pragma once
#include <string>

#include "dialogs/library/LibraryFolder.h"
#include "dialogs/library/PiecePreview.h"
#include "dialogs/library/PreviewPane.h"
#include "dialogs/tool/ToolDialog.h"
#include "platform/ui/Dialog.h"
#include "studio/ShellFolderTree.h"

// The record's fields, byte offsets of its 792 bytes.
namespace FillStyleRecord {
constexpr size_t kKind = 0;     // 0 numbers, 1 symbol, 2 colour, 3 picture
constexpr size_t kLibrary = 2;  // 0 system, 1 user symbols
constexpr size_t kPath = 4;     // 256 bytes: the chosen symbol library or picture
constexpr size_t kPathRoom = 256;
constexpr size_t kNumberA = 260;
constexpr size_t kNumberB = 264;
constexpr size_t kExpressionA = 268;  // 256 bytes
constexpr size_t kExpressionB = 524;  // 256 bytes
constexpr size_t kExpressionRoom = 256;
constexpr size_t kColour = 780;
constexpr size_t kPictureScale = 784;
constexpr size_t kFlag = 788;
constexpr size_t kResult = 790;
constexpr size_t kSize = 792;
// The picture scale the dialog takes.
constexpr float kSmallestScale = 0.01f;
constexpr float kLargestScale = 10.0f;
}  // namespace FillStyleRecord

class CFillStyleDlg : public CDialog, public CLibraryPaneOwner {
  DECLARE_DYNAMIC(CFillStyleDlg)
 public:
  static constexpr UINT IDD = 1622;
  static constexpr int kPanes = 6;
  static constexpr int kFirstPane = 1008;
  static constexpr int kFirstCaption = 2376;
  static constexpr int kScroll = 1001;
  static constexpr int kTree = 2215;
  static constexpr int kPreview = 6499;
  static constexpr int kFirstKind = 1032;  // 1032 to 1035: kinds 0 to 3
  static constexpr int kSystem = 1036, kUser = 1037;
  static constexpr int kApply = 1225;
  static constexpr int kFlagBox = 2029;
  static constexpr int kNumberAEdit = 2071, kNumberBEdit = 2072, kExpressionAEdit = 2073, kExpressionBEdit = 2074;
  static constexpr int kTableA = 2069, kTableB = 2070;
  static constexpr int kLabelA = 2067, kLabelB = 2068;
  // The preview's place in the client area, in pixels.
  static constexpr int kPreviewLeft = 197, kPreviewTop = 14, kPreviewRight = 520, kPreviewBottom = 356;

  explicit CFillStyleDlg(CWnd* parent = nullptr);

  int32_t m_mode = 1;  // 1 area fill, any other the piece fill
  // The controller whose command opened the dialog (the step dialog factory sets it);
  // the studio's when none did.
  CDesignController* m_controller = nullptr;

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void OnKindRadio(UINT id);
  void OnApply();
  void OnFlag();
  void OnTableA() { OpenTable(kExpressionAEdit); }
  void OnTableB() { OpenTable(kExpressionBEdit); }
  void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
  LRESULT OnTreePath(WPARAM kind, LPARAM path);
  LRESULT OnColourChosen(WPARAM colour, LPARAM);

  // CLibraryPaneOwner: a pane holding a file was clicked.
  void SetChosenPath(const char* path) override { m_pages.chosen = path; }
  void SelectPane(CLibraryPreviewPane* pane) override;

  void ShowPage(int page);
  void ShowControls();
  void ReadControls();
  void UpdatePreview();

  int GetPage() const { return m_pages.page; }
  int GetLastPage() const { return m_pages.lastPage; }
  const std::string& GetChosenPath() const { return m_pages.chosen; }
  CLibraryPreviewPane& GetPane(int i) { return m_panes[i]; }
  CShellFolderTree& GetTree() { return m_tree; }
  CPiecePreview& GetPreview() { return m_preview; }
  const CToolRecord& GetRecord() const { return m_record; }

 private:
  std::string RecordName() const { return m_mode == 1 ? "10218" : "10220"; }
  int16_t Kind() const { return m_record.Word(FillStyleRecord::kKind); }
  bool Browses() const { return Kind() == 1 || Kind() == 3; }
  void Defaults();
  // The kind's library in the tree and its root's files; page 0.
  void ReloadLibrary();
  void MarkChosen() { m_pages.MarkChosen(m_panes, kPanes); }
  void OpenTable(int edit);

  CLibraryPages m_pages;
  CToolRecord m_record{FillStyleRecord::kSize};
  CLibraryPreviewPane m_panes[kPanes];
  CScrollBar m_scroll;
  CShellFolderTree m_tree;
  CPiecePreview m_preview;
  CFont m_font;

  DECLARE_MESSAGE_MAP()
};
