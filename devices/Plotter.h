// CPlotter and CDigitizer: the plotter and digitizer records the device manager keeps,
// with their constructor defaults, their stored forms inside the device file (760 and
// 32 + 272 bytes, little-endian) and their archive forms. Lengths in centimetres.
#pragma once
#include <cstddef>
#include <cstdint>
#include <ostream>

#include "platform/core/Object.h"
#include "platform/core/String.h"

class CArchive;
class CByteReader;

class CPlotter : public CObject {
  DECLARE_DYNAMIC(CPlotter)
 public:
  static constexpr size_t kRecordSize = 760;

  CPlotter();
  ~CPlotter() override = default;
  CPlotter(const CPlotter&) = default;
  CPlotter& operator=(const CPlotter&) = default;

  // The stored record: texts cut to their field (a zero byte after them, parity
  // excepted), the rest of the 760 bytes zero.
  void StoreRecord(uint8_t out[kRecordSize]) const;
  // Every field from a stored record; a text ends at its first zero byte or at the
  // end of its field.
  void LoadRecord(const uint8_t in[kRecordSize]);
  // The short form (no port or folder texts) and the whole form; by the archive's
  // direction.
  virtual void Serialize(CArchive& ar);
  virtual void SerializeAll(CArchive& ar);

  CString m_name;
  CString m_protocol = "HPGL/HPGL2";
  CString m_separator = ",";
  CString m_terminator = ";";
  int16_t m_origin = 0;
  float m_scale = 1.0f;
  int32_t m_resolution = 1016;  // plotter units per inch
  CString m_port = "COM1";
  CString m_baudRate = "9600";
  CString m_dataBits = "8";
  CString m_stopBits = "1";
  CString m_parity;
  CString m_flowControl;
  CString m_spoolFolder;
  CString m_cmdLineType = "LT";
  CString m_cmdFrame = "FR";
  CString m_cmdPenUp = "PU";
  CString m_cmdPenMove = "PA";
  CString m_cmdPenDown = "PD";
  CString m_cmdSelectPen = "SP1";
  CString m_cmdSelectKnife = "SP5";
  CString m_cmdInit = "IN";
  CString m_cmdTerm = "PG";
  float m_clothLength = 600;
  float m_clothWidth = 160;
  float m_paperLength = 75;
  float m_paperWidth = 120;
  float m_reserved = 0;
  float m_penOffsetY = 0;
  float m_paperOffsetX = 0;
  float m_endFeed = 0;
  int16_t m_fontKind = 0;  // 0 outline glyphs, 1 stroke font
  float m_lengthCorrection = 0;
  float m_widthCorrection = 0;
  float m_overstep = 0.1f;
  float m_cutLength = 2.0f;
  float m_linkLength = 0.1f;
  int16_t m_toFile = 0;
};
bool operator==(const CPlotter& a, const CPlotter& b);
std::ostream& operator<<(std::ostream& os, const CPlotter& p);

// The second command language's word set, as the plotter set-up offers it.
void SetDmplWords(CPlotter& plotter);

class CDigitizer : public CObject {
  DECLARE_DYNAMIC(CDigitizer)
 public:
  static constexpr size_t kSettingsSize = 272;
  // Offsets inside the settings block.
  static constexpr size_t kPort = 0, kBaudRate = 64, kDataBits = 66, kParity = 68, kStopBits = 132,
                          kRecordLength = 134, kXStart = 136, kXEnd = 138, kYStart = 140, kYEnd = 142,
                          kKeyStart = 144, kKeyEnd = 146, kKeyCodes = 148, kKeyFunctions = 212,
                          kPrecision = 244;

  CDigitizer() = default;
  ~CDigitizer() override = default;
  CDigitizer(const CDigitizer& other) : CObject() { *this = other; }
  CDigitizer& operator=(const CDigitizer& other);

  virtual void Serialize(CArchive& ar);

  CString m_name;
  uint8_t m_settings[kSettingsSize] = {};
};
bool operator==(const CDigitizer& a, const CDigitizer& b);
