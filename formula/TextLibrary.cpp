// The text library: its blocks, growing, and its ".czl" files.
#include "formula/TextLibrary.h"

#include <algorithm>
#include <cstring>

#include "base/FileBytes.h"
#include "base/Folders.h"
#include "base/ParFile.h"

namespace {

void TextLibraryPath(const char* name, char* path) {
  BuildFilePath(name, g_folders.Path(CDataFolders::kText), ".czl", path);
}

// Blocks for n texts: the next multiple of the step at or above n.
int16_t BlocksFor(int n) {
  return static_cast<int16_t>((n - 1) / CTextLibrary::kBlockStep * CTextLibrary::kBlockStep +
                              CTextLibrary::kBlockStep);
}

}  // namespace

CTextLibrary::CTextLibrary() { Init(); }

CTextLibrary::~CTextLibrary() { FreeAll(); }

void CTextLibrary::Init() {
  FreeAll();
  m_blocks.assign(kBlockStep, Block{});
  m_blockCount = kBlockStep;
}

void CTextLibrary::FreeAll() {
  std::vector<Block>().swap(m_blocks);
  m_textCount = 0;
  m_blockCount = 0;
}

int CTextLibrary::Grow(int newCount) {
  if (newCount < 1 || newCount > kMaxCount) return 1;
  const int16_t blocks = BlocksFor(newCount);
  std::vector<Block> grown(static_cast<size_t>(blocks), Block{});
  std::copy_n(m_blocks.begin(), std::min<size_t>(m_textCount, grown.size()), grown.begin());
  m_blocks.swap(grown);
  m_blockCount = blocks;
  m_textCount = static_cast<int16_t>(newCount);
  return 0;
}

int CTextLibrary::AddText(const char* text) {
  if (text == nullptr) return 1;
  // A longer text does not fit a block; cutting it could split a two-byte character.
  const size_t length = std::strlen(text);
  if (length > static_cast<size_t>(kMaxTextLength)) return 1;
  // Grow sets the count to the room asked for; the text goes at the old count.
  const int16_t at = m_textCount;
  if (at >= m_blockCount && Grow(at + 1) != 0) return 1;
  Block& block = m_blocks[static_cast<size_t>(at)];
  block.fill(0);
  std::memcpy(block.data(), text, length);
  m_textCount = static_cast<int16_t>(at + 1);
  return 0;
}

int CTextLibrary::GetText(int index, char* out) const {
  if (index < 0 || index >= m_textCount) return 0;
  const Block& block = m_blocks[static_cast<size_t>(index)];
  const size_t length = strnlen(block.data(), kMaxTextLength);
  std::memcpy(out, block.data(), length);
  out[length] = 0;
  return static_cast<int>(length);
}

// ---- files

int16_t CTextLibrary::Load(const char* name) {
  char path[kPathBufferSize] = {};
  TextLibraryPath(name, path);
  std::vector<uint8_t> bytes;
  if (path[0] == 0 || !ReadWholeFile(path, bytes, false)) return -1;
  CByteReader reader(bytes);
  const int16_t result = Parse(reader);
  auto known = std::find(m_failedPaths.begin(), m_failedPaths.end(), path);
  if (result == 0) {
    if (known != m_failedPaths.end()) m_failedPaths.erase(known);
  } else if (known == m_failedPaths.end()) {
    m_failedPaths.emplace_back(path);
  }
  return result;
}

int16_t CTextLibrary::Parse(CByteReader& reader) {
  m_error = CReadError{};
  CReadContext context(reader, "text library");
  int16_t count = 0;
  if (reader.ReadI16(count, "text count"))
    reader.CheckCount(count, kMaxCount, kBlockSize, "texts");
  // The texts are checked whole before the library changes, so a damaged file
  // leaves it as it was.
  const size_t textsAt = reader.Offset();
  const uint8_t* texts = reader.Ok() ? reader.Take(static_cast<size_t>(count) * kBlockSize, "texts") : nullptr;
  for (int i = 0; texts != nullptr && i < count; ++i) {
    const uint8_t* block = texts + static_cast<size_t>(i) * kBlockSize;
    if (std::memchr(block, 0, kBlockSize) == nullptr) {
      reader.Seek(textsAt + static_cast<size_t>(i) * kBlockSize);
      reader.Damaged("text without its end", __LINE__, static_cast<uint64_t>(i));
      break;
    }
  }
  if (!reader.Ok()) {
    m_error = reader.Error();
    m_loadState = LibraryLoadState::kFailed;
    return 1;
  }
  // More texts than blocks: new zero-filled blocks; blocks past the count otherwise
  // keep what they held.
  if (count > m_blockCount) {
    FreeAll();
    m_blockCount = BlocksFor(count);
    m_blocks.assign(static_cast<size_t>(m_blockCount), Block{});
  }
  for (int i = 0; i < count; ++i)
    std::memcpy(m_blocks[static_cast<size_t>(i)].data(), texts + static_cast<size_t>(i) * kBlockSize, kBlockSize);
  m_textCount = count;
  m_loadState = LibraryLoadState::kLoaded;
  return 0;
}

void CTextLibrary::Serialize(CByteWriter& writer) const {
  writer.Reserve(2 + static_cast<size_t>(m_textCount) * kBlockSize);
  writer.WriteI16(m_textCount);
  for (int i = 0; i < m_textCount; ++i) writer.WriteBytes(m_blocks[static_cast<size_t>(i)].data(), kBlockSize);
}

int16_t CTextLibrary::Save(const char* name) const {
  char path[kPathBufferSize] = {};
  TextLibraryPath(name, path);
  if (path[0] == 0) return 1;
  // A file that would not load keeps what it holds: it may be another's or newer.
  if (std::find(m_failedPaths.begin(), m_failedPaths.end(), path) != m_failedPaths.end()) return 1;
  CByteWriter w;
  Serialize(w);
  return SaveBytes(path, w) ? 0 : 1;
}
