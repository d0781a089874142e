/*
 * Moves plotter and digitizer settings between their objects and their stored forms. For the
 * plotter one field table drives the fixed-layout record, both archive forms, equality and the
 * text dump: each walk switches on a field's kind and reaches the member through the matching
 * member pointer. An entry added to the table therefore takes part in all of them and changes the
 * stored formats as well. The digitizer is a name and a raw settings block, handled directly.
 */
#include "devices/Plotter.h"

#include <algorithm>
#include <cstring>

#include "base/RecordLayout.h"
#include "platform/ui/Doc.h"

// IMPLEMENT_DYNAMIC gives run-time type checks but no creation by class name, so an archive is
// loaded into an object that already exists.
IMPLEMENT_DYNAMIC(CPlotter, CObject)
IMPLEMENT_DYNAMIC(CDigitizer, CObject)

namespace {

enum class FieldKind : uint8_t { kText, kParity, kI16, kI32, kF32 };

// One field of the stored plotter record, in record order.
struct PlotterField {
  const char* name;
  size_t offset;
  size_t size;
  FieldKind kind;
  // Only the pointer that `kind` selects is set and the others are null, so `kind` must be checked
  // before one is used. Parity shares the text pointer.
  CString CPlotter::*text;
  int16_t CPlotter::*i16;
  int32_t CPlotter::*i32;
  float CPlotter::*f32;
  // Where the field sits in the archive forms: 0 both, 1 only the whole form.
  uint8_t wholeFormOnly;
};

constexpr PlotterField Text(const char* n, size_t off, size_t size, CString CPlotter::*m, uint8_t whole = 0) {
  return {n, off, size, FieldKind::kText, m, nullptr, nullptr, nullptr, whole};
}
constexpr PlotterField I16(const char* n, size_t off, int16_t CPlotter::*m) {
  return {n, off, 2, FieldKind::kI16, nullptr, m, nullptr, nullptr, 0};
}
constexpr PlotterField F32(const char* n, size_t off, float CPlotter::*m) {
  return {n, off, 4, FieldKind::kF32, nullptr, nullptr, nullptr, m, 0};
}

// Each offset is the previous offset plus the previous size, without padding, up to byte 760. The
// two-byte fontKind at 736 puts lengthCorrection at 738, off a four-byte boundary, so numbers are
// read and written through the Rec helpers. The order of the entries is also the order in the
// archives.
const PlotterField kFields[] = {
    Text("name", 0, 32, &CPlotter::m_name),
    Text("protocol", 32, 10, &CPlotter::m_protocol),
    Text("separator", 42, 2, &CPlotter::m_separator),
    Text("terminator", 44, 2, &CPlotter::m_terminator),
    I16("origin", 46, &CPlotter::m_origin),
    F32("scale", 48, &CPlotter::m_scale),
    {"resolution", 52, 4, FieldKind::kI32, nullptr, nullptr, &CPlotter::m_resolution, nullptr, 0},
    Text("port", 56, 12, &CPlotter::m_port, 1),
    Text("baudRate", 68, 8, &CPlotter::m_baudRate, 1),
    Text("dataBits", 76, 4, &CPlotter::m_dataBits, 1),
    Text("stopBits", 80, 4, &CPlotter::m_stopBits, 1),
    {"parity", 84, 4, FieldKind::kParity, &CPlotter::m_parity, nullptr, nullptr, nullptr, 1},
    Text("flowControl", 88, 16, &CPlotter::m_flowControl, 1),
    Text("spoolFolder", 104, 256, &CPlotter::m_spoolFolder, 1),
    Text("cmdLineType", 360, 6, &CPlotter::m_cmdLineType),
    Text("cmdFrame", 366, 6, &CPlotter::m_cmdFrame),
    Text("cmdPenUp", 372, 4, &CPlotter::m_cmdPenUp),
    Text("cmdPenMove", 376, 4, &CPlotter::m_cmdPenMove),
    Text("cmdPenDown", 380, 4, &CPlotter::m_cmdPenDown),
    Text("cmdSelectPen", 384, 32, &CPlotter::m_cmdSelectPen),
    Text("cmdSelectKnife", 416, 32, &CPlotter::m_cmdSelectKnife),
    Text("cmdInit", 448, 128, &CPlotter::m_cmdInit),
    Text("cmdTerm", 576, 128, &CPlotter::m_cmdTerm),
    F32("clothLength", 704, &CPlotter::m_clothLength),
    F32("clothWidth", 708, &CPlotter::m_clothWidth),
    F32("paperLength", 712, &CPlotter::m_paperLength),
    F32("paperWidth", 716, &CPlotter::m_paperWidth),
    F32("reserved", 720, &CPlotter::m_reserved),
    F32("penOffsetY", 724, &CPlotter::m_penOffsetY),
    F32("paperOffsetX", 728, &CPlotter::m_paperOffsetX),
    F32("endFeed", 732, &CPlotter::m_endFeed),
    I16("fontKind", 736, &CPlotter::m_fontKind),
    F32("lengthCorrection", 738, &CPlotter::m_lengthCorrection),
    F32("widthCorrection", 742, &CPlotter::m_widthCorrection),
    F32("overstep", 746, &CPlotter::m_overstep),
    F32("cutLength", 750, &CPlotter::m_cutLength),
    F32("linkLength", 754, &CPlotter::m_linkLength),
    I16("toFile", 758, &CPlotter::m_toFile),
};

// The parity names the set-up pages and the print manager compare in full. The field
// is four bytes wide, so they are stored as their first four characters without a
// terminator and given back whole when read.
const char* const kParityNames[] = {"None", "Odd", "Even", "Mark", "Space"};

// Only a text of exactly four characters can be a cut name: "Spac" becomes "Space", while "Odd"
// and four-character texts that match no name come back unchanged.
CString ExpandParity(const CString& stored) {
  if (stored.GetLength() != 4) return stored;
  for (const char* name : kParityNames)
    if (std::strncmp(name, stored, 4) == 0) return CString(name);
  return stored;
}

// Writes no terminator itself: it relies on `out` being zeroed beforehand and, when `terminated`,
// on leaving the last byte alone. A 40-byte name in its 32-byte field keeps 31 bytes; parity may
// fill all four of its bytes.
void StoreText(uint8_t* out, size_t room, const CString& text, bool terminated) {
  const size_t n = std::min(static_cast<size_t>(text.GetLength()), terminated ? room - 1 : room);
  std::memcpy(out, text.GetString(), n);
}

CString LoadText(const uint8_t* in, size_t room) {
  return CString(reinterpret_cast<const char*>(in), static_cast<int>(RecTextLen(in, 0, room)));
}

// The archive forms keep numbers little-endian and texts as the archive's strings.
template <class T>
void ArchiveValue(CArchive& ar, T& v) {
  // Zeroed so that bytes a short read does not fill load as 0.
  uint8_t b[sizeof(T)] = {};
  if (ar.IsStoring()) {
    std::memcpy(b, &v, sizeof(T));
    ar.Write(b, sizeof(T));
  } else {
    ar.Read(b, sizeof(T));
    std::memcpy(&v, b, sizeof(T));
  }
}

void ArchiveText(CArchive& ar, CString& s) {
  if (ar.IsStoring()) {
    ar << s;
  } else {
    ar >> s;
  }
}

// The archive holds bare values without tags or a count, so data must be read with the same
// `whole` and the same table order it was written with. In the short form the connection fields
// and the spool folder are skipped, and loading leaves them as they were. Parity travels as its
// full text here, since only the record cuts it.
void ArchivePlotter(CPlotter& p, CArchive& ar, bool whole) {
  for (const PlotterField& f : kFields) {
    if (f.wholeFormOnly != 0 && !whole) continue;
    switch (f.kind) {
      case FieldKind::kText:
      case FieldKind::kParity: ArchiveText(ar, p.*(f.text)); break;
      case FieldKind::kI16: ArchiveValue(ar, p.*(f.i16)); break;
      case FieldKind::kI32: ArchiveValue(ar, p.*(f.i32)); break;
      case FieldKind::kF32: ArchiveValue(ar, p.*(f.f32)); break;
    }
  }
}

}  // namespace

CPlotter::CPlotter() = default;

void CPlotter::StoreRecord(uint8_t out[kRecordSize]) const {
  // Clearing first supplies the text terminators and keeps leftover bytes of the buffer out of the
  // record.
  std::memset(out, 0, kRecordSize);
  for (const PlotterField& f : kFields) {
    uint8_t* at = out + f.offset;
    switch (f.kind) {
      case FieldKind::kText: StoreText(at, f.size, this->*(f.text), true); break;
      case FieldKind::kParity: StoreText(at, f.size, this->*(f.text), false); break;
      case FieldKind::kI16: RecSetI16(out, f.offset, this->*(f.i16)); break;
      case FieldKind::kI32: RecSetI32(out, f.offset, this->*(f.i32)); break;
      case FieldKind::kF32: RecSetF32(out, f.offset, this->*(f.f32)); break;
    }
  }
}

void CPlotter::LoadRecord(const uint8_t in[kRecordSize]) {
  for (const PlotterField& f : kFields) {
    const uint8_t* at = in + f.offset;
    switch (f.kind) {
      case FieldKind::kText: this->*(f.text) = LoadText(at, f.size); break;
      case FieldKind::kParity: this->*(f.text) = ExpandParity(LoadText(at, f.size)); break;
      case FieldKind::kI16: this->*(f.i16) = RecI16(in, f.offset); break;
      case FieldKind::kI32: this->*(f.i32) = RecI32(in, f.offset); break;
      case FieldKind::kF32: this->*(f.f32) = RecF32(in, f.offset); break;
    }
  }
}

void CPlotter::Serialize(CArchive& ar) { ArchivePlotter(*this, ar, false); }
void CPlotter::SerializeAll(CArchive& ar) { ArchivePlotter(*this, ar, true); }

// Texts are compared in full, not as the record would cut them: a plotter with a 40-byte name
// differs from its own copy taken through StoreRecord and LoadRecord.
bool operator==(const CPlotter& a, const CPlotter& b) {
  for (const PlotterField& f : kFields) {
    switch (f.kind) {
      case FieldKind::kText:
      case FieldKind::kParity:
        if (!(a.*(f.text) == b.*(f.text))) return false;
        break;
      case FieldKind::kI16:
        if (a.*(f.i16) != b.*(f.i16)) return false;
        break;
      case FieldKind::kI32:
        if (a.*(f.i32) != b.*(f.i32)) return false;
        break;
      case FieldKind::kF32:
        // Compares the bits, not the values: a NaN equals an identical NaN, while 0 and -0 count
        // as different.
        if (std::memcmp(&(a.*(f.f32)), &(b.*(f.f32)), 4) != 0) return false;
        break;
    }
  }
  return true;
}

std::ostream& operator<<(std::ostream& os, const CPlotter& p) {
  os << "{";
  for (const PlotterField& f : kFields) {
    os << f.name << "=";
    switch (f.kind) {
      case FieldKind::kText:
      case FieldKind::kParity: os << '"' << (p.*(f.text)).GetString() << '"'; break;
      case FieldKind::kI16: os << (p.*(f.i16)); break;
      case FieldKind::kI32: os << (p.*(f.i32)); break;
      case FieldKind::kF32: os << (p.*(f.f32)); break;
    }
    // The last entry is recognised by its address, which works only because `f` is a reference
    // into kFields and not a copy.
    os << (&f == &kFields[std::size(kFields) - 1] ? "}" : " ");
  }
  return os;
}

// Replaces the protocol name and the command words only; separator, terminator, scale and sizes
// stay as they are. Words set here must fit their record fields less the terminator, so the pen
// words have room for three bytes.
void SetDmplWords(CPlotter& plotter) {
  plotter.m_protocol = "DMPL";
  plotter.m_cmdInit = ":;";
  plotter.m_cmdTerm = "@";
  plotter.m_cmdLineType = "L";
  plotter.m_cmdFrame = "F";
  plotter.m_cmdPenUp = "U";
  plotter.m_cmdPenMove = "A";
  plotter.m_cmdPenDown = "D";
  plotter.m_cmdSelectPen = "P1";
  plotter.m_cmdSelectKnife = "P5";
}

// ---- digitizer

CDigitizer& CDigitizer::operator=(const CDigitizer& other) {
  // memcpy must not be given overlapping blocks, so self-assignment leaves early.
  if (this == &other) return *this;
  m_name = other.m_name;
  std::memcpy(m_settings, other.m_settings, kSettingsSize);
  return *this;
}

void CDigitizer::Serialize(CArchive& ar) {
  // The name comes first, then the settings as a block of fixed size with no length before it, so
  // a change of kSettingsSize makes existing archives unreadable in step.
  ArchiveText(ar, m_name);
  if (ar.IsStoring()) {
    ar.Write(m_settings, kSettingsSize);
  } else {
    ar.Read(m_settings, kSettingsSize);
  }
}

// The whole settings block is compared byte by byte, whatever its bytes are used for.
bool operator==(const CDigitizer& a, const CDigitizer& b) {
  return a.m_name == b.m_name && std::memcmp(a.m_settings, b.m_settings, CDigitizer::kSettingsSize) == 0;
}
