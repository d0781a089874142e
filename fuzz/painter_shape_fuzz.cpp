// libFuzzer entry for drawing what a shape record holds: a shape read from the bytes
// (as the shape record target reads it) is drawn by the element painter on the
// recording device in the colour modes, as outline text, through the plot hooks and
// in every hit-test mode. Whatever the record holds must draw without a fault and
// answer a classification of -1 to 2.
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "base/FileStream.h"
#include "base/SysAttr.h"
#include "draw/DevicePainter.h"
#include "fuzz/FuzzFonts.h"
#include "fuzz/FuzzInput.h"
#include "pattern/Shape.h"
#include "platform/gdi/DC.h"

namespace {

[[noreturn]] void Fault(const char* what) {
  std::fprintf(stderr, "painter_shape_fuzz: %s\n", what);
  std::abort();
}

void Check(int16_t answer) {
  if (answer < -1 || answer > 2) Fault("a drawing answered outside -1..2");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  StartFontsOutsideLeakCheck();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ShapeFuzzInput input;
  if (!DecodeShapeFuzzInput(data, size, &input) || input.form != kFuzzShape) return 0;
  CShape shape;
  {
    CFileStream in;
    in.OpenBytes(input.record, input.size);
    in.Versions().shape = input.version;
    in.Versions().geometry = input.version;
    if (shape.Read(in, input.asArgument ? input.version : 0) != 0) return 0;
  }
  g_elementFilter.SetMask(0xFFFFFFFF);
  auto device = std::make_shared<CRecordingDevice>(200, 200);
  CDC dc(device);
  CDevicePainter painter;
  painter.AttachDC(&dc);
  const DeviceRect d{0, 0, 200, 200};
  const WorldRect w{-10, -10, 30, 30};
  painter.SetMapping(0, &d, &w);
  for (int16_t mode : {kDrawNormal, kDrawKindColours, kDrawErase, int16_t{7}}) Check(painter.DrawShape(&shape, mode, nullptr));
  painter.SetWindowsFontText(1);
  Check(painter.DrawShape(&shape, kDrawNormal, nullptr));
  painter.SetWindowsFontText(0);
  painter.m_lineHook = 1;
  Check(painter.DrawShape(&shape, kDrawNormal, nullptr));
  painter.m_lineHook = 0;
  const float box[4] = {0, 0, 5, 5};
  painter.SetClipBox(box);
  for (int16_t mode : {int16_t{1}, int16_t{2}, int16_t{3}, int16_t{-1}}) {
    painter.EnableClipBox(mode);
    Check(painter.DrawShape(&shape, kDrawNormal, nullptr));
  }
  painter.EnableClipBox(0);
  Check(painter.DrawElements(&shape, kDrawNormal, nullptr));
  return 0;
}
