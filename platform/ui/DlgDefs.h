// The messages, styles and notification codes of dialogs and controls, with the values
// Windows gives them (callers compare and store these numbers), and the structures
// controls hand to their parents.
#pragma once
#include "platform/gdi/GdiTypes.h"
#include "platform/sys/MessageBox.h"
#include "platform/ui/WinDefs.h"

// ---- dialog messages and the dialog code a control answers WM_GETDLGCODE with
inline constexpr UINT WM_SETFONT = 0x0030;
inline constexpr UINT WM_GETFONT = 0x0031;
inline constexpr UINT WM_DRAWITEM = 0x002B;
inline constexpr UINT WM_MEASUREITEM = 0x002C;
inline constexpr UINT WM_NEXTDLGCTL = 0x0028;
inline constexpr UINT WM_GETDLGCODE = 0x0087;
inline constexpr UINT WM_CTLCOLORSTATIC = 0x0138;
// Numbers from WM_USER on belong to the class they are sent to: WM_USER + 1 is DM_SETDEFID for a
// dialog, PBM_SETRANGE for a progress bar, TBM_GETRANGEMIN for a slider and TTM_ACTIVATE for a
// tool tip. Know the window's class before sending one.
inline constexpr UINT DM_GETDEFID = WM_USER + 0;
inline constexpr UINT DM_SETDEFID = WM_USER + 1;
// Stands in the high word of DM_GETDEFID's answer with the id in the low word, so that "no default
// button" (0) differs from a real id: button 1 is answered as 0x534B0001.
inline constexpr UINT DC_HASDEFID = 0x534B;

// The DLGC values are bits that a control joins in one answer; a default push button gives
// DLGC_BUTTON | DLGC_DEFPUSHBUTTON, 0x2010. Test them with &, not ==.
inline constexpr UINT DLGC_WANTARROWS = 0x0001;
inline constexpr UINT DLGC_WANTTAB = 0x0002;
inline constexpr UINT DLGC_WANTALLKEYS = 0x0004;
// The same bit as DLGC_WANTALLKEYS, so the two cannot be told apart in an answer.
inline constexpr UINT DLGC_WANTMESSAGE = 0x0004;
// Marks a control whose text can be selected with EM_SETSEL, as an edit's is when Tab reaches it.
inline constexpr UINT DLGC_HASSETSEL = 0x0008;
inline constexpr UINT DLGC_DEFPUSHBUTTON = 0x0010;
inline constexpr UINT DLGC_UNDEFPUSHBUTTON = 0x0020;
inline constexpr UINT DLGC_RADIOBUTTON = 0x0040;
inline constexpr UINT DLGC_WANTCHARS = 0x0080;
inline constexpr UINT DLGC_STATIC = 0x0100;
inline constexpr UINT DLGC_BUTTON = 0x2000;

// Starts a group: it runs from a control with this bit up to the next one that has it, in creation
// order. The order of a template's control lines therefore decides what the arrow keys go through.
inline constexpr DWORD WS_GROUP = 0x00020000;
inline constexpr DWORD WS_TABSTOP = 0x00010000;
inline constexpr DWORD WS_EX_DLGMODALFRAME = 0x00000001;
// Extended styles are a separate word: this value equals WS_TABSTOP and WS_EX_STATICEDGE equals
// WS_GROUP, so putting one into the plain style would quietly set the other.
inline constexpr DWORD WS_EX_CONTROLPARENT = 0x00010000;
inline constexpr DWORD WS_EX_STATICEDGE = 0x00020000;
// The low 16 bits of a style belong to the window class. 0x80 is this frame on a dialog,
// ES_AUTOHSCROLL on an edit and UDS_NOTHOUSANDS on an up-down.
inline constexpr DWORD DS_MODALFRAME = 0x80;
inline constexpr DWORD DS_SETFONT = 0x40;
inline constexpr DWORD DS_CENTER = 0x0800;
inline constexpr DWORD DS_CONTROL = 0x0400;

// ---- static
inline constexpr DWORD SS_LEFT = 0x0;
inline constexpr DWORD SS_CENTER = 0x1;
inline constexpr DWORD SS_RIGHT = 0x2;
// The static types up to SS_ETCHEDFRAME are numbers and not bits: 3 is an icon, not centred plus
// right-aligned.
inline constexpr DWORD SS_ICON = 0x3;
inline constexpr DWORD SS_BLACKRECT = 0x4;
inline constexpr DWORD SS_GRAYRECT = 0x5;
inline constexpr DWORD SS_BLACKFRAME = 0x7;
inline constexpr DWORD SS_GRAYFRAME = 0x8;
inline constexpr DWORD SS_OWNERDRAW = 0xD;
inline constexpr DWORD SS_ETCHEDFRAME = 0x12;
// Mask before comparing a type: a sunken etched frame has 0x1012, and & 0x1F leaves 0x12. The
// flags from SS_NOTIFY up lie outside the mask.
inline constexpr DWORD SS_TYPEMASK = 0x1F;
inline constexpr DWORD SS_NOTIFY = 0x100;
inline constexpr DWORD SS_CENTERIMAGE = 0x200;
inline constexpr DWORD SS_SUNKEN = 0x1000;
// Codes of this kind come in the high word of WM_COMMAND's wParam with the control's id in the low
// word.
inline constexpr WORD STN_CLICKED = 0;
inline constexpr WORD STN_DBLCLK = 1;

// ---- button
inline constexpr DWORD BS_PUSHBUTTON = 0x0;
inline constexpr DWORD BS_DEFPUSHBUTTON = 0x1;
inline constexpr DWORD BS_CHECKBOX = 0x2;
inline constexpr DWORD BS_AUTOCHECKBOX = 0x3;
inline constexpr DWORD BS_RADIOBUTTON = 0x4;
inline constexpr DWORD BS_3STATE = 0x5;
inline constexpr DWORD BS_AUTO3STATE = 0x6;
inline constexpr DWORD BS_GROUPBOX = 0x7;
inline constexpr DWORD BS_AUTORADIOBUTTON = 0x9;
inline constexpr DWORD BS_OWNERDRAW = 0xB;
// Button types are numbers too. BS_AUTORADIOBUTTON is 9 (8 + 1), so a test with & BS_DEFPUSHBUTTON
// would take it for a default button; mask with 0xF and compare.
inline constexpr DWORD BS_TYPEMASK = 0xF;
// Lies above the type mask, so an automatic check box with its text on the left is 0x23 and still
// masks to 3.
inline constexpr DWORD BS_LEFTTEXT = 0x20;
inline constexpr DWORD BS_NOTIFY = 0x4000;
inline constexpr UINT BM_GETCHECK = 0x00F0;
inline constexpr UINT BM_SETCHECK = 0x00F1;
inline constexpr UINT BM_GETSTATE = 0x00F2;
inline constexpr UINT BM_SETSTATE = 0x00F3;
inline constexpr UINT BM_SETSTYLE = 0x00F4;
inline constexpr UINT BM_CLICK = 0x00F5;
inline constexpr int BST_UNCHECKED = 0;
inline constexpr int BST_CHECKED = 1;
inline constexpr int BST_INDETERMINATE = 2;
// BST_PUSHED and BST_FOCUS are bits added to the check state in BM_GETSTATE's answer: a checked
// button with the focus gives 1 + 8 = 9. Take & 3 to get the check state back.
inline constexpr int BST_PUSHED = 4;
inline constexpr int BST_FOCUS = 8;
inline constexpr WORD BN_DOUBLECLICKED = 5;
inline constexpr WORD BN_SETFOCUS = 6;
inline constexpr WORD BN_KILLFOCUS = 7;

// ---- edit
inline constexpr DWORD ES_LEFT = 0x0;
inline constexpr DWORD ES_CENTER = 0x1;
inline constexpr DWORD ES_RIGHT = 0x2;
inline constexpr DWORD ES_MULTILINE = 0x4;
inline constexpr DWORD ES_UPPERCASE = 0x8;
inline constexpr DWORD ES_LOWERCASE = 0x10;
inline constexpr DWORD ES_PASSWORD = 0x20;
// The template word multiline sets this together with ES_MULTILINE. With the edit kind's own
// ES_AUTOHSCROLL the low byte becomes 0xC4.
inline constexpr DWORD ES_AUTOVSCROLL = 0x40;
inline constexpr DWORD ES_AUTOHSCROLL = 0x80;
inline constexpr DWORD ES_NOHIDESEL = 0x100;
inline constexpr DWORD ES_READONLY = 0x800;
inline constexpr DWORD ES_WANTRETURN = 0x1000;
inline constexpr DWORD ES_NUMBER = 0x2000;
inline constexpr UINT EM_GETSEL = 0x00B0;
// wParam is the start and lParam the end of the selection; 0 and -1 select the whole text.
inline constexpr UINT EM_SETSEL = 0x00B1;
inline constexpr UINT EM_GETMODIFY = 0x00B8;
inline constexpr UINT EM_SETMODIFY = 0x00B9;
inline constexpr UINT EM_GETLINECOUNT = 0x00BA;
inline constexpr UINT EM_LINEINDEX = 0x00BB;
inline constexpr UINT EM_LINELENGTH = 0x00C1;
inline constexpr UINT EM_REPLACESEL = 0x00C2;
inline constexpr UINT EM_GETLINE = 0x00C4;
inline constexpr UINT EM_LIMITTEXT = 0x00C5;
inline constexpr UINT EM_LINEFROMCHAR = 0x00C9;
inline constexpr UINT EM_SETPASSWORDCHAR = 0x00CC;
inline constexpr UINT EM_SETREADONLY = 0x00CF;
inline constexpr UINT EM_GETLIMITTEXT = 0x00D5;
// Edit codes begin at 0x100 and so stay clear of the small codes of buttons, list boxes and combo
// boxes, which overlap one another.
inline constexpr WORD EN_SETFOCUS = 0x0100;
inline constexpr WORD EN_KILLFOCUS = 0x0200;
inline constexpr WORD EN_CHANGE = 0x0300;
inline constexpr WORD EN_UPDATE = 0x0400;
inline constexpr WORD EN_MAXTEXT = 0x0501;

// ---- list box
inline constexpr DWORD LBS_NOTIFY = 0x1;
inline constexpr DWORD LBS_SORT = 0x2;
inline constexpr DWORD LBS_MULTIPLESEL = 0x8;
inline constexpr DWORD LBS_EXTENDEDSEL = 0x800;
// LBS_NOTIFY | LBS_SORT (3) with the window styles for a border (0x00800000) and a vertical scroll
// bar (0x00200000).
inline constexpr DWORD LBS_STANDARD = 0x00A00003;
inline constexpr UINT LB_ADDSTRING = 0x0180;
inline constexpr UINT LB_INSERTSTRING = 0x0181;
inline constexpr UINT LB_DELETESTRING = 0x0182;
inline constexpr UINT LB_RESETCONTENT = 0x0184;
inline constexpr UINT LB_SETSEL = 0x0185;
inline constexpr UINT LB_SETCURSEL = 0x0186;
inline constexpr UINT LB_GETSEL = 0x0187;
inline constexpr UINT LB_GETCURSEL = 0x0188;
inline constexpr UINT LB_GETTEXT = 0x0189;
inline constexpr UINT LB_GETTEXTLEN = 0x018A;
inline constexpr UINT LB_GETCOUNT = 0x018B;
inline constexpr UINT LB_SELECTSTRING = 0x018C;
inline constexpr UINT LB_GETTOPINDEX = 0x018E;
inline constexpr UINT LB_FINDSTRING = 0x018F;
inline constexpr UINT LB_GETSELCOUNT = 0x0190;
inline constexpr UINT LB_GETSELITEMS = 0x0191;
inline constexpr UINT LB_SETTOPINDEX = 0x0197;
inline constexpr UINT LB_GETITEMDATA = 0x0199;
inline constexpr UINT LB_SETITEMDATA = 0x019A;
inline constexpr UINT LB_GETITEMRECT = 0x0198;
inline constexpr UINT LB_FINDSTRINGEXACT = 0x01A2;
// Also the answer of LB_GETCURSEL when nothing is selected, so check for it before using the
// answer as an index. Compare it as a signed number.
inline constexpr int LB_ERR = -1;
inline constexpr WORD LBN_SELCHANGE = 1;
inline constexpr WORD LBN_DBLCLK = 2;
// The same numbers mean other things for a combo box: 4 is focus gained here but CBN_KILLFOCUS
// there, and 5 is focus lost here but CBN_EDITCHANGE there. A handler must go by the control's id
// or class, not by the code alone.
inline constexpr WORD LBN_SETFOCUS = 4;
inline constexpr WORD LBN_KILLFOCUS = 5;

// ---- combo box
inline constexpr DWORD CBS_SIMPLE = 0x1;
inline constexpr DWORD CBS_DROPDOWN = 0x2;
// The combo types are the numbers 1 to 3 in the two low bits. style & CBS_DROPDOWN is true for
// this one as well, so compare style & 3 instead.
inline constexpr DWORD CBS_DROPDOWNLIST = 0x3;
inline constexpr DWORD CBS_AUTOHSCROLL = 0x40;
inline constexpr DWORD CBS_SORT = 0x100;
inline constexpr UINT CB_GETEDITSEL = 0x0140;
inline constexpr UINT CB_LIMITTEXT = 0x0141;
inline constexpr UINT CB_SETEDITSEL = 0x0142;
inline constexpr UINT CB_ADDSTRING = 0x0143;
inline constexpr UINT CB_DELETESTRING = 0x0144;
inline constexpr UINT CB_GETCOUNT = 0x0146;
inline constexpr UINT CB_GETCURSEL = 0x0147;
inline constexpr UINT CB_GETLBTEXT = 0x0148;
inline constexpr UINT CB_GETLBTEXTLEN = 0x0149;
inline constexpr UINT CB_INSERTSTRING = 0x014A;
inline constexpr UINT CB_RESETCONTENT = 0x014B;
inline constexpr UINT CB_FINDSTRING = 0x014C;
inline constexpr UINT CB_SELECTSTRING = 0x014D;
inline constexpr UINT CB_SETCURSEL = 0x014E;
inline constexpr UINT CB_SHOWDROPDOWN = 0x014F;
inline constexpr UINT CB_GETITEMDATA = 0x0150;
inline constexpr UINT CB_SETITEMDATA = 0x0151;
inline constexpr UINT CB_GETDROPPEDSTATE = 0x0157;
inline constexpr UINT CB_FINDSTRINGEXACT = 0x0158;
inline constexpr int CB_ERR = -1;
inline constexpr WORD CBN_SELCHANGE = 1;
inline constexpr WORD CBN_DBLCLK = 2;
inline constexpr WORD CBN_SETFOCUS = 3;
inline constexpr WORD CBN_KILLFOCUS = 4;
inline constexpr WORD CBN_EDITCHANGE = 5;
inline constexpr WORD CBN_EDITUPDATE = 6;
inline constexpr WORD CBN_DROPDOWN = 7;
inline constexpr WORD CBN_CLOSEUP = 8;
inline constexpr WORD CBN_SELENDOK = 9;

// ---- scroll bar control (the scroll codes are in WinDefs.h)
inline constexpr DWORD SBS_HORZ = 0x0;
// Not the slider's value: TBS_VERT is 2, which is why the template word vert has to look at the
// class.
inline constexpr DWORD SBS_VERT = 0x1;
inline constexpr UINT SBM_SETPOS = 0x00E0;
inline constexpr UINT SBM_GETPOS = 0x00E1;
inline constexpr UINT SBM_SETRANGE = 0x00E2;
inline constexpr UINT SBM_GETRANGE = 0x00E3;
inline constexpr UINT SBM_SETSCROLLINFO = 0x00E9;  // lParam SCROLLINFO*, wParam redraw; the position
inline constexpr UINT SBM_GETSCROLLINFO = 0x00EA;  // lParam SCROLLINFO*; TRUE
// What a SCROLLINFO's mask names.
inline constexpr UINT SIF_RANGE = 0x1;
inline constexpr UINT SIF_PAGE = 0x2;
inline constexpr UINT SIF_POS = 0x4;
inline constexpr UINT SIF_TRACKPOS = 0x10;
// Comes to 0x17; bit 0x8 is not part of it.
inline constexpr UINT SIF_ALL = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS;
// A scroll bar's range, page and position in one record (seven 32-bit fields).
struct SCROLLINFO {
  // Seven fields of four bytes make 28. A fresh record has its size filled in, but its mask is 0
  // and so names no field until the caller sets it.
  UINT cbSize = sizeof(SCROLLINFO);
  UINT fMask = 0;
  int nMin = 0;
  int nMax = 0;
  // The page counts toward the range: with nMin 0, nMax 99 and nPage 10 the highest position is 99
  // - 10 + 1 = 90.
  UINT nPage = 0;
  int nPos = 0;
  // The thumb's position during a drag, as opposed to nPos, the position last set.
  int nTrackPos = 0;
};

// ---- common control notifications (WM_NOTIFY codes are negative numbers)
inline constexpr UINT NM_CLICK = static_cast<UINT>(-2);
inline constexpr UINT NM_DBLCLK = static_cast<UINT>(-3);
inline constexpr UINT NM_RCLICK = static_cast<UINT>(-5);
inline constexpr UINT NM_SETFOCUS = static_cast<UINT>(-7);
inline constexpr UINT NM_KILLFOCUS = static_cast<UINT>(-8);

// ---- up-down
inline constexpr DWORD UDS_WRAP = 0x1;
inline constexpr DWORD UDS_SETBUDDYINT = 0x2;
inline constexpr DWORD UDS_ALIGNRIGHT = 0x4;
inline constexpr DWORD UDS_ALIGNLEFT = 0x8;
// The buddy is the control just before the up-down in creation order, so in a template the updown
// line has to follow the line of the control it serves.
inline constexpr DWORD UDS_AUTOBUDDY = 0x10;
inline constexpr DWORD UDS_ARROWKEYS = 0x20;
inline constexpr DWORD UDS_HORZ = 0x40;
inline constexpr DWORD UDS_NOTHOUSANDS = 0x80;
// Packs both ends into lParam as 16-bit words, the upper end in the low word: 0 to 100 is
// 0x00000064. PBM_SETRANGE packs them the other way round. Ends that do not fit 16 bits need
// UDM_SETRANGE32.
inline constexpr UINT UDM_SETRANGE = WM_USER + 101;
inline constexpr UINT UDM_GETRANGE = WM_USER + 102;
inline constexpr UINT UDM_SETPOS = WM_USER + 103;
inline constexpr UINT UDM_GETPOS = WM_USER + 104;
inline constexpr UINT UDM_SETBUDDY = WM_USER + 105;
inline constexpr UINT UDM_GETBUDDY = WM_USER + 106;
inline constexpr UINT UDM_SETRANGE32 = WM_USER + 111;
inline constexpr UINT UDM_GETRANGE32 = WM_USER + 112;
inline constexpr UINT UDM_SETPOS32 = WM_USER + 113;
inline constexpr UINT UDM_GETPOS32 = WM_USER + 114;
inline constexpr UINT UDN_DELTAPOS = static_cast<UINT>(-722);
// Comes with UDN_DELTAPOS before the position changes: iPos 5 with iDelta 1 announces 6. A nonzero
// answer stops the change.
struct NMUPDOWN {
  // First in the record, as in the other NM structures here, so that WM_NOTIFY's lParam can be
  // read as an NMHDR and, once the code is known, as the full structure.
  NMHDR hdr;
  int iPos;
  int iDelta;
};
using NM_UPDOWN = NMUPDOWN;

// ---- progress bar
inline constexpr UINT PBM_SETRANGE = WM_USER + 1;
inline constexpr UINT PBM_SETPOS = WM_USER + 2;
inline constexpr UINT PBM_DELTAPOS = WM_USER + 3;
inline constexpr UINT PBM_SETSTEP = WM_USER + 4;
inline constexpr UINT PBM_STEPIT = WM_USER + 5;
inline constexpr UINT PBM_SETRANGE32 = WM_USER + 6;
inline constexpr UINT PBM_GETRANGE = WM_USER + 7;
inline constexpr UINT PBM_GETPOS = WM_USER + 8;

// ---- slider (track bar)
inline constexpr DWORD TBS_HORZ = 0x0;
inline constexpr DWORD TBS_VERT = 0x2;
inline constexpr UINT TBM_GETPOS = WM_USER;
inline constexpr UINT TBM_GETRANGEMIN = WM_USER + 1;
inline constexpr UINT TBM_GETRANGEMAX = WM_USER + 2;
inline constexpr UINT TBM_SETPOS = WM_USER + 5;
// Packed as for the progress bar, minimum low and maximum high; TBM_SETRANGEMIN and
// TBM_SETRANGEMAX take one full number each.
inline constexpr UINT TBM_SETRANGE = WM_USER + 6;
inline constexpr UINT TBM_SETRANGEMIN = WM_USER + 7;
inline constexpr UINT TBM_SETRANGEMAX = WM_USER + 8;
inline constexpr UINT TBM_SETPAGESIZE = WM_USER + 21;
inline constexpr UINT TBM_SETLINESIZE = WM_USER + 23;
// These equal the scroll bar codes and come in the low word of WM_HSCROLL or WM_VSCROLL. Just the
// two thumb codes carry the position in the high word; for the others ask with TBM_GETPOS.
inline constexpr WORD TB_LINEUP = 0;
inline constexpr WORD TB_LINEDOWN = 1;
inline constexpr WORD TB_PAGEUP = 2;
inline constexpr WORD TB_PAGEDOWN = 3;
inline constexpr WORD TB_THUMBPOSITION = 4;
inline constexpr WORD TB_THUMBTRACK = 5;
inline constexpr WORD TB_TOP = 6;
inline constexpr WORD TB_BOTTOM = 7;
inline constexpr WORD TB_ENDTRACK = 8;

// ---- tab control
inline constexpr UINT TCIF_TEXT = 0x1;
// The flag values differ between the controls: "param" is 0x8 here but 0x4 for list and tree
// views, where 0x8 means state.
inline constexpr UINT TCIF_PARAM = 0x8;
struct TCITEM {
  // Names the fields that count, as in the list and tree view records below; fields outside the
  // mask are not to be relied on.
  UINT mask;
  DWORD dwState;
  DWORD dwStateMask;
  char* pszText;
  // The size of the pszText buffer when a text is fetched; it has no part in setting one.
  int cchTextMax;
  int iImage;
  LPARAM lParam;
};
inline constexpr UINT TCM_GETITEMCOUNT = 0x1304;
inline constexpr UINT TCM_GETITEM = 0x1305;
inline constexpr UINT TCM_SETITEM = 0x1306;
inline constexpr UINT TCM_INSERTITEM = 0x1307;
inline constexpr UINT TCM_DELETEITEM = 0x1308;
inline constexpr UINT TCM_DELETEALLITEMS = 0x1309;
inline constexpr UINT TCM_GETITEMRECT = 0x130A;
inline constexpr UINT TCM_GETCURSEL = 0x130B;
inline constexpr UINT TCM_SETCURSEL = 0x130C;
// With wParam TRUE it turns a page area into the control's outer rectangle, with FALSE the outer
// rectangle into the page area.
inline constexpr UINT TCM_ADJUSTRECT = 0x1328;
inline constexpr UINT TCN_SELCHANGE = static_cast<UINT>(-551);
// Sent before the switch, where a TRUE answer keeps the current tab; TCN_SELCHANGE follows after
// it.
inline constexpr UINT TCN_SELCHANGING = static_cast<UINT>(-552);

// ---- list view (report mode)
inline constexpr DWORD LVS_REPORT = 0x1;
inline constexpr DWORD LVS_SINGLESEL = 0x4;
inline constexpr DWORD LVS_SHOWSELALWAYS = 0x8;
inline constexpr DWORD LVS_TYPEMASK = 0x3;         // the view: LVS_REPORT is the one we draw
inline constexpr DWORD LVS_OWNERDRAWFIXED = 0x400;  // rows drawn by the owner (WM_DRAWITEM)
inline constexpr DWORD LVS_EX_GRIDLINES = 0x1;
inline constexpr DWORD LVS_EX_FULLROWSELECT = 0x20;
inline constexpr DWORD LVS_EX_FLATSB = 0x100;  // flat scroll bars: accepted, drawn as ours always are
inline constexpr UINT LVIF_TEXT = 0x1;
inline constexpr UINT LVIF_IMAGE = 0x2;
inline constexpr UINT LVIF_PARAM = 0x4;
inline constexpr UINT LVIF_STATE = 0x8;
inline constexpr UINT LVIS_FOCUSED = 0x1;
inline constexpr UINT LVIS_SELECTED = 0x2;
inline constexpr UINT LVIS_DROPHILITED = 0x8;
inline constexpr UINT LVIS_OVERLAYMASK = 0xF00;
// Four bits, 12 to 15, that hold a number and not flags; shift right by 12 to read it.
inline constexpr UINT LVIS_STATEIMAGEMASK = 0xF000;
// Index 2 gives 0x2000. The state images count from 1, as 0 means none, and an index above 15
// would run out of LVIS_STATEIMAGEMASK.
constexpr UINT INDEXTOSTATEIMAGEMASK(UINT i) { return i << 12; }
// Parts of an item's rectangle (LVM_GETITEMRECT, asked for in the rectangle's left).
inline constexpr int LVIR_BOUNDS = 0;
inline constexpr int LVIR_ICON = 1;
inline constexpr int LVIR_LABEL = 2;
// Image lists of a list view (LVM_SETIMAGELIST).
inline constexpr int LVSIL_NORMAL = 0;
inline constexpr int LVSIL_SMALL = 1;
inline constexpr int LVSIL_STATE = 2;
inline constexpr UINT LVNI_ALL = 0x0;
inline constexpr UINT LVNI_FOCUSED = 0x1;
// To go through the selected rows, start LVM_GETNEXTITEM at -1 with this flag and pass each answer
// back in until it is -1.
inline constexpr UINT LVNI_SELECTED = 0x2;
inline constexpr UINT LVCF_FMT = 0x1;
inline constexpr UINT LVCF_WIDTH = 0x2;
inline constexpr UINT LVCF_TEXT = 0x4;
inline constexpr int LVCFMT_LEFT = 0;
inline constexpr int LVCFMT_RIGHT = 1;
inline constexpr int LVCFMT_CENTER = 2;
// Left, right and centre are the numbers 0 to 2 in two bits, so mask a column's format before
// comparing.
inline constexpr int LVCFMT_JUSTIFYMASK = 0x3;
struct LVITEM {
  UINT mask;
  int iItem;
  int iSubItem;
  UINT state;
  // Chooses which bits of `state` are taken. State 2 with mask 2 selects a row and leaves its
  // focus alone; state 0 with mask 2 deselects it.
  UINT stateMask;
  char* pszText;
  int cchTextMax;
  int iImage;
  LPARAM lParam;
};
struct LVCOLUMN {
  UINT mask;
  int fmt;
  int cx;
  char* pszText;
  int cchTextMax;
  int iSubItem;
};
struct NMLISTVIEW {
  NMHDR hdr;
  int iItem;
  int iSubItem;
  UINT uNewState;
  UINT uOldState;
  // Tells what changed in LVIF bits. For LVIF_STATE compare the two states: old 0 and new 3 means
  // the row gained both focus and selection, and (new ^ old) & LVIS_SELECTED shows whether the
  // selection changed at all.
  UINT uChanged;
  POINT ptAction;
  LPARAM lParam;
};
// Has the fields of NMLISTVIEW in the same order with the key flags added at the end. iItem is -1
// when the click hit no row.
struct NMITEMACTIVATE {
  NMHDR hdr;
  int iItem;
  int iSubItem;
  UINT uNewState;
  UINT uOldState;
  UINT uChanged;
  POINT ptAction;
  LPARAM lParam;
  UINT uKeyFlags;
};
inline constexpr UINT LVM_GETITEMCOUNT = 0x1004;
inline constexpr UINT LVM_GETITEMRECT = 0x100E;
inline constexpr UINT LVM_DELETEITEM = 0x1008;
inline constexpr UINT LVM_DELETEALLITEMS = 0x1009;
inline constexpr UINT LVM_GETNEXTITEM = 0x100C;
// wParam is the row, and -1 means every row, which is the short way to clear a selection.
inline constexpr UINT LVM_SETITEMSTATE = 0x102B;
inline constexpr UINT LVM_GETITEMSTATE = 0x102C;
inline constexpr UINT LVM_GETITEMTEXT = 0x102D;
inline constexpr UINT LVM_SETITEMTEXT = 0x102E;
inline constexpr UINT LVM_GETSELECTEDCOUNT = 0x1032;
inline constexpr UINT LVM_GETITEM = 0x1005;
inline constexpr UINT LVM_SETITEM = 0x1006;
inline constexpr UINT LVM_INSERTITEM = 0x1007;
inline constexpr UINT LVM_INSERTCOLUMN = 0x101B;
inline constexpr UINT LVM_DELETECOLUMN = 0x101C;
inline constexpr UINT LVM_GETCOLUMNWIDTH = 0x101D;
inline constexpr UINT LVM_GETCOLUMN = 0x1019;
inline constexpr UINT LVM_GETIMAGELIST = 0x1002;
inline constexpr UINT LVM_SETIMAGELIST = 0x1003;
inline constexpr UINT LVM_SETEXTENDEDLISTVIEWSTYLE = 0x1036;  // wParam the bits to change (0: all)
inline constexpr UINT LVM_GETEXTENDEDLISTVIEWSTYLE = 0x1037;
// Sent before the change, and a TRUE answer refuses it; LVN_ITEMCHANGED reports it afterwards.
inline constexpr UINT LVN_ITEMCHANGING = static_cast<UINT>(-100);
inline constexpr UINT LVN_ITEMCHANGED = static_cast<UINT>(-101);
inline constexpr UINT LVN_KEYDOWN = static_cast<UINT>(-155);
inline constexpr UINT LVN_ITEMACTIVATE = static_cast<UINT>(-114);
struct NMLVKEYDOWN {
  NMHDR hdr;
  WORD wVKey;
  UINT flags;
};

// ---- tree view
struct HTREEITEM__;
using HTREEITEM = HTREEITEM__*;
// Marker values in place of real handles, never to be dereferenced. The step through intptr_t
// extends the sign to the pointer's width. A reinterpret_cast is not allowed in a constant
// expression, hence const here and not constexpr.
inline HTREEITEM const TVI_ROOT = reinterpret_cast<HTREEITEM>(static_cast<std::intptr_t>(-0x10000));
// This one and the next two go into hInsertAfter and say where among its siblings an item lands;
// TVI_ROOT goes into hParent.
inline HTREEITEM const TVI_FIRST = reinterpret_cast<HTREEITEM>(static_cast<std::intptr_t>(-0x0FFFF));
inline HTREEITEM const TVI_LAST = reinterpret_cast<HTREEITEM>(static_cast<std::intptr_t>(-0x0FFFE));
inline HTREEITEM const TVI_SORT = reinterpret_cast<HTREEITEM>(static_cast<std::intptr_t>(-0x0FFFD));
inline constexpr DWORD TVS_HASBUTTONS = 0x1;
inline constexpr DWORD TVS_HASLINES = 0x2;
inline constexpr DWORD TVS_LINESATROOT = 0x4;
inline constexpr DWORD TVS_SHOWSELALWAYS = 0x20;
inline constexpr UINT TVIF_TEXT = 0x1;
inline constexpr UINT TVIF_PARAM = 0x4;
inline constexpr UINT TVIF_STATE = 0x8;
inline constexpr UINT TVIF_HANDLE = 0x10;
inline constexpr UINT TVIS_SELECTED = 0x2;
inline constexpr UINT TVIS_EXPANDED = 0x20;
inline constexpr UINT TVE_COLLAPSE = 0x1;
inline constexpr UINT TVE_EXPAND = 0x2;
// Equal to TVE_COLLAPSE | TVE_EXPAND, so compare the action as a number: a test with & would see a
// toggle as both.
inline constexpr UINT TVE_TOGGLE = 0x3;
inline constexpr UINT TVGN_ROOT = 0x0;
inline constexpr UINT TVGN_NEXT = 0x1;
inline constexpr UINT TVGN_PREVIOUS = 0x2;
inline constexpr UINT TVGN_PARENT = 0x3;
inline constexpr UINT TVGN_CHILD = 0x4;
// The selected item. TVM_GETNEXTITEM uses it to ask for the selection and TVM_SELECTITEM to set
// it.
inline constexpr UINT TVGN_CARET = 0x9;
struct TVITEM {
  UINT mask;
  HTREEITEM hItem;
  UINT state;
  UINT stateMask;
  char* pszText;
  int cchTextMax;
  int iImage;
  int iSelectedImage;
  int cChildren;
  LPARAM lParam;
};
struct TVINSERTSTRUCT {
  HTREEITEM hParent;
  // Either an existing sibling, after which the new item goes, or one of the TVI markers.
  HTREEITEM hInsertAfter;
  TVITEM item;
};
struct NMTREEVIEW {
  NMHDR hdr;
  // For a selection change it is one of the TVC causes, for expanding one of the TVE actions; the
  // code in `hdr` decides which.
  UINT action;
  // On a selection change its handle is null when nothing was selected before, so check it before
  // use.
  TVITEM itemOld;
  TVITEM itemNew;
  POINT ptDrag;
};
inline constexpr UINT TVC_UNKNOWN = 0;
inline constexpr UINT TVC_BYMOUSE = 1;
inline constexpr UINT TVC_BYKEYBOARD = 2;
inline constexpr UINT TVM_INSERTITEM = 0x1100;
inline constexpr UINT TVM_GETITEMRECT = 0x1104;  // lParam: a RECT whose start holds the item
inline constexpr UINT TVM_DELETEITEM = 0x1101;
inline constexpr UINT TVM_EXPAND = 0x1102;
inline constexpr UINT TVM_GETCOUNT = 0x1105;
inline constexpr UINT TVM_SELECTITEM = 0x110B;
inline constexpr UINT TVM_GETNEXTITEM = 0x110A;
inline constexpr UINT TVM_GETITEM = 0x110C;
inline constexpr UINT TVM_SETITEM = 0x110D;
inline constexpr UINT TVN_SELCHANGING = static_cast<UINT>(-401);
inline constexpr UINT TVN_SELCHANGED = static_cast<UINT>(-402);
inline constexpr UINT TVN_ITEMEXPANDING = static_cast<UINT>(-405);
inline constexpr UINT TVN_ITEMEXPANDED = static_cast<UINT>(-406);

// ---- tool tips
inline constexpr UINT TTF_IDISHWND = 0x1;
// The tip watches the tool's mouse messages itself; without this bit the owner has to pass them on
// with TTM_RELAYEVENT.
inline constexpr UINT TTF_SUBCLASS = 0x10;
struct TOOLINFO {
  // Has no default, unlike SCROLLINFO's, so the caller fills it in.
  UINT cbSize;
  UINT uFlags;
  HWND hwnd;
  // Together with hwnd it identifies the tool, so TTM_DELTOOL and TTM_UPDATETIPTEXT need the same
  // pair that TTM_ADDTOOL was given.
  UINT_PTR uId;
  RECT rect;
  void* hinst;
  char* lpszText;
  LPARAM lParam;
};
inline constexpr UINT TTM_ACTIVATE = WM_USER + 1;
inline constexpr UINT TTM_ADDTOOL = WM_USER + 4;
inline constexpr UINT TTM_DELTOOL = WM_USER + 5;
inline constexpr UINT TTM_RELAYEVENT = WM_USER + 7;
inline constexpr UINT TTM_GETTOOLCOUNT = WM_USER + 13;
inline constexpr UINT TTM_UPDATETIPTEXT = WM_USER + 12;
inline constexpr UINT TTM_GETTEXT = WM_USER + 11;
inline constexpr UINT TTN_SHOW = static_cast<UINT>(-521);
inline constexpr UINT TTN_POP = static_cast<UINT>(-522);

// ---- owner drawing
inline constexpr UINT ODT_BUTTON = 4;
inline constexpr UINT ODT_STATIC = 5;
inline constexpr UINT ODT_LISTVIEW = 102;
inline constexpr UINT ODA_DRAWENTIRE = 0x1;
// The action says why drawing is asked for, the ODS state how the item should look. Their bits
// differ: selection is 0x2 here but ODS_SELECTED is 0x1.
inline constexpr UINT ODA_SELECT = 0x2;
inline constexpr UINT ODA_FOCUS = 0x4;
inline constexpr UINT ODS_SELECTED = 0x1;
inline constexpr UINT ODS_DISABLED = 0x4;
inline constexpr UINT ODS_FOCUS = 0x10;
struct DRAWITEMSTRUCT {
  UINT CtlType;
  UINT CtlID;
  // The row for a list view; buttons and statics have no rows and are told apart by CtlID.
  UINT itemID;
  UINT itemAction;
  UINT itemState;
  HWND hwndItem;
  // Lent for the time of the message: put back what was selected into it and do not keep it.
  HDC hDC;
  RECT rcItem;
  std::uintptr_t itemData;
};
using LPDRAWITEMSTRUCT = DRAWITEMSTRUCT*;

// The window class names of the controls (names compared without regard to case).
inline constexpr const char* WC_DIALOG = "#32770";
inline constexpr const char* WC_STATIC = "Static";
inline constexpr const char* WC_BUTTON = "Button";
inline constexpr const char* WC_EDIT = "Edit";
inline constexpr const char* WC_LISTBOX = "ListBox";
inline constexpr const char* WC_COMBOBOX = "ComboBox";
inline constexpr const char* WC_SCROLLBAR = "ScrollBar";
inline constexpr const char* UPDOWN_CLASS = "msctls_updown32";
inline constexpr const char* PROGRESS_CLASS = "msctls_progress32";
inline constexpr const char* TRACKBAR_CLASS = "msctls_trackbar32";
inline constexpr const char* WC_TABCONTROL = "SysTabControl32";
inline constexpr const char* WC_LISTVIEW = "SysListView32";
inline constexpr const char* WC_TREEVIEW = "SysTreeView32";
inline constexpr const char* TOOLTIPS_CLASS = "tooltips_class32";

// Registers the control classes (and the dialog class) once; every creation of a
// dialog or control calls it, so callers need not.
void InitCommonControls();
