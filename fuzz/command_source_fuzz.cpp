// libFuzzer entry for the command table's source compiler: one source file. The
// compiler never crashes or hangs on it, and whatever it accepts is a command file
// that the command table reads back whole, record for record, with its key-in names.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/CommandTable.h"
#include "data/tools/CommandSource.h"

namespace {

[[noreturn]] void Fault(const char* what) {
  std::fprintf(stderr, "command_source_fuzz: %s\n", what);
  std::abort();
}

// Some text numbers known and some not, so that both answers are reached.
bool TextKnown(int32_t number) { return number % 7 != 0; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CCommandSourceCompiler compiler(TextKnown);
  compiler.AddFile("fuzz.cmd", std::string_view(reinterpret_cast<const char*>(data), size));
  if (!compiler.Finish()) {
    for (const std::string& e : compiler.Errors())
      if (e.rfind("fuzz.cmd:", 0) != 0) Fault("an error that does not name the file and line");
    return 0;
  }
  const std::vector<uint8_t> commands = compiler.CommandFileBytes();
  const std::string keyText = compiler.KeyFileText();
  const std::vector<uint8_t> keys(keyText.begin(), keyText.end());
  CCommandTable table;
  table.LoadBytes(&commands, &keys);
  if (!table.LastReadError().Ok()) Fault("an accepted source gives a command file that does not load");
  const std::vector<SourceCommand>& source = compiler.Commands();
  if (table.GetRecordCount() != static_cast<int>(source.size())) Fault("record count differs from the source");
  int bindings = 0;
  for (size_t i = 0; i < source.size(); ++i) {
    const CommandRecord* r = table.GetRecord(static_cast<int>(i));
    const SourceCommand& c = source[i];
    if (r->number != c.id || r->word0 != c.nameText || std::strcmp(r->name, c.name.c_str()) != 0 ||
        std::strcmp(r->shortName, c.shortName.c_str()) != 0 || r->stepCount != c.steps.size())
      Fault("a record reads back otherwise than its source");
    for (size_t s = 0; s < c.steps.size(); ++s)
      if (r->steps[s].code[0] != c.steps[s].letter || r->steps[s].param1 != static_cast<uint16_t>(c.steps[s].count) ||
          r->steps[s].params[2] != static_cast<uint16_t>(c.steps[s].next))
        Fault("a step reads back otherwise than its source");
    if (!c.shortName.empty()) ++bindings;
  }
  if (table.GetKeyTable()->count != bindings) Fault("the key-in names read back as another count");
  return 0;
}
