// Digitizer records' settings fields, key rows and the key test's record analysis.
#include "devices/DigitizerSetup.h"

#include <algorithm>
#include <cstring>

#include "base/RecordLayout.h"

namespace DigitizerFields {
namespace {

CString Text(const CDigitizer& d, size_t off, size_t room) {
  return CString(reinterpret_cast<const char*>(d.m_settings + off), static_cast<int>(RecTextLen(d.m_settings, off, room)));
}

// Cut to room - 1 bytes, zero-filled to the end of the field.
void SetText(CDigitizer& d, size_t off, size_t room, const char* text) {
  std::memset(d.m_settings + off, 0, room);
  const size_t n = std::min(std::strlen(text ? text : ""), room - 1);
  if (n) std::memcpy(d.m_settings + off, text, n);
}

bool KeyInRange(int key) { return key >= 0 && key < kKeyCount; }

}  // namespace

CString Port(const CDigitizer& d) { return Text(d, CDigitizer::kPort, kTextRoom); }
void SetPort(CDigitizer& d, const char* port) { SetText(d, CDigitizer::kPort, kTextRoom, port); }
CString Parity(const CDigitizer& d) { return Text(d, CDigitizer::kParity, kTextRoom); }
void SetParity(CDigitizer& d, const char* parity) { SetText(d, CDigitizer::kParity, kTextRoom, parity); }

int BaudRate(const CDigitizer& d) { return static_cast<uint16_t>(RecI16(d.m_settings, CDigitizer::kBaudRate)); }
bool SetBaudRate(CDigitizer& d, int rate) {
  if (rate < 1 || rate > kMaxBaudRate) return false;
  RecSetI16(d.m_settings, CDigitizer::kBaudRate, static_cast<int16_t>(static_cast<uint16_t>(rate)));
  return true;
}

int16_t Get16(const CDigitizer& d, size_t offset) { return RecI16(d.m_settings, offset); }
void Set16(CDigitizer& d, size_t offset, int16_t v) { RecSetI16(d.m_settings, offset, v); }

CString KeyCode(const CDigitizer& d, int key) {
  if (!KeyInRange(key)) return CString();
  return Text(d, CDigitizer::kKeyCodes + static_cast<size_t>(key) * kKeyCodeRoom, kKeyCodeRoom);
}
void SetKeyCode(CDigitizer& d, int key, const char* code) {
  if (KeyInRange(key)) SetText(d, CDigitizer::kKeyCodes + static_cast<size_t>(key) * kKeyCodeRoom, kKeyCodeRoom, code);
}
int16_t KeyFunction(const CDigitizer& d, int key) {
  return KeyInRange(key) ? RecI16(d.m_settings, CDigitizer::kKeyFunctions + static_cast<size_t>(key) * 2) : -1;
}
void SetKeyFunction(CDigitizer& d, int key, int16_t code) {
  if (KeyInRange(key)) RecSetI16(d.m_settings, CDigitizer::kKeyFunctions + static_cast<size_t>(key) * 2, code);
}
float Precision(const CDigitizer& d) { return RecF32(d.m_settings, CDigitizer::kPrecision); }
void SetPrecision(CDigitizer& d, float countsPerInch) { RecSetF32(d.m_settings, CDigitizer::kPrecision, countsPerInch); }

CString TabletSizeName(const CDigitizer& d) { return Text(d, kSizeName, kSizeNameRoom); }
void SetTabletSizeName(CDigitizer& d, const char* name) {
  std::memset(d.m_settings + kSizeName, 0, kSizeNameRoom);
  const char* text = name ? name : "";
  const size_t n = DoubleByteCut(text, kSizeNameRoom - 1);
  if (n) std::memcpy(d.m_settings + kSizeName, text, n);
}
float TabletHeight(const CDigitizer& d) { return RecF32(d.m_settings, kSizeHeight); }
float TabletWidth(const CDigitizer& d) { return RecF32(d.m_settings, kSizeWidth); }
void SetTabletSize(CDigitizer& d, float height, float width) {
  RecSetF32(d.m_settings, kSizeHeight, height);
  RecSetF32(d.m_settings, kSizeWidth, width);
}

}  // namespace DigitizerFields

using namespace DigitizerFields;

size_t DoubleByteCut(const char* text, size_t room) {
  size_t n = 0;
  while (text[n] != '\0') {
    const auto lead = static_cast<unsigned char>(text[n]);
    const size_t width = lead >= 0x81 && lead <= 0xFE && text[n + 1] != '\0' ? 2 : 1;
    if (n + width > room) break;
    n += width;
  }
  return n;
}

const int16_t kRowFunction[kKeyCount] = {13, 1, 2, 3, 4, 8, 31, 15, 16, 17, 10, 18, 7, 5, 6, 0};

void StoreRowAssignment(CDigitizer& d, const int rowKeys[kKeyCount]) {
  for (int k = 0; k < kKeyCount; ++k) SetKeyFunction(d, k, -1);
  for (int r = 0; r < kKeyCount; ++r) {
    if (rowKeys[r] >= 0 && rowKeys[r] < kKeyCount) SetKeyFunction(d, rowKeys[r], kRowFunction[r]);
  }
}

void ShowRowAssignment(const CDigitizer& d, int rowKeys[kKeyCount]) {
  for (int r = 0; r < kKeyCount; ++r) {
    rowKeys[r] = r;
    for (int k = 0; k < kKeyCount; ++k) {
      if (KeyFunction(d, k) == kRowFunction[r]) {
        rowKeys[r] = k;
        break;
      }
    }
  }
}

void SetDefaultAssignment(CDigitizer& d) {
  for (int k = 0; k < kKeyCount; ++k) SetKeyFunction(d, k, kRowFunction[k]);
}

bool RowsShareAKey(const int rowKeys[kKeyCount]) {
  for (int a = 0; a < kKeyCount; ++a) {
    for (int b = a + 1; b < kKeyCount; ++b) {
      if (rowKeys[a] >= 0 && rowKeys[a] == rowKeys[b]) return true;
    }
  }
  return false;
}

int16_t StopBitsCode(const CString& text) {
  if (text == "1") return 0;
  if (text == "1.5") return 1;
  return 2;
}

const char* StopBitsText(int16_t code) { return code == 0 ? "1" : code == 1 ? "1.5" : "2"; }

