// libFuzzer entry for the digitizer's three settings files: any bytes read as the
// element settings, the symbol settings and the size table either give values the
// dialogs can show (notch kinds 1 to 4, finite sizes, names ending inside their
// fields, a base row of the table, at most 100 sizes) that write back and read again
// the same, or the defaults with an error that names a field inside the bytes.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <span>

#include "digitizer/DigiParFiles.h"

namespace {

[[noreturn]] void Fault(const char* what) {
  std::fprintf(stderr, "digitizer_settings_fuzz: %s\n", what);
  std::abort();
}

void CheckError(int result, const CReadError& error, size_t size) {
  if (result == 0) {
    if (!error.Ok()) Fault("an error kept after a good read");
    return;
  }
  if (error.Ok() || error.field == nullptr || error.field[0] == '\0') Fault("a refused file without its field");
  if (error.offset > size) Fault("an error offset past the bytes");
}

template <class T, class Read, class Write>
void RoundTrip(const T& value, Read read, Write write) {
  const std::vector<uint8_t> bytes = write(value);
  T again;
  if (read(std::span<const uint8_t>(bytes), again, nullptr) != 0) Fault("written bytes do not read back");
  if (!(again == value)) Fault("a value changed through a write and a read");
  if (write(again) != bytes) Fault("a second write gave other bytes");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  CReadError error;

  SElementSettings element;
  int result = ReadElementSettingsBytes(bytes, element, &error);
  CheckError(result, error, size);
  if (result != 0 && !(element == SElementSettings{})) Fault("a refused element file without the defaults");
  if (element.notch1Kind < 1 || element.notch1Kind > 4 || element.notch2Kind < 1 || element.notch2Kind > 4)
    Fault("a notch kind outside 1..4");
  for (float v : {element.arrowLength, element.notch1Length, element.notch1Width, element.notch2Length,
                  element.notch2Width})
    if (!std::isfinite(v)) Fault("a size that is not a number");
  RoundTrip(element, ReadElementSettingsBytes, WriteElementSettingsBytes);

  SSymbolSettings symbol;
  result = ReadSymbolSettingsBytes(bytes, symbol, &error);
  CheckError(result, error, size);
  if (result != 0 && !(symbol == SSymbolSettings{})) Fault("a refused symbol file without the defaults");
  if (symbol.systemName.size() >= kSymbolNameField || symbol.userName.size() >= kSymbolNameField)
    Fault("a symbol name without room for its terminator");
  if (symbol.firstSystem < 0 || symbol.firstUser < 0 || (symbol.listInUse != 0 && symbol.listInUse != 1))
    Fault("a symbol page or list out of range");
  RoundTrip(symbol, ReadSymbolSettingsBytes, WriteSymbolSettingsBytes);

  SSizeTable table;
  result = ReadSizeTableBytes(bytes, table, &error);
  CheckError(result, error, size);
  if (result != 0 && !(table == DefaultSizeTable())) Fault("a refused size table without one size M");
  if (table.baseRow < 0 || table.baseRow >= kSizeRows) Fault("a base row outside the table");
  const int named = table.NamedCount();
  if (named < 0 || named > kSizeRows) Fault("more sizes than rows");
  if (table.BaseInNamed() < 0 || (named > 0 && table.BaseInNamed() >= named)) Fault("a base past the named sizes");
  for (const SSizeRow& row : table.rows)
    if (row.name.size() >= kSizeNameField) Fault("a size name without room for its terminator");
  RoundTrip(table, ReadSizeTableBytes, WriteSizeTableBytes);
  return 0;
}
