/*
 * Fills the size list from the active MDI child's tabs and reports the user's choice back to that
 * child as WM_SIZE_PICKED. The buttons must be loaded before CreateSizeCombo, which lays the combo
 * box over one of them; until it is made, filling and selecting do nothing.
 */
#include "digitizer/DigitToolBars.h"

#include <algorithm>

#include "platform/ui/App.h"
#include "platform/ui/Frame.h"

BEGIN_MESSAGE_MAP(CSizeToolBar, CColorToolBar)
  ON_CONTROL(CBN_SELENDOK, CSizeToolBar::kSizeCombo, OnSizeChosen)
END_MESSAGE_MAP()

int CSizeToolBar::CreateSizeCombo() {
  const int index = CommandToIndex(kSizeCombo);
  if (index < 0) return 0;
  // The separator gets its width before GetItemRect, so the rectangle already spans the 120
  // pixels; the height added below is room for the dropped list.
  SetButtonInfo(index, kSizeCombo, TBBS_SEPARATOR, kComboWidth);
  CRect r;
  GetItemRect(index, &r);
  r.top += 4;
  r.bottom += kDropHeight;
  const DWORD style = WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | WS_VSCROLL | CBS_AUTOHSCROLL;  // strings are kept by every combo box here
  return m_combo.Create(style, r, this, kSizeCombo) ? 1 : 0;
}

int CSizeToolBar::CurrentSize(const CSizeTabStrip& strip) {
  for (int i = 0; i < strip.GetCount(); ++i)
    if (strip.GetTab(i).marked) return i;
  return 0;
}

void CSizeToolBar::FillSizes(const CSizeTabStrip* strip) {
  FillSizes(strip, strip != nullptr ? CurrentSize(*strip) : 0);
}

void CSizeToolBar::FillSizes(const CSizeTabStrip* strip, int current) {
  if (m_combo.GetSafeHwnd() == nullptr) return;
  m_combo.ResetContent();
  const int count = strip != nullptr ? strip->GetCount() : 0;
  for (int i = 0; i < count; ++i) m_combo.AddString(strip->GetTab(i).text.GetString());
  if (count == 0) {
    m_combo.SetCurSel(-1);
    return;
  }
  // With 5 sizes, 7 selects entry 4 and -1 entry 0. The empty list has returned above because
  // clamp needs a lower bound no greater than the upper.
  m_combo.SetCurSel(std::clamp(current, 0, count - 1));
}

namespace {

CFrameWnd* ActiveChild() {
  auto* main = dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd());
  return main != nullptr ? main->MDIGetActive() : nullptr;
}

}  // namespace

void CSizeToolBar::FillSizes() {
  const auto* source = dynamic_cast<CSizeTabSource*>(ActiveChild());
  FillSizes(source != nullptr ? source->GetSizeTabs() : nullptr);
}

void CSizeToolBar::SelectSize(int index) {
  if (m_combo.GetSafeHwnd() != nullptr) m_combo.SetCurSel(index);
}

// The combo box is created without sorting, so the picked index is also the tab's index.
void CSizeToolBar::OnSizeChosen() {
  if (CFrameWnd* child = ActiveChild()) child->SendMessage(WM_SIZE_PICKED, static_cast<WPARAM>(m_combo.GetCurSel()), 0);
}
