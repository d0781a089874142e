/*
 * Runs the digitizing modes, turning bytes from the tablet's port into points and key functions
 * that build the pattern. StartMode checks the settings, opens the port and prepares layer and
 * numbering; from then on OnPortData feeds TakeBytes, which cuts records for OnRecord, and
 * DispatchKey maps each point and hands it to the function's handler. m_running gates the input,
 * m_inputMode picks the path, and the target and tablet corners hold the mapping from tablet to
 * pattern. StopMode finishes open work while that state is still valid, then stops the port and
 * resets it.
 */
#include "digitizer/DigiFrame.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "devices/DevManager.h"
#include "digitizer/DigiDoc.h"
#include "digitizer/DigiGlobals.h"
#include "digitizer/DigiHost.h"
#include "digitizer/DigiParFiles.h"
#include "digitizer/DigiView.h"
#include "digitizer/SizeSetDlg.h"
#include "devices/DigitizerPages.h"
#include "pattern/PatternData.h"
#include "pattern/PieceTable.h"
#include "base/Folders.h"
#include "platform/sys/MessageBox.h"
#include "platform/ui/Beep.h"
#include "platform/ui/CmdTarget.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Message.h"
#include "platform/ui/PropertySheet.h"

void DigitAcceptBeep() { Beep(3500, 50); }
void DigitErrorBeep() { Beep(5000, 1000); }

namespace {

// Texts of the engine's own, for what the settings or the pattern refuse.
constexpr int kTextBadRecordLength = 56064;   // the record length frames no records
constexpr int kTextNoDigitizer = 56065;       // no current digitizer in the device file
constexpr int kTextNetPointDropped = 56067;   // stop: the net point got no grade point
constexpr int kTextNoPortDevice = 56068;      // the port name maps to no device file
constexpr int kTextBadResolution = 56070;     // the resolution converts no count into a length

}  // namespace

// The run-time class names its base unqualified.
using vektab::CChildFrame;

IMPLEMENT_DYNCREATE(CDigiFrame, CChildFrame)

BEGIN_MESSAGE_MAP(CDigiFrame, CChildFrame)
  ON_MESSAGE(WM_SIZES_CHANGED, OnSizesChanged)
  ON_MESSAGE(WM_SIZE_PICKED, OnSelectSize)
  ON_MESSAGE(WM_SERIAL_DATA, OnPortData)
  ON_MESSAGE(WM_SERIAL_STATUS, OnPortStatus)
  ON_COMMAND(CDigiFrame::kCommandFreeInput, OnFreeInput)
  ON_COMMAND(CDigiFrame::kCommandSpecialArea, OnSpecialAreaInput)
  ON_COMMAND(CDigiFrame::kCommandOnPart, OnInputOnPart)
  ON_COMMAND(CDigiFrame::kCommandNetPart, OnInputNetPart)
  ON_UPDATE_COMMAND_UI(CDigiFrame::kCommandFreeInput, OnUpdateMode)
  ON_UPDATE_COMMAND_UI(CDigiFrame::kCommandSpecialArea, OnUpdateMode)
  ON_UPDATE_COMMAND_UI(CDigiFrame::kCommandOnPart, OnUpdateMode)
  ON_UPDATE_COMMAND_UI(CDigiFrame::kCommandNetPart, OnUpdateMode)
  ON_COMMAND(CDigiFrame::kCommandDigitizerSetting, OnDigitizerSetting)
  ON_UPDATE_COMMAND_UI(CDigiFrame::kCommandDigitizerSetting, OnUpdateNotRunning)
  ON_COMMAND(CDigiFrame::kCommandSizeSetting, OnSizeSetting)
  ON_UPDATE_COMMAND_UI(CDigiFrame::kCommandSizeSetting, OnUpdateNotRunning)
  ON_COMMAND(CDigiFrame::kCommandTextCustom, OnTextCustom)
END_MESSAGE_MAP()

// function, row, text
const CDigiFrame::SKeyFunction CDigiFrame::kKeyFunctions[kFunctionCount] = {
    {0, 15, 949},  {1, 1, 946},    {2, 2, 947},    {3, 3, 56034},  {4, 4, 56026},  {5, 13, 948},
    {6, 14, 56038}, {7, 12, 56044}, {8, 5, 529},    {10, 10, 56043}, {13, 0, 56032}, {15, 7, 56037},
    {16, 8, 56040}, {17, 9, 56041}, {18, 11, 48},   {31, 6, 56035},
};

// Null means the function has no row in the table, 9 for instance; DispatchKey refuses such a key.
const CDigiFrame::SKeyFunction* CDigiFrame::FindKeyFunction(int function) {
  for (const SKeyFunction& k : kKeyFunctions)
    if (k.function == function) return &k;
  return nullptr;
}

CDigiFrame::CDigiFrame() {
  LoadDigitizerSettings();
  ReadAttributeOption();
  m_showTextLibrary = [](CDigiFrame& frame) { ShowTextLibrary(frame.m_textLibrary, &frame); };
  // Symmetry counts only while the text library window exists, so a library never opened reads as
  // not symmetric.
  m_symmetricInputSource = [](const CDigiFrame& frame) {
    return frame.m_textLibrary.GetSafeHwnd() != nullptr && frame.m_textLibrary.IsSymmetricInput();
  };
  // A model changed in the set-up pages while this window is open is what its next
  // mode opens the port with.
  SetDigitizerHandOver([this](const CDigitizer& changed) { SetDigitizerSettings(changed.m_settings); });
}

CDigiFrame::~CDigiFrame() {
  // The hand-over holds this frame's pointer and must be cleared before the frame goes, or a later
  // change in the set-up pages would call into a destroyed window.
  SetDigitizerHandOver(nullptr);
  m_port.Stop();
  m_netRecords.clear();
  ClearHistory();
  m_outlineFlag = 0;
}

CPatternData* CDigiFrame::Pattern() const {
  // A lent pattern takes precedence over the view's. HasActiveView follows the same rule, so
  // records are handled without a view as long as a pattern is lent.
  if (m_lentPattern != nullptr) return m_lentPattern;
  CDigiView* view = GetDigiView();
  return view != nullptr ? view->GetPattern() : nullptr;
}

bool CDigiFrame::HasActiveView() const { return m_lentPattern != nullptr || GetDigiView() != nullptr; }

// ---- settings

void CDigiFrame::LoadDigitizerSettings() {
  // Cleared first, so a device file that cannot be read leaves no settings of an earlier digitizer
  // behind.
  std::memset(m_settings, 0, sizeof m_settings);
  m_haveDigitizer = false;
  CDevManager devices;
  if (!devices.LoadDeviceFile()) return;
  if (CDigitizer* d = devices.GetCurrentDigitizer()) {
    std::memcpy(m_settings, d->m_settings, sizeof m_settings);
    m_haveDigitizer = true;
  }
}

void CDigiFrame::SetDigitizerSettings(const uint8_t block[CDigitizer::kSettingsSize]) {
  std::memcpy(m_settings, block, sizeof m_settings);
  m_haveDigitizer = true;
}

int16_t CDigiFrame::SettingI16(size_t offset) const {
  int16_t v = 0;
  // Copied bytewise, because the offsets into the byte block need not be aligned for the type.
  std::memcpy(&v, m_settings + offset, sizeof v);
  return v;
}

float CDigiFrame::SettingF32(size_t offset) const {
  float v = 0;
  std::memcpy(&v, m_settings + offset, sizeof v);
  return v;
}

CString CDigiFrame::SettingText(size_t offset, size_t room) const {
  size_t n = 0;
  while (n < room && m_settings[offset + n] != 0) ++n;
  return CString(reinterpret_cast<const char*>(m_settings + offset), static_cast<int>(n));
}

void CDigiFrame::ReadAttributeOption() {
  SSymbolSettings symbols;
  m_attrOption = LoadSymbolSettings(DigitParFolder(), symbols) == 0 ? symbols.attrTextFlag : 0;
}

bool CDigiFrame::RecordLengthUsable() const {
  const int16_t length = SettingI16(CDigitizer::kRecordLength);
  // TakeBytes stores a byte before it compares the fill with this length, so a length above the
  // buffer would write past it, and one below 1 would make each byte a record.
  return length >= 1 && length <= kRecordRoom;
}

bool CDigiFrame::ResolutionUsable() const {
  const float resolution = SettingF32(CDigitizer::kPrecision);
  return std::isfinite(resolution) && resolution > 0;
}

bool CDigiFrame::ReadSymmetricInput() const {
  return m_symmetricInputSource != nullptr && m_symmetricInputSource(*this);
}

// ---- panel output

void CDigiFrame::ShowPlain(const CString& text) {
  m_lastInfo = text;
  if (CDigiHost* host = GetDigiHost()) host->SetInfoText(text);
}

void CDigiFrame::SayText(int number) { ShowPlain(DigitText(number)); }

void CDigiFrame::SayPrompt(int number) { ShowPlain(CString("* ") + DigitText(number)); }

void CDigiFrame::SayPoint(int number, FPoint p, bool first) {
  char text[600];
  // Without `first` the text opens with a line break. Anything beyond 599 characters is cut.
  std::snprintf(text, sizeof text, first ? "%s\r\n(%.2f, %.2f)" : "\r\n%s\r\n(%.2f, %.2f)",
                DigitText(number).GetString(), static_cast<double>(p.x), static_cast<double>(p.y));
  ShowPlain(text);
}

// ---- modes

void CDigiFrame::OnUpdateMode(CCmdUI* ui) {
  static const struct {
    UINT command;
    int16_t mode;
    int stopText, startText;
  } kModes[] = {{kCommandFreeInput, kModeFree, 56005, 56006},
                {kCommandSpecialArea, kModeSpecialArea, 56010, 56011},
                {kCommandOnPart, kModeOnPart, 56013, 56014},
                {kCommandNetPart, kModeNetPart, 56016, 56017}};
  for (const auto& m : kModes) {
    if (m.command != ui->m_nID) continue;
    if (m_running != 0) {
      // While a mode runs, just its own command stays enabled and carries the stop text; the other
      // three are greyed, which matches ToggleMode ignoring them.
      ui->Enable(m_inputMode == m.mode);
      if (m_inputMode == m.mode) ui->SetText(DigitText(m.stopText).GetString());
    } else {
      ui->Enable(TRUE);
      ui->SetText(DigitText(m.startText).GetString());
    }
  }
}

void CDigiFrame::OnUpdateNotRunning(CCmdUI* ui) { ui->Enable(m_running == 0); }

void CDigiFrame::ToggleMode(int16_t mode) {
  if (m_running == 0) {
    StartMode(mode);
  } else if (m_inputMode == mode) {
    StopMode();
  }
}

void CDigiFrame::StartInput() {
  CPatternData* pattern = Pattern();
  if (pattern == nullptr) return;
  // Input goes to the last layer, or to layer 1 in a pattern that has none.
  m_currentLayer = pattern->GetLayerCount() > 0 ? pattern->GetLayerCount() : 1;
  pattern->SetLayerCount(m_currentLayer, 1);
  m_runLayerStart = pattern->GetLayerCount();
  // Numbering continues above the highest number in use: after 40 the run starts at 41.
  // m_runFirstElement stays there to mark where the run began.
  m_nextElement = m_runFirstElement = pattern->GetMaxElementNumber() + 1;
}

// Returns 0 when the mode runs and 1 when the port or its settings are refused. A refusal leaves
// m_running at 0, so the same command can try again.
int CDigiFrame::StartMode(int16_t mode) {
  m_targetCorner[0] = m_targetCorner[1] = {kUnset, kUnset};
  m_tabletCorner[0] = m_tabletCorner[1] = {kUnset, kUnset};
  // Indexed by the mode, which therefore has to lie between 0 and 4.
  static const int kStartText[5] = {0, 56002, 56007, 56012, 56015};
  SayText(kStartText[mode]);
  m_grainPending = 0;
  m_firstTaken = 0;
  std::memset(m_record, 0, sizeof m_record);
  m_fill = 0;
  if (mode == kModeOnPart || mode == kModeNetPart) m_symmetric = ReadSymmetricInput() ? 1 : 0;

  const CString port = SettingText(CDigitizer::kPort, 64);
  // The mode still starts without a digitizer: StartInput is called further down because no port
  // is open.
  if (!m_haveDigitizer) {
    // Nothing would ever arrive: say why.
    SayText(kTextNoDigitizer);
  } else if (port.GetLength() >= 3 && std::strncmp(CString(port.Left(3)).MakeUpper().GetString(), "COM", 3) == 0) {
    // A record length that frames no record would let the fill run past the buffer.
    if (!RecordLengthUsable()) {
      SayText(kTextBadRecordLength);
      return 1;
    }
    // Counts per inch of 0, below it or no number would make every point infinite.
    if (!ResolutionUsable()) {
      SayText(kTextBadResolution);
      return 1;
    }
    const CString parity = SettingText(CDigitizer::kParity, 64);
    if (!m_port.Open(this, port.GetString(), SettingI16(CDigitizer::kBaudRate), SettingI16(CDigitizer::kDataBits),
                     SettingI16(CDigitizer::kStopBits), parity.GetString())) {
      if (m_port.IsOpen()) m_port.Stop();
      // A name that maps to no device file starts without a reader, as any name
      // that is not a port's.
      const std::string settings = std::string(g_folders.Path(CDataFolders::kProgram)) + "/Ports.ini";
      if (PortDevicePath(port.GetString(), settings.c_str()).IsEmpty()) {
        SayText(kTextNoPortDevice);
      } else {
        SayText(56003);
        return 1;
      }
    } else {
      SayText(56004);
      // Layer and first element number must be set before the reader starts, as the first record
      // may already create elements.
      StartInput();
      m_port.Start();
    }
  }
  // The open-port path has done this already; here it covers the modes that start without a
  // reader.
  if (!m_port.IsOpen()) StartInput();
  if (mode == kModeSpecialArea) {
    m_pickedSection.clear();
    ClearHistory();
    SayPrompt(56008);
    if (CPatternData* pattern = Pattern()) m_nextElement = m_runFirstElement = pattern->GetMaxElementNumber() + 1;
    if (CDigiView* view = GetDigiView()) view->m_areaClicks = 0;
  }
  m_inputMode = mode;
  m_running = 1;
  m_firstRecordPending = 1;
  return 0;
}

// The order matters: section, net point and piece are finished while mode and element state are
// intact, and only then is the input closed and the state cleared. A return of 1 for a missing
// pattern leaves the mode running.
int CDigiFrame::StopMode() {
  CPatternData* pattern = Pattern();
  m_stopNote.Empty();
  if (m_inputMode == kModeSpecialArea) ReplaceSection();
  if (m_inputMode == kModeOnPart) {
    if (pattern == nullptr) return 1;
    FinishPiece();
  }
  if (m_inputMode == kModeNetPart) {
    if (pattern == nullptr) return 1;
    if (m_netChosen != 0) {
      // The offsets come from the newest net record; with no record the formulas are written with
      // an empty list.
      if (WriteNetFormulas(m_netPoint, m_netRecords.empty() ? std::vector<SNetOffset>{} : m_netRecords.back().offsets) != 0) {
        // The point cannot carry a rule: its offsets are dropped so that the mode can end.
        char text[300];
        std::snprintf(text, sizeof text, DigitText(kTextNetPointDropped).GetString(), static_cast<int>(m_netPoint));
        m_stopNote = text;
      }
      m_netChosen = 0;
      if (CDigiView* view = GetDigiView(); view != nullptr && view->GetSafeHwnd() != nullptr) view->Invalidate();
    }
    FinishPiece();
    m_netRecords.clear();
  }
  // Bytes that arrive while the reader ends are dropped.
  m_running = 0;
  m_port.Stop();
  m_inputMode = kModeNone;
  // What did not go through is said after the stop.
  ShowPlain(m_stopNote.IsEmpty() ? DigitText(56001) : DigitText(56001) + "\r\n" + m_stopNote);
  ClearElement();
  ClearHistory();
  // OnViewClick adds to m_offset, so it has to return to zero or the next run would be shifted by
  // this run's click as well.
  m_clickPoint = m_offset = {0, 0};
  m_firstRecordPending = 1;
  m_fill = 0;
  std::memset(m_record, 0, sizeof m_record);
  return 0;
}

void CDigiFrame::OnDigitizerSetting() {
  if (m_running != 0) return;
  RunDigitizerSetup(this, SetupVariant::kDigitizerProgram);
  // What the pages stored is what the next mode opens the port with.
  LoadDigitizerSettings();
}

void CDigiFrame::OnSizeSetting() {
  if (m_running != 0) return;
  CSizeSetDlg dialog(this);
  dialog.m_pPattern = Pattern();
  if (dialog.DoModal() != IDOK) return;
  CDigiDoc* doc = GetDigiDoc();
  CDigiView* view = GetDigiView();
  if (doc == nullptr || view == nullptr) return;
  CPatternData& pattern = doc->GetPattern();
  pattern.ClearAll();
  CPieceTable& pieces = pattern.GetPieceTable();
  // The pieces of the old sizes go; the first piece stays the table's current one
  // until the new sizes are in.
  std::vector<int32_t> old;
  // The ids are collected before anything is added or removed, because positions in the table
  // shift with each change.
  for (int i = 1; i <= pieces.GetPieceCount(); ++i) old.push_back(pieces.GetPieceIdAt(i));
  // New sizes are appended behind the old ones. With 3 old and 4 new, the 3 old pieces go by id
  // and row 1 is deleted 3 times, which leaves the 4 new rows.
  const int base = doc->BuildNewPattern(*this, DigitParFolder());
  for (int32_t id : old) pattern.RemovePiece(id);
  // The old sizes' rows came first.
  for (size_t i = 0; i < old.size(); ++i) pattern.GetSizeTable().DeleteRow(1);
  view->Invalidate();
  SendMessage(WM_SIZES_CHANGED, static_cast<WPARAM>(base), 0);
  if (m_tabStrip.GetSafeHwnd() != nullptr) m_tabStrip.Invalidate();
}

void CDigiFrame::OnTextCustom() {
  if (m_showTextLibrary != nullptr) m_showTextLibrary(*this);
}

LRESULT CDigiFrame::OnPortStatus(WPARAM code, LPARAM text) {
  ShowPlain(text != 0 ? reinterpret_cast<const char*>(text) : "");
  // The prompt replaces the status text, so after code 1 m_lastInfo holds the prompt. In
  // special-area mode it asks for the picks in the view first.
  if (code == 1) SayPrompt(m_inputMode == kModeSpecialArea ? 56008 : 56059);
  return 0;
}

LRESULT CDigiFrame::OnSelectSize(WPARAM wp, LPARAM lp) {
  (void)lp;
  CPatternData* pattern = Pattern();
  const int index = static_cast<int>(wp);
  if (pattern == nullptr || index < 0 || index >= m_tabStrip.GetCount()) return 0;
  m_currentSize = index + 1;
  m_currentPieceId = pattern->GetPieceTable().GetPieceIdAt(index + 1);
  // Picking a size selects it alone; OnSizesChanged then carries the tab selection over to the
  // pieces.
  m_tabStrip.ClearAllTabs();
  m_tabStrip.SetSelected(index, true);
  if (m_tabStrip.GetSafeHwnd() != nullptr) m_tabStrip.Invalidate();
  return OnSizesChanged(wp, 0);
}

LRESULT CDigiFrame::OnSizesChanged(WPARAM wp, LPARAM lp) {
  (void)lp;
  const int index = static_cast<int>(wp);
  CDigiView* view = GetDigiView();
  CPatternData* pattern = Pattern();
  if (pattern != nullptr) {
    CPieceTable& pieces = pattern->GetPieceTable();
    for (int i = 1; i <= pieces.GetShownPieceCount(); ++i) {
      // Shown position i belongs to tab i - 1. A piece beyond the last tab is hidden.
      const uint8_t selected = i - 1 < m_tabStrip.GetCount() ? m_tabStrip.GetTab(i - 1).selected : 0;
      pieces.SetPieceShown(pieces.GetShownPieceId(i), selected != 0 ? 1 : 0);
    }
    if (index >= 0 && index < m_tabStrip.GetCount()) m_currentPieceId = pieces.GetPieceIdAt(index + 1);
  }
  // An index outside the tabs leaves the current size as it was; visibility, size box and view are
  // still brought up to date.
  if (index >= 0 && index < m_tabStrip.GetCount()) m_currentSize = index + 1;
  if (CDigiHost* host = GetDigiHost()) host->FillSizeBox(m_tabStrip, m_currentSize - 1);
  if (view != nullptr && view->GetSafeHwnd() != nullptr) view->Invalidate();
  return 0;
}

// ---- records

LRESULT CDigiFrame::OnPortData(WPARAM count, LPARAM bytes) {
  // Bytes delivered while the mode stops are not assembled into records.
  if (m_running == 0 || bytes == 0) return 0;
  TakeBytes(reinterpret_cast<const uint8_t*>(bytes), static_cast<size_t>(count));
  return 0;
}

// A record may be split over several deliveries, so m_fill keeps its place between calls. With
// length 20, deliveries of 12 and 15 bytes give one record and leave 7 bytes waiting.
void CDigiFrame::TakeBytes(const uint8_t* bytes, size_t count) {
  if (!RecordLengthUsable()) return;
  const int length = SettingI16(CDigitizer::kRecordLength);
  for (size_t i = 0; i < count; ++i) {
    m_record[m_fill++] = bytes[i];
    if (m_fill >= length) {
      OnRecord();
      std::memset(m_record, 0, sizeof m_record);
      m_fill = 0;
    }
  }
}

// Finds the button by its key code, then converts the coordinates. It returns 1 with function -1
// for an unknown code, and 1 with the function set but no point when the resolution is unusable.
int CDigiFrame::ParseRecord(int* function, FPoint* point) {
  const int length = std::clamp<int>(SettingI16(CDigitizer::kRecordLength), 1, kRecordRoom);
  // A field's bytes as a terminated text of at most 9 characters, inside the record.
  auto field = [&](size_t startAt, size_t endAt, char out[10]) {
    std::memset(out, 0, 10);
    int start = SettingI16(startAt), end = SettingI16(endAt);
    if (start < 0) start = 0;
    if (end >= length) end = length - 1;
    // Start and end are both inclusive, so a field from 4 to 20 is cut to 4 through 12. That is
    // nine characters, and the tenth byte stays the terminator. An end before the start gives an
    // empty text.
    if (end > start + 8) end = start + 8;
    for (int i = start, k = 0; i <= end && i < kRecordRoom; ++i, ++k) out[k] = static_cast<char>(m_record[i]);
  };
  char key[10], xs[10], ys[10];
  field(CDigitizer::kKeyStart, CDigitizer::kKeyEnd, key);
  int button = -1;
  for (int i = 0; i < kFunctionCount && button < 0; ++i) {
    // Codes are four bytes and may use them all; the fifth byte terminates the copy for strcmp.
    // The first matching button wins.
    char code[5] = {};
    std::memcpy(code, m_settings + CDigitizer::kKeyCodes + 4 * i, 4);
    if (std::strcmp(code, key) == 0) button = i;
  }
  if (button < 0) {
    if (function != nullptr) *function = -1;
    return 1;
  }
  if (function != nullptr) *function = SettingI16(CDigitizer::kKeyFunctions + 2 * static_cast<size_t>(button));
  field(CDigitizer::kXStart, CDigitizer::kXEnd, xs);
  field(CDigitizer::kYStart, CDigitizer::kYEnd, ys);
  if (!ResolutionUsable()) return 1;  // no length for a count: refused at the mode's start
  const long x = std::atol(xs), y = std::atol(ys);
  // Counts per inch become counts per centimetre: at 1000 per inch this is 393.7, so a count of
  // 3937 is 10 cm.
  const long double perCm = static_cast<long double>(SettingF32(CDigitizer::kPrecision)) / static_cast<long double>(2.54f);
  m_parsed.x = static_cast<float>(static_cast<long double>(x) / perCm);
  m_parsed.y = static_cast<float>(static_cast<long double>(y) / perCm);
  if (point != nullptr) *point = m_parsed;
  return 0;
}

void CDigiFrame::OnRecord() {
  if (!HasActiveView()) return;
  switch (m_inputMode) {
    case kModeFree:
      if (m_firstRecordPending != 0) {
        // The tablet area starts at the clicked offset; the floats at 264 and 268 are its extent
        // in x and y. SetWorkArea makes target and tablet corners equal, so the shift in
        // DispatchKey becomes zero.
        m_tabletCorner[0] = m_offset;
        m_tabletCorner[1] = {m_offset.x + SettingF32(264), m_offset.y + SettingF32(268)};
        SetWorkArea();
        SayPrompt(56059);
        CPatternData* pattern = Pattern();
        // The pending flag is still set here, so the next record goes through the set-up again.
        if (pattern == nullptr) return;
        m_currentPieceId = pattern->GetPieceTable().GetShownPieceId(m_currentSize);
        DispatchKey();
        m_firstRecordPending = 0;
        return;
      }
      DispatchKey();
      return;
    case kModeSpecialArea:
      // Both ends of the section have to be picked in the view before tablet points mean anything;
      // until then each record is refused with a prompt for the missing pick.
      if (!CornerSet(m_targetCorner[0])) {
        DigitErrorBeep();
        SayPrompt(56023);
      } else if (!CornerSet(m_targetCorner[1])) {
        DigitErrorBeep();
        SayPrompt(56024);
      } else {
        DispatchKey();
      }
      return;
    case kModeOnPart:
    case kModeNetPart:
      if (m_firstRecordPending != 0) {
        m_tabletCorner[0] = m_offset;
        m_tabletCorner[1] = {m_offset.x + SettingF32(264), m_offset.y + SettingF32(268)};
        SetWorkArea();
        int function = -1;
        FPoint p{0, 0};
        if (ParseRecord(&function, &p) == 0) {
          // A piece begins with the grain line, so function 4 is expected first. Its point is
          // taken here and not through KeyGrain, which would first finish a piece that has not
          // been started.
          if (function == 4) {
            p = {p.x + m_offset.x, p.y + m_offset.y};
            DigitAcceptBeep();
            SayPoint(56026, p, true);
            m_grain1 = p;
            m_lastPoint = p;
            m_lastValid = 1;
            // Makes DispatchKey refuse every function but 4 until the second grain point has come.
            m_grainPending = 1;
            SayPrompt(56027);
          } else {
            DigitErrorBeep();
            SayPrompt(56025);
          }
        }
        m_firstRecordPending = 0;
        return;
      }
      DispatchKey();
      return;
    default: return;
  }
}

// ---- work area

void CDigiFrame::SetWorkArea() {
  CBoundBox work;
  // Taking minimum and maximum first makes the area valid even when an extent is negative.
  work.xmin = std::min(m_tabletCorner[0].x, m_tabletCorner[1].x);
  work.xmax = std::max(m_tabletCorner[0].x, m_tabletCorner[1].x);
  work.ymin = std::min(m_tabletCorner[0].y, m_tabletCorner[1].y);
  work.ymax = std::max(m_tabletCorner[0].y, m_tabletCorner[1].y);
  const float w = work.xmax - work.xmin, h = work.ymax - work.ymin;
  // Half the size is added on each side, so the display box is twice the work area: 0 to 100
  // becomes -50 to 150.
  m_displayBox.xmin = work.xmin - w / 2;
  m_displayBox.xmax = work.xmax + w / 2;
  m_displayBox.ymin = work.ymin - h / 2;
  m_displayBox.ymax = work.ymax + h / 2;
  m_workArea = work;
  m_tabletCorner[0] = {work.xmin, work.ymin};
  m_tabletCorner[1] = {work.xmax, work.ymax};
  m_targetCorner[0] = m_tabletCorner[0];
  m_targetCorner[1] = m_tabletCorner[1];
  FitViewToArea();
}

void CDigiFrame::FitViewToArea() {
  CDigiView* view = GetDigiView();
  if (view == nullptr || view->GetSafeHwnd() == nullptr) return;
  CBoundBox box = m_workArea;
  // An empty area is refused here, since it has no scale to map.
  if (box.xmax - box.xmin <= 0 || box.ymax - box.ymin <= 0) return;
  view->AdjustBoxToClient(box);
  view->m_secondBox = box;
  const WorldRect world{box.xmin, box.ymin, box.xmax, box.ymax};
  view->GetPainter().SetMapping(2, nullptr, &world);
  CRect client;
  view->GetClientRect(&client);
  const float workW = m_workArea.xmax - m_workArea.xmin, workH = m_workArea.ymax - m_workArea.ymin;
  const float dispW = m_displayBox.xmax - m_displayBox.xmin, dispH = m_displayBox.ymax - m_displayBox.ymin;
  auto bar = [&](int direction, int clientSize, float disp, float work, float fromStart) {
    CScrollBar* scroll = view->GetFrameBar(direction);
    if (scroll == nullptr || scroll->GetSafeHwnd() == nullptr) return;
    SCROLLINFO info{};
    info.fMask = SIF_ALL;
    info.nMin = 0;
    // The bar's range is the display box in pixels at the work area's scale. With a 600 pixel
    // client, a work width of 100 and a display width of 200 it is 1200, with page 600 and
    // position 600 * 50 / 100 = 300.
    const float scaled = work > 0 ? clientSize * disp / work : static_cast<float>(clientSize);
    if (scaled > clientSize) {
      info.nMax = static_cast<int>(scaled);
      info.nPos = static_cast<int>(clientSize * fromStart / work);
    } else {
      info.nMax = clientSize;
      info.nPos = 0;
    }
    info.nPage = static_cast<UINT>(clientSize);
    scroll->SetScrollInfo(&info);
  };
  bar(0, client.Width(), dispW, workW, m_workArea.xmin - m_displayBox.xmin);
  // World y points upwards but the bar counts downwards, so the distance is taken from the top
  // edges.
  bar(1, client.Height(), dispH, workH, m_displayBox.ymax - m_workArea.ymax);
  view->Invalidate();
}

// ---- the state machine

void CDigiFrame::OnViewClick(FPoint at) {
  if (m_inputMode != kModeFree && m_inputMode != kModeOnPart && m_inputMode != kModeNetPart) return;
  // StartMode unsets the corner, so one click per run is accepted; once SetWorkArea has filled the
  // corners, later clicks are ignored too.
  if (CornerSet(m_targetCorner[0])) return;
  m_targetCorner[0] = at;
  m_clickPoint = at;
  m_offset = {m_offset.x + at.x, m_offset.y + at.y};
  SayPrompt(m_inputMode == kModeFree ? 56021 : 56025);
}

// Returns 0 when the key was taken and 1 when it was refused. In special-area mode the first two
// accepted points only set the tablet corners; other points are mapped to the pattern before a
// function runs.
int CDigiFrame::DispatchKey() {
  int function = -1;
  FPoint p{0, 0};
  if (ParseRecord(&function, &p) != 0) {
    DigitErrorBeep();
    MessageBox(DigitText(56031).GetString(), DigitText(952).GetString(), MB_OK | MB_ICONERROR);
    return 1;
  }
  if (m_inputMode == kModeSpecialArea) {
    if (!CornerSet(m_tabletCorner[1])) {
      const bool first = CornerSet(m_tabletCorner[0]);
      if (first && function == 1) {
        DigitAcceptBeep();
        m_tabletCorner[1] = p;
        SayPoint(954, p);
        return 0;
      }
      if (first) {
        DigitErrorBeep();
        SayPrompt(56030);
        return 1;
      }
      if (function == 1) {
        DigitAcceptBeep();
        m_tabletCorner[0] = p;
        SayPoint(953, p);
        return 0;
      }
      DigitErrorBeep();
      SayPrompt(56029);
      return 1;
    }
    const FPoint t1 = m_tabletCorner[0], t2 = m_tabletCorner[1];
    const FPoint g1 = m_targetCorner[0], g2 = m_targetCorner[1];
    const float d1 = std::hypot(t2.x - t1.x, t2.y - t1.y), d2 = std::hypot(g2.x - g1.x, g2.y - g1.y);
    // If either pair of corners practically coincides there is no scale, and the point keeps its
    // tablet coordinates.
    if (d1 >= 0.001f && d2 >= 0.001f) {
      const float r = d1 > 0.01f ? d2 / d1 : 1.0f;
      if (r >= 0.001f) {
        // Each axis gets its own scale. Where the corners barely differ along an axis, the ratio
        // of the two distances is used, which avoids dividing by almost zero on a level or upright
        // pair.
        const bool xs = std::fabs(g2.x - g1.x) >= 0.001f && std::fabs(t2.x - t1.x) >= 0.001f;
        const bool ys = std::fabs(g2.y - g1.y) >= 0.001f && std::fabs(t2.y - t1.y) >= 0.001f;
        const float sx = xs ? (g2.x - g1.x) / (t2.x - t1.x) : r;
        const float sy = ys ? (g2.y - g1.y) / (t2.y - t1.y) : r;
        // With tablet corners (0,0) and (10,5) and targets (100,50) and (120,55), sx is 2 and sy
        // is 1, so the point (5,2) lands on (110,52).
        p = {g1.x + sx * (p.x - t1.x), g1.y + sy * (p.y - t1.y)};
      }
    }
  } else {
    p = {p.x + m_targetCorner[0].x - m_tabletCorner[0].x, p.y + m_targetCorner[0].y - m_tabletCorner[0].y};
  }
  if (m_grainPending == 1 && function != 4) {
    DigitErrorBeep();
    MessageBox(DigitText(56031).GetString(), DigitText(952).GetString(), MB_OK | MB_ICONERROR);
    return 1;
  }
  if (FindKeyFunction(function) == nullptr) {
    DigitErrorBeep();
    MessageBox(DigitText(56031).GetString(), DigitText(952).GetString(), MB_OK | MB_ICONERROR);
    return 1;
  }
  // Grain leaves before the shared accept beep because KeyGrain sounds its own, and a repeated
  // second point must stay silent.
  if (function == 4) return KeyGrain(p);
  RunFunction(function, p);
  DigitAcceptBeep();
  return 0;
}

// Lets a key stand for its table row when a text or a piece name is being chosen; true means the
// key is used up. Function 6 is exempt so that text mode can be left again.
bool CDigiFrame::TakeRowInstead(int function, FPoint p, int* result) {
  const SKeyFunction* k = FindKeyFunction(function);
  if (k == nullptr || function == 6) return false;
  // Text mode is on when m_textMode is 0. Function 16 then places the text of row 8 and not a net
  // size point; functions 0 and 13 keep their meaning.
  if (function != 0 && function != 13 && m_textMode == 0) {
    *result = PlaceText(k->row, p);
    return true;
  }
  if (m_attrPending != 0) {
    TakePieceName(k->row);
    *result = 0;
    return true;
  }
  return false;
}

int CDigiFrame::RunFunction(int function, FPoint p) {
  int result = 0;
  // Has to come before the switch, or a key meant as a text row would also edit the outline.
  // Function 4 has no case because DispatchKey sends it to KeyGrain.
  if (function != 4 && TakeRowInstead(function, p, &result)) return result;
  switch (function) {
    case 0: return KeyClosePiece(p);
    case 1: return KeyCorner(p);
    case 2: return KeyCurvePoint(p);
    case 3: return KeyNotch(p);
    case 5: return KeyUndo(p);
    case 6: return KeyTextMode();
    case 7: return KeyEndPiece(p);
    case 8: return KeySymbol(p);
    case 10: return KeyNextArea(p);
    case 13: return KeyDeletePiece(p);
    case 15: return KeyNetBasePoint(p);
    case 16: return KeyNetSizePoint(p);
    case 17: return KeySnapCorner(p);
    case 18: return KeySnapOnElement(p);
    case 31: return KeyNotchDirection(p);
    default: return 1;
  }
}

int CDigiFrame::KeyTextMode() {
  DigitAcceptBeep();
  // The sense is inverted: 0 is on and -1 is off.
  if (m_textMode != 0) {
    SayText(56038);
    m_textMode = 0;
  } else {
    SayText(56045);
    m_textMode = -1;
  }
  return 0;
}

int CDigiFrame::KeyGrain(FPoint p) {
  // The literal 4 is the row of function 4 in the key table; KeyGrain bypasses RunFunction, so it
  // makes the text and name checks itself.
  if (m_textMode == 0) return PlaceText(4, p);
  if (m_attrPending != 0) {
    TakePieceName(4);
    return 0;
  }
  p = {p.x + m_offset.x, p.y + m_offset.y};
  if (m_grainPending == 1) {
    // Pressing twice on one spot would give a grain line without direction. The point is dropped
    // and the second one is still awaited.
    if (Duplicate(p)) return 1;
    // Forgetting the last point lets the outline begin exactly on the end of the grain line
    // without being taken for a repeat.
    m_lastValid = 0;
    SayPoint(56028, p);
    m_grain2 = p;
    m_grainPending = 0;
    m_outline.clear();
    SayPrompt(m_attrOption == 1 ? 56057 : 56021);
    if (m_attrPending != 0) {
      TakePieceName(4);
    } else {
      BuildPieceAttributes();
      DigitAcceptBeep();
    }
    m_outlineFlag = 1;
    return 0;
  }
  m_lastPoint = p;
  m_lastValid = 1;
  DigitAcceptBeep();
  SayPoint(56026, p, true);
  m_grain1 = p;
  m_grainPending = 1;
  if (m_inputMode == kModeOnPart || m_inputMode == kModeNetPart) {
    // A new grain line ends the piece before it. Symmetry is read afterwards so that the finished
    // piece keeps the setting it was digitized with.
    FinishPiece();
    m_symmetric = ReadSymmetricInput() ? 1 : 0;
  }
  SayPrompt(56027);
  return 0;
}

bool CDigiFrame::Duplicate(FPoint p) const {
  // Each axis is judged alone and strictly below 0.005, so a point 0.004 away in both x and y is a
  // repeat. With m_lastValid at 0 nothing is.
  return m_lastValid != 0 && std::fabs(p.x - m_lastPoint.x) < 0.005f && std::fabs(p.y - m_lastPoint.y) < 0.005f;
}

// Drops just the element being collected; ClearHistory drops what was stored for the piece so far.
// The two are separate so that an element can end while the history stays.
void CDigiFrame::ClearElement() {
  m_points.clear();
  m_notches.clear();
  m_kinds.clear();
}

void CDigiFrame::ClearHistory() {
  m_histPoints.clear();
  m_histNotches.clear();
  m_histKinds.clear();
  m_elements.clear();
}

void CDigiFrame::EmptyPieceState() {
  ClearElement();
  ClearHistory();
}
