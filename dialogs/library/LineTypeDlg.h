// The line type dialogs. CLineTypeRegisterDlg (dialog 1133, command 11103) makes a
// user line type from the command's two picks (a straight line giving the repeat and
// the origin, then the elements of the motif), scales it to a width and height and
// saves it as a ".lin" file in the Line folder's UserDef. CLineTypeChangeDlg (dialog
// 139) lists the built-in line kinds, the system (".ldf") and the user (".lin") line
// types, and keeps the chosen one in "$$12215" (mode 1: change the picked elements)
// or "$$12216" (mode 2: the line type of new elements).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "dialogs/library/CurveLibraryDlg.h"
#include "dialogs/library/LineStyleList.h"
#include "dialogs/tool/ToolDialog.h"
#include "draw/LineType.h"
#include "platform/ui/Dialog.h"

// The change dialog's record, byte offsets of its 356 bytes.
namespace LineTypeChoiceRecord {
constexpr size_t kKind = 0;    // 0 solid, 1 dashed, 2 dash-dot, 3 from a file
constexpr size_t kStyle = 2;   // 352 bytes: a system line style's whole file
constexpr size_t kStyleSize = 352;
constexpr size_t kPath = 98;   // 256 bytes inside the style area: the chosen file
constexpr size_t kPathRoom = 256;
constexpr size_t kExit = 354;
constexpr size_t kSize = 356;
}  // namespace LineTypeChoiceRecord

// A preview cell drawing a user line type's motif scaled to fit, on black.
class CLineTypePreviewCell : public CPreviewCell {
 public:
  CLineTypePreviewCell();
  ~CLineTypePreviewCell() override;
  void OnCellDraw(CDC* dc) override;
  CLineTypeItem m_lineType;

 private:
  std::unique_ptr<CDevicePainter> m_painter;
};

class CLineTypeRegisterDlg : public CDialog {
  DECLARE_DYNAMIC(CLineTypeRegisterDlg)
 public:
  static constexpr UINT IDD = 1133;
  static constexpr int kPreview = 1065, kName = 2338, kWidth = 1176, kHeight = 1178;

  explicit CLineTypeRegisterDlg(CWnd* parent = nullptr);
  int32_t m_mode = 0;
  // The controller whose command opened the dialog (the step dialog factory sets it);
  // the studio's when none did.
  CDesignController* m_controller = nullptr;

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

  CLineTypePreviewCell& GetPreview() { return m_preview; }

 private:
  void Close(int16_t flag, int result);

  CLineTypePreviewCell m_preview;
  CString m_name;
  CFont m_font;
};

class CLineTypeChangeDlg : public CDialog {
  DECLARE_DYNAMIC(CLineTypeChangeDlg)
 public:
  static constexpr UINT IDD = 139;
  static constexpr int kList = 1109, kCurrent = 1108, kLabel = 1107;
  static constexpr int32_t kModeChange = 1, kModeCurrent = 2;

  explicit CLineTypeChangeDlg(CWnd* parent = nullptr);

  int32_t m_mode = kModeChange;

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  LRESULT OnChosen(WPARAM index, LPARAM);

  CLineStyleList& GetList() { return m_list; }
  const CToolRecord& GetRecord() const { return m_record; }
  std::string RecordName() const { return m_mode == kModeCurrent ? "12216" : "12215"; }

 private:
  void ShowCurrent(int index);

  CFont m_font;
  CToolRecord m_record{LineTypeChoiceRecord::kSize};
  CLineStyleList m_list;
  // The stored file is listed no more (deleted): until another entry is chosen, OK
  // keeps the stored choice rather than put the first entry in its place.
  bool m_storedUnlisted = false;
  bool m_chose = false;

  DECLARE_MESSAGE_MAP()
};
