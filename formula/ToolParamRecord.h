// CToolParamRecord (type 4): a copy of the parameter block of a tool that keeps its
// dialog values in a file of its own ("$$" + command id + ".par" in the Par folder),
// so that a replayed step runs the tool with the values it was recorded with; and
// CToolParamReplayScope, which gives the user's own parameter files back when a
// replay ends. Reading converts the older block layouts of known tools.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "formula/ConstructionRecord.h"

class CToolParamRecord : public CConstructionRecord {
  DECLARE_DYNAMIC(CToolParamRecord)

 public:
  // A block is at most this long: the stream keeps the size of a block of a tool
  // outside the known table in 16 signed bits.
  static constexpr int32_t kMaxBlockSize = 32767;

  CToolParamRecord() { m_typeCode = kRecordToolParam; }

  int16_t Read(CByteReader& reader, int32_t stepVersion) override;
  // Writes the block back into the tool's file when the record has one, its command
  // id is that of its own command step in the context's current script and the size
  // is the tool's known one: the reference of kind 0 whose pool-index word holds the
  // command id, or the all-zero reference when the block was refused or not written.
  // Without a block, the base evaluation.
  CGeoRef Evaluate(CCommandContext* context) override;
  void Clear() override;
  int16_t Write(CByteWriter& writer) const override;
  void Copy(const CConstructionRecord& other) override;

  // The block of the tool named by the command step at the argument index (its
  // 16-bit value, made positive), read from the tool's parameter file. 0, or 1 when
  // the step names no tool or the file cannot be read or holds no usable size.
  int16_t Capture(CCommandContext* context, CGeoRef input, int16_t argumentIndex);

  int16_t GetCommandId() const { return m_commandId; }
  int32_t GetBlockSize() const { return static_cast<int32_t>(m_block.size()); }
  const std::vector<uint8_t>& GetBlock() const { return m_block; }
  // Sets command id and block (refused, nothing changed, above kMaxBlockSize).
  bool SetBlock(int16_t commandId, const std::vector<uint8_t>& block);

  // The current block size of a tool of the known table; 0 for another tool.
  static int32_t KnownBlockSize(int16_t commandId);
  // The path of a tool's parameter file, into out[256] (empty when it does not fit).
  static void BuildToolParamPath(int16_t commandId, char* out);

 private:
  int16_t m_commandId = 0;
  std::vector<uint8_t> m_block;
};

// While one lives, every tool parameter file that a record's evaluation overwrites
// is remembered as it was before the first write, and put back (or removed, when it
// did not exist) when the scope ends: a replay hands the recorded values to the tools
// without leaving the user's settings changed. Scopes nest; the innermost remembers.
class CToolParamReplayScope {
 public:
  CToolParamReplayScope();
  ~CToolParamReplayScope();
  CToolParamReplayScope(const CToolParamReplayScope&) = delete;
  CToolParamReplayScope& operator=(const CToolParamReplayScope&) = delete;

  // The innermost living scope, or null.
  static CToolParamReplayScope* Active();
  // Keeps the file's present contents unless this scope already has them.
  void Remember(const char* path);
  int GetRememberedCount() const { return static_cast<int>(m_saved.size()); }

 private:
  struct Saved {
    std::string path;
    bool existed = false;
    std::vector<uint8_t> bytes;
  };
  std::vector<Saved> m_saved;
  CToolParamReplayScope* m_outer = nullptr;
};
