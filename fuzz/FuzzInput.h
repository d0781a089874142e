// The input of the shape record fuzzer (which reader, which version, the record
// bytes) and a scratch file that hands bytes to the readers through a file stream.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// Byte 0: the reader (ShapeFuzzForm); byte 1: the version, from kShapeFuzzVersions;
// byte 2: 1 to give the version as the reader's argument, else as the stream's
// shape and geometry versions; the rest is the record.
enum ShapeFuzzForm { kFuzzShape = 0, kFuzzGroup = 1, kFuzzGroupWithFillItems = 2, kFuzzFormCount };

struct ShapeFuzzInput {
  ShapeFuzzForm form = kFuzzShape;
  int version = 0;
  bool asArgument = false;
  const uint8_t* record = nullptr;
  size_t size = 0;
};

// The versions whose gates the readers tell apart.
extern const int kShapeFuzzVersions[];
extern const int kShapeFuzzVersionCount;

bool DecodeShapeFuzzInput(const uint8_t* data, size_t size, ShapeFuzzInput* out);
std::string EncodeShapeFuzzInput(ShapeFuzzForm form, int versionIndex, bool asArgument,
                                 const std::string& record);

// A file of the process's own in /dev/shm (or the temporary folder), rewritten on
// every Put.
class ScratchFile {
 public:
  explicit ScratchFile(const char* tag);
  ~ScratchFile();
  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;

  const char* Path() const { return m_path.c_str(); }
  bool Put(const void* data, size_t size) const;
  std::string Get() const;

 private:
  std::string m_path;
};
