// Builds the command table from its sources:
//   MakeCommandTable <vekstr.edt> <Acommand.cm3> <VekCom.edt> <source>...
// Every error of the sources is printed as "file:line: message" and stops the build;
// nothing is written then. The command file must load back whole through the
// command table's reader.
#include <cstdio>
#include <string>
#include <vector>

#include "base/ByteSpan.h"
#include "base/CommandTable.h"
#include "base/FileBytes.h"
#include "base/ParFile.h"
#include "data/tools/CommandSource.h"

namespace {

bool ReadFile(const char* path, std::vector<uint8_t>& bytes) {
  if (ReadWholeFile(path, bytes, false)) return true;
  std::fprintf(stderr, "%s: cannot read\n", path);
  return false;
}

bool Save(const char* path, const uint8_t* data, size_t size) {
  CByteWriter w;
  w.WriteBytes(data, size);
  if (SaveBytes(path, w)) return true;
  std::fprintf(stderr, "%s: cannot write\n", path);
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) {
    std::fprintf(stderr, "usage: MakeCommandTable <vekstr.edt> <Acommand.cm3> <VekCom.edt> <source>...\n");
    return 2;
  }
  std::vector<uint8_t> texts;
  if (!ReadFile(argv[1], texts)) return 1;
  std::vector<std::pair<std::string, std::string>> sources;
  for (int i = 4; i < argc; ++i) {
    std::vector<uint8_t> bytes;
    if (!ReadFile(argv[i], bytes)) return 1;
    sources.emplace_back(argv[i], std::string(bytes.begin(), bytes.end()));
  }
  std::vector<uint8_t> commands;
  std::string keys;
  std::vector<std::string> errors;
  if (!CompileCommandSources(texts, sources, &commands, &keys, &errors)) {
    for (const std::string& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
    std::fprintf(stderr, "%zu error(s) in the command sources\n", errors.size());
    return 1;
  }
  CCommandTable check;
  const std::vector<uint8_t> keyBytes(keys.begin(), keys.end());
  check.LoadBytes(&commands, &keyBytes);
  if (!check.LastReadError().Ok()) {
    std::fprintf(stderr, "%s: the command file does not load back\n", argv[2]);
    return 1;
  }
  if (!Save(argv[2], commands.data(), commands.size())) return 1;
  if (!Save(argv[3], keyBytes.data(), keyBytes.size())) return 1;
  return 0;
}
