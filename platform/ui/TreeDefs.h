// The tree control's further messages, flags and structures: item images, the
// visible-order walk, hit testing, sorting with a callback, label editing and the
// drag notifications. Apart from DlgDefs.h so that only the trees' users see them.
#pragma once
#include "platform/ui/DlgDefs.h"

class CImageList;

inline constexpr DWORD TVS_EDITLABELS = 0x8;
inline constexpr DWORD TVS_DISABLEDRAGDROP = 0x10;

inline constexpr UINT TVIF_IMAGE = 0x2;
inline constexpr UINT TVIF_SELECTEDIMAGE = 0x20;
// The caret, as the multi-selection views address it through an item's state.
inline constexpr UINT TVIS_FOCUSED = 0x1;
inline constexpr UINT TVIS_DROPHILITED = 0x8;

inline constexpr UINT TVGN_FIRSTVISIBLE = 0x5;
inline constexpr UINT TVGN_NEXTVISIBLE = 0x6;
inline constexpr UINT TVGN_PREVIOUSVISIBLE = 0x7;
inline constexpr UINT TVGN_DROPHILITE = 0x8;

inline constexpr UINT TVSIL_NORMAL = 0;

inline constexpr UINT TVM_SETIMAGELIST = 0x1109;   // lParam: CImageList*, or null
inline constexpr UINT TVM_EDITLABEL = 0x110E;      // lParam: the item; answers the edit's window
inline constexpr UINT TVM_GETEDITCONTROL = 0x110F;
inline constexpr UINT TVM_HITTEST = 0x1111;        // lParam: TVHITTESTINFO*
inline constexpr UINT TVM_ENSUREVISIBLE = 0x1114;  // lParam: the item; parents expanded, rows scrolled
// The tree's scroll positions (wParam SB_HORZ: pixels, SB_VERT: rows), which the
// window's own scroll bars hold where the system draws them.
inline constexpr UINT TVM_GETSCROLLPOS = 0x11F0;
inline constexpr int SB_HORZ = 0;
inline constexpr int SB_VERT = 1;
inline constexpr UINT TVM_SORTCHILDRENCB = 0x1115; // lParam: TVSORTCB*
inline constexpr UINT TVM_ENDEDITLABELNOW = 0x1116; // wParam: nonzero cancels

inline constexpr UINT TVN_BEGINDRAG = static_cast<UINT>(-407);
inline constexpr UINT TVN_BEGINRDRAG = static_cast<UINT>(-408);
inline constexpr UINT TVN_BEGINLABELEDIT = static_cast<UINT>(-410);
inline constexpr UINT TVN_ENDLABELEDIT = static_cast<UINT>(-411);

inline constexpr UINT TVHT_NOWHERE = 0x1;
inline constexpr UINT TVHT_ONITEMICON = 0x2;
inline constexpr UINT TVHT_ONITEMLABEL = 0x4;
inline constexpr UINT TVHT_ONITEMINDENT = 0x8;
inline constexpr UINT TVHT_ONITEMBUTTON = 0x10;
inline constexpr UINT TVHT_ONITEMRIGHT = 0x20;
inline constexpr UINT TVHT_ONITEMSTATEICON = 0x40;
inline constexpr UINT TVHT_ONITEM = TVHT_ONITEMICON | TVHT_ONITEMLABEL | TVHT_ONITEMSTATEICON;
inline constexpr UINT TVHT_ABOVE = 0x100;
inline constexpr UINT TVHT_BELOW = 0x200;
inline constexpr UINT TVHT_TORIGHT = 0x400;
inline constexpr UINT TVHT_TOLEFT = 0x800;

struct TVHITTESTINFO {
  POINT pt;
  UINT flags;
  HTREEITEM hItem;
};

// Negative when the first item goes before the second.
using PFNTVCOMPARE = int (*)(LPARAM first, LPARAM second, LPARAM sortParam);
struct TVSORTCB {
  HTREEITEM hParent;
  PFNTVCOMPARE lpfnCompare;
  LPARAM lParam;
};

// TVN_BEGINLABELEDIT (a nonzero answer refuses) and TVN_ENDLABELEDIT (pszText null
// when editing was cancelled; a nonzero answer takes the new text as the label).
struct NMTVDISPINFO {
  NMHDR hdr;
  TVITEM item;
};
