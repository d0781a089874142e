// The text input, modify and replace dialog; see TextInputDlg.h.
#include "dialogs/library/TextInputDlg.h"

#include <algorithm>
#include <cstring>

#include "base/ElementKinds.h"
#include "studio/StudioController.h"
#include "dialogs/library/TextLibDlg.h"
#include "formula/CommandScript.h"
#include "formula/PatternModel.h"
#include "geometry/GeometryEngine.h"
#include "pattern/Shape.h"
#include "platform/sys/MessageBox.h"
#include "platform/ui/DialogTemplate.h"

namespace {

constexpr int kTextNoText = 33020;
constexpr int kSwitchFirst = 2029, kSwitchLast = 2033;

// One control's id with its place; Arrange hands the four numbers straight to MoveWindow.
struct Box {
  int id, x, y, w, h;
};

// The controls' places by mode (client pixels), then the dialog's size.
constexpr Box kInput[] = {
    {2306, 10, 10, 109, 24}, {2307, 119, 10, 240, 24}, {2308, 10, 42, 110, 80},   {2309, 20, 55, 80, 24},
    {2310, 20, 75, 80, 24},  {2311, 20, 95, 80, 24},   {2327, 130, 55, 60, 24},   {2330, 190, 55, 50, 24},
    {2328, 130, 93, 60, 24}, {2331, 190, 93, 50, 24},  {2332, 10, 130, 110, 105}, {2313, 20, 155, 70, 20},
    {2314, 20, 200, 70, 20}, {2334, 130, 130, 110, 105}, {2316, 140, 154, 70, 20}, {2317, 140, 179, 70, 20},
    {2318, 140, 204, 70, 20}, {2319, 250, 130, 110, 105}, {2322, 260, 154, 70, 20}, {2323, 260, 179, 70, 20},
    {2324, 260, 204, 70, 20}, {IDOK, 250, 55, 110, 24}, {IDCANCEL, 250, 92, 110, 24},
};
// The boxes 2029 to 2033 are placed here but stay hidden until Show finds more than one picked
// text.
constexpr Box kModify[] = {
    {2306, 10, 10, 110, 24},  {2307, 120, 10, 248, 24},  {2327, 10, 153, 60, 24},   {2330, 70, 153, 50, 24},
    {2328, 134, 153, 60, 24}, {2331, 194, 153, 50, 24},  {2332, 10, 40, 110, 105},  {2313, 20, 65, 70, 20},
    {2314, 20, 110, 70, 20},  {2334, 134, 40, 110, 105}, {2316, 144, 60, 70, 20},   {2317, 144, 85, 70, 20},
    {2318, 144, 110, 70, 20}, {2319, 258, 40, 110, 105}, {2322, 268, 60, 70, 20},   {2323, 268, 85, 70, 20},
    {2324, 268, 110, 70, 20}, {2029, 103, 128, 14, 14},  {2030, 227, 128, 14, 14},  {2031, 352, 128, 14, 14},
    {2032, 120, 157, 14, 14}, {2033, 244, 157, 14, 14},  {IDOK, 10, 185, 110, 24},  {IDCANCEL, 134, 185, 110, 24},
};
constexpr Box kReplace[] = {
    {2306, 10, 10, 100, 20}, {2307, 110, 10, 100, 20}, {2320, 10, 30, 100, 20}, {2321, 110, 30, 100, 20},
    {2308, 10, 60, 200, 80}, {2309, 20, 80, 160, 20},  {2310, 20, 110, 160, 20}, {IDOK, 220, 10, 100, 24},
    {IDCANCEL, 220, 50, 100, 24},
};
// Every control that only some modes use. Arrange hides them all before showing its mode's table,
// so an id added to a table must be added here too, or it stays visible in the other modes. OK and
// Cancel are left out because each table places them.
constexpr int kAllControls[] = {2306, 2307, 2320, 2321, 2308, 2309, 2310, 2311, 2327, 2330, 2328, 2331, 2332, 2313,
                                2314, 2334, 2316, 2317, 2318, 2319, 2322, 2323, 2324, 2029, 2030, 2031, 2032, 2033};

struct Label {
  int id, text;
};
// Shared by modes 1 and 2. Mode 2 hides 2308 to 2311, so their texts do no harm there, and Arrange
// then gives 2306 its own text.
constexpr Label kInputTexts[] = {{2306, 18102}, {2308, 18103}, {2309, 33021}, {2310, 533},   {2311, 18111},
                                 {2327, 33022}, {2328, 515},   {2332, 809},   {2313, 807},   {2314, 808},
                                 {2334, 18104}, {2316, 509},   {2317, 810},   {2318, 510},   {2319, 18105},
                                 {2322, 811},   {2323, 810},   {2324, 812}};
constexpr Label kReplaceTexts[] = {{2306, 18106}, {2320, 18107}, {2308, 813}, {2309, 814}, {2310, 815}};

}  // namespace

IMPLEMENT_DYNAMIC(CTextInputDlg, CToolDialog)

BEGIN_MESSAGE_MAP(CTextInputDlg, CToolDialog)
  ON_BN_CLICKED(2311, OnPlaceOnLeader)
  ON_COMMAND_RANGE(2309, 2310, OnReplaceKind)
  ON_COMMAND_RANGE(2029, 2033, OnSwitch)
  ON_COMMAND_RANGE(2306, 2306, OnLibrary)
  ON_COMMAND_RANGE(2320, 2320, OnLibrary)
END_MESSAGE_MAP()

CTextInputDlg::CTextInputDlg() : CToolDialog(IDD, kRecordSize, CancelKind::kAsEdited) { m_centre = true; }

// Any mode other than 2 and 3 counts as input, here as in CaptionText and Arrange. m_mode has to
// be set before the dialog opens, since the record, the layout and the caption all follow it.
std::string CTextInputDlg::RecordName() const {
  return m_mode == kModeModify ? "11004" : m_mode == kModeReplace ? "11005" : "11001";
}

int CTextInputDlg::CaptionText() const {
  if (m_mode == kModeModify) return 18108;
  if (m_mode == kModeReplace) return 18109;
  return 18101;
}

CDesignController& CTextInputDlg::Controller() const { return ControllerOr(m_controller); }

// The alignment words count from 1, so 2 selects the middle radio of each group: Show passes 2 - 1
// = 1, which is 2317 and 2323. The cleared words leave the first option and the first kind
// selected.
void CTextInputDlg::SetDefaults() {
  m_record.Clear();
  m_record.SetWord(kBlock + kAlign1, 2);
  m_record.SetWord(kBlock + kAlign2, 2);
  m_record.SetFloat(kBlock + kHeight, 1.0f);
}

void CTextInputDlg::Arrange() {
  const Box* boxes = kInput;
  size_t count = std::size(kInput);
  int width = 376, height = 278;
  if (m_mode == kModeModify) {
    boxes = kModify;
    count = std::size(kModify);
    width = 383;
    height = 250;
  } else if (m_mode == kModeReplace) {
    boxes = kReplace;
    count = std::size(kReplace);
    width = 335;
    height = 180;
  }
  for (int id : kAllControls) Visible(id, false);
  for (size_t i = 0; i < count; ++i) {
    if (CWnd* w = GetDlgItem(boxes[i].id)) {
      w->MoveWindow(boxes[i].x, boxes[i].y, boxes[i].w, boxes[i].h);
      // The switches get their place only; whether they are seen depends on the number of picks,
      // which is not known until CollectTexts has run.
      if (boxes[i].id < kSwitchFirst || boxes[i].id > kSwitchLast) w->ShowWindow(SW_SHOW);
    }
  }
  // Width and height are those of the whole window, frame included, while the tables hold client
  // positions.
  SetWindowPos(nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER);
  if (m_mode == kModeReplace) {
    for (const Label& l : kReplaceTexts) TextOn(l.id, l.text);
  } else {
    for (const Label& l : kInputTexts) TextOn(l.id, l.text);
    if (m_mode == kModeModify) TextOn(2306, 526);
  }
}

BOOL CTextInputDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetDialogFont(this, m_font, m_fontHeight);
  SetWindowText(AfxLoadText(CaptionText()).GetString());
  TextOn(IDOK, 901);
  TextOn(IDCANCEL, 902);
  Arrange();
  LimitEdits({2307, 2321}, kTextRoom);
  m_hadFile = LoadRecord();
  if (m_mode == kModeReplace) {
    // Each run starts with empty edits.
    m_record.SetText(kFind, kTextRoom, "");
    m_record.SetText(kReplacement, kTextRoom, "");
  }
  // Has to follow LoadRecord, because the picked blocks and their count overwrite what the loaded
  // record held. With no text among the picks the dialog closes before Show fills anything.
  if (m_mode == kModeModify && !CollectTexts()) {
    AfxMessageBox(AfxLoadText(kTextNoText).GetString(), MB_OK | MB_ICONEXCLAMATION);
    OnCancel();
    return TRUE;
  }
  Show();
  CenterWindow();
  return TRUE;
}

// Fills the picked blocks from the geometry of the text elements. The count is zeroed first, so an
// early return cannot leave the count of an earlier run in the record.
bool CTextInputDlg::CollectTexts() {
  CDesignController& c = Controller();
  CPatternModel* model = c.GetModel();
  CCommandScript* script = c.GetCurrentScript();
  m_record.SetWord(kPickCount, 0);
  if (model == nullptr || script == nullptr) return false;
  // The picks of the last step before this one that picked.
  CGeoRef picks;
  // Walks back from the step before the current one and stops at the first that has picks: at step
  // 3 it tries 2, 1, 0. The min keeps the index inside m_pickedFirst when the script is longer
  // than that array.
  for (int s = std::min<int>(script->m_currentStep, CCommandScript::kPickedRoom) - 1; s >= 0 && picks.IsEmpty(); --s)
    picks = script->m_pickedFirst[s];
  int count = 0;
  // The record holds 100 texts; the text tool changes the same first hundred.
  for (int i = 1; i <= CGeometryEngine::GetComponentCount(picks) && count < kMaxPicked; ++i) {
    CPatternData* pattern = nullptr;
    int32_t id = 0;
    g_geometry.GetTagPoint(g_geometry.GetComponents(picks, static_cast<uint16_t>(i), static_cast<uint16_t>(i)), &pattern,
                           &id);
    CShape shape;
    // Picks that are not texts, or whose element is gone, are skipped without using up a block, so
    // the blocks stay contiguous and count is also the next free index.
    if (id == 0 || model->GetElement(id, shape) == 0 || shape.GetType() != kGeomText) continue;
    const auto* data = static_cast<const uint8_t*>(shape.GetGeomDataPtr());
    if (data == nullptr) continue;
    // A block is a raw copy of the text's geometry data, so the block offsets in the header must
    // match that data's layout.
    std::memcpy(m_record.Data() + BlockAt(count), data, kBlockSize);
    ++count;
  }
  m_record.SetWord(kPickCount, static_cast<int16_t>(count));
  // With several texts every switch starts off, so OK without touching one leaves all texts as
  // they were picked.
  if (count > 1) std::memset(m_record.Data() + kSwitches, 0, kSwitchBytes);
  return count > 0;
}

// Puts the record into the controls; ReadControls is the reverse. Edits that must survive a call
// have to be read into the record first, as OnPlaceOnLeader does.
void CTextInputDlg::Show() {
  CToolRecord& r = m_record;
  if (m_mode == kModeReplace) {
    const int kind = r.Word(kKind) == 1 ? 1 : 0;
    CheckRadio(2309, 2310, kind);
    ShowText(2307, r.Text(kFind, kTextRoom));
    ShowText(2321, r.Text(kReplacement, kTextRoom));
    SetWindowText(AfxLoadText(18109 + kind).GetString());
    Enabled(2321, kind == 0);
    return;
  }
  const int picked = PickedCount();
  // The first picked text stands for all of them in the controls.
  if (m_mode == kModeModify && picked > 0) std::memcpy(r.Data() + kBlock, r.Data() + BlockAt(0), kBlockSize);
  if (m_mode == kModeInput) CheckRadio(2309, 2311, r.Word(kKind));
  ShowText(2307, r.Text(kBlock + kText, kTextRoom));
  CheckRadio(2313, 2314, r.Word(kBlock + kOption));
  // Alignments are stored as 1 to 3 and the radios are indexed from 0; ReadControls adds the 1
  // back.
  CheckRadio(2316, 2318, r.Word(kBlock + kAlign1) - 1);
  CheckRadio(2322, 2324, r.Word(kBlock + kAlign2) - 1);
  ShowLength(2330, r.Float(kBlock + kHeight));
  float angle = r.Float(kBlock + kAngle);
  // A picked text's angle is in two parts and the edit shows their sum: 30 and 15 show as 45.
  // ReadControls stores 45 and sets the added part to 0, so it is not counted twice.
  if (m_mode == kModeModify) angle += r.Float(kBlock + kAddedAngle);
  ShowNumber(2331, angle);
  if (m_mode != kModeModify) return;
  for (int id = kSwitchFirst; id <= kSwitchLast; ++id)
    CheckDlgButton(id, r.Word(kSwitches + 2 * static_cast<size_t>(id - kSwitchFirst)) ? BST_CHECKED : BST_UNCHECKED);
  const bool several = picked > 1;
  for (int id = kSwitchFirst; id <= kSwitchLast; ++id) Visible(id, several);
  Enabled(2307, !several);
  // A field can be edited when there is one text, or when its switch is on. The switches are
  // consecutive words, so 2031 is the third, at 29604 + 4 = 29608.
  const auto on = [&](int sw) { return !several || r.Word(kSwitches + 2 * static_cast<size_t>(sw - kSwitchFirst)) != 0; };
  for (int id : {2332, 2313, 2314}) Enabled(id, on(2029));
  for (int id : {2334, 2316, 2317, 2318}) Enabled(id, on(2030));
  for (int id : {2319, 2322, 2323, 2324}) Enabled(id, on(2031));
  Enabled(2330, on(2032));
  Enabled(2331, on(2033));
}

void CTextInputDlg::ReadControls() {
  CToolRecord& r = m_record;
  if (m_mode == kModeReplace) {
    // A negative result, meaning no radio, is stored as kind 0.
    r.SetWord(kKind, static_cast<int16_t>(std::max(0, CheckedRadio(2309, 2310))));
    r.SetText(kFind, kTextRoom, ReadText(2307, kTextRoom).c_str());
    r.SetText(kReplacement, kTextRoom, ReadText(2321, kTextRoom).c_str());
    return;
  }
  if (m_mode == kModeInput) r.SetWord(kKind, static_cast<int16_t>(std::max(0, CheckedRadio(2309, 2311))));
  const size_t b = kBlock;
  r.SetText(b + kText, kTextRoom, ReadText(2307, kTextRoom).c_str());
  r.SetWord(b + kOption, static_cast<int16_t>(std::max(0, CheckedRadio(2313, 2314))));
  r.SetWord(b + kAlign1, static_cast<int16_t>(std::max(0, CheckedRadio(2316, 2318)) + 1));
  r.SetWord(b + kAlign2, static_cast<int16_t>(std::max(0, CheckedRadio(2322, 2324)) + 1));
  r.SetFloat(b + kHeight, ReadLength(2330));
  r.SetFloat(b + kAngle, ReadNumber(2331));
  r.SetFloat(b + kAddedAngle, 0);
  if (m_mode != kModeModify) return;
  // The count is a word of the record, so it is clamped before it is used to address the 100
  // blocks.
  const int picked = std::clamp(PickedCount(), 0, kMaxPicked);
  if (picked == 1) {
    // With one text the whole block goes back. Bytes that no control shows survive, because Show
    // had copied them from this same block.
    std::memcpy(r.Data() + BlockAt(0), r.Data() + b, kBlockSize);
    return;
  }
  // With several texts only the switched fields are copied, at the same offset in each block; the
  // text itself and the other fields keep their own values. For the second text the block starts
  // at 804 + 288 = 1092, so its height is at 1108.
  const auto sw = [&](int id) { return r.Word(kSwitches + 2 * static_cast<size_t>(id - kSwitchFirst)) != 0; };
  for (int i = 0; i < picked; ++i) {
    const size_t to = BlockAt(i);
    const auto copy = [&](size_t at, size_t width) { std::memcpy(r.Data() + to + at, r.Data() + b + at, width); };
    if (sw(2029)) copy(kOption, 2);
    if (sw(2030)) copy(kAlign1, 2);
    if (sw(2031)) copy(kAlign2, 2);
    if (sw(2032)) copy(kHeight, 4);
    if (sw(2033)) {
      copy(kAngle, 4);
      // The typed angle is the full angle, so an old added part of 15 would turn 45 into 60.
      r.SetFloat(to + kAddedAngle, 0);
    }
  }
}

void CTextInputDlg::OnPlaceOnLeader() {
  if (m_mode != kModeInput) return;
  // Keeps the typed text, height and angle, which Show would otherwise replace with the record's
  // older values. The kind then becomes 2 and the alignments the first radio of one group and the
  // last of the other.
  ReadControls();
  m_record.SetWord(kKind, 2);
  m_record.SetWord(kBlock + kAlign1, 1);
  m_record.SetWord(kBlock + kAlign2, 3);
  Show();
}

void CTextInputDlg::OnReplaceKind(UINT id) {
  // The same radios choose the placing kind in mode 1, where nothing here applies. The record is
  // not touched; ReadControls takes the kind from the radios.
  if (m_mode != kModeReplace) return;
  const int kind = static_cast<int>(id) - 2309;
  Enabled(2321, kind == 0);
  SetWindowText(AfxLoadText(18109 + kind).GetString());
}

void CTextInputDlg::OnSwitch(UINT id) {
  if (m_mode != kModeModify) return;
  const size_t at = kSwitches + 2 * static_cast<size_t>(static_cast<int>(id) - kSwitchFirst);
  // The record word holds the state, not the check box: any nonzero value becomes 0 and 0 becomes
  // 1, then Show sets the box and enables the fields to match.
  m_record.SetWord(at, static_cast<int16_t>(1 - (m_record.Word(at) != 0 ? 1 : 0)));
  Show();
}

void CTextInputDlg::OnLibrary(UINT id) {
  // 2320 serves the replacement edit and 2306 the other one. The library dialog writes into the
  // edit itself, so the result of DoModal is not needed.
  CEdit* target = static_cast<CEdit*>(GetDlgItem(id == 2320 ? 2321 : 2307));
  if (target == nullptr) return;
  CTextLibDlg library(this);
  library.m_mode = CTextLibDlg::kModePicker;
  library.m_target = target;
  library.DoModal();
}

void CTextInputDlg::OnOK() {
  // Both are values of one placing; zeroing them before the base class finishes the dialog keeps
  // those of an earlier run out of the next.
  m_record.SetFloat(kFactor, 0);
  m_record.SetFloat(kAngleFromMouse, 0);
  CToolDialog::OnOK();
}
