// Writes the seed corpora of the settings-file fuzzers (command_table, text_table,
// glyph_reader, par_file, profile) into sub-folders of the folder given: small
// files of each kind made in code, whole and cut short.
#include <cstdio>
#include <filesystem>
#include <string>

#include "fuzz/SettingsFuzzInput.h"

namespace {

std::string g_root;
bool g_ok = true;

void Save(const char* target, const char* name, const std::string& bytes) {
  const std::string folder = g_root + "/" + target;
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  FILE* f = std::fopen((folder + "/" + name).c_str(), "wb");
  const bool ok = f != nullptr && std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  if (f == nullptr || std::fclose(f) != 0 || !ok) g_ok = false;
}

std::string U16(unsigned v) { return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8 & 0xFF)}; }
std::string U32(unsigned v) { return U16(v & 0xFFFF) + U16(v >> 16); }

// One command record as the command file stores it, with `steps` steps.
std::string Command(unsigned number, const std::string& name, const std::string& shortName, int steps) {
  std::string r = U16(1) + U16(static_cast<unsigned>(name.size())) + name + U16(number);
  for (int w = 1; w <= 9; ++w) r += U16(static_cast<unsigned>(w));
  r += U16(static_cast<unsigned>(shortName.size())) + shortName + U32(0) + U16(static_cast<unsigned>(steps));
  for (int s = 0; s < steps; ++s) {
    r += std::string("P\0\0\0", 4) + U16(1) + U16(2) + std::string(128, '\0');
    for (int p = 3; p <= 9; ++p) r += U16(static_cast<unsigned>(p));
  }
  return r;
}

void CommandTableSeeds() {
  const std::string two = U16(2) + Command(31001, "Line", "L", 2) + Command(31002, "Arc", "A", 0);
  const std::string keys = "2\n0,31001,1201,L\r\n1,31002,1202,\n; comment\n";
  Save("command_table", "two-commands", EncodeCommandFuzzInput(two, keys));
  Save("command_table", "cut-in-a-step", EncodeCommandFuzzInput(two.substr(0, 200), keys));
  Save("command_table", "empty-table", EncodeCommandFuzzInput(U16(0), "0\n"));
  // A name that ends with a comma once cut at its blank, or at its field's end: saved,
  // it would end its line with a comma and read back as the empty name.
  Save("command_table", "name-ending-with-comma",
       EncodeCommandFuzzInput(U16(0), "2\n0,1,2,abc, x\n1,3,4," + std::string(254, 'c') + ",tail\n"));
}

void TextTableSeeds() {
  Save("text_table", "texts", "; interface texts\n1201,Line\r\n1202,Arc,with comma\n -7 ,x\n\n99,\n");
  Save("text_table", "double-byte", "5,\xD6\xD0\xCE\xC4\n12345678901234567890,too long a number\n");
}

void GlyphSeeds() {
  // "A" (glyph 333) from LIBJA: offset 0, 4 bytes; 0xB0 0xA1 (1601) from LIBJD.
  Save("glyph_reader", "libja-glyph", EncodeGlyphFuzzInput(333, 16, U32(0) + U16(4), U16(0x0102) + U16(0x7F80)));
  Save("glyph_reader", "libjd-glyph", EncodeGlyphFuzzInput(1601, 16, U32(0) + U32(6), U16(1) + U16(2) + U16(3)));
  Save("glyph_reader", "small-buffer", EncodeGlyphFuzzInput(333, 1, U32(0) + U16(4), U16(1) + U16(2)));
}

void ParSeeds() {
  std::string block;
  for (int i = 0; i < 4096; ++i) block += U16(static_cast<unsigned>(i * 7));
  Save("par_file", "attribute-block", EncodeParFuzzInput(0, 0, 0, 255, block.substr(0, 510)));
  Save("par_file", "three-blocks", EncodeParFuzzInput(2, 6, 2, 3, U32(1) + U32(0xFFFFFFFF) + "abcdefghijkl" + U16(5) + U16(6) + U16(7)));
  Save("par_file", "short", EncodeParFuzzInput(4, 0, 0, 0, U32(1) + "\x02"));
}

void ProfileSeeds() {
  Save("profile", "main", "[Unit]\r\nType=2\r\nPrecision = 100\r\n\r\n[VekDigit]\r\nFilePath=\"C:\\a b\"\r\n");
  Save("profile", "odd-lines", "; note\n[a b]\nx y = 'quoted'\n[Unit\nType\n[unit]\ntype=3");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_settings_corpus <corpus folder>\n");
    return 2;
  }
  g_root = argv[1];
  CommandTableSeeds();
  TextTableSeeds();
  GlyphSeeds();
  ParSeeds();
  ProfileSeeds();
  if (!g_ok) std::fprintf(stderr, "make_settings_corpus: a seed could not be written\n");
  return g_ok ? 0 : 1;
}
