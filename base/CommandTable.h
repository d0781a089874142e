// CCommandTable (g_commandTable): the command records of "Acommand.cm3" and the
// key-in names of "VekCom.edt".
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/ByteSpan.h"

// One step of a command's script, held exactly as the command file stores it.
struct CommandStep {
  char code[4];          // one-character step code, zero-terminated
  uint16_t param1;
  uint16_t param2;
  char unused[128];      // carried as stored
  uint16_t params[7];    // parameters 3 to 9
};
static_assert(sizeof(CommandStep) == 150);
static_assert(offsetof(CommandStep, param1) == 4 && offsetof(CommandStep, param2) == 6);
static_assert(offsetof(CommandStep, unused) == 8 && offsetof(CommandStep, params) == 136);

struct CommandRecord {
  uint16_t word0;        // parameter passed to the controller with the record
  char name[128];        // zero-terminated
  uint16_t number;       // menu command id the controller finds the record by
  uint16_t words[9];     // words 1 to 9
  char shortName[10];    // zero-terminated, at most 9 bytes
  uint32_t extra;        // kept as read
  uint16_t stepCount;
  CommandStep* steps;    // stepCount steps, or null
};

// A name typed in the key-in bar and the command it starts.
struct KeyBinding {
  int32_t group;         // page of the key-binding dialog: 0 or 1
  int32_t command;       // command number
  int32_t titleText;     // text-table number of the command's title
  char name[256];        // zero-terminated, without blanks
};
static_assert(sizeof(KeyBinding) == 268);

// The bindings as the key-binding dialog edits them in place: the count, then a
// block from AllocMem (the dialog may put a block of its own in its place).
struct KeyTable {
  int32_t count;
  KeyBinding* bindings;
};

class CCommandTable {
 public:
  static constexpr int kRecordCapacity = 2048;
  static constexpr int kBindingCapacity = 1024;

  CCommandTable() = default;  // empty: no records, no bindings
  CCommandTable(const CCommandTable&) = delete;
  CCommandTable& operator=(const CCommandTable&) = delete;
  virtual ~CCommandTable();

  // Frees what the table holds, then reads the command file and, when that was
  // read whole, the key-binding file of the program folder. A failure keeps what
  // was read up to it; the bindings are then empty.
  void Load();
  // The same from bytes in memory: the command file's and the key-binding file's
  // (null: the file is missing).
  void LoadBytes(const std::vector<uint8_t>* commands, const std::vector<uint8_t>* keys);
  // Where the last load found the command file damaged (kNone when it was whole).
  const CReadError& LastReadError() const { return m_error; }
  // Frees the records' steps, the records and the bindings; leaves the table empty.
  void Free();
  KeyTable* GetKeyTable() { return &m_keys; }
  // Writes the key-binding file; 0 done, 1 failed (the previous file is kept).
  int SaveKeys();
  // The command of the first binding whose name equals `text`; 0 for an empty
  // text or no match.
  int32_t FindKeyCommand(const char* text) const;

  int GetRecordCount() const { return m_recordCount; }
  const CommandRecord* GetRecord(int index) const {
    return index >= 0 && index < m_recordCount && m_records ? &m_records[index] : nullptr;
  }

 private:
  bool LoadCommands(const std::vector<uint8_t>* bytes);  // true when read whole
  void LoadKeys(const std::vector<uint8_t>* bytes);
  void ReadCommands(CByteReader& reader);
  void ReadKeys(const std::vector<uint8_t>& bytes);

  uint16_t m_recordCount = 0;
  uint16_t m_recordCapacity = 0;
  CommandRecord* m_records = nullptr;
  KeyTable m_keys{0, nullptr};
  CReadError m_error;
};

extern CCommandTable g_commandTable;
