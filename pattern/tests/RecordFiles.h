// Test helpers for stream records: write a record into a temporary file and take
// its bytes; read a record back from given bytes; build byte strings field by field.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>

#include "base/FileStream.h"
#include "platform/tests/TempFolder.h"

class RecordFiles {
 public:
  // The bytes that `write` puts into a fresh file; `result` gets its answer.
  std::string Write(const std::function<int(CFileStream&)>& write, int* result = nullptr) {
    const std::string path = m_dir / "record.bin";
    CFileStream out;
    EXPECT_TRUE(out.Open(path.c_str(), 1));
    const int r = write(out);
    out.Close();
    if (result != nullptr) *result = r;
    return m_dir.Read("record.bin");
  }

  // Runs `read` over a file holding `bytes`; its answer, and in *left the bytes it
  // did not consume.
  int Read(const std::string& bytes, const std::function<int(CFileStream&)>& read, long* left = nullptr) {
    m_dir.Write("input.bin", bytes);
    const std::string path = m_dir / "input.bin";
    CFileStream in;
    EXPECT_TRUE(in.Open(path.c_str(), 0));
    const int r = read(in);
    if (left != nullptr) {
      const long pos = std::ftell(in.Handle());
      *left = static_cast<long>(bytes.size()) - pos;
    }
    return r;
  }

  // A stream that fails every write: a file opened for reading.
  int WriteToReadOnly(const std::function<int(CFileStream&)>& write) {
    m_dir.Write("readonly.bin", "");
    const std::string path = m_dir / "readonly.bin";
    CFileStream in;
    EXPECT_TRUE(in.Open(path.c_str(), 0));
    return write(in);
  }

 private:
  TempFolder m_dir;
};

// Little-endian byte strings for hand-made records.
inline std::string I32(int32_t v) {
  std::string s(4, '\0');
  const uint32_t u = static_cast<uint32_t>(v);
  for (int i = 0; i < 4; ++i) s[static_cast<size_t>(i)] = static_cast<char>(u >> (8 * i));
  return s;
}
inline std::string F32(float f) {
  uint32_t u;
  std::memcpy(&u, &f, 4);
  return I32(static_cast<int32_t>(u));
}
