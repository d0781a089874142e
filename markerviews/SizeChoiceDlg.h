// CSizeChoiceDlg: which size rows the waiting view shows (template 139). Ten check
// boxes (1005 to 1014) show a page of the rows' texts from an offset that the scroll
// bar 1001 moves (lines by 1, pages by 5); boxes past the list are empty and disabled.
// The check states of the page shown are kept before every page change and on OK.
#pragma once
#include <string>
#include <vector>

#include "platform/gdi/GdiObject.h"
#include "platform/ui/Dialog.h"

class CScrollBar;

class CSizeChoiceDlg : public CDialog {
 public:
  static constexpr UINT kTemplate = 139;
  static constexpr int kScrollBar = 1001, kFirstBox = 1005, kBoxes = 10;
  static constexpr int kPageStep = 5;

  explicit CSizeChoiceDlg(CWnd* parent = nullptr) : CDialog(kTemplate, parent) {}

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnVScroll(UINT code, UINT position, CScrollBar* bar);

  // One text and one state (1 shown) per row; the caller fills both before DoModal.
  std::vector<std::string> m_texts;
  std::vector<int> m_states;

  int GetOffset() const { return m_offset; }
  int MaxOffset() const;

 protected:
  DECLARE_MESSAGE_MAP()

 private:
  void StoreStates();
  void ShowPage();

  int m_offset = 0;
  CFont m_font;
};
