// Little-endian bytes written by hand for history section fixtures (old versions and
// damaged sections that the writers never make), and a recorded step holding a record
// of every type in its stream form.
#pragma once
#include <cstdint>
#include <cstring>
#include <string>

#include "base/FileStream.h"

// The bytes a section writer puts into a memory stream; "<failed>" when it answers
// other than 0.
template <class Write>
std::string WrittenToMemory(Write&& write) {
  CFileStream out;
  out.OpenMemory();
  if (write(out) != 0) return "<failed>";
  const auto bytes = out.Writer()->Bytes();
  return std::string(bytes.begin(), bytes.end());
}

// A section reader run over the bytes: its answer, and the stream's read error.
template <class Read>
int16_t ReadFromMemory(const std::string& bytes, Read&& read, CReadError* error = nullptr) {
  CFileStream in;
  in.OpenBytes(bytes.data(), bytes.size());
  const int16_t r = read(in);
  if (error != nullptr) *error = in.LastReadError();
  return r;
}

class HistoryBytes {
 public:
  HistoryBytes& I16(int16_t v) { return Put(&v, 2); }
  HistoryBytes& U8(uint8_t v) { return Put(&v, 1); }
  HistoryBytes& I32(int32_t v) { return Put(&v, 4); }
  HistoryBytes& F32(float v) { return Put(&v, 4); }
  HistoryBytes& Text(const char* s) { return Put(s, std::strlen(s)); }
  HistoryBytes& Raw(const std::string& s) { return Put(s.data(), s.size()); }
  // A record text: 32-bit length and the bytes (length 0: absent).
  HistoryBytes& RecordText(const char* s) {
    I32(static_cast<int32_t>(std::strlen(s)));
    return Text(s);
  }
  // A record's base part after its entry's type code: flags, argument index, code.
  HistoryBytes& RecordBase(int16_t type, int16_t argument) {
    I16(type).I16(0).I16(argument);
    return I16(type);
  }
  // Drops the last n bytes (a section cut short).
  HistoryBytes& Cut(size_t n) {
    m_bytes.resize(m_bytes.size() > n ? m_bytes.size() - n : 0);
    return *this;
  }
  const std::string& Bytes() const { return m_bytes; }

 private:
  // The host is little-endian, as the fixtures' users are.
  HistoryBytes& Put(const void* p, size_t n) {
    m_bytes.append(static_cast<const char*>(p), n);
    return *this;
  }
  std::string m_bytes;
};

// A step of command 51 (version 220) holding thirteen records, one of each type code
// 0 to 5 and 7 to 12 and a closing step-end record (6), in the stream form.
inline std::string EveryRecordStepBytes() {
  HistoryBytes b;
  b.I16(220).I16(51).I16(51).U8(1).I16(1).U8(1).I32(12).I32(2).I16(0);
  b.I32(13);
  b.RecordBase(0, 0);                                               // base
  b.RecordBase(1, 0).I16(2).RecordText("END(E5,2,2)").I32(0);       // point: a text and an absent one
  b.RecordBase(2, 1).I16(-1).RecordText("5,2");                     // element pick, switched off
  b.RecordBase(3, 2).I16(1).I16(1).RecordText("12.5");              // numeric text input
  b.RecordBase(4, 3).I16(7777).I32(4).Text("abcd");                // a tool's parameter block
  b.RecordBase(5, 3);                                               // click
  b.RecordBase(7, 4).Raw(std::string(24, '\0')).I32(2).I32(5).I32(8);  // element list
  b.RecordBase(8, 5).RecordText("FIX(1,2)").RecordText("FIX(3,4)").I32(1).I32(5);  // two points
  b.F32(1).F32(2).F32(3).F32(4);
  b.RecordBase(9, 6).I16(2);                                        // point index
  b.RecordBase(10, 6).I16(2).F32(0).F32(0).F32(5).F32(1);           // point list: two vertices
  b.RecordText("FST(E5)").RecordText("LST(5.0000,1.0000)");
  b.RecordBase(11, 6).I16(1).RecordText("FRM(0.5000,0.5000)");     // auxiliary point
  b.RecordBase(12, 7);                                              // unknown code: base
  b.RecordBase(6, 8);                                               // step end
  return b.Bytes();
}
