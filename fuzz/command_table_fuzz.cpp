// libFuzzer entry for the command table: the command file and the key-binding file.
// Whatever loads keeps its records inside the block with terminated names and steps
// that match their count; bindings saved and loaded again are the same bindings.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/CommandTable.h"
#include "base/FileBytes.h"
#include "base/Folders.h"
#include "base/ParFile.h"
#include "fuzz/FuzzStartUp.h"
#include "fuzz/SettingsFuzzInput.h"

namespace {

// Each input is split into command file bytes and key file bytes, which load into one table. Its
// records are checked even when the load reports an error, the bindings only after a good load.
// The bindings then go to disk through SaveKeys, come back as raw bytes and load into a second
// table for comparison. A broken rule ends in an abort, which libFuzzer reports as a crash.
[[noreturn]] void Fault(const char* what) {
  std::fprintf(stderr, "command_table_fuzz: %s\n", what);
  std::abort();
}

void CheckRecords(const CCommandTable& table) {
  if (table.GetRecordCount() > CCommandTable::kRecordCapacity) Fault("more records than the block holds");
  for (int i = 0; i < table.GetRecordCount(); ++i) {
    const CommandRecord* r = table.GetRecord(i);
    if (r == nullptr) Fault("a counted record is missing");
    // strnlen gives the full field size when it meets no zero, so a name may fill at most one byte
    // less than its field.
    if (strnlen(r->name, sizeof r->name) == sizeof r->name) Fault("a name without its terminator");
    if (strnlen(r->shortName, sizeof r->shortName) == sizeof r->shortName)
      Fault("a short name without its terminator");
    // Checked both ways: no steps with a count above zero is a fault, and so is a step pointer
    // with a count of zero.
    if ((r->steps == nullptr) != (r->stepCount == 0)) Fault("steps that do not match their count");
  }
}

}  // namespace

// Runs once before the first input, since the saved bindings are later read back from the program
// folder.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (*StartFuzzProgramFolder() == '\0') Fault("cannot start on a temporary program folder");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const CommandFuzzInput input = DecodeCommandFuzzInput(data, size);
  CCommandTable table;
  table.LoadBytes(&input.commands, &input.keys);
  CheckRecords(table);
  if (!table.LastReadError().Ok()) {
    if (table.GetKeyTable()->bindings != nullptr) Fault("bindings read after a damaged command file");
    return 0;
  }
  KeyTable* keys = table.GetKeyTable();
  if (keys->count < 0 || keys->count > CCommandTable::kBindingCapacity) Fault("binding count out of range");
  if (table.SaveKeys() != 0) Fault("the bindings cannot be saved");

  char path[kPathBufferSize];
  BuildFilePath("VekCom", g_folders.Path(CDataFolders::kProgram), ".edt", path);
  std::vector<uint8_t> saved;
  if (!ReadWholeFile(path, saved, false)) Fault("the saved bindings cannot be read");
  CCommandTable again;
  // The same command bytes are loaded again, so a difference can come only from the saved
  // bindings.
  again.LoadBytes(&input.commands, &saved);
  const KeyTable* back = again.GetKeyTable();
  // Equal counts must be settled first, because the loop below indexes both arrays by the first
  // table's count.
  if (back->count != keys->count) Fault("saved bindings read back as another count");
  for (int32_t i = 0; i < keys->count; ++i) {
    const KeyBinding& a = keys->bindings[i];
    const KeyBinding& b = back->bindings[i];
    if (a.group != b.group || a.command != b.command || a.titleText != b.titleText ||
        std::strcmp(a.name, b.name) != 0)
      Fault("a saved binding reads back otherwise");
  }
  return 0;
}
