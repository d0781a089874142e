// libFuzzer entry for the digitizer's text library files: any bytes read as the key
// texts, the predefined piece names and a digit text file fill what they reach, leave
// every text terminated inside its field, name a field inside the bytes when they
// fault, and write back bytes of the layout's size that read again the same.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>

#include "digitizer/TextLibFiles.h"

namespace {

// The same bytes go to three readers in turn, whatever the earlier ones returned. After each read
// the result is checked against its error, then the fixed text fields, then a write and read back.
// One error object serves all three reads, so a good read must also clear what an earlier faulty
// one left in it.
[[noreturn]] void Fault(const char* what) {
  std::fprintf(stderr, "digit_text_library_fuzz: %s\n", what);
  std::abort();
}

void CheckError(int result, const CReadError& error, size_t size, size_t layout) {
  if (result != 0 && result != 2) Fault("a read result other than 0 or 2");
  if (result == 0) {
    if (!error.Ok()) Fault("an error kept after a good read");
    // Only a short file is barred from a good result; bytes beyond the layout are allowed.
    if (size < layout) Fault("a short file read as whole");
    return;
  }
  if (error.Ok() || error.field == nullptr || error.field[0] == '\0') Fault("a faulty file without its field");
  // An offset equal to the size passes: in a 10-byte file a fault may lie at 10, the end, but not
  // at 11.
  if (error.offset > size) Fault("an error offset past the bytes");
}

// Both arrays must hold their full count of records. A caller with only one kind passes a
// default-made set for the other, which must be terminated too.
void CheckTexts(const TextRecord* keys, const PieceRecord* pieces) {
  for (int k = 0; k < kKeyTextCount; ++k)
    if (std::memchr(keys[k].data() + TextRecordField::kText, 0, TextRecordField::kTextRoom) == nullptr)
      Fault("a key text without its terminator");
  for (int n = 0; n < kPieceNameCount; ++n)
    if (std::memchr(pieces[n].data() + PieceRecordField::kName, 0, PieceRecordField::kNameRoom) == nullptr)
      Fault("a piece name without its terminator");
}

// Also runs on values from a faulty read, so a partly filled value must still write the whole
// layout. The readers must accept a null error here.
template <class T, class Read, class Write>
void RoundTrip(const T& value, size_t layout, Read read, Write write) {
  const std::vector<uint8_t> bytes = write(value);
  if (bytes.size() != layout) Fault("written bytes of another size");
  T again;
  if (read(std::span<const uint8_t>(bytes), again, nullptr) != 0) Fault("written bytes do not read back");
  if (!(again == value)) Fault("a value changed through a write and a read");
  // Comparing bytes as well catches a difference that the type's own comparison might not look at.
  if (write(again) != bytes) Fault("a second write gave other bytes");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  CReadError error;

  SKeyTexts keys;
  int result = ReadKeyTextsBytes(bytes, keys, &error);
  CheckError(result, error, size, kKeyTextsFileSize);
  // The temporary piece names live until the end of this statement, so the pointer holds during
  // the call.
  CheckTexts(keys.records.data(), SPieceNames().records.data());
  RoundTrip(keys, kKeyTextsFileSize, ReadKeyTextsBytes, WriteKeyTextsBytes);

  SPieceNames names;
  result = ReadPieceNamesBytes(bytes, names, &error);
  CheckError(result, error, size, kPieceNamesFileSize);
  CheckTexts(SKeyTexts().records.data(), names.records.data());
  if (names.fabric.size() >= kLibraryTextField || names.remark.size() >= kLibraryTextField)
    Fault("a fabric name or remark without room for its terminator");
  RoundTrip(names, kPieceNamesFileSize, ReadPieceNamesBytes, WritePieceNamesBytes);

  SDigitText library;
  result = ReadDigitTextBytes(bytes, library, &error);
  CheckError(result, error, size, kDigitTextFileSize);
  CheckTexts(library.keys.data(), library.pieces.data());
  if (library.fabric.size() >= kLibraryTextField || library.remark.size() >= kLibraryTextField)
    Fault("a fabric name or remark without room for its terminator");
  RoundTrip(library, kDigitTextFileSize, ReadDigitTextBytes, WriteDigitTextBytes);
  return 0;
}
