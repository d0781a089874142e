// CPleatDlg (dialog 134): the pleat command's kind, pieces, amounts as formulas,
// number, start and spacing of the pleats, slant lines and notches ("$$11201").
#pragma once
#include "dialogs/tool/PictureStatic.h"
#include "dialogs/tool/ToolDialog.h"

class CPleatDlg : public CToolDialog {
  DECLARE_DYNAMIC(CPleatDlg)
 public:
  static constexpr UINT IDD = 134;
  static constexpr size_t kRecordSize = 418;
  // Field offsets of the record.
  enum : size_t { kKind = 0, kStyle = 2, kAmounts = 4, kSlant = 388, kCount = 392, kStart = 396, kSpacing = 400,
                  kNotchOn = 404, kNotch1 = 406, kNotch2 = 410, kShape = 414 };
  static constexpr size_t kAmountWidth = 64;
  // The picture of the chosen kind: bitmaps 148 (kind 1) to 150, one picture each.
  static constexpr int kPicture = 251;
  static constexpr int kFirstPictureBitmap = 148;
  static constexpr int kPictureWidth = 48;
  const CPictureStatic& GetPicture() const { return m_picture; }

  CPleatDlg();
  std::string RecordName() const override { return "11201"; }

 protected:
  void SetDefaults() override;
  void Show() override;
  void ReadControls() override;
  void OnKind(UINT id);
  void OnShape(UINT id);
  void OnPicker();
  LRESULT OnAnnounce(WPARAM wp, LPARAM lp);
  void OnAmountFocus();
  void OnDrawItem(int id, LPDRAWITEMSTRUCT dis);

  CPictureButtonRow m_shapes;
  CPictureStatic m_picture;
  int m_pickerTarget = 0;  // the edit last announced; 0: the first amount
  DECLARE_MESSAGE_MAP()
};
