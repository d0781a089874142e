// The digitizer set-up sheet and its pages; see DigitizerPages.h.
#include "devices/DigitizerPages.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <utility>

#include "devices/DevManager.h"
#include "devices/SetupPageKit.h"
#include "platform/sys/MessageBox.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Message.h"

using namespace DigitizerFields;
using namespace SetupPages;

namespace {

constexpr int kTextClose = 905;                  // "Close"
constexpr int kTextModifyTab = 907;              // "Modify"
constexpr int kTextAddTab = 917;                 // "Add"
constexpr int kTextSheetTitle = 56054;           // "Digitizer Set-up"
constexpr int kTextDeleteQuestion = 50301;       // "Delete "
constexpr int kTextNoName = 58029;               // "Please enter the digitizer's name."
constexpr int kTextNameTaken = 58030;            // "A digitizer of this name exists already."
constexpr int kTextNoPrecision = 58031;          // "Please enter the precision."
constexpr int kTextNoKeyCode = 58032;            // "A key code is missing: ..."
constexpr int kTextAdded = 58040;                // "The digitizer has been added."
constexpr int kTextAddedCaption = 58041;         // "Add Digitizer"
constexpr int kTextBaudTooHigh = 58042;          // "A digitizer's baud rate can be at most 65535."
constexpr int kTextNoRoom = 58043;               // "The device file holds at most five digitizers; ..."
constexpr int kTextBadPrecision = 58044;         // "Please enter a precision above zero."
constexpr int kTextModified = 58117;             // "The digitizer has been changed."
constexpr int kTextModifiedCaption = 58118;      // "Modify Digitizer"
// The digitizer program's own table gives 58042 to 58045 to the size group's labels
// and the custom entry: there these messages have the numbers below.
constexpr int kDigitTextBaudTooHigh = 58047;
constexpr int kDigitTextNoRoom = 58048;
constexpr int kDigitTextBadPrecision = 58049;
// These numbers equal those of messages above. They are used only for the digitizer program, whose
// text table has the labels there.
constexpr int kTextSizeLabel = 58042, kTextHeightLabel = 58043, kTextWidthLabel = 58044;
constexpr int kTextCustomSize = 58045;
constexpr int kDigitDeleteButton = 1122;  // the digitizer program's template numbers Delete so

// Callers pass the studio's number and get the one for their variant: 58042 stays 58042 in the
// studio and becomes 58047 in the digitizer program. A new message whose number means something
// else in that program's table needs its own case here.
int Message(SetupVariant variant, int studioNumber) {
  if (variant == SetupVariant::kStudio) return studioNumber;
  switch (studioNumber) {
    case kTextBaudTooHigh: return kDigitTextBaudTooHigh;
    case kTextNoRoom: return kDigitTextNoRoom;
    case kTextBadPrecision: return kDigitTextBadPrecision;
    default: return studioNumber;
  }
}

// The static inside the function is built at the first call, so the hand-over can be set at any
// time during start-up. It is empty until SetDigitizerHandOver fills it, hence the test before it
// is called.
DigitizerHandOver& HandOver() {
  static DigitizerHandOver handOver;
  return handOver;
}

const char* const kPorts[4] = {"COM1", "COM2", "COM3", "COM4"};

// The key code edits of keys 0 to 15.
constexpr int kKeyCodeEdits[kKeyCount] = {2078, 1008, 1009, 1010, 1011, 1012, 1013, 1014,
                                          1015, 1016, 1017, 1018, 1019, 1022, 1023, 1024};

// The precision of the page's edit: empty and non-positive values are refused with
// their messages (a zero precision would divide every tablet coordinate by zero).
bool ReadPrecision(CWnd* page, int id, float* out, SetupVariant variant) {
  const CString text = ItemText(page, id);
  if (text.IsEmpty()) {
    Box(kTextNoPrecision, kTextInputError, MB_ICONEXCLAMATION);
    return false;
  }
  double v = 0;
  // The upper bound of 1e9 is checked on the double, before the value is narrowed to float. On any
  // refusal the caller's variable keeps its value.
  if (!ParseNumber(text, &v) || v <= 0 || v > 1e9) {
    Box(Message(variant, kTextBadPrecision), kTextInputError, MB_ICONEXCLAMATION);
    return false;
  }
  *out = static_cast<float>(v);
  return true;
}

// The port settings of the page into a record; false (record unchanged) when the
// baud rate does not fit the record.
bool ReadPortSettings(CWnd* page, CDigitizer& d, SetupVariant variant) {
  const int baud = TextToInt(ItemText(page, 2061));
  // The rate is tried on a throw-away record first. Only when it is accepted are the other fields
  // written, so the caller's record is not left half changed.
  CDigitizer probe;
  if (!SetBaudRate(probe, baud)) {
    Box(Message(variant, kTextBaudTooHigh), kTextInputError, MB_ICONEXCLAMATION);
    return false;
  }
  SetPort(d, ItemText(page, 2060).GetString());
  SetBaudRate(d, baud);
  Set16(d, CDigitizer::kDataBits, static_cast<int16_t>(TextToInt(ItemText(page, 2062))));
  SetParity(d, ItemText(page, 2063).GetString());
  Set16(d, CDigitizer::kStopBits, StopBitsCode(ItemText(page, 2067)));
  return true;
}

}  // namespace

void SetDigitizerHandOver(DigitizerHandOver handOver) { HandOver() = std::move(handOver); }
bool HasDigitizerHandOver() { return static_cast<bool>(HandOver()); }

// The sheet and its pages live on this stack frame, which is enough because DoModal returns only
// when the sheet is closed. The order of the AddPage calls must match the tab texts set in the
// sheet's OnInitDialog.
void RunDigitizerSetup(CWnd* parent, SetupVariant variant) {
  CDigitizerSheet sheet("", parent);
  CDigitizerPage modify(variant);
  CAddDigitPage add(variant);
  sheet.AddPage(&modify);
  sheet.AddPage(&add);
  sheet.DoModal();
}

// ---------------------------------------------------------------------------
// The sheet

IMPLEMENT_DYNAMIC(CDigitizerSheet, CPropertySheet)

CDigitizerSheet::CDigitizerSheet(UINT captionId, CWnd* parent, UINT selectPage)
    : CPropertySheet(captionId, parent, selectPage) {}
CDigitizerSheet::CDigitizerSheet(const char* caption, CWnd* parent, UINT selectPage)
    : CPropertySheet(caption, parent, selectPage) {}

BOOL CDigitizerSheet::OnInitDialog() {
  // The base class goes first: the buttons looked up below belong to the sheet it sets up.
  const BOOL result = CPropertySheet::OnInitDialog();
  CWnd* ok = GetDlgItem(IDOK);
  CWnd* apply = GetDlgItem(ID_APPLY_NOW);
  CWnd* cancel = GetDlgItem(IDCANCEL);
  if (ok) ok->ShowWindow(SW_HIDE);
  if (apply && cancel) {
    CRect r;
    apply->GetWindowRect(&r);
    // GetWindowRect gives screen coordinates while MoveWindow places a child in its parent's
    // client area, so the rectangle is converted before Cancel is moved to the place of Apply.
    ScreenToClient(&r);
    apply->ShowWindow(SW_HIDE);
    cancel->MoveWindow(&r);
    cancel->SetWindowText(AfxLoadText(kTextClose).GetString());
  }
  // In the order in which RunDigitizerSetup adds the pages: Modify, then Add.
  static const int kTabs[] = {kTextModifyTab, kTextAddTab};
  SetTabTexts(this, kTabs, 2);
  SetTitle(AfxLoadText(kTextSheetTitle).GetString());
  return result;
}

// ---------------------------------------------------------------------------
// Key rows

BOOL CKeyRows::Create(CWnd* parent, int groupId, int top) {
  // The group box serves only as the origin: the rows are created as children of the parent, so
  // its rectangle is converted to the parent's coordinates. Without the group nothing is created.
  CWnd* group = parent->GetDlgItem(groupId);
  if (!group) return FALSE;
  CRect r;
  group->GetWindowRect(&r);
  parent->ScreenToClient(&r);
  for (int i = 0; i < kKeyCount; ++i) {
    // The right column stands clear of the left one's labels (a selector with its
    // label is 172 pixels wide).
    const int x = r.left + (i < 8 ? 25 : 205);
    // Eight rows to a column, 25 pixels apart: row 9 is the second of the right column, at left +
    // 205 and 25 pixels below that column's first row.
    const int y = r.top + top + 25 * (i % 8);
    if (!keys[i].Create(parent, x, y, i)) return FALSE;
    keys[i].SetLabel(AfxLoadText(kTextKeyRowFirst + i).GetString());
  }
  return TRUE;
}

// The array index is the row and the value is the key chosen in it; Set takes the same form.
void CKeyRows::Get(int rowKeys[kKeyCount]) const {
  for (int i = 0; i < kKeyCount; ++i) rowKeys[i] = keys[i].GetValue();
}

void CKeyRows::Set(const int rowKeys[kKeyCount]) {
  for (int i = 0; i < kKeyCount; ++i) keys[i].SetValue(rowKeys[i]);
}

bool CKeyRows::OnDeltaPos(LPARAM lParam, LRESULT* result) {
  const auto* nm = reinterpret_cast<const NMUPDOWN*>(lParam);
  // All notifications of the dialog pass here. The header is common to them, so it can be read at
  // once, but iPos and iDelta exist only after the code has proved to be UDN_DELTAPOS.
  if (nm->hdr.code != UDN_DELTAPOS || nm->hdr.idFrom < 200 || nm->hdr.idFrom > 250) return false;
  const int row = CHexDigitSpin::IndexFromSpinId(static_cast<int>(nm->hdr.idFrom));
  if (row < 0 || row >= kKeyCount) return false;
  // The new value is the position plus the step: at 5, a step of -1 asks for 4.
  keys[row].SetValue(nm->iPos + nm->iDelta);
  *result = 1;  // handled: the up-down does not change itself
  return true;
}

// ---------------------------------------------------------------------------
// CDigitizerPage

IMPLEMENT_DYNAMIC(CDigitizerPage, CPropertyPage)

BEGIN_MESSAGE_MAP(CDigitizerPage, CPropertyPage)
  ON_CBN_SELCHANGE(2065, OnChooseName)
  ON_BN_CLICKED(1046, OnModify)
  ON_BN_CLICKED(1091, OnDelete)
  ON_BN_CLICKED(kDigitDeleteButton, OnDelete)
  ON_CBN_SELCHANGE(CDigitizerPage::kSizeList, OnSizeChange)
END_MESSAGE_MAP()

CDigitizerPage::CDigitizerPage(SetupVariant variant) : CPropertyPage(IDD), m_variant(variant) {}

// The digitizer program's page works on a manager of its own, the studio's on the shared one. The
// Add page uses the shared one in both variants, so a new record reaches this page through the
// device file that Fill reads.
CDevManager& CDigitizerPage::Devices() {
  return m_variant == SetupVariant::kDigitizerProgram ? m_ownDevices : g_devManager;
}

BOOL CDigitizerPage::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  // The rows must exist before the first activation, because Fill sets their values through
  // ShowRecord.
  m_rows.Create(this, 2051, 30);
  if (m_variant == SetupVariant::kDigitizerProgram) {
    const struct {
      int id, number;
    } kLabels[] = {{1086, kTextSizeLabel}, {1169, kTextHeightLabel}, {1170, kTextWidthLabel}};
    for (const auto& l : kLabels) SetItemText(this, l.id, AfxLoadText(l.number).GetString());
  }
  return TRUE;
}

// Runs at each change to this tab, so a digitizer added on the other page is picked up and edits
// not stored with Modify are discarded.
BOOL CDigitizerPage::OnSetActive() {
  CPropertyPage::OnSetActive();
  Fill();
  return TRUE;
}

BOOL CDigitizerPage::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  // The key rows see the notification first; what they do not claim goes to the base class, which
  // needs the sheet's own notifications such as activation.
  if (m_rows.OnDeltaPos(lParam, result)) return TRUE;
  return CPropertyPage::OnNotify(wParam, lParam, result);
}

void CDigitizerPage::Fill() {
  CDevManager& devices = Devices();
  devices.SelectPlotterKind(0);
  // When the file cannot be read the manager stays as it was, and the page shows the records in
  // memory.
  devices.LoadDeviceFile();
  m_current = nullptr;  // the records were read again
  ComboOn names(this, 2065);
  names->ResetContent();
  for (int i = 0; i < devices.GetUserDigitizerCount(); ++i) {
    // A user name without a record gives null and is left out, since there would be nothing to
    // show for it.
    if (const CDigitizer* d = devices.GetUserDigitizer(i)) names->AddString(d->m_name.GetString());
  }
  // The port lists are filled before ShowRecord, which then puts the record's values into these
  // controls.
  FillPortLists(this, kPorts, 4);
  if (m_variant == SetupVariant::kDigitizerProgram) FillSizes();
  m_current = devices.GetCurrentDigitizer();
  if (m_current) ShowRecord(*m_current);
}

void CDigitizerPage::FillSizes() {
  ComboOn sizes(this, kSizeList);
  sizes->ResetContent();
  for (const TabletSizePreset& p : kTabletSizes) sizes->AddString(p.name);
  // The custom entry must come straight after the presets: OnSizeChange recognises it by an index
  // equal to the number of presets.
  sizes->AddString(AfxLoadText(kTextCustomSize).GetString());
  sizes->SetCurSel(2);  // "A1"
  // SetCurSel sends no selection message, so the handler is called directly to fill the height and
  // width.
  OnSizeChange();
}

void CDigitizerPage::OnSizeChange() {
  if (m_variant != SetupVariant::kDigitizerProgram) return;
  ComboOn sizes(this, kSizeList);
  const int chosen = sizes->GetCurSel();
  if (chosen < 0) return;
  // Presets write their own extents and lock the two edits; the custom entry clears them and opens
  // them for typing.
  const bool custom = chosen >= static_cast<int>(std::size(kTabletSizes));
  SetItemText(this, kHeightEdit, custom ? "" : kTabletSizes[chosen].height);
  SetItemText(this, kWidthEdit, custom ? "" : kTabletSizes[chosen].width);
  for (int id : {kHeightEdit, kWidthEdit})
    if (CWnd* edit = GetDlgItem(id)) edit->EnableWindow(custom ? TRUE : FALSE);
}

// Reads the texts on the page, so a preset's extents arrive by the same way as typed ones. The
// size name is set before the extents are checked.
bool CDigitizerPage::TakeSize(CDigitizer& d) {
  SetTabletSizeName(d, ItemText(this, kSizeList).GetString());
  const CString height = ItemText(this, kHeightEdit), width = ItemText(this, kWidthEdit);
  if (height.IsEmpty() || width.IsEmpty()) {
    Box(kTextSizeMissing, kTextInputError, MB_ICONEXCLAMATION);
    return false;
  }
  SetTabletSize(d, static_cast<float>(std::atof(height.GetString())), static_cast<float>(std::atof(width.GetString())));
  return true;
}

void CDigitizerPage::ShowRecord(const CDigitizer& d) {
  ComboOn names(this, 2065);
  // A current digitizer that is not in the user list is not found; the index is then -1, which
  // clears the selection while the record is still shown.
  names->SetCurSel(names->FindStringExact(-1, d.m_name.GetString()));
  CString text;
  text.Format("%.2f", static_cast<double>(Precision(d)));
  SetItemText(this, 2066, text.GetString());
  SetItemText(this, 2060, Port(d).GetString());
  text.Format("%d", BaudRate(d));
  SetItemText(this, 2061, text.GetString());
  text.Format("%d", Get16(d, CDigitizer::kDataBits));
  SetItemText(this, 2062, text.GetString());
  ShowListText(this, 2063, Parity(d), "None");
  SetItemText(this, 2067, StopBitsText(Get16(d, CDigitizer::kStopBits)));
  SetItemText(this, 2064, "None");
  // The page shows keys by row, so the record's assignment is first turned into that form;
  // OnModify goes the other way with StoreRowAssignment.
  int rowKeys[kKeyCount];
  ShowRowAssignment(d, rowKeys);
  m_rows.Set(rowKeys);
  if (m_variant == SetupVariant::kDigitizerProgram) {
    SetItemText(this, kSizeList, TabletSizeName(d).GetString());
    text.Format("%.2f", static_cast<double>(TabletHeight(d)));
    SetItemText(this, kHeightEdit, text.GetString());
    text.Format("%.2f", static_cast<double>(TabletWidth(d)));
    SetItemText(this, kWidthEdit, text.GetString());
  }
}

void CDigitizerPage::OnChooseName() {
  const CString name = ComboChosen(this, 2065);
  if (name.IsEmpty()) return;
  // Changes the current name in memory; it reaches the device file with the next save.
  Devices().SetCurrentDigitizer(name.GetString());
  m_current = Devices().GetCurrentDigitizer();
  if (m_current) ShowRecord(*m_current);
}

void CDigitizerPage::OnModify() {
  // The handler can be reached with an empty list or a current name that has no record.
  if (!m_current) return;  // nothing listed: no record to change
  // The digitizer program's size first: its name goes into the record in memory even
  // when an extent is missing, and then nothing else happens.
  if (m_variant == SetupVariant::kDigitizerProgram && !TakeSize(*m_current)) return;
  float precision = 0;
  if (!ReadPrecision(this, 2066, &precision, m_variant)) return;
  // Precision and port settings are gathered in a copy, so a baud rate that is refused leaves the
  // manager's record with its old ones.
  CDigitizer changed = *m_current;
  if (!ReadPortSettings(this, changed, m_variant)) return;
  SetPrecision(changed, precision);
  *m_current = changed;
  int rowKeys[kKeyCount];
  m_rows.Get(rowKeys);
  // Rows that share a key are refused before the assignment is stored and the file is written.
  if (RowsShareAKey(rowKeys)) {
    Box(kTextSameKey, kTextError, MB_ICONERROR);
    return;
  }
  StoreRowAssignment(*m_current, rowKeys);
  // A failed save has shown its own message. The hand-over and the confirmation come after it, so
  // an input window is not given settings that did not reach the file.
  if (!Devices().SaveDeviceFile()) return;
  // An open input window opens its next port with the changed settings.
  if (m_variant == SetupVariant::kDigitizerProgram && HandOver()) HandOver()(*m_current);
  Box(kTextModified, kTextModifiedCaption, MB_ICONINFORMATION);
}

void CDigitizerPage::OnDelete() {
  ComboOn names(this, 2065);
  const int chosen = names->GetCurSel();
  if (chosen < 0) return;
  CString name;
  // Read before the entry is deleted, because both the question and the manager need the name.
  names->GetLBText(chosen, name);
  CString question;
  question.Format("%s%s?", AfxLoadText(kTextDeleteQuestion).GetString(), name.GetString());
  if (MessageBox(question.GetString(), "", MB_OKCANCEL) != IDOK) return;
  names->DeleteString(static_cast<UINT>(chosen));
  Devices().DeleteDigitizer(name.GetString());
  // DeleteDigitizer destroys the record this pointer may refer to, so it is dropped before
  // anything can use it.
  m_current = nullptr;
  if (names->GetCount() == 0) {
    names->SetWindowText("");
    Devices().SaveDeviceFile();
    return;
  }
  // The entry above is chosen next: after deleting entry 3, entry 2. After deleting entry 0 it is
  // 0 again, which is now the one that followed.
  const int next = chosen > 0 ? chosen - 1 : 0;
  names->SetCurSel(next);
  CString nextName;
  names->GetLBText(next, nextName);
  // DeleteDigitizer falls back to the first record when the current one goes; this makes the
  // current name follow the list's selection instead.
  Devices().SetCurrentDigitizer(nextName.GetString());
  m_current = Devices().GetCurrentDigitizer();
  if (m_current) ShowRecord(*m_current);
  else names->SetWindowText("");
  Devices().SaveDeviceFile();
}

// ---------------------------------------------------------------------------
// CAddDigitPage

IMPLEMENT_DYNAMIC(CAddDigitPage, CPropertyPage)

BEGIN_MESSAGE_MAP(CAddDigitPage, CPropertyPage)
  ON_BN_CLICKED(1225, OnTestKey)
  ON_BN_CLICKED(1045, OnAdd)
  ON_BN_CLICKED(1226, OnAdvance)
  ON_MESSAGE(WM_SERIAL_DATA, OnSerialData)
  ON_MESSAGE(WM_SERIAL_STATUS, OnSerialStatus)
  ON_WM_TIMER()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CAddDigitPage::CAddDigitPage(SetupVariant variant) : CPropertyPage(IDD), m_variant(variant) {}

// Covers a page object that goes away without OnDestroy having run.
CAddDigitPage::~CAddDigitPage() { m_reader.Stop(); }

BOOL CAddDigitPage::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  m_record = CDigitizer();
  // Gives the record a key assignment from the start, so a digitizer can be added without opening
  // the key setting dialog. The defaults stand until OnAdvance replaces them.
  SetDefaultAssignment(m_record);
  FillPortLists(this, kPorts, 4);
  SetItemText(this, 1051, "");
  SetItemText(this, 2079, "1000");
  SetItemText(this, 2060, "COM1");
  SetItemText(this, 2061, "9600");
  SetItemText(this, 2062, "8");
  SetItemText(this, 2063, "None");
  SetItemText(this, 2067, "1");
  SetItemText(this, 2064, "None");
  return TRUE;
}

void CAddDigitPage::OnDestroy() {
  // The reader was given this page as its receiver, so it is stopped before the window is gone.
  m_reader.Stop();
  CPropertyPage::OnDestroy();
}

void CAddDigitPage::OnTestKey() {
  // Starts the key sequence again: the next record's code goes into the edit of key 0. This also
  // holds when the reader is already running and is left as it is.
  m_keyCounter = 0;
  m_newRecord = true;
  SetItemText(this, 2075, "");
  const CString port = ItemText(this, 2060);
  const int baud = TextToInt(ItemText(this, 2061));
  const int bits = TextToInt(ItemText(this, 2062));
  const int stop = StopBitsCode(ItemText(this, 2067));
  const CString parity = ItemText(this, 2063);
  // A reader whose thread ended on a line error is closed, so that the test can
  // start again; a running one goes on with the settings it was started with.
  if (m_reader.IsOpen() && !m_reader.IsRunning()) m_reader.Stop();
  if (m_reader.IsOpen()) return;
  if (m_reader.Open(this, port.GetString(), baud, bits, stop, parity.GetString())) {
    m_reader.Start();
    return;
  }
  // A failed Open can leave the reader open; the port is released before the message waits for the
  // user.
  if (m_reader.IsOpen()) m_reader.ClosePort();
  CString text;
  text.Format("%s %s", port.GetString(), AfxLoadText(kTextPortNotOpened).GetString());
  MessageBox(text.GetString(), "", MB_ICONERROR);
}

LRESULT CAddDigitPage::OnSerialData(WPARAM count, LPARAM bytes) {
  const auto* data = reinterpret_cast<const uint8_t*>(bytes);
  // The count is limited in its unsigned type before it is cast, so a huge value cannot turn into
  // a negative int.
  const int n = static_cast<int>(std::min<WPARAM>(count, CSerialReader::kBufferSize));
  if (!data || n <= 0) return 0;
  // No end mark is looked for: the first bytes start the timer, later ones are appended, and the
  // record ends when the time is up. Later bytes do not restart the timer, so the time counts from
  // the first arrival.
  if (m_newRecord) {
    // The old record is wiped so that a shorter one leaves no earlier bytes behind it.
    std::memset(m_received, 0, sizeof m_received);
    const int take = std::min(n, kMaxTabletRecord);
    std::memcpy(m_received, data, static_cast<size_t>(take));
    m_receivedLength = static_cast<int16_t>(take);
    m_newRecord = false;
    SetTimer(kRecordTimer, kRecordTimeMs);
    // (no speaker to beep with here: the record text shows the arrival)
  } else {
    // Bytes beyond the record's 128 are dropped.
    const int take = std::min(n, kMaxTabletRecord - m_receivedLength);
    if (take > 0) {
      std::memcpy(m_received + m_receivedLength, data, static_cast<size_t>(take));
      m_receivedLength = static_cast<int16_t>(m_receivedLength + take);
    }
  }
  return 0;
}

LRESULT CAddDigitPage::OnSerialStatus(WPARAM code, LPARAM text) {
  if (code == 1) return 0;
  MessageBox(text ? reinterpret_cast<const char*>(text) : "", AfxLoadText(kTextError).GetString(), MB_ICONERROR);
  return 0;
}

void CAddDigitPage::OnTimer(UINT_PTR id) {
  // Other timers belong to the base class; only the record timer closes a record.
  if (id != kRecordTimer) {
    CPropertyPage::OnTimer(id);
    return;
  }
  AnalyseRecord();
}

void CAddDigitPage::AnalyseRecord() {
  // Set again here so that the next bytes to arrive begin a new record instead of being appended
  // to this one.
  m_newRecord = true;
  const TabletRecordLayout r = AnalyseTabletRecord(m_received, m_receivedLength);
  // The number before the increment names the key: the first record fills the edit of key 0, the
  // sixteenth that of key 15. Later records still refresh the layout numbers, but no key code.
  const int n = m_keyCounter;
  if (m_keyCounter < kKeyCount + 1) ++m_keyCounter;  // from the 17th record on nothing more is counted
  if (n >= 0 && n < kKeyCount) SetItemText(this, kKeyCodeEdits[n], r.key.GetString());
  // Starts are shown one higher and ends as they are: a field from 0 to 5 appears as 1 and 5.
  // OnAdd stores the shown numbers, so the record holds starts counted from 1.
  const struct {
    int id;
    int value;
  } kShown[] = {{2068, r.length},       {2072, r.xStart + 1}, {2074, r.xEnd},      {2069, r.yStart + 1},
                {2071, r.yEnd},         {2073, r.keyStart + 1}, {2076, r.keyEnd}};
  for (const auto& s : kShown) {
    CString text;
    text.Format("%d", s.value);
    SetItemText(this, s.id, text.GetString());
  }
  SetItemText(this, 2075, ShowTabletRecord(m_received, m_receivedLength).GetString());
  // A window timer repeats until it is killed. Left running, it would analyse the same bytes again
  // and put their code into the next key's edit.
  KillTimer(kRecordTimer);
}

// Hands out the text of a control and refuses an empty one with the message given, so callers can
// return at once on false.
bool CAddDigitPage::Require(int id, int textNumber, CString* out) {
  *out = ItemText(this, id);
  if (!out->IsEmpty()) return true;
  Box(textNumber, kTextInputError, MB_ICONEXCLAMATION);
  return false;
}

void CAddDigitPage::OnAdd() {
  g_devManager.SelectPlotterKind(0);
  // The file is read again so that the checks for a taken name and for room are made against what
  // is stored.
  g_devManager.LoadDeviceFile();
  CString name;
  if (!Require(1051, kTextNoName, &name)) return;
  for (int i = 0; i < g_devManager.GetDigitizerCount(); ++i) {
    // Case is ignored here although the manager's lookups are exact: DIG is refused when Dig
    // exists.
    if (g_devManager.GetDigitizerAt(i)->m_name.CompareNoCase(name.GetString()) == 0) {
      Box(kTextNameTaken, kTextInputError, MB_ICONEXCLAMATION);
      return;
    }
  }
  // The device file keeps five digitizers; a sixth would be lost at the save.
  if (g_devManager.GetDigitizerCount() >= CDevManager::kMaxRecords) {
    Box(Message(m_variant, kTextNoRoom), kTextInputError, MB_ICONEXCLAMATION);
    return;
  }
  // The page's record is filled step by step and keeps what a refused attempt has set. The next
  // attempt writes these fields again before the record is added, and the key assignment from
  // OnAdvance survives.
  m_record.m_name = name;
  float precision = 0;
  if (!ReadPrecision(this, 2079, &precision, m_variant)) return;
  SetPrecision(m_record, precision);
  if (!ReadPortSettings(this, m_record, m_variant)) return;
  bool allCodes = true;
  // All sixteen codes are taken before the check, so several empty edits lead to one message
  // instead of one each.
  for (int k = 0; k < kKeyCount; ++k) {
    const CString code = ItemText(this, kKeyCodeEdits[k]);
    SetKeyCode(m_record, k, code.GetString());
    allCodes = allCodes && !code.IsEmpty();
  }
  if (!allCodes) {
    Box(kTextNoKeyCode, kTextInputError, MB_ICONEXCLAMATION);
    return;
  }
  // Pairs each layout edit with the message for its absence and the record field it fills. The
  // first empty edit ends the command before anything is added to the manager.
  const struct {
    int id;
    int message;
    size_t field;
  } kLayout[] = {{2068, 58033, CDigitizer::kRecordLength}, {2072, 58034, CDigitizer::kXStart},
                 {2074, 58035, CDigitizer::kXEnd},         {2069, 58036, CDigitizer::kYStart},
                 {2071, 58037, CDigitizer::kYEnd},         {2073, 58038, CDigitizer::kKeyStart},
                 {2076, 58039, CDigitizer::kKeyEnd}};
  for (const auto& f : kLayout) {
    CString text;
    if (!Require(f.id, f.message, &text)) return;
    Set16(m_record, f.field, static_cast<int16_t>(TextToInt(text)));
  }
  g_devManager.AddDigitizer(m_record);
  // Makes the Modify page show the new digitizer at its next activation, also while its name is
  // not in the user list.
  g_devManager.SetCurrentDigitizer(name.GetString());
  if (g_devManager.SaveDeviceFile()) Box(kTextAdded, kTextAddedCaption, MB_ICONINFORMATION);
}

void CAddDigitPage::OnAdvance() {
  CKeySettingDlg dlg(this);
  if (dlg.DoModal() != IDOK) return;
  // Goes into the page's record and reaches the manager when Add is pressed. Cancelling the dialog
  // keeps the earlier assignment.
  StoreRowAssignment(m_record, dlg.m_rowKeys);
}

// ---------------------------------------------------------------------------
// CKeySettingDlg

IMPLEMENT_DYNAMIC(CKeySettingDlg, CDialog)

CKeySettingDlg::CKeySettingDlg(CWnd* parent) : CDialog(IDD, parent) {}

BOOL CKeySettingDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(AfxLoadText(58000).GetString());
  m_rows.Create(this, 2080, 25);
  // Row i starts with key i, not with the assignment the page's record has. All sixteen differ, so
  // OK without a change passes the check for shared keys.
  for (int i = 0; i < kKeyCount; ++i) m_rows.keys[i].SetValue(i);
  return TRUE;
}

void CKeySettingDlg::OnOK() {
  // The keys are copied into the member while the controls still exist; OnAdvance reads them after
  // DoModal has returned and the window is gone.
  m_rows.Get(m_rowKeys);
  if (RowsShareAKey(m_rowKeys)) {
    Box(kTextSameKey, kTextError, MB_ICONERROR);
    // Returning without the base class keeps the dialog open, so the user can correct the rows.
    return;
  }
  CDialog::OnOK();
}

BOOL CKeySettingDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  // Without this the rows' arrows would have no effect, since OnDeltaPos is what sets the new
  // value.
  if (m_rows.OnDeltaPos(lParam, result)) return TRUE;
  return CDialog::OnNotify(wParam, lParam, result);
}
