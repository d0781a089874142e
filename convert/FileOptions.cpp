/*
 * Turns the option words into bytes and back, and ties that to files. The calls without a path
 * build the Par folder's path and hand over to those with one, which wrap the byte parser or
 * writer. Reading has no failure result: words that were not filled are simply 0.
 */
#include "convert/FileOptions.h"

#include "base/ByteSpan.h"
#include "base/FileBytes.h"
#include "base/Folders.h"
#include "base/ParFile.h"

namespace {

constexpr int kFirstBlockWords = 7;  // words 1 to 7 exist in every version

void BuildOptionsPath(char* path) {
  BuildFilePath("$$FileOption", g_folders.Path(CDataFolders::kPar), ".par", path);
}

}  // namespace

FileOptionsBlock ParseFileOptions(const uint8_t* data, size_t size) {
  FileOptionsBlock block;
  CByteReader reader(data, size);
  for (int i = 0; i < kFirstBlockWords; ++i) {
    if (!reader.ReadI16(block.words[i], "file option")) return block;
  }
  // The loop above must have filled the version word. A version 1 file of 18 bytes still leaves
  // the last two words 0.
  if (block.words[FileOptionsBlock::kVersion] < 2) return block;
  for (int i = kFirstBlockWords; i < FileOptionsBlock::kWordCount; ++i) {
    if (!reader.ReadI16(block.words[i], "file option")) return block;
  }
  return block;
}

FileOptionsBlock ReadFileOptionsFile(const char* path) {
  std::vector<uint8_t> bytes;
  if (path == nullptr || path[0] == '\0' || !ReadWholeFile(path, bytes, false)) return {};
  return ParseFileOptions(bytes.data(), bytes.size());
}

FileOptionsBlock ReadFileOptions() {
  char path[kPathBufferSize];
  BuildOptionsPath(path);
  return ReadFileOptionsFile(path);
}

namespace {
// Puts out 18 bytes whatever the version word holds. The caller sets that word: below 2, the last
// two words are written but not read back.
void WriteWords(CByteWriter& writer, const FileOptionsBlock& block) {
  for (int16_t word : block.words) writer.WriteI16(word);
}
}  // namespace

std::vector<uint8_t> FileOptionsBytes(const FileOptionsBlock& block) {
  CByteWriter writer;
  WriteWords(writer, block);
  return writer.TakeBytes();
}

bool WriteFileOptionsFile(const char* path, const FileOptionsBlock& block) {
  if (path == nullptr || path[0] == '\0') return false;
  CByteWriter writer;
  WriteWords(writer, block);
  return SaveBytes(path, writer);
}

bool WriteFileOptions(const FileOptionsBlock& block) {
  char path[kPathBufferSize];
  BuildOptionsPath(path);
  return WriteFileOptionsFile(path, block);
}
