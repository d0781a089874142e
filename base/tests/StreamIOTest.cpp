#include <gtest/gtest.h>

#include "base/FileStream.h"
#include "base/StreamIO.h"
#include "platform/sys/MessageBox.h"
#include "platform/tests/TempFolder.h"

TEST(StreamIO, FieldsAreLittleEndianAndRoundTrip) {
  TempFolder dir;
  const std::string path = dir / "fields.bin";
  CFileStream out;
  ASSERT_TRUE(out.Open(path.c_str(), 1));
  EXPECT_TRUE(WriteU8(out, 0xAB));
  EXPECT_TRUE(WriteU16(out, 0x1234));
  EXPECT_TRUE(WriteI16(out, -2));
  EXPECT_TRUE(WriteU32(out, 0xDEADBEEF));
  EXPECT_TRUE(WriteI32(out, -100000));
  EXPECT_TRUE(WriteF32(out, 1.5f));
  EXPECT_TRUE(WriteBytes(out, "xyz", 3));
  ASSERT_TRUE(out.Close());
  EXPECT_EQ(dir.Read("fields.bin"), std::string("\xAB"
                                        "\x34\x12"
                                        "\xFE\xFF"
                                        "\xEF\xBE\xAD\xDE"
                                        "\x60\x79\xFE\xFF"
                                        "\x00\x00\xC0\x3F"
                                        "xyz",
                                        20));

  CFileStream in;
  ASSERT_TRUE(in.Open(path.c_str(), 0));
  EXPECT_EQ(BytesRemaining(in), 20);
  uint8_t u8 = 0;
  uint16_t u16 = 0;
  int16_t i16 = 0;
  uint32_t u32 = 0;
  int32_t i32 = 0;
  float f32 = 0;
  char bytes[3];
  EXPECT_TRUE(ReadU8(in, u8));
  EXPECT_TRUE(ReadU16(in, u16));
  EXPECT_TRUE(ReadI16(in, i16));
  EXPECT_TRUE(ReadU32(in, u32));
  EXPECT_TRUE(ReadI32(in, i32));
  EXPECT_EQ(BytesRemaining(in), 7);
  EXPECT_TRUE(ReadF32(in, f32));
  EXPECT_TRUE(ReadBytes(in, bytes, 3));
  EXPECT_EQ(u8, 0xAB);
  EXPECT_EQ(u16, 0x1234);
  EXPECT_EQ(i16, -2);
  EXPECT_EQ(u32, 0xDEADBEEFu);
  EXPECT_EQ(i32, -100000);
  EXPECT_EQ(f32, 1.5f);
  EXPECT_EQ(std::string(bytes, 3), "xyz");
  EXPECT_EQ(BytesRemaining(in), 0);
  EXPECT_FALSE(ReadU8(in, u8));
}

TEST(StreamIO, TruncatedFieldsFail) {
  TempFolder dir;
  struct Row { const char* name; std::string bytes; };
  const Row rows[] = {{"empty", ""}, {"one byte", "\x01"}, {"three bytes", "\x01\x02\x03"}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    dir.Write("cut.bin", r.bytes);
    CFileStream in;
    ASSERT_TRUE(in.Open((dir / "cut.bin").c_str(), 0));
    uint32_t u32 = 7;
    int32_t i32 = 7;
    float f32 = 7;
    EXPECT_FALSE(ReadU32(in, u32));
    ASSERT_TRUE(in.Open((dir / "cut.bin").c_str(), 0));
    EXPECT_FALSE(ReadI32(in, i32));
    ASSERT_TRUE(in.Open((dir / "cut.bin").c_str(), 0));
    EXPECT_FALSE(ReadF32(in, f32));
    EXPECT_EQ(u32, 7u);  // a failed read leaves the field as it was
    EXPECT_EQ(i32, 7);
    EXPECT_EQ(f32, 7);
    ASSERT_TRUE(in.Open((dir / "cut.bin").c_str(), 0));
    char buf[4];
    EXPECT_FALSE(ReadBytes(in, buf, 4));
  }
  dir.Write("one.bin", "\x01");
  CFileStream in;
  ASSERT_TRUE(in.Open((dir / "one.bin").c_str(), 0));
  uint16_t u16 = 9;
  int16_t i16 = 9;
  EXPECT_FALSE(ReadU16(in, u16));
  ASSERT_TRUE(in.Open((dir / "one.bin").c_str(), 0));
  EXPECT_FALSE(ReadI16(in, i16));
  EXPECT_EQ(u16, 9);
  EXPECT_EQ(i16, 9);

  CFileStream closed;  // nothing open: every call fails quietly
  uint8_t u8 = 0;
  MessageBoxHook::Reset();
  EXPECT_FALSE(ReadU8(closed, u8));
  EXPECT_FALSE(WriteU32(closed, 1));
  EXPECT_EQ(BytesRemaining(closed), -1);
  EXPECT_EQ(MessageBoxHook::ShownCount(), 0);
}
