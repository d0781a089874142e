// Fuzzer input layout and scratch files.
#include "fuzz/FuzzInput.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>

// Inputs store a position in this table, so inserting, removing or reordering entries changes the
// version that existing corpus files decode to.
const int kShapeFuzzVersions[] = {100, 101, 120, 130, 160, 200, 209, 210,
                                  215, 220, 230, 240, 260, 269, 270, 280};
const int kShapeFuzzVersionCount = sizeof kShapeFuzzVersions / sizeof kShapeFuzzVersions[0];

// The reader and version bytes are taken modulo their counts, so any input of three bytes or more
// decodes: with 16 versions, byte 17 picks index 1, version 101. The record points into data and
// is valid only as long as data is.
bool DecodeShapeFuzzInput(const uint8_t* data, size_t size, ShapeFuzzInput* out) {
  if (size < 3) return false;
  out->form = static_cast<ShapeFuzzForm>(data[0] % kFuzzFormCount);
  out->version = kShapeFuzzVersions[data[1] % kShapeFuzzVersionCount];
  out->asArgument = (data[2] & 1) != 0;
  out->record = data + 3;
  out->size = size - 3;
  return true;
}

// versionIndex is a position in kShapeFuzzVersions, not a version number: 5 stands for version
// 200.
std::string EncodeShapeFuzzInput(ShapeFuzzForm form, int versionIndex, bool asArgument,
                                 const std::string& record) {
  std::string s;
  s += static_cast<char>(form);
  s += static_cast<char>(versionIndex);
  s += static_cast<char>(asArgument ? 1 : 0);
  return s + record;
}

ScratchFile::ScratchFile(const char* tag) {
  // Memory-backed when the system has it: the fuzzers rewrite these files per input.
  std::error_code ec;
  std::filesystem::path dir = "/dev/shm";
  if (!std::filesystem::is_directory(dir, ec)) dir = std::filesystem::temp_directory_path(ec);
  if (ec) dir = "/tmp";
  // The process id keeps fuzzers running side by side apart; within one process, two objects with
  // the same tag would share a file.
  m_path = (dir / ("vk-fuzz-" + std::to_string(getpid()) + "-" + tag + ".bin")).string();
}

ScratchFile::~ScratchFile() { std::remove(m_path.c_str()); }

bool ScratchFile::Put(const void* data, size_t size) const {
  FILE* f = std::fopen(m_path.c_str(), "wb");
  if (f == nullptr) return false;
  // With no bytes fwrite is skipped, so data may be null; opening has already emptied the file.
  bool ok = size == 0 || std::fwrite(data, 1, size, f) == size;
  // fclose comes first so that the file is closed even after a short write, and its result counts
  // because buffered bytes may fail only then.
  return std::fclose(f) == 0 && ok;
}

// An unreadable file and an empty one both give an empty string.
std::string ScratchFile::Get() const {
  std::string bytes;
  FILE* f = std::fopen(m_path.c_str(), "rb");
  if (f == nullptr) return bytes;
  char buffer[65536];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.append(buffer, n);
  std::fclose(f);
  return bytes;
}
