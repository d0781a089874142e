// The notch dialog (1677: two notch sets for commands 11805, 11608, 11611), the seam
// corner dialog (1082: fifteen corner types for 11801 and 11803) and the select-notch
// dialog (1083: shape and size for 11804).
#pragma once
#include "dialogs/tool/ToolDialog.h"

class CNotchDlg : public CToolDialog {
  DECLARE_DYNAMIC(CNotchDlg)
 public:
  static constexpr UINT IDD = 1677;
  static constexpr size_t kRecordSize = 28;
  enum : size_t { kOn1 = 0, kOn2 = 2, kShape1 = 4, kShape2 = 6, kSize11 = 8, kSize21 = 12, kSize12 = 16, kSize22 = 20, kOption = 24 };
  CNotchDlg();
  std::string RecordName() const override;

 protected:
  int CaptionText() const override;
  void SetDefaults() override;
  void Show() override;
  void ReadControls() override;
  void OnShape(UINT id);
  void OnSwitch(UINT id);
  void OnDrawItem(int id, LPDRAWITEMSTRUCT dis);
  CPictureButtonRow m_row1;
  CPictureButtonRow m_row2;
  DECLARE_MESSAGE_MAP()
};

class CSelectNotchDlg : public CToolDialog {
  DECLARE_DYNAMIC(CSelectNotchDlg)
 public:
  static constexpr UINT IDD = 1083;
  static constexpr size_t kRecordSize = 12;
  enum : size_t { kShape = 0, kSize1 = 2, kSize2 = 6 };
  CSelectNotchDlg();
  std::string RecordName() const override { return "11804"; }

 protected:
  void SetDefaults() override;
  void Show() override;
  void ReadControls() override;
  void OnShape(UINT id);
  void OnDrawItem(int id, LPDRAWITEMSTRUCT dis);
  CPictureButtonRow m_shapes;
  DECLARE_MESSAGE_MAP()
};

class CSeamCornerDlg : public CToolDialog {
  DECLARE_DYNAMIC(CSeamCornerDlg)
 public:
  static constexpr UINT IDD = 1082;
  static constexpr size_t kRecordSize = 86;
  static constexpr int kTypes = 15;
  enum : size_t { kType = 0, kOption = 82 };
  // The slot of corner type t (1 to 15).
  static size_t Slot(int type) { return static_cast<size_t>(4 * type - 2); }
  CSeamCornerDlg();
  std::string RecordName() const override { return m_mode == 1 ? "11801" : "11803"; }
  int NamedType() const { return m_named; }
  // The mouse over picture button `index` (the caption names its type).
  void NameType(int index);

 protected:
  void SetDefaults() override;
  void Show() override;
  void ReadControls() override;
  void OnType(UINT id);
  void OnDrawItem(int id, LPDRAWITEMSTRUCT dis);
  BOOL OnSetCursor(CWnd* wnd, UINT hit, UINT message);
  CPictureButtonRow m_types;
  int m_named = -1;
  DECLARE_MESSAGE_MAP()
};
