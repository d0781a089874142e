// The workspace's options: reading the option files, the output flags and what they
// set in the system attribute block and the element filter, the boxes of the
// alignment lines, the move parameters and the key map.
#include "markerviews/MarkerWorkspace.h"

#include <cstring>

#include "base/Folders.h"
#include "base/ParFile.h"
#include "base/SysAttr.h"
#include "marker/MarkerFile.h"
#include "markerviews/MarkerGlobals.h"
#include "markerviews/MoveParamDlg.h"
#include "platform/ui/ControlBar.h"
#include "platform/ui/WinDefs.h"

namespace {

// The ".par" path of an option file in the Par folder, without its extension
// (ReadWriteParFile puts it on).
std::string ParName(const char* name) { return std::string(g_folders.Path(CDataFolders::kPar)) + "/" + name; }

// A one-word option file; the default when it is missing, short or unreadable.
int16_t ReadWordOption(const char* name, int16_t fallback) {
  int16_t word = 0;
  if (ReadWriteParFile(1, ParName(name).c_str(), nullptr, 0, nullptr, 0, 0, &word, 1) != 0) return fallback;
  return word;
}

// A file of n 32-bit words; false (and `out` untouched) when it is missing or short.
bool ReadIntsOption(const char* name, int32_t* out, int16_t n) {
  int32_t words[100] = {};
  if (ReadWriteParFile(1, ParName(name).c_str(), words, n, nullptr, 0, 0, nullptr, 0) != 0) return false;
  memcpy(out, words, sizeof(int32_t) * n);
  return true;
}

bool ReadFloatsOption(const char* name, float* out, int16_t n) {
  int32_t words[8] = {};
  if (!ReadIntsOption(name, words, n)) return false;
  memcpy(out, words, sizeof(float) * n);
  return true;
}

// Filter bits of the attribute texts w10..w15 (grain line .. annotation), of the
// area (w37) and of the perimeter (w38); the other kinds are always on.
constexpr uint32_t kAttrTextBits[6] = {0x20, 0x40, 0x80, 0x100, 0x200, 0x400};
constexpr uint32_t kAreaBit = 0x2000000, kPerimeterBit = 0x4000000;
constexpr uint32_t kOtherKinds = 0x1FD800;

}  // namespace

CMarkerWorkspace::CMarkerWorkspace() = default;

CMarkerWorkspace::~CMarkerWorkspace() {
  m_panelCount = 0;
  m_nextPieces.clear();
}

void CMarkerWorkspace::LoadOptions() {
  // Windows here have no frame around the client area; a floating bar's caption
  // strip is the mini frame's.
  m_frameMetrics[0] = CMiniDockFrameWnd::kCaption;
  m_frameMetrics[1] = 0;
  m_frameMetrics[2] = 0;
  const uint32_t keys[kKeyCodes] = {16, 9, 13, 32, 'X', 'Z', 'A', 'S'};
  memcpy(m_keyCodes, keys, sizeof keys);
  m_referenceBox = CBoundBox(0.0f, 0.0f, 1000.0f, 120.0f);
  ResetMark();

  int32_t colours[50] = {};
  memset(m_palette, 0, sizeof m_palette);
  if (ReadIntsOption(kStuffColorFile, colours, 50)) memcpy(m_palette, colours, sizeof colours);
  memset(colours, 0, sizeof colours);
  if (ReadIntsOption(kPartColorFile, colours, 50)) memcpy(m_palette + 50, colours, sizeof colours);

  m_gridShown = ReadWordOption(kGridShowFile, 0);
  m_matchToFabric = ReadWordOption(kGridToStuffFile, 0);
  m_matchToPiece = ReadWordOption(kGridToPartFile, 0);
  m_gridActive = (m_matchToFabric == 1 || m_matchToPiece == 1) ? 1 : 0;
  if (m_gridActive) g_markerFile.SetGridDrawing(true);
  m_displayOptions[kSolidFill] = ReadWordOption(kFillPartFile, 0);
  m_displayOptions[kColourMode] = ReadWordOption(kShowTypeFile, 1);
  m_displayOptions[kHorizontalLines] = ReadWordOption(kLineHFile, 0);
  m_displayOptions[kVerticalLine] = ReadWordOption(kLineVFile, 0);
  const float lines[4] = {10.0f, 30.0f, 50.0f, 50.0f};
  memcpy(m_linePositions, lines, sizeof lines);
  if (ReadFloatsOption(kLinePositionsFile, m_linePositions, 4)) {
    // A negative position (or one that is not a number) lies off the fabric: 0.
    for (float& p : m_linePositions) if (!(p >= 0.0f)) p = 0.0f;
  }
  m_displayOptions[kSourceOutline] = ReadWordOption(kDoubleLineFile, 0);
  m_displayOptions[kSolidMarking] = ReadWordOption(kEntityMarkFile, 0);
  m_displayOptions[kRotationLock] = ReadWordOption(kRotateLockFile, 0);
  m_displayOptions[kFlipLock] = ReadWordOption(kTurnLockFile, 0);
  m_displayOptions[kGapBeyondSelvedge] = ReadWordOption(kNoOffsetFile, 0);
  m_displayOptions[kOverlapAllowed] = ReadWordOption(kOverlapFile, 0);
  const float moves[3] = {1.0f, 45.0f, 0.1f};
  memcpy(m_moveParams, moves, sizeof moves);
  ReadFloatsOption(kMoveParamFile, m_moveParams, 3);

  LoadOutputFlags();
  m_halfAuto = ReadWordOption(kAutoMarkFile, 0);
  m_outputScale = 1.0f;
  m_nextPieces.clear();
  m_changeCount = 0;
  m_markerChanged = false;
}

void CMarkerWorkspace::LoadOutputFlags() {
  int16_t w[kOutFlagWords] = {};
  if (ReadWriteParFile(1, ParName(kOutFlagFile).c_str(), nullptr, 0, nullptr, 0, 0, w, kOutFlagWords) != 0) {
    // No file (or a damaged one): information above the fabric, simple output of
    // outline, grain line and text, the attribute-text words on.
    memset(w, 0, sizeof w);
    w[0] = w[1] = 1;
    for (int i = 10; i <= 19; ++i) w[i] = 1;
  }
  auto on = [&w](int i) { return w[i] == 1; };
  memset(m_outputFlags, 0, sizeof m_outputFlags);
  m_infoBlockPosition = w[0] != 0 ? w[1] : 0;
  for (int i = 0; i < 6; ++i) m_outputFlags[i] = on(2) && on(3 + i);
  m_outputFlags[6] = on(2) && on(9);
  for (int i = 0; i < 6; ++i) m_outputFlags[7 + i] = on(9) && on(10 + i);
  for (int i = 0; i < 3; ++i) m_outputFlags[13 + i] = on(16) && on(17 + i);
  m_outputFlags[16] = on(20);
  m_outputFlags[17] = on(21);
  for (int i = 0; i < 5; ++i) m_outputFlags[18 + i] = on(21) && on(22 + i);
  m_outputFlags[23] = on(29);
  for (int i = 0; i < 7; ++i) m_outputFlags[24 + i] = on(29) && on(30 + i);
  m_outputFlags[31] = on(37);
  m_outputFlags[32] = on(38);

  int16_t* words = g_sysAttr.m_words;
  uint32_t bits = 0;
  for (int i = 605; i <= 609; ++i) words[i] = 0;
  for (int i = 0; i < 6; ++i) {
    const bool shown = on(9) && on(10 + i);
    words[610 + i] = shown ? 1 : 0;
    if (shown) bits |= kAttrTextBits[i];
  }
  if (on(37)) {
    words[636] = 1;
    bits |= kAreaBit;
  }
  if (on(38)) {
    words[637] = 1;
    bits |= kPerimeterBit;
  }
  for (int i : {616, 617, 619, 620, 621, 622, 623, 624, 625, 41, 42}) words[i] = 1;
  for (int i : {618, 626, 627, 629}) words[i] = 0;
  words[kWordModule] = 3;  // the marker's filter mode, which SetMask then sets
  g_elementFilter.SetMask(bits | kOtherKinds);
}

int16_t CMarkerWorkspace::GetDisplayOption(int option) const {
  return option >= 0 && option < kDisplayOptionCount ? m_displayOptions[option] : 0;
}

void CMarkerWorkspace::SetDisplayOption(int option, int16_t value) {
  if (option >= 0 && option < kDisplayOptionCount) m_displayOptions[option] = value;
}

void CMarkerWorkspace::SetMatchToFabric(bool on) {
  m_matchToFabric = on ? 1 : 0;
  m_gridActive = (m_matchToFabric || m_matchToPiece) ? 1 : 0;
}

void CMarkerWorkspace::SetMatchToPiece(bool on) {
  m_matchToPiece = on ? 1 : 0;
  m_gridActive = (m_matchToFabric || m_matchToPiece) ? 1 : 0;
}

void CMarkerWorkspace::GetMarkPosition(float* x, float* y) const {
  if (x) *x = m_markPosition[0];
  if (y) *y = m_markPosition[1];
}

void CMarkerWorkspace::SetMarkPosition(float x, float y) {
  m_markPosition[0] = x;
  m_markPosition[1] = y;
}

void CMarkerWorkspace::GetFabricBox(CBoundBox* box) const {
  *box = m_referenceBox;
  if (m_previewMode && m_infoBlockPosition == 1) box->ymax += 3.0f;
}

void CMarkerWorkspace::GetHorizontalLineBox1(CBoundBox* box) const {
  *box = m_referenceBox;
  box->ymin = m_linePositions[0];
}

void CMarkerWorkspace::GetHorizontalLineBox2(CBoundBox* box) const {
  *box = m_referenceBox;
  box->ymin = m_linePositions[1];
}

void CMarkerWorkspace::GetHorizontalLineBox3(CBoundBox* box) const {
  *box = m_referenceBox;
  box->ymin = m_linePositions[2];
}

void CMarkerWorkspace::GetVerticalLineBox(CBoundBox* box) const {
  *box = m_referenceBox;
  box->xmin = m_linePositions[3];
}

void CMarkerWorkspace::SetHorizontalLinePositions(float y1, float y2, float y3) {
  m_linePositions[0] = y1;
  m_linePositions[1] = y2;
  m_linePositions[2] = y3;
}

void CMarkerWorkspace::SetVerticalLinePosition(float x) { m_linePositions[3] = x; }

void CMarkerWorkspace::SetMoveParameters(float first, float second, float third) {
  m_moveParams[0] = first;
  m_moveParams[1] = second;
  m_moveParams[2] = third;
}

void CMarkerWorkspace::TranslateKey(uint32_t key, int* action, float* value) const {
  static const int kKeyActions[kKeyCodes] = {kKeyShift, kKeyTab, kKeyEnter, kKeySpace, kKeyX, kKeyZ, kKeyA, kKeyS};
  *action = kKeyNone;
  *value = 0.0f;
  for (int i = 0; i < kKeyCodes; ++i) {
    if (key == m_keyCodes[i]) {
      *action = kKeyActions[i];
      return;
    }
  }
  const float step = m_moveParams[2], small = m_moveParams[0], large = m_moveParams[1];
  switch (key) {
    case VK_LEFT: *action = kKeyLeft; *value = -step; break;
    case VK_UP: *action = kKeyUp; *value = step; break;
    case VK_RIGHT: *action = kKeyRight; *value = step; break;
    case VK_DOWN: *action = kKeyDown; *value = -step; break;
    case VK_DELETE: *action = kKeyDelete; *value = -step; break;
    case VK_F1: *action = kKeyF1; break;
    case VK_F1 + 1: *action = kKeyF2; break;
    case VK_F1 + 2: *action = kKeyRotate; *value = -small; break;
    case VK_F1 + 3: *action = kKeyRotate; *value = small; break;
    case VK_F1 + 4: *action = kKeyRotate; *value = -large; break;
    case VK_F1 + 5: *action = kKeyRotate; *value = large; break;
    case VK_F1 + 6: *action = kKeyRotate; *value = 180.0f; break;
    case VK_F1 + 7: *action = kKeyF8; break;
    default: break;
  }
}

int CMarkerWorkspace::EditMoveParameters(CWnd* parent) {
  CMoveParamDlg dlg(parent);
  dlg.m_fFirst = m_moveParams[0];
  dlg.m_fSecond = m_moveParams[1];
  dlg.m_fNudgeStep = m_moveParams[2];
  const INT_PTR answer = dlg.DoModal();
  if (answer == IDOK) SetMoveParameters(dlg.m_fFirst, dlg.m_fSecond, dlg.m_fNudgeStep);
  return static_cast<int>(answer);
}
