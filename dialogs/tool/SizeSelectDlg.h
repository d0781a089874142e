// CSizeSelectDlg (dialog 151): the main pieces of a pattern (the sizes) as a
// scrolling column of ten check boxes; OK gives the ids of the checked ones and keeps
// them as the pattern's selected-piece list. Mode 1 works on the pattern the design
// controller edits, mode 2 on the pattern the caller gives. One piece is protected
// (its box disabled): the current piece in mode 1, the master piece in mode 2.
#pragma once
#include <cstdint>
#include <vector>

#include "base/Containers.h"
#include "platform/core/Collections.h"
#include "platform/gdi/GdiObject.h"
#include "platform/ui/Dialog.h"

class CPatternData;
class CScrollBar;

class CSizeSelectDlg : public CDialog {
  DECLARE_DYNAMIC(CSizeSelectDlg)
 public:
  static constexpr UINT IDD = 151;
  static constexpr int kBoxes = 10;
  static constexpr int kFirstBox = 1005;
  static constexpr int kBar = 1001;
  static constexpr int kCheckAll = 1225;
  static constexpr int kClear = 1226;

  explicit CSizeSelectDlg(CWnd* parent = nullptr);

  CIntArray m_result;  // after OK: the checked ids in list order, each once
  int32_t m_count = 0;
  std::vector<int32_t> m_checked;
  std::vector<int32_t> m_ids;
  int16_t m_mode = 1;
  CPatternData* m_pattern = nullptr;  // mode 2
  CStringArray m_names;
  int32_t m_top = 0;
  int32_t m_maxTop = 0;

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
  void OnCheckAll();
  void OnClear();
  void OnDestroy();
  // The piece whose box cannot be changed: 0 when there is none.
  int32_t ProtectedPiece() const;

 private:
  void ShowList();
  void KeepStates();
  CPatternData* Pattern() const;
  CFont m_font;
  DECLARE_MESSAGE_MAP()
};
