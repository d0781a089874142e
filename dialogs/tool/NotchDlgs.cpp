// The notch, seam corner and select-notch dialogs; see NotchDlgs.h.
#include "dialogs/tool/NotchDlgs.h"

#include <cstdio>
#include <cstring>

#include "platform/ui/DialogTemplate.h"

// ---- notch dialog

IMPLEMENT_DYNAMIC(CNotchDlg, CToolDialog)

BEGIN_MESSAGE_MAP(CNotchDlg, CToolDialog)
  ON_COMMAND_RANGE(1225, 1232, OnShape)
  ON_COMMAND_RANGE(2030, 2031, OnSwitch)
  ON_WM_DRAWITEM()
END_MESSAGE_MAP()

CNotchDlg::CNotchDlg()
    : CToolDialog(IDD, kRecordSize, CancelKind::kAsStored), m_row1(1225, 4, &DrawNotchPicture),
      m_row2(1229, 4, &DrawNotchPicture) {}

// The mode picks the record the dialog loads and stores, and CaptionText picks the caption by the
// same split: modes 2 and 3 have their own, any other mode shares the third.
std::string CNotchDlg::RecordName() const { return m_mode == 2 ? "11608" : m_mode == 3 ? "11611" : "11805"; }

int CNotchDlg::CaptionText() const { return m_mode == 2 ? 18272 : m_mode == 3 ? 18273 : 18271; }

void CNotchDlg::SetDefaults() {
  m_record.SetWord(kOn1, 1);
  m_record.SetWord(kOn2, 1);
  m_record.SetFloat(kSize11, 1.0f);
  m_record.SetFloat(kSize21, 1.0f);
  m_record.SetFloat(kSize12, 0.5f);
  m_record.SetFloat(kSize22, 0.5f);
}

void CNotchDlg::Show() {
  for (int id : {1032, 1033, 1034}) Visible(id, m_mode == 3);
  // The radio buttons are set even in the modes that hide them, so that ReadControls, which does
  // not look at the mode, reads the stored option back unchanged.
  CheckRadio(1032, 1034, m_record.Word(kOption));
  CheckDlgButton(2030, m_record.Word(kOn1) != 0 ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(2031, m_record.Word(kOn2) != 0 ? BST_CHECKED : BST_UNCHECKED);
  m_row1.Choose(m_record.Word(kShape1));
  m_row2.Choose(m_record.Word(kShape2));
  ShowLength(1008, m_record.Float(kSize11));
  ShowLength(1009, m_record.Float(kSize12));
  ShowLength(1010, m_record.Float(kSize21));
  ShowLength(1011, m_record.Float(kSize22));
  // A notch that is switched off has its fields and pictures disabled, but its sizes stay in the
  // record and on screen and are there again when it is switched on.
  const bool on1 = m_record.Word(kOn1) != 0, on2 = m_record.Word(kOn2) != 0;
  for (int id : {2374, 2375, 2322, 2323, 1008, 1009}) Enabled(id, on1);
  for (int id : {2376, 2377, 2324, 2325, 1010, 1011}) Enabled(id, on2);
  m_row1.Enable(this, on1);
  m_row2.Enable(this, on2);
  m_row1.Refresh(this);
  m_row2.Refresh(this);
}

void CNotchDlg::ReadControls() {
  m_record.SetWord(kOn1, IsDlgButtonChecked(2030) != 0 ? 1 : 0);
  m_record.SetWord(kOn2, IsDlgButtonChecked(2031) != 0 ? 1 : 0);
  m_record.SetFloat(kSize11, ReadLength(1008));
  m_record.SetFloat(kSize12, ReadLength(1009));
  m_record.SetFloat(kSize21, ReadLength(1010));
  m_record.SetFloat(kSize22, ReadLength(1011));
  // With no radio button checked the stored option is left alone.
  if (const int option = CheckedRadio(1032, 1034); option >= 0) m_record.SetWord(kOption, static_cast<int16_t>(option));
}

void CNotchDlg::OnShape(UINT id) {
  // The fields are read into the record first, because Show fills them again from the record and
  // would overwrite what was typed but not yet stored.
  ReadControls();
  // The two rows have consecutive ids, 1225 to 1228 and 1229 to 1232, and each shape is stored as
  // its place in its own row. Id 1231 is not in the first row and gives shape 2 of the second.
  if (m_row1.Owns(static_cast<int>(id))) m_record.SetWord(kShape1, static_cast<int16_t>(id - 1225));
  if (m_row2.Owns(static_cast<int>(id))) m_record.SetWord(kShape2, static_cast<int16_t>(id - 1229));
  Show();
}

void CNotchDlg::OnSwitch(UINT) {
  // The check boxes are read here along with the sizes; Show then enables or disables the controls
  // to match.
  ReadControls();
  Show();
}

void CNotchDlg::OnDrawItem(int id, LPDRAWITEMSTRUCT dis) {
  if (m_row1.Owns(id)) m_row1.Draw(dis);
  if (m_row2.Owns(id)) m_row2.Draw(dis);
}

// ---- select-notch dialog

IMPLEMENT_DYNAMIC(CSelectNotchDlg, CToolDialog)

BEGIN_MESSAGE_MAP(CSelectNotchDlg, CToolDialog)
  ON_COMMAND_RANGE(1225, 1228, OnShape)
  ON_WM_DRAWITEM()
END_MESSAGE_MAP()

CSelectNotchDlg::CSelectNotchDlg()
    : CToolDialog(IDD, kRecordSize, CancelKind::kAsStored), m_shapes(1225, 4, &DrawNotchPicture) {}

void CSelectNotchDlg::SetDefaults() {
  m_record.SetFloat(kSize1, 1.0f);
  m_record.SetFloat(kSize2, 0.2f);
}

void CSelectNotchDlg::Show() {
  m_shapes.Choose(m_record.Word(kShape));
  m_shapes.Refresh(this);
  ShowLength(1008, m_record.Float(kSize1));
  ShowLength(1009, m_record.Float(kSize2));
}

void CSelectNotchDlg::ReadControls() {
  m_record.SetFloat(kSize1, ReadLength(1008));
  m_record.SetFloat(kSize2, ReadLength(1009));
}

void CSelectNotchDlg::OnShape(UINT id) {
  // As in the notch dialog, typed sizes go into the record before Show writes the fields again.
  ReadControls();
  m_record.SetWord(kShape, static_cast<int16_t>(id - 1225));
  Show();
}

void CSelectNotchDlg::OnDrawItem(int id, LPDRAWITEMSTRUCT dis) {
  if (m_shapes.Owns(id)) m_shapes.Draw(dis);
}

// ---- seam corner dialog

namespace {

// Per corner type: the first value's label (0: no value), whether it is a plain
// number, the second value's offset and label (0: none), the first-use value.
struct CornerType {
  int label1;
  bool plain;
  // 0 doubles as the mark for no second value, so a value kept at offset 0 of the record could not
  // be described here.
  size_t second;
  int label2;
  float value;
};
// Entry t - 1 describes type t, so the order is fixed by the stored type numbers. Types 8, 9 and
// 14 name the same offset 2 for their second value: what is typed for one of them shows up for the
// others.
constexpr CornerType kCorners[CSeamCornerDlg::kTypes] = {
    {0, false, 0, 0, 0},          {18403, false, 0, 0, 1.0f},   {0, false, 0, 0, 0},
    {18404, false, 10, 18408, 1.0f}, {18402, true, 0, 0, 90.0f},  {0, false, 0, 0, 0},
    {0, false, 0, 0, 0},          {18406, false, 2, 18402, 1.0f}, {18406, false, 2, 18402, 1.0f},
    {18406, false, 0, 0, 1.0f},   {18405, false, 0, 0, 1.0f},   {18404, false, 0, 0, 1.0f},
    {0, false, 0, 0, 0},          {18406, false, 2, 18408, 0},  {18403, false, 0, 0, 0},
};

// A corner of the seam allowance drawn for each type: the sewing line's corner (grey)
// and the cut line around it (blue) as the type turns it.
void DrawCornerPicture(CDC& dc, const CRect& box, int index, bool chosen) {
  CPen grey(PS_SOLID, 1, RGB(128, 128, 128));
  CPen ink(PS_SOLID, 2, chosen ? RGB(0, 0, 160) : RGB(64, 64, 64));
  const int x0 = box.left + 2, y1 = box.bottom - 2, x1 = box.right - 2, y0 = box.top + 2;
  const int cx = box.left + box.Width() / 2, cy = box.top + box.Height() / 2;
  CPen* old = dc.SelectObject(&grey);
  dc.MoveTo(x0, cy);
  dc.LineTo(cx, cy);
  dc.LineTo(cx, y1);
  dc.SelectObject(&ink);
  const int s = box.Width() / 4;
  // Five outlines serve the fifteen types, so types 1, 6 and 11 look alike apart from the number
  // drawn below.
  switch (index % 5) {
    case 0: {  // square
      const POINT p[] = {{x0, y0 + s / 2}, {x1 - s / 2, y0 + s / 2}, {x1 - s / 2, y1}};
      dc.Polyline(p, 3);
      break;
    }
    case 1: {  // mitred
      const POINT p[] = {{x0, y0 + s / 2}, {x1 - s, y0 + s / 2}, {x1 - s / 2, y0 + s}, {x1 - s / 2, y1}};
      dc.Polyline(p, 4);
      break;
    }
    case 2: {  // step
      const POINT p[] = {{x0, y0 + s / 2}, {cx, y0 + s / 2}, {cx, y0 + s}, {x1 - s / 2, y0 + s}, {x1 - s / 2, y1}};
      dc.Polyline(p, 5);
      break;
    }
    case 3:  // rounded
      dc.MoveTo(x0, y0 + s / 2);
      dc.LineTo(cx, y0 + s / 2);
      // The arc is drawn counterclockwise from the first point to the second, from the right side
      // up to the top, which rounds the outer corner. Swapping the points would draw the rest of
      // the ellipse instead.
      dc.Arc(cx - s, y0 + s / 2, x1 - s / 2, cy + s, x1 - s / 2, cy, cx, y0 + s / 2);
      dc.MoveTo(x1 - s / 2, cy);
      dc.LineTo(x1 - s / 2, y1);
      break;
    default: {  // turned back
      const POINT p[] = {{x0, y0 + s / 2}, {x1 - s / 2, y0 + s / 2}, {cx, cy - s / 2}, {x1 - s / 2, cy}, {x1 - s / 2, y1}};
      dc.Polyline(p, 5);
      break;
    }
  }
  // The type's number, so the fifteen pictures stay apart.
  char number[12];
  // Twelve characters hold any 32-bit number with its sign and terminator.
  std::snprintf(number, sizeof number, "%d", index + 1);
  dc.SetBkMode(TRANSPARENT);
  dc.TextOut(x0, y1 - 12, number, static_cast<int>(std::strlen(number)));
  // The earlier pen must be back in the device context before the two local pens are destroyed at
  // the end of the function, as a pen that is still selected cannot be deleted.
  dc.SelectObject(old);
}

}  // namespace

IMPLEMENT_DYNAMIC(CSeamCornerDlg, CToolDialog)

BEGIN_MESSAGE_MAP(CSeamCornerDlg, CToolDialog)
  ON_COMMAND_RANGE(2360, 2374, OnType)
  ON_WM_DRAWITEM()
  ON_WM_SETCURSOR()
END_MESSAGE_MAP()

CSeamCornerDlg::CSeamCornerDlg()
    : CToolDialog(IDD, kRecordSize, CancelKind::kAsEdited), m_types(2360, kTypes, &DrawCornerPicture) {}

void CSeamCornerDlg::SetDefaults() {
  m_record.SetWord(kType, 1);
  // Each type's first value is set ahead, not just that of type 1, so choosing another type shows
  // a sensible start: 90 for type 5, 1.0 for type 2. The second values are not set here.
  for (int t = 1; t <= kTypes; ++t) m_record.SetFloat(Slot(t), kCorners[t - 1].value);
}

void CSeamCornerDlg::Show() {
  CheckDlgButton(2029, m_record.Word(kOption) != 0 ? BST_CHECKED : BST_UNCHECKED);
  const int type = m_record.Word(kType);
  // A stored type outside 1 to 15 has no table entry, so the value fields are left as they are and
  // only the pictures are redrawn.
  if (type >= 1 && type <= kTypes) {
    const CornerType& c = kCorners[type - 1];
    const bool value = c.label1 != 0, second = c.second != 0;
    for (int id : {1001, 595}) Visible(id, value);
    for (int id : {1002, 596}) Visible(id, second);
    Visible(2029, type == 12);
    if (value) TextOn(1001, c.label1);
    if (second) TextOn(1002, c.label2);
    if (type == 12) TextOn(2029, 18407);
    // A plain number is shown as it is stored, while the other first values are lengths and go
    // through the length display. ReadControls has to make the same choice to read the field back.
    if (c.plain) {
      ShowNumber(595, m_record.Float(Slot(type)));
    } else if (value) {
      ShowLength(595, m_record.Float(Slot(type)));
    }
    if (second) ShowLength(596, m_record.Float(c.second));
    m_types.Choose(type - 1);
  }
  m_types.Refresh(this);
}

void CSeamCornerDlg::ReadControls() {
  m_record.SetWord(kOption, IsDlgButtonChecked(2029) != 0 ? 1 : 0);
  const int type = m_record.Word(kType);
  if (type < 1 || type > kTypes) return;
  const CornerType& c = kCorners[type - 1];
  // For a type without a value the fields are hidden and may still hold another type's text, so
  // they are not read.
  if (c.label1 == 0) return;
  m_record.SetFloat(Slot(type), c.plain ? ReadNumber(595) : ReadLength(595));
  if (c.second != 0) m_record.SetFloat(c.second, ReadLength(596));
}

void CSeamCornerDlg::OnType(UINT id) {
  // This must come before the type changes. The fields still show the old type's values, and
  // ReadControls uses the type in the record to decide where they go.
  ReadControls();
  // Picture ids start at 2360 and types at 1: id 2364 gives type 5.
  m_record.SetWord(kType, static_cast<int16_t>(id - 2360 + 1));
  Show();
}

void CSeamCornerDlg::OnDrawItem(int id, LPDRAWITEMSTRUCT dis) {
  if (m_types.Owns(id)) m_types.Draw(dis);
}

void CSeamCornerDlg::NameType(int index) {
  // The pointer reports its place again and again while it moves. Setting the caption only when
  // the named type changes avoids redrawing it each time.
  if (index == m_named) return;
  if (index < 0) {
    m_named = -1;
    SetWindowText(AfxLoadText(18401).GetString());
    return;
  }
  if (index >= kTypes) return;
  const std::string caption = std::string(AfxLoadText(18401).GetString()) + " : " + AfxLoadText(18421 + index).GetString();
  SetWindowText(caption.c_str());
  m_named = index;
}

// The pointer over a picture names its type in the caption; over the dialog itself
// the caption is the dialog's own again.
BOOL CSeamCornerDlg::OnSetCursor(CWnd* wnd, UINT, UINT) {
  // The message reaches the dialog for its child windows as well, with the window under the
  // pointer as argument. The dialog itself and a missing window give 0, which is no picture's id.
  const int id = wnd != nullptr && wnd->m_hWnd != m_hWnd ? ::GetDlgCtrlID(wnd->m_hWnd) : 0;
  if (m_types.Owns(id)) {
    NameType(id - m_types.First());
  } else if (wnd != nullptr && wnd->m_hWnd == m_hWnd) {
    // Over other controls neither branch applies, and the caption keeps the last type named.
    NameType(-1);
  }
  return FALSE;
}
