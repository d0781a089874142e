// libFuzzer entry for the tablet's byte stream: a digitizer settings block (272
// bytes), an input mode and a stream of bytes delivered in pieces, as the port reader
// delivers them, to the digitizer's frame without a window on a pattern of three
// sizes. Whatever the block's record layout and whatever arrives, the record buffer
// never fills past its 128 bytes, the current element keeps a kind for each point, a
// piece holds at most 1000 element records, and the mode stops.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "digitizer/DigiFrame.h"
#include "formula/ParametricPattern.h"
#include "fuzz/FuzzStartUp.h"
#include "pattern/PieceTable.h"
#include "platform/sys/MessageBox.h"
#include "platform/ui/Beep.h"

namespace {

[[noreturn]] void Fault(const char* what) {
  std::fprintf(stderr, "tablet_stream_fuzz: %s\n", what);
  std::abort();
}

void Check(const CDigiFrame& frame) {
  if (frame.m_fill < 0 || frame.m_fill >= CDigiFrame::kRecordRoom) Fault("the record fill left the buffer");
  if (frame.m_points.size() != frame.m_kinds.size()) Fault("a point without its kind");
  if (frame.m_elements.size() > static_cast<size_t>(CDigiFrame::kMaxElementRecords)) Fault("more than 1000 elements");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool started = [] {
    StartFuzzProgramFolder();
    UiBeep::SetSound(false);
    MessageBoxHook::SetEcho(false);
    return true;
  }();
  (void)started;
  if (size < CDigitizer::kSettingsSize + 2) return 0;
  uint8_t block[CDigitizer::kSettingsSize];
  std::memcpy(block, data, sizeof block);
  // Never a real port: the stream is the input.
  std::memset(block, 0, 64);
  std::memcpy(block, "FUZZ", 4);
  const int16_t mode = static_cast<int16_t>(1 + data[sizeof block] % 4);
  const size_t piece = 1 + data[sizeof block + 1] % 32;
  data += sizeof block + 2;
  size -= sizeof block + 2;

  CParametricPattern pattern;
  pattern.EnableJournal(false);
  for (const char* name : {"S", "M", "L"}) {
    const int32_t id = pattern.AddPiece(name);
    pattern.GetPieceTable().SetPieceShown(id, 1);
  }
  pattern.GetPieceTable().SetCurrentPiece(pattern.GetPieceTable().GetShownPieceId(2));
  CDigiFrame frame;
  frame.m_lentPattern = &pattern;
  frame.SetDigitizerSettings(block);
  frame.m_symmetricInputSource = [](const CDigiFrame& f) { return (f.m_nextElement & 1) != 0; };
  frame.m_currentPieceId = pattern.GetPieceTable().GetShownPieceId(2);
  if (frame.StartMode(mode) != 0) {
    if (frame.RecordLengthUsable()) Fault("a usable record layout refused without a port");
    return 0;
  }
  if (mode == CDigiFrame::kModeSpecialArea) {
    frame.m_targetCorner[0] = {0, 0};
    frame.m_targetCorner[1] = {10, 5};
  } else {
    frame.OnViewClick({1, 1});
  }
  for (size_t at = 0; at < size; at += piece) {
    const size_t n = std::min(piece, size - at);
    frame.OnPortData(n, reinterpret_cast<LPARAM>(data + at));
    Check(frame);
  }
  frame.StopMode();
  if (frame.IsRunning()) Fault("the mode kept running");
  UiBeep::TakeTones();
  return 0;
}
