// libFuzzer entry for the plot writer: a job built from any bytes (groups of lines,
// arcs, curves, polylines, points and notches at any coordinates, NaN and infinities
// among them; outline lists naming shapes that may not be there; pages anywhere; the
// plotter's lengths and the writer's option words) is written without a crash, a hang
// or a sanitizer fault. A job the writer says it wrote is there, complete, and leaves
// no temporary behind; a job it refused leaves no file at all; and the same job
// written again gives the same bytes.
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "base/Containers.h"
#include "base/ElementKinds.h"
#include "base/RecordLayout.h"
#include "devices/HpglWriter.h"
#include "devices/Plotter.h"
#include "fuzz/FuzzStartUp.h"
#include "pattern/Shape.h"
#include "pattern/ShapeGroup.h"
#include "platform/sys/MessageBox.h"

namespace {

[[noreturn]] void Fault(const char* what) {
  std::fprintf(stderr, "plot_writer_fuzz: %s\n", what);
  std::abort();
}

// The input read from the front; past its end every byte reads as 0.
class Bytes {
 public:
  Bytes(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
  uint8_t Byte() { return m_at < m_size ? m_data[m_at++] : 0; }
  int16_t Word() {
    const uint8_t lo = Byte();
    return static_cast<int16_t>(lo | (Byte() << 8));
  }
  // A coordinate: tenths of a centimetre as a 16-bit word, or after the word -32768
  // any four bytes as a float (NaN, infinities and values far out among them).
  float Coord() {
    const int16_t w = Word();
    if (w != -32768) return static_cast<float>(w) / 10.0f;
    uint8_t raw[4] = {Byte(), Byte(), Byte(), Byte()};
    float f = 0;
    std::memcpy(&f, raw, 4);
    return f;
  }
  bool More() const { return m_at < m_size; }

 private:
  const uint8_t* m_data;
  size_t m_size;
  size_t m_at = 0;
};

std::unique_ptr<CShape> MakeShape(Bytes& in) {
  auto shape = std::make_unique<CShape>();
  const uint8_t kind = in.Byte();
  std::vector<float> points;
  int16_t count = 0;
  std::vector<uint8_t> notch;
  int16_t type = kGeomLine;
  switch (kind % 7) {
    case 0:
    case 1:
      type = kGeomLine;
      count = 2;
      for (int k = 0; k < 4; ++k) points.push_back(in.Coord());
      break;
    case 2:
      type = kGeomPolyline;
      count = static_cast<int16_t>(1 + in.Byte() % 8);
      for (int k = 0; k < 2 * count; ++k) points.push_back(in.Coord());
      break;
    case 3:
      type = kGeomSmoothCurve;
      count = static_cast<int16_t>(1 + in.Byte() % 6);
      for (int k = 0; k < 2 * count + 2; ++k) points.push_back(in.Coord());  // the trim cell last
      break;
    case 4:
      type = kGeomArc;
      count = 1;
      for (int k = 0; k < 5; ++k) points.push_back(in.Coord());
      break;
    case 5:
      type = kGeomPoint;
      count = 1;
      for (int k = 0; k < 2; ++k) points.push_back(in.Coord());
      break;
    default: {
      type = kGeomTwoArmMark;
      for (int k = 0; k < 2; ++k) points.push_back(in.Coord());
      notch.assign(Mark37Rec::kSize, 0);
      RecSetI16(notch.data(), 0, 1);
      RecSetI16(notch.data(), 2, static_cast<int16_t>(in.Byte() % 6));
      RecSetI16(notch.data(), 4, static_cast<int16_t>(static_cast<int8_t>(in.Byte()) % 6));
      RecSetF32(notch.data(), 24, in.Coord());
      RecSetF32(notch.data(), 28, in.Coord());
      RecSetF32(notch.data(), 48, in.Coord());
      break;
    }
  }
  if (type == kGeomTwoArmMark) {
    shape->SetGeometry(type, points.data(), notch.data());
  } else {
    shape->SetGeometry(type, points.data(), &count);
  }
  const uint8_t extra = in.Byte();
  if ((extra & 1) != 0) shape->SetFlags(CHpglWriter::kFlagKnifeShape);
  if ((extra & 6) != 0) shape->SetLinkKind((extra & 2) != 0 ? kLinkOutline : kLinkAttach);
  return shape;
}

std::unique_ptr<CShapeGroup> MakeGroup(Bytes& in, int index) {
  auto group = std::make_unique<CShapeGroup>();
  const uint8_t head = in.Byte();
  group->m_id = (head & 0x80) != 0 ? -1 : index + 1;
  const int shapes = (head & 0x7f) % 12;
  for (int k = 0; k < shapes; ++k) group->AddShape(MakeShape(in));
  for (int which = 1; which <= 2; ++which) {
    const int n = in.Byte() % 12;
    if (n == 0) continue;
    CIntArray ids;
    for (int k = 0; k < n; ++k) ids.Add(static_cast<int8_t>(in.Byte()));
    group->SetIdList(which, ids);
  }
  // A stale box, which the job replaces.
  if ((in.Byte() & 1) != 0) group->m_box = CBoundBox(in.Coord(), in.Coord(), in.Coord(), in.Coord());
  return group;
}

bool Exists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

std::string Contents(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

struct Job {
  std::vector<std::unique_ptr<CShapeGroup>> groups;
  std::vector<CShapeGroup*> pointers;
  std::vector<PlotPage> pages;
  CPlotter plotter;
  int16_t options[PlotOption::kCount] = {};
  int16_t nominalSize = 0, colourOutput = 0;
};

// Writes the job to `path`, checking what the writer leaves behind; the file's bytes,
// or nothing when the writer refused the job.
bool Write(const Job& job, const std::string& path, std::string* bytes) {
  CHpglWriter writer;
  std::memcpy(writer.m_options, job.options, sizeof job.options);
  writer.m_nominalSize = job.nominalSize;
  writer.m_colourOutput = job.colourOutput;
  const std::string temp = path.substr(0, path.size() - 4) + ".tmp";
  const bool written = writer.WritePieces(job.pointers, job.pages, job.plotter, path.c_str());
  if (Exists(temp)) Fault("a job left its temporary file behind");
  if (!written) {
    if (Exists(path)) Fault("a refused job left a plot file");
    return false;
  }
  if (!Exists(path)) Fault("a job said it was written but its file is not there");
  *bytes = Contents(path);
  std::remove(path.c_str());
  const std::string tail = std::string(static_cast<const char*>(job.plotter.m_cmdTerm)) + static_cast<const char*>(job.plotter.m_terminator);
  if (bytes->size() < tail.size() || bytes->compare(bytes->size() - tail.size(), tail.size(), tail) != 0)
    Fault("a written job does not end with the plotter's closing command");
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string folder = StartFuzzProgramFolder();
  if (folder.empty()) Fault("no program folder");
  MessageBoxHook::SetEcho(false);
  MessageBoxHook::Reset();
  Bytes in(data, size);
  Job job;
  const uint8_t words = in.Byte(), modes = in.Byte();
  const int wordOf[8] = {PlotOption::kDrawOutline1, PlotOption::kDrawOutline2, PlotOption::kCutOutline1,
                         PlotOption::kCutNotches1,  PlotOption::kCutOutline2,  PlotOption::kCutNotches2,
                         PlotOption::kCutMarkedShapes, PlotOption::kNotchOutward};
  for (int b = 0; b < 8; ++b) job.options[wordOf[b]] = static_cast<int16_t>((words >> b) & 1);
  job.options[PlotOption::kCuttingMode] = static_cast<int16_t>(modes % 3);
  job.nominalSize = static_cast<int16_t>((modes >> 2) & 1);
  job.colourOutput = static_cast<int16_t>((modes >> 3) & 1);
  CPlotter& p = job.plotter;
  p.m_name = "Plotter";
  if ((modes & 0x10) != 0) p.m_cmdFrame = "";
  if ((modes & 0x20) != 0) p.m_separator = " ";
  if ((modes & 0x40) != 0) p.m_cmdSelectKnife = p.m_cmdSelectPen;
  p.m_origin = static_cast<int16_t>(modes >> 7);
  const int16_t resolutions[4] = {1016, 400, 40, 1};
  p.m_resolution = resolutions[in.Byte() % 4];
  // The plotter's lengths as a device file may give them (centimetres).
  p.m_scale = 1.0f + in.Coord() / 100.0f;
  p.m_lengthCorrection = in.Coord() / 1000.0f;
  p.m_widthCorrection = in.Coord() / 1000.0f;
  p.m_cutLength = in.Coord();
  p.m_linkLength = in.Coord();
  p.m_overstep = in.Coord();
  p.m_endFeed = in.Coord();
  p.m_paperOffsetX = in.Coord();
  p.m_penOffsetY = in.Coord();
  p.m_clothWidth = in.Coord();
  AdjustOptionsForPlotter(job.options, p);
  const int pages = 1 + in.Byte() % 6;
  for (int k = 0; k < pages; ++k) {
    PlotPage page;
    page.xmin = in.Coord();
    page.ymin = in.Coord();
    page.xmax = in.Coord();
    page.ymax = in.Coord();
    page.flags = static_cast<uint16_t>(in.Word());
    job.pages.push_back(page);
  }
  for (int g = 0; g < 24 && in.More(); ++g) {
    job.groups.push_back(MakeGroup(in, g));
    job.pointers.push_back(job.groups.back().get());
  }
  const std::string path = folder + "/fuzz_plot.plt";
  std::string first, second;
  const bool once = Write(job, path, &first);
  const bool twice = Write(job, path, &second);
  if (once != twice) Fault("the same job was written once and refused once");
  if (first != second) Fault("the same job written twice gave other bytes");
  return 0;
}
