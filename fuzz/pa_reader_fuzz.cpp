// libFuzzer entry for the PA readers: four 4-byte lengths, then the ".pa1", ".pa2",
// ".pa3" and ".pxy" files' bytes, the rest the ".siz" file (an empty part: no such
// file). The pair is read by the PA1/PA2 reader and the whole group by the PA3
// reader, each into a pattern. A read that fails leaves the pattern empty; one that
// succeeds gives a pattern whose stream reads back and writes the same bytes.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "base/FileStream.h"
#include "convert/PaReader.h"
#include "fuzz/FuzzStartUp.h"
#include "pattern/PatternData.h"
#include "platform/sys/MessageBox.h"

namespace {

[[noreturn]] void Fault(const char* what) {
  std::fprintf(stderr, "pa_reader_fuzz: %s\n", what);
  std::abort();
}

void Put(const std::string& path, const uint8_t* bytes, size_t n, bool keepEmpty) {
  std::remove(path.c_str());
  if (n == 0 && !keepEmpty) return;
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(bytes),
                                                                 static_cast<std::streamsize>(n));
}

std::vector<uint8_t> StreamBytes(CPatternData& data) {
  CFileStream out;
  if (!out.OpenMemory() || data.Write(out) != 0) Fault("a read pattern that does not write");
  const auto bytes = out.Writer()->Bytes();
  return {bytes.begin(), bytes.end()};
}

void Check(bool read, CPatternData& data, const char* reader) {
  if (!read) {
    if (data.GetPieceTable().GetPieceCount() != 0 || data.GetElementCount() != 0) {
      std::fprintf(stderr, "%s: ", reader);
      Fault("a failed read left a part of the pattern");
    }
    return;
  }
  const std::vector<uint8_t> first = StreamBytes(data);
  CFileStream in;
  if (!in.OpenBytes(first.data(), first.size())) Fault("no stream over the bytes");
  CPatternData back;
  if (back.Read(in) != 0) Fault("a read pattern's stream does not read back");
  if (StreamBytes(back) != first) Fault("a read pattern's stream does not write the same bytes again");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  const char* folder = StartFuzzProgramFolder();
  if (folder[0] == 0 || size < 16) return 0;
  MessageBoxHook::SetEcho(false);
  MessageBoxHook::Reset();
  const std::string stem = std::string(folder) + "/fuzzed";
  const char* exts[5] = {".pa1", ".pa2", ".pa3", ".pxy", ".siz"};
  size_t at = 16;
  for (int k = 0; k < 5; ++k) {
    uint32_t n = static_cast<uint32_t>(size - at);
    if (k < 4) {
      std::memcpy(&n, bytes + 4 * k, 4);
      n = static_cast<uint32_t>(std::min<size_t>(n, size - at));
    }
    Put(stem + exts[k], bytes + at, n, k < 2);
    at += n;
  }
  {
    CPaReader reader;
    CPatternData data;
    Check(reader.Read((stem + ".pa2").c_str(), 0xFFFFFF, &data), data, "PA1/PA2");
  }
  {
    CPa3Reader reader;
    CPatternData data;
    Check(reader.Read((stem + ".pa3").c_str(), 0, &data), data, "PA3");
  }
  return 0;
}
