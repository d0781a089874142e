// CDxfOutput: the text of a DXF file an export writer builds in memory, line ends
// written as CR LF, group codes and numbers formatted without printf, and its save in
// one piece.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

class CFileStream;

class CDxfOutput {
 public:
  // One line of text; a "\n" inside it becomes CR LF too, and the text ends at a zero
  // byte, as a C string would.
  void Line(std::string_view text);
  // A group: its code right-aligned in three places ("  8", " 10", "999"), then its
  // value on the next line.
  void Group(int code, std::string_view value);
  void Group(int code, int64_t value);
  // A group whose value is a name of the file's own ("VERTEX", "SEQEND"): one line
  // without a zero byte, so it is copied as it is, in a copy of a known size.
  template <size_t N>
  void Name(int code, const char (&name)[N]) {
    char* out = Room(16 + N + 1);
    size_t at = CodeLine(out, code);
    std::memcpy(out + at, name, N - 1);
    at += N - 1;
    out[at] = '\r';
    out[at + 1] = '\n';
    m_size += at + 2;
  }
  // A group whose value is `value` with `decimals` places, the text "%.<decimals>f"
  // gives ("-0.0000" for negative zero, "nan" and "inf" as printf writes them).
  void Fixed(int code, double value, int decimals);
  // A coordinate: Fixed(code, value, 4), for a float.
  void Coordinate(int code, float value);
  // Group(0, entity) when an entity is named (a name of the file's own, as Name
  // takes), Group(8, layer), then `count` points of `xy` (x, y pairs) as coordinates:
  // the i-th point's x with the code xCode + i, its y with xCode + 10 + i.
  void LayerPoints(int layer, int xCode, const float* xy, int count, std::string_view entity = {});

  // Room for `bytes` of text, so that a large file is not copied as it grows.
  void Reserve(size_t bytes);
  std::string_view Text() const { return {m_text.get(), m_size}; }
  // Writes the whole text to `path` through a temporary file renamed over it, so a
  // failed export leaves no cut-short file. False when it could not be saved.
  bool Save(const char* path) const;
  // The first step of Save, for a file saved together with others: `file` is opened
  // as a save of `path` and the text written to its temporary file, not committed
  // (CFileStream::CommitSaves). False when it could not be written.
  bool Stage(CFileStream& file, const char* path) const;

 private:
  // Room for `bytes` more at the end of the text: every group is written there in
  // place and the size moved on past what was written.
  char* Room(size_t bytes) { return m_capacity - m_size >= bytes ? m_text.get() + m_size : Grow(bytes); }
  char* Grow(size_t bytes);
  // A group code's line, right-aligned in three columns, into `out` (room for 16);
  // the bytes written.
  static size_t CodeLine(char* out, int code);
  std::unique_ptr<char[]> m_text;
  size_t m_size = 0, m_capacity = 0;
};

// `value` as "%.<decimals>f" writes it, with std::to_chars; decimals from 0 to 17.
std::string FormatFixed(double value, int decimals);
