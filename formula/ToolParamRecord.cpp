/*
 * Keeps the settings block of a tool inside a construction record, so that replaying a step can
 * run the tool with the settings it had when recorded. Capture takes the block from the tool's
 * parameter file, Write and Read carry it through the pattern file, and Evaluate puts it back into
 * the parameter file. Blocks in an older layout go through a table of converters in both Read and
 * Capture, so m_block then holds the current layout. While a replay scope is active on the thread,
 * Evaluate has it remember each file before writing, and the scope's destructor puts those files
 * back.
 */
#include "formula/ToolParamRecord.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <string>

#include "base/ByteSpan.h"
#include "base/FileBytes.h"
#include "base/Folders.h"
#include "base/ParFile.h"
#include "base/UnitSetting.h"
#include "formula/CommandContext.h"
#include "formula/CommandScript.h"

IMPLEMENT_DYNAMIC(CToolParamRecord, CConstructionRecord)

namespace {

// ---- converting older blocks: byte moves from the old block into a zeroed block of
// the current size. Every move is checked against both blocks, so no layout can
// reach outside them.
class CBlockMove {
 public:
  CBlockMove(const std::vector<uint8_t>& old, std::vector<uint8_t>& out) : m_old(old), m_out(out) {}

  // A move that would cross the end of either block is skipped whole, not shortened, and raises no
  // error. The target bytes then keep the zeros the new block started with.
  void Bytes(size_t to, size_t from, size_t n) {
    if (from + n <= m_old.size() && to + n <= m_out.size()) std::memcpy(&m_out[to], &m_old[from], n);
  }
  void Word(size_t to, size_t from) { Bytes(to, from, 2); }
  void Dword(size_t to, size_t from) { Bytes(to, from, 4); }
  void SetWord(size_t to, int16_t v) {
    if (to + 2 <= m_out.size()) {
      m_out[to] = static_cast<uint8_t>(v);
      m_out[to + 1] = static_cast<uint8_t>(static_cast<uint16_t>(v) >> 8);
    }
  }
  // Stores the float's bits low byte first, the order OldFloat reads them in, so the block's bytes
  // don't depend on the machine's byte order.
  void SetFloat(size_t to, float v) {
    const uint32_t u = std::bit_cast<uint32_t>(v);
    for (size_t i = 0; i < 4 && to + 4 <= m_out.size(); ++i) m_out[to + i] = static_cast<uint8_t>(u >> (8 * i));
  }
  int16_t OldWord(size_t from) const {
    return from + 2 <= m_old.size() ? static_cast<int16_t>(m_old[from] | m_old[from + 1] << 8) : 0;
  }
  float OldFloat(size_t from) const {
    if (from + 4 > m_old.size()) return 0;
    uint32_t u = 0;
    for (size_t i = 0; i < 4; ++i) u |= static_cast<uint32_t>(m_old[from + i]) << (8 * i);
    return std::bit_cast<float>(u);
  }
  // A count word copied, cut to 0..limit: an older block with more entries than the
  // current layout holds keeps the first `limit` of them.
  int Count(size_t to, size_t from, int limit) {
    // A negative count becomes 0, so the loops that run to the returned value copy nothing. With a
    // limit of 5, an old count of 8 is stored and returned as 5.
    const int c = std::clamp<int>(OldWord(from), 0, limit);
    SetWord(to, static_cast<int16_t>(c));
    return c;
  }
  // A text field copied up to and including its terminator (the field's last byte
  // stays the terminator of a text that fills it).
  void Text(size_t to, size_t from, size_t field) {
    // The start must lie inside the old block, or the subtraction for the room left would wrap
    // round to a huge size.
    if (from >= m_old.size() || to + field > m_out.size()) return;
    const size_t room = std::min(field, m_old.size() - from);
    const uint8_t* src = &m_old[from];
    const auto* zero = static_cast<const uint8_t*>(std::memchr(src, 0, room));
    // With no terminator in reach, the whole room counts as text, cut to leave one byte. A 32-byte
    // field filled with 32 characters keeps 31 and ends in a zero.
    const size_t n = std::min(zero != nullptr ? static_cast<size_t>(zero - src) : room, field - 1);
    std::memcpy(&m_out[to], src, n);
    m_out[to + n] = 0;
  }
  // An older float length as text in a field: as it is, or converted from
  // centimetres to the display unit.
  void LengthText(size_t to, size_t field, size_t from, bool display) {
    char text[kLengthTextSize] = {};
    float v = OldFloat(from);
    if (display)
      g_unitSetting.FormatDisplayLength(&v, text);
    else
      g_unitSetting.FormatLengthAsIs(&v, text);
    PutText(to, field, text);
  }
  void FixedText(size_t to, size_t field, size_t from) {
    // The width of 7 pads short numbers on the left: 2.5 becomes " 2.5000". Even the largest float
    // needs fewer than 64 characters in this format.
    char text[64] = {};
    std::snprintf(text, sizeof text, "%7.4f", static_cast<double>(OldFloat(from)));
    PutText(to, field, text);
  }

 private:
  void PutText(size_t to, size_t field, const char* text) {
    // An empty field is refused because field - 1 would wrap round in the next step.
    if (to + field > m_out.size() || field == 0) return;
    const size_t n = std::min(std::strlen(text), field - 1);
    std::memcpy(&m_out[to], text, n);
    m_out[to + n] = 0;
  }

  // Both blocks are held by reference, so they must outlive the mover, and the new one must have
  // its final size before any move is made.
  const std::vector<uint8_t>& m_old;
  std::vector<uint8_t>& m_out;
};

using Convert = void (*)(CBlockMove& m, int32_t oldSize);

// The 286-byte layout held two floats at 268 and 272 where the later ones have 256-byte texts. The
// 790-byte layout lacks just the word at 788, so its last word moves from 788 to 790.
void Convert10218(CBlockMove& m, int32_t oldSize) {
  m.Word(0, 0);
  m.Word(2, 2);
  m.Text(4, 4, 256);
  m.Dword(260, 260);
  m.Dword(264, 264);
  m.SetWord(788, 0);
  if (oldSize == 286) {
    m.FixedText(268, 256, 268);
    m.FixedText(524, 256, 272);
    m.Dword(780, 276);
    m.Dword(784, 280);
    m.Word(790, 284);
  } else {  // 790
    m.Text(268, 268, 256);
    m.Text(524, 524, 256);
    m.Dword(780, 780);
    m.Dword(784, 784);
    m.Word(790, 788);
  }
}

// The old arrays had room for ten entries, the new ones for five, with a new word per entry in
// front. That is why the third array moves from 106 to 86, and the closing word from 146 to 106.
// The new word is set to 1 for the entries in use and stays 0 for the rest.
void Convert10824(CBlockMove& m, int32_t) {
  m.Word(0, 0);
  m.Bytes(2, 2, 40);
  m.Word(42, 42);
  const int c = m.Count(44, 44, 5);
  for (int k = 0; k < c; ++k) {
    m.SetWord(46 + 2 * k, 1);
    m.Word(56 + 2 * k, 46 + 2 * k);
    m.Dword(66 + 4 * k, 66 + 4 * k);
    m.Dword(86 + 4 * k, 106 + 4 * k);
  }
  m.Word(106, 146);
}

// A new zero word goes in front, so each of the five old words moves up by two bytes.
void Convert11101(CBlockMove& m, int32_t) {
  m.SetWord(0, 0);
  for (int k = 0; k < 5; ++k) m.Word(2 + 2 * k, 2 * k);
}

void Convert11201(CBlockMove& m, int32_t oldSize) {
  m.Word(0, 0);
  m.Word(2, 2);
  for (int k = 0; k < 6; ++k) {
    if (oldSize == 48)
      m.LengthText(4 + 64 * k, 64, 4 + 4 * k, true);
    else
      m.Text(4 + 64 * k, 4 + 64 * k, 64);
  }
  // In the 48-byte layout six 4-byte floats follow offset 4, so the dwords start at 4 + 24 = 28.
  // With six 64-byte texts they start at 4 + 384 = 388.
  const size_t dwordsFrom = oldSize == 48 ? 28 : 388;
  for (int k = 0; k < 4; ++k) m.Dword(388 + 4 * k, dwordsFrom + 4 * k);
  m.SetWord(404, 0);
  m.SetFloat(406, 0.8f);
  m.SetFloat(410, 0.4f);
  m.Word(416, oldSize == 48 ? 46 : 406);
}

// The 32-byte layout had one float length at 18, which becomes the first text, while the second
// text at 146 stays empty. The two later layouts differ by the word at 284, set to 1 where the old
// block had none.
void Convert11206(CBlockMove& m, int32_t oldSize) {
  m.Bytes(0, 0, 18);  // words 0 to 16
  if (oldSize == 32) {
    m.LengthText(18, 128, 18, false);
    m.SetWord(274, 0);
    m.Dword(276, 22);
    m.Dword(280, 26);
    m.SetWord(284, 1);
    m.Word(308, 30);
    return;
  }
  m.Text(18, 18, 128);
  m.Text(146, 146, 128);
  m.Word(274, 274);
  m.Dword(276, 276);
  m.Dword(280, 280);
  if (oldSize == 286) {
    m.SetWord(284, 1);
    m.Word(308, 284);
  } else {  // 288
    m.Word(284, 284);
    m.SetWord(286, 0);
    m.Word(308, 286);
  }
}

void Convert11227(CBlockMove& m, int32_t) {
  m.Word(0, 0);
  m.Word(2, 2);
  m.Word(4, 4);
  // Ten words, then two runs of ten floats, each float widened to a 64-byte text. For j = 2 the
  // floats at 34 and 74 become the texts at 154 and 794.
  for (int j = 0; j < 10; ++j) {
    m.Word(6 + 2 * j, 6 + 2 * j);
    m.LengthText(26 + 64 * j, 64, 26 + 4 * j, true);
    m.LengthText(666 + 64 * j, 64, 66 + 4 * j, true);
  }
  m.Word(1306, 106);
}

// One entry of the part-attribute block: 1464 bytes before, 1194 now.
void ConvertAttributeEntry(CBlockMove& m, size_t to, size_t from) {
  m.Bytes(to, from, 36);
  m.Text(to + 36, from + 36, 32);
  m.Text(to + 68, from + 68, 32);
  const int a = m.Count(to + 100, from + 100, 10);
  for (int k = 0; k < a; ++k) {
    m.Text(to + 102 + 32 * k, from + 102 + 32 * k, 32);
    m.Word(to + 422 + 2 * k, from + 422 + 2 * k);
    m.Dword(to + 494 + 4 * k, from + 494 + 4 * k);
  }
  m.Text(to + 442, from + 442, 42);
  m.SetWord(to + 484, 0);
  for (size_t d : {486u, 490u, 534u, 538u}) m.Dword(to + d, from + d);
  // Ten old entries shrink to five here, which accounts for the smaller size. Each kept entry gets
  // a new word set to 1, and its first dword now starts a 40-byte row whose other 36 bytes stay
  // zero.
  const int b = m.Count(to + 542, from + 542, 5);
  for (int n = 0; n < b; ++n) {
    m.SetWord(to + 544 + 2 * n, 1);
    m.Dword(to + 554 + 40 * n, from + 544 + 4 * n);
    m.Dword(to + 754 + 4 * n, from + 584 + 4 * n);
    m.Dword(to + 774 + 4 * n, from + 624 + 4 * n);
    m.Text(to + 794 + 80 * n, from + 664 + 80 * n, 80);
  }
}

// One entry stands alone at the front, followed by a count and up to 20 more. The tail therefore
// starts at 1196 + 20 x 1194 = 25076 now, and at 1466 + 20 x 1464 = 30746 before.
void Convert11233(CBlockMove& m, int32_t) {
  ConvertAttributeEntry(m, 0, 0);
  const int count = m.Count(1194, 1464, 20);
  for (int i = 0; i < count; ++i) ConvertAttributeEntry(m, 1196 + 1194 * static_cast<size_t>(i), 1466 + 1464 * static_cast<size_t>(i));
  m.Bytes(25076, 30746, 40);
  m.Word(25116, 30786);
}

void Convert11601(CBlockMove& m, int32_t oldSize) {
  for (size_t w : {0u, 2u, 4u, 6u}) m.Word(w, w);
  for (size_t d : {8u, 12u, 16u, 20u}) m.Dword(d, d);
  m.Word(24, 24);
  const int c = m.Count(26, 26, 10);
  // Only the entries in use are copied; the slots past the count stay zero even if the old block
  // held leftovers there.
  for (int k = 0; k < c; ++k) {
    m.Text(28 + 80 * k, 28 + 80 * k, 80);
    m.Bytes(828 + 400 * k, 828 + 400 * k, 400);
    m.Dword(4832 + 4 * k, 4832 + 4 * k);
  }
  m.Word(4828, 4828);
  m.Word(4830, 4830);
  if (oldSize == 4874) {
    m.SetWord(4872, 0);
    m.Word(4876, 4872);
  } else {  // 4876
    m.Word(4872, 4872);
    m.SetWord(4874, 0);
    m.Word(4876, 4874);
  }
}

void Convert11608(CBlockMove& m, int32_t) {
  m.Bytes(0, 0, 24);
  m.SetWord(24, 0);
  m.Word(26, 24);
}

// The first 50 bytes stay in place and the last two words move to the new end, which leaves a
// zeroed gap from 50 to 81.
void Convert11801(CBlockMove& m, int32_t) {
  m.Word(0, 0);
  m.Bytes(2, 2, 48);
  m.Word(82, 50);
  m.Word(84, 52);
}

void Convert12401(CBlockMove& m, int32_t oldSize) {
  if (oldSize == 42) {
    m.Bytes(0, 0, 40);
    m.Word(296, 40);
    return;
  }
  for (size_t w : {0u, 2u, 4u, 6u, 8u}) m.Word(w, w);
  // The 18-byte layout kept this value in two words, now joined as the first plus ten times the
  // second: 3 and 2 give 23. The words after it therefore move down by one place.
  m.SetWord(10, static_cast<int16_t>(m.OldWord(10) + 10 * m.OldWord(12)));
  m.Word(12, 14);
  m.Word(296, 16);
}

void Convert12901(CBlockMove& m, int32_t) {
  m.Word(0, 0);
  m.Word(2, 2);
  for (int k = 0; k < 6; ++k) m.LengthText(4 + 128 * k, 128, 4 + 4 * k, false);
  m.Word(772, 28);
}

// The tools whose blocks grew, with their current size and the older sizes read.
struct ToolBlock {
  std::initializer_list<int16_t> ids;
  int32_t size;
  std::initializer_list<int32_t> older;
  Convert convert;
};

// In every converter the last word of the old block becomes the last word of the new one. The
// sizes here must agree with the offsets in the converter, because a move past the end of a block
// is dropped without a sign. A new layout needs its size here, the former size added to the older
// ones, and a converter that handles each of them.
const ToolBlock kToolBlocks[] = {
    {{10218, 10220}, 792, {286, 790}, &Convert10218},
    {{10824, 16085, 16091}, 108, {148}, &Convert10824},
    {{11101}, 12, {10}, &Convert11101},
    {{11201}, 418, {48, 408}, &Convert11201},
    {{11206}, 310, {32, 286, 288}, &Convert11206},
    {{11227}, 1308, {108}, &Convert11227},
    {{11233, 11246, 12206, 12207}, 25118, {30788}, &Convert11233},
    {{11601, 11604}, 4878, {4874, 4876}, &Convert11601},
    {{11608, 11611, 11805}, 28, {26}, &Convert11608},
    {{11801, 11803}, 86, {54}, &Convert11801},
    {{12401}, 298, {18, 42}, &Convert12401},
    {{12901}, 774, {30}, &Convert12901},
};

const ToolBlock* FindTool(int16_t commandId) {
  for (const ToolBlock& t : kToolBlocks)
    if (std::find(t.ids.begin(), t.ids.end(), commandId) != t.ids.end()) return &t;
  return nullptr;
}

// One per thread, and it points to the innermost scope; each scope keeps the one outside it to
// restore later.
thread_local CToolParamReplayScope* t_activeScope = nullptr;

// The block size a parameter file states (its first value, a float), or -1 when the
// file is missing or states no size a block can have.
int32_t StoredBlockSize(const char* path) {
  int32_t word = 0;
  if (path[0] == 0 || ReadWriteParFile(-1, path, &word, 1, nullptr, 0, 0, nullptr, 0) != 0) return -1;
  // The file's first value is read as a raw 32-bit word, so its bits are reinterpreted, not
  // converted. The range is checked while it is still a float, since casting NaN or a value too
  // large for an integer is undefined.
  const float f = std::bit_cast<float>(word);
  if (!std::isfinite(f) || f < 1.0f || f > static_cast<float>(CToolParamRecord::kMaxBlockSize)) return -1;
  return static_cast<int32_t>(f);
}

}  // namespace

int32_t CToolParamRecord::KnownBlockSize(int16_t commandId) {
  const ToolBlock* t = FindTool(commandId);
  return t != nullptr ? t->size : 0;
}

void CToolParamRecord::BuildToolParamPath(int16_t commandId, char* out) {
  const std::string name = "$$" + std::to_string(commandId);
  BuildFilePath(name.c_str(), g_folders.Path(CDataFolders::kPar), ".par", out);
}

bool CToolParamRecord::SetBlock(int16_t commandId, const std::vector<uint8_t>& block) {
  // A refused block leaves the record unchanged. The size isn't compared with the tool's own here;
  // Evaluate does that before it writes.
  if (block.size() > static_cast<size_t>(kMaxBlockSize)) return false;
  m_commandId = commandId;
  m_block = block;
  return true;
}

void CToolParamRecord::Clear() {
  m_commandId = 0;
  m_block.clear();
  CConstructionRecord::Clear();
}

void CToolParamRecord::Copy(const CConstructionRecord& other) {
  // Copying a record onto itself must stop here, because Clear would empty the source as well.
  if (&other == this) return;
  Clear();
  // From a record of another type just the base part is taken over, and the command id and block
  // stay empty.
  if (const auto* o = dynamic_cast<const CToolParamRecord*>(&other)) {
    m_commandId = o->m_commandId;
    m_block = o->m_block;
  }
  CopyFrom(other);
}

// Read takes the fields in this same order: base part, 16-bit id, 32-bit size, then the bytes.
int16_t CToolParamRecord::Write(CByteWriter& writer) const {
  WriteBase(writer);
  writer.WriteI16(m_commandId);
  writer.WriteI32(static_cast<int32_t>(m_block.size()));
  writer.WriteBytes(m_block.data(), m_block.size());
  return 0;
}

int16_t CToolParamRecord::Read(CByteReader& reader, int32_t /*stepVersion*/) {
  Clear();
  CReadContext named(reader, "tool parameter record");
  int16_t id = 0;
  int32_t stored = 0;
  if (!ReadBase(reader) || !reader.ReadI16(id, "command id") || !reader.ReadI32(stored, "block size")) return 1;
  const ToolBlock* tool = FindTool(id);
  int32_t size = 0;
  if (tool != nullptr) {
    // For a listed tool the full 32-bit size must match the current size or one of the older ones,
    // since the converter picks the layout by it.
    const bool older = std::find(tool->older.begin(), tool->older.end(), stored) != tool->older.end();
    if (stored != tool->size && !older) {
      reader.Damaged("block size", __LINE__, static_cast<uint32_t>(stored));
      Clear();
      return 1;
    }
    size = stored;
  } else {
    // Blocks of other tools keep their size in the low 16 bits.
    size = static_cast<int16_t>(stored & 0xFFFF);
    // A low half above 32767 turns negative as a signed 16-bit value: a stored 40000 gives -25536
    // and is refused, while 65564 gives 28.
    if (size < 0) {
      reader.OutOfRange("block size", size, kMaxBlockSize, __LINE__);
      Clear();
      return 1;
    }
  }
  const uint8_t* bytes = size > 0 ? reader.Take(static_cast<size_t>(size), "block") : nullptr;
  if (size > 0 && bytes == nullptr) {
    Clear();
    return 1;
  }
  m_commandId = id;
  std::vector<uint8_t> block(bytes, bytes + size);
  if (tool != nullptr && size != tool->size) {
    // The block is zeroed at the current size first, as the converters leave the bytes they don't
    // set to this. A stored block of 148 bytes for 10824 becomes one of 108.
    m_block.assign(static_cast<size_t>(tool->size), 0);
    CBlockMove move(block, m_block);
    tool->convert(move, size);
  } else {
    m_block = std::move(block);
  }
  return 0;
}

int16_t CToolParamRecord::Capture(CCommandContext* context, CGeoRef input, int16_t argumentIndex) {
  Clear();
  SetFlags(input);
  m_argumentIndex = ResolveArgumentIndex(context, argumentIndex);
  m_typeCode = kRecordToolParam;
  CCommandScript* script = context != nullptr ? context->GetCurrentScript() : nullptr;
  const ScriptStep* step = script != nullptr ? script->GetStep(m_argumentIndex) : nullptr;
  // The sign of the script step's value is dropped, so -11201 and 11201 both name tool 11201. No
  // script or no step gives 0, and the capture fails.
  const int16_t id = step != nullptr ? static_cast<int16_t>(std::abs(static_cast<int>(step->value))) : 0;
  // The id is kept even if the file can't be read below. The block is then empty, and Evaluate
  // returns the base evaluation without touching a file.
  m_commandId = id;
  if (id == 0) return 1;
  char path[kPathBufferSize] = {};
  BuildToolParamPath(id, path);
  const int32_t size = StoredBlockSize(path);
  if (size < 1) return 1;
  int32_t word = 0;
  std::vector<uint8_t> block(static_cast<size_t>(size), 0);
  // This second read fetches the block itself, now that the first has told how large the buffer
  // must be.
  if (ReadWriteParFile(-1, path, &word, 1, block.data(), static_cast<int16_t>(size), 1, nullptr, 0) != 0) return 1;
  const ToolBlock* tool = FindTool(id);
  if (tool != nullptr && size != tool->size) {
    // A file a version ago left behind is brought to the present layout; a size the
    // tool never had would make the record unreadable once saved.
    if (std::find(tool->older.begin(), tool->older.end(), size) == tool->older.end()) return 1;
    // The converted layout goes into the record alone; the parameter file on disk keeps its old
    // size.
    m_block.assign(static_cast<size_t>(tool->size), 0);
    CBlockMove move(block, m_block);
    tool->convert(move, size);
    return 0;
  }
  m_block = std::move(block);
  return 0;
}

CGeoRef CToolParamRecord::Evaluate(CCommandContext* context) {
  const CGeoRef held = CConstructionRecord::Evaluate(context);
  // A record without a block has nothing to restore, so the base result stands. The refusals
  // further down return an empty reference instead.
  if (m_block.empty() || m_commandId <= 0) return held;
  // The block goes only to the tool its own command step names, and only with the
  // size that tool reads: a pattern file must not write any other settings file.
  CCommandScript* script = context != nullptr ? context->GetCurrentScript() : nullptr;
  const ScriptStep* step = script != nullptr ? script->GetStep(m_argumentIndex) : nullptr;
  if (step == nullptr || std::abs(static_cast<int>(step->value)) != m_commandId) return CGeoRef{};
  char path[kPathBufferSize] = {};
  BuildToolParamPath(m_commandId, path);
  const int32_t known = KnownBlockSize(m_commandId);
  const int32_t size = static_cast<int32_t>(m_block.size());
  // A tool outside the table has no known size, so the file now on disk decides. If that file is
  // missing the size is -1, which no block has, and nothing is written.
  if (path[0] == 0 || size != (known != 0 ? known : StoredBlockSize(path))) return CGeoRef{};
  // This must come before the write, or the scope would save the replayed settings as the ones to
  // restore.
  if (CToolParamReplayScope* scope = CToolParamReplayScope::Active()) scope->Remember(path);
  // The file states its size as a float, so a size of 28 is stored as the bits of 28.0f, the form
  // StoredBlockSize reads back.
  int32_t word = std::bit_cast<int32_t>(static_cast<float>(size));
  if (ReadWriteParFile(-2, path, &word, 1, m_block.data(), static_cast<int16_t>(size), 1, nullptr, 0) != 0)
    return CGeoRef{};
  return CGeometryEngine::MakeRef(0, 0, 0, m_commandId);
}

// ---- replay scope

CToolParamReplayScope::CToolParamReplayScope() : m_outer(t_activeScope) { t_activeScope = this; }

// Scopes on a thread must end in the reverse order of their creation, because each one makes its
// outer scope active again when it ends.
CToolParamReplayScope::~CToolParamReplayScope() {
  // Latest first, so that a file remembered twice ends as it was first found.
  for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it) {
    if (it->existed) {
      CByteWriter bytes;
      bytes.WriteBytes(it->bytes.data(), it->bytes.size());
      SaveBytes(it->path.c_str(), bytes);
    } else {
      std::error_code ignored;
      // The overload with an error code reports a failed removal through it rather than by an
      // exception, which must not leave a destructor.
      std::filesystem::remove(it->path, ignored);
    }
  }
  t_activeScope = m_outer;
}

CToolParamReplayScope* CToolParamReplayScope::Active() { return t_activeScope; }

void CToolParamReplayScope::Remember(const char* path) {
  // The first call for a path counts. By a later one the replay may already have written the file,
  // and saving it again would keep the wrong contents.
  for (const Saved& s : m_saved)
    if (s.path == path) return;
  Saved s;
  s.path = path;
  s.existed = std::filesystem::exists(path) && ReadWholeFile(path, s.bytes, false);
  m_saved.push_back(std::move(s));
}
