// CFabricCopyDlg: the target fabrics of the fabric copy (template 5641): the layers
// in use listed twenty to a page with a check box each (the current layer is no
// target of its own), copy or move, the number of copies and whether all sizes go.
#pragma once
#include <cstdint>

#include "platform/gdi/GdiObject.h"
#include "platform/ui/Dialog.h"

class CMarkerFile;

class CFabricCopyDlg : public CDialog {
 public:
  static constexpr UINT IDD = 5641;
  static constexpr int kFontHeight = 12;
  static constexpr int kPageSize = 20, kMaxFabrics = 50;
  // The twenty boxes in page order.
  static constexpr int kBoxes[kPageSize] = {1344, 1345, 1346, 1347, 1348, 1349, 1350, 1351, 1352, 1353,
                                            2393, 2394, 2395, 2396, 2397, 2398, 2399, 2400, 2401, 2402};
  static constexpr int kPrevious = 2391, kNext = 2390;
  static constexpr int kCopy = 1354, kMove = 1355, kCopiesLabel = 1362, kCopies = 1363, kAllSizes = 1231;
  static constexpr int kGroup = 2403;
  static constexpr int kTextSeveralTargets = 40256;

  // `file` is the marker whose layers are listed (the program's own when null).
  explicit CFabricCopyDlg(CMarkerFile* file = nullptr, CWnd* parent = nullptr);

  // Results after IDOK: 0 copy, 1 move, 2 copy in all sizes; copies as typed; per
  // listed fabric 1 when it is a target.
  int16_t m_nMode = 0;
  int16_t m_nCopies = 1;
  int16_t m_nChecked[kMaxFabrics] = {};
  // The list: the numbers (1..50) of the layers in use, in layer order, -1 after.
  int16_t m_nLayerCount = 0;
  int16_t m_nLayerNumber[kMaxFabrics] = {};
  int32_t m_nPages = 1;
  int32_t m_nPage = 1;

  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  void ShowPage(int page);
  void SavePage();
  void UpdatePageButtons();
  CMarkerFile* m_file;
  CFont m_font;
};
