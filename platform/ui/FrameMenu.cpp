// The frame's part in menus: update handlers run for each item before a popup opens,
// the prompt of the hovered command goes to the message bar, accelerators load.
#include <string>

#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Frame.h"

BOOL CFrameWnd::LoadAccelTable(UINT id) {
  if (m_hAccelTable) return FALSE;  // loaded once
  m_hAccelTable = ::LoadAccelerators(nullptr, id);
  return m_hAccelTable != nullptr;
}

void CFrameWnd::OnInitMenuPopup(CMenu* popup, UINT, BOOL sysMenu) {
  if (sysMenu || !popup) return;
  CMenuCmdUI state;
  state.m_pMenu = popup;
  state.m_nIndexMax = popup->GetMenuItemCount();
  for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; ++state.m_nIndex) {
    state.m_nID = popup->GetMenuItemID(static_cast<int>(state.m_nIndex));
    if (state.m_nID == 0) continue;  // a separator
    if (state.m_nID == static_cast<UINT>(-1)) {
      // A popup item is updated for its first item's command, never disabled for
      // want of a handler.
      CMenu* sub = popup->GetSubMenu(static_cast<int>(state.m_nIndex));
      if (!sub) continue;
      state.m_nID = sub->GetMenuItemID(0);
      if (state.m_nID == 0 || state.m_nID == static_cast<UINT>(-1)) continue;
      state.m_pSubMenu = sub;
      state.DoUpdate(this, FALSE);
      state.m_pSubMenu = nullptr;
    } else {
      state.DoUpdate(this, m_bAutoMenuEnable && state.m_nID < 0xF000);
    }
    // A handler may have added or removed items: go on from where this one is now.
    UINT count = popup->GetMenuItemCount();
    if (count < state.m_nIndexMax) {
      state.m_nIndex -= (state.m_nIndexMax - count);
      while (state.m_nIndex < count && popup->GetMenuItemID(static_cast<int>(state.m_nIndex)) == state.m_nID) {
        ++state.m_nIndex;
      }
    }
    state.m_nIndexMax = count;
  }
}

void CFrameWnd::OnMenuSelect(UINT itemID, UINT flags, HMENU sysMenu) {
  if (flags == 0xFFFF && sysMenu == nullptr) {
    // The menu closed: back to the idle prompt.
    m_nIDTracking = AFX_IDS_IDLEMESSAGE;
  } else if (itemID == 0 || (flags & (MF_SEPARATOR | MF_POPUP))) {
    m_nIDTracking = 0;
  } else {
    m_nIDTracking = itemID;
  }
  if (m_nIDTracking != m_nIDLastMessage) SendMessage(WM_SETMESSAGESTRING, m_nIDTracking, 0);
}
