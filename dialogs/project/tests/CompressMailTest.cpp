// Compress and mail: the archive read back entry by entry (names, bytes, checksums)
// by a small zip reader of the test's own, made in a private folder and never beside
// the packed folder, and handed to xdg-email as one argument however it is named.
#include <zlib.h>

#include <cstdlib>
#include <map>

#include "dialogs/project/CompressMail.h"
#include "dialogs/project/ZipWriter.h"
#include "dialogs/project/tests/ProjectTestKit.h"
#include "platform/tests/TempFolder.h"

namespace {

using namespace projecttest;

uint32_t U16(const std::string& b, size_t at) {
  return static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8;
}
uint32_t U32(const std::string& b, size_t at) { return U16(b, at) | U16(b, at + 2) << 16; }

// Name -> bytes of every entry, through the central directory and each local header;
// fails the test on a bad checksum or a broken structure.
std::map<std::string, std::string> Unzip(const std::string& zip) {
  std::map<std::string, std::string> out;
  EXPECT_GE(zip.size(), 22u);
  if (zip.size() < 22) return out;
  const size_t end = zip.size() - 22;
  EXPECT_EQ(U32(zip, end), 0x06054b50u);
  const uint32_t count = U16(zip, end + 10);
  size_t at = U32(zip, end + 16);
  for (uint32_t i = 0; i < count; ++i) {
    EXPECT_EQ(U32(zip, at), 0x02014b50u);
    const uint32_t method = U16(zip, at + 10), crc = U32(zip, at + 16), packed = U32(zip, at + 20);
    const uint32_t size = U32(zip, at + 24), nameLength = U16(zip, at + 28);
    const uint32_t skip = U16(zip, at + 30) + U16(zip, at + 32), local = U32(zip, at + 42);
    const std::string name = zip.substr(at + 46, nameLength);
    at += 46 + nameLength + skip;
    EXPECT_EQ(U32(zip, local), 0x04034b50u) << name;
    EXPECT_EQ(U32(zip, local + 14), crc) << name;  // the local header was written again with it
    const size_t data = local + 30 + U16(zip, local + 26) + U16(zip, local + 28);
    std::string bytes;
    if (method == 0) {
      bytes = zip.substr(data, packed);
    } else {
      EXPECT_EQ(method, 8u) << name;
      bytes.resize(size);
      z_stream z{};
      inflateInit2(&z, -MAX_WBITS);
      z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zip.data() + data));
      z.avail_in = packed;
      z.next_out = reinterpret_cast<Bytef*>(bytes.data());
      z.avail_out = size;
      EXPECT_EQ(inflate(&z, Z_FINISH), Z_STREAM_END) << name;
      inflateEnd(&z);
    }
    EXPECT_EQ(bytes.size(), size) << name;
    EXPECT_EQ(crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())), crc) << name;
    out[name] = bytes;
  }
  return out;
}

}  // namespace

TEST(ZipWriterTest, AFolderComesBackWholeUnderItsName) {
  TempFolder work;
  const std::string folder = work / "Shirt 01";
  std::string big;
  for (int i = 0; i < 200000; ++i) big += static_cast<char>('a' + i * 7 % 26);
  Put(folder + "/front.pac", "front piece");
  Put(folder + "/sizes/big.bin", big);  // more than one deflate chunk
  Put(folder + "/empty.txt", "");
  fs::create_directories(folder + "/nothing");
  ASSERT_EQ(symlink("/etc", (folder + "/outside").c_str()), 0);  // never followed
  const std::string zip = work / "out.zip";
  std::string error;
  ASSERT_TRUE(WriteFolderZip(folder, "Shirt 01", zip, &error)) << error;
  const std::map<std::string, std::string> entries = Unzip(Read(zip));
  const std::map<std::string, std::string> expected = {
      {"Shirt 01/", ""},           {"Shirt 01/empty.txt", ""},    {"Shirt 01/front.pac", "front piece"},
      {"Shirt 01/nothing/", ""},   {"Shirt 01/sizes/", ""},       {"Shirt 01/sizes/big.bin", big}};
  EXPECT_EQ(entries, expected);

  // No folder: refused, and no archive is left.
  EXPECT_FALSE(WriteFolderZip(work / "missing", "missing", work / "no.zip", &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(fs::exists(work / "no.zip"));
}

TEST_F(ProjectTest, TheArchiveGoesToXdgEmailFromAPrivateFolder) {
  TempFolder work, bin;
  const std::string folder = work / "Spring coats";
  Put(folder + "/a.pac", "a");
  // A stand-in for the desktop's xdg-email that writes down its arguments, and moves
  // them to the name looked for only once they are all written: the test reads the
  // file as soon as it is there.
  const std::string log = work / "args.txt";
  Put(bin / "xdg-email", "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + log + ".part' && /bin/mv '" +
                             log + ".part' '" + log + "'\n");
  fs::permissions(bin / "xdg-email", fs::perms::owner_all);
  const char* was = std::getenv("PATH");
  const std::string path = was != nullptr ? was : "";
  setenv("PATH", bin.Path().c_str(), 1);

  CompressAndMail(nullptr, folder.c_str(), "Spring coats");
  for (int i = 0; i < 200 && !fs::exists(log); ++i) usleep(10000);
  const std::string args = Read(log);
  const size_t cut = args.find('\n');
  ASSERT_NE(cut, std::string::npos) << args;
  EXPECT_EQ(args.substr(0, cut), "--attach");
  const std::string archive = args.substr(cut + 1, args.size() - cut - 2);
  EXPECT_EQ(fs::path(archive).filename(), "Spring coats.zip");
  EXPECT_NE(fs::path(archive).parent_path(), fs::path(work.Path()));  // not beside the folder
  EXPECT_EQ(fs::status(fs::path(archive).parent_path()).permissions() & fs::perms::all, fs::perms::owner_all);
  EXPECT_EQ(Unzip(Read(archive)).at("Spring coats/a.pac"), "a");
  EXPECT_EQ(MessageBoxHook::ShownCount(), 0);

  // A desktop without xdg-email: said, and the archive is not kept.
  setenv("PATH", (work / "nowhere").c_str(), 1);
  CompressAndMail(nullptr, folder.c_str(), "Spring coats");
  EXPECT_EQ(MessageBoxHook::LastText(), Text(32814));
  setenv("PATH", path.c_str(), 1);
}
