// Builds the default program folder's Device.drv: one HPGL plotter, "Plotter", with
// the record's own defaults, offered for choice and current for the studio and the
// marker program alike. It writes its plots as files into its spool folder
// (HPGL/Plotter), so that a machine without a plotter queue still plots. And one
// tablet model of our own, "Vekora Tablet 12", current for the digitizer program
// (data/README.md describes its records).
//   vk_make_device_file <output path>
#include <cstdio>
#include <cstring>

#include "devices/DevManager.h"

namespace {

void Put16(uint8_t* block, size_t at, int16_t value) { std::memcpy(block + at, &value, sizeof value); }
void PutF32(uint8_t* block, size_t at, float value) { std::memcpy(block + at, &value, sizeof value); }

// Records of 12 bytes: the button's code (one character), X and Y as five digits
// each (counts of 1/1000 inch, a sign in place of the first digit when negative),
// then a carriage return. Button i sends the hexadecimal digit i and is bound to the
// function of row i of the key-setting dialog. On COM1 at 9600 baud, 8 data bits,
// no parity, one stop bit; a working area of 121.9 by 91.4 cm ("A0").
CDigitizer TabletModel() {
  CDigitizer d;
  d.m_name = "Vekora Tablet 12";
  uint8_t* b = d.m_settings;
  std::memcpy(b + CDigitizer::kPort, "COM1", 4);
  Put16(b, CDigitizer::kBaudRate, 9600);
  Put16(b, CDigitizer::kDataBits, 8);
  std::memcpy(b + CDigitizer::kParity, "None", 4);
  Put16(b, CDigitizer::kStopBits, 0);
  Put16(b, CDigitizer::kRecordLength, 12);
  Put16(b, CDigitizer::kKeyStart, 0);
  Put16(b, CDigitizer::kKeyEnd, 0);
  Put16(b, CDigitizer::kXStart, 1);
  Put16(b, CDigitizer::kXEnd, 5);
  Put16(b, CDigitizer::kYStart, 6);
  Put16(b, CDigitizer::kYEnd, 10);
  // The functions in the rows' order: delete piece, corner, curve point, notch,
  // grain line, symbol, notch direction, net base point, net size point, snapped
  // corner, next work area, corner on an element, end piece, undo, text mode, close.
  const int16_t functions[16] = {13, 1, 2, 3, 4, 8, 31, 15, 16, 17, 10, 18, 7, 5, 6, 0};
  for (int i = 0; i < 16; ++i) {
    b[CDigitizer::kKeyCodes + 4 * static_cast<size_t>(i)] = static_cast<uint8_t>("0123456789ABCDEF"[i]);
    Put16(b, CDigitizer::kKeyFunctions + 2 * static_cast<size_t>(i), functions[i]);
  }
  PutF32(b, CDigitizer::kPrecision, 1000);
  std::memcpy(b + 248, "A0", 2);
  PutF32(b, 264, 121.9f);
  PutF32(b, 268, 91.4f);
  return d;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: vk_make_device_file <Device.drv>\n");
    return 2;
  }
  CDevManager manager;
  auto* plotter = new CPlotter;
  plotter->m_name = "Plotter";
  // The set-up pages store the language as "HPGL"; the record's default name of it
  // is longer than its field.
  plotter->m_protocol = "HPGL";
  plotter->m_toFile = 1;
  manager.AddPlotter(plotter);
  manager.m_userPlotters.push_back(plotter->m_name);
  for (int16_t kind : {0, 1}) {
    manager.SelectPlotterKind(kind);
    manager.SetCurrentPlotter(plotter->m_name);
  }
  manager.AddDigitizer(TabletModel());
  manager.m_userDigitizers.push_back("Vekora Tablet 12");
  manager.SetCurrentDigitizer("Vekora Tablet 12");
  return manager.SaveDeviceFileAs(argv[1]) ? 0 : 1;
}
