// What the digitizer set-up pages compute without windows: the fields of a digitizer
// record's settings block and the sixteen key rows with their function codes (the key
// test's record analysis is in TabletRecord.h).
#pragma once
#include <cstddef>
#include <cstdint>

#include "devices/Plotter.h"
#include "devices/TabletRecord.h"
#include "platform/core/String.h"

// ---- the settings block
namespace DigitizerFields {
inline constexpr size_t kTextRoom = 64;  // port and parity fields
inline constexpr size_t kKeyCodeRoom = 4;  // three characters and a zero
inline constexpr int kKeyCount = 16;
// The largest rate the 16-bit field keeps; it is read back unsigned, which also
// restores the rates up to 65535 that older records stored as negative numbers.
inline constexpr int kMaxBaudRate = 65535;

CString Port(const CDigitizer& d);
void SetPort(CDigitizer& d, const char* port);
CString Parity(const CDigitizer& d);
void SetParity(CDigitizer& d, const char* parity);
int BaudRate(const CDigitizer& d);
// False (record unchanged) for a rate outside 1..kMaxBaudRate.
bool SetBaudRate(CDigitizer& d, int rate);
int16_t Get16(const CDigitizer& d, size_t offset);  // dataBits, stopBits, recordLength, ...
void Set16(CDigitizer& d, size_t offset, int16_t v);
CString KeyCode(const CDigitizer& d, int key);
void SetKeyCode(CDigitizer& d, int key, const char* code);  // cut to three characters
int16_t KeyFunction(const CDigitizer& d, int key);
void SetKeyFunction(CDigitizer& d, int key, int16_t code);
float Precision(const CDigitizer& d);
void SetPrecision(CDigitizer& d, float countsPerInch);

// The tablet's size, as the digitizer program keeps it: a size name ("A00" to "A2" or
// the user's own) and the extents along X (the height) and Y (the width), centimetres.
inline constexpr size_t kSizeName = 248, kSizeHeight = 264, kSizeWidth = 268;
inline constexpr size_t kSizeNameRoom = 16;
CString TabletSizeName(const CDigitizer& d);
// Cut to 15 bytes, never inside a double-byte (GBK) character; the rest zero.
void SetTabletSizeName(CDigitizer& d, const char* name);
float TabletHeight(const CDigitizer& d);
float TabletWidth(const CDigitizer& d);
void SetTabletSize(CDigitizer& d, float height, float width);
}  // namespace DigitizerFields

// The length of the first bytes of `text` that fit `room` bytes without splitting a
// double-byte character (a lead byte 0x81 to 0xFE and the byte after it).
size_t DoubleByteCut(const char* text, size_t room);

// ---- key rows: row i carries function code kRowFunction[i] and is labelled with
// text #(kTextKeyRowFirst + i).
inline constexpr int kTextKeyRowFirst = 58100;
extern const int16_t kRowFunction[DigitizerFields::kKeyCount];

// Entry k of the key functions = the code of the row that shows key k; -1 for keys
// no row shows. rowKeys[r] is the key shown by row r (-1: none).
void StoreRowAssignment(CDigitizer& d, const int rowKeys[DigitizerFields::kKeyCount]);
// The key each row shows for a record: its own row number, replaced by the first
// (lowest) key that carries the row's function code.
void ShowRowAssignment(const CDigitizer& d, int rowKeys[DigitizerFields::kKeyCount]);
// The default assignment of a new model: key k carries the code of row k.
void SetDefaultAssignment(CDigitizer& d);
// Whether two rows show the same key.
bool RowsShareAKey(const int rowKeys[DigitizerFields::kKeyCount]);

// Stop-bit texts of the pages: "1" 0, "1.5" 1, anything else 2; and back.
int16_t StopBitsCode(const CString& text);
const char* StopBitsText(int16_t code);

