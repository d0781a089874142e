#include "devices/HpglWriter.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <typeinfo>
#if defined(__x86_64__)
#include <emmintrin.h>
#endif

#include "base/BoundBox.h"
#include "base/ElementKinds.h"
#include "base/GeomKernel.h"
#include "base/Folders.h"
#include "draw/LineStyleSet.h"
#include "base/Memory.h"
#include "base/ParFile.h"
#include "base/Planar.h"
#include "base/RecordLayout.h"
#include "base/SmoothCurve.h"
#include "base/SysAttr.h"
#include "devices/PlotText.h"
#include "devices/Plotter.h"
#include "draw/FlattenParts.h"
#include "pattern/GeomBasic.h"
#include "pattern/Shape.h"
#include "pattern/ShapeGeom.h"
#include "pattern/ShapeGroup.h"
#include "platform/sys/Files.h"
#include "platform/sys/MessageBox.h"

namespace {

// What an element-kind option word turns on: its element-filter bits and system
// attribute words.
struct KindWord {
  int word;
  uint32_t bits;
  int16_t attr[2];  // 0: none
};
const KindWord kKindWords[] = {
    {2, 0x100000, {585, 0}}, {3, 0x8000, {580, 0}},  {4, 0x1000 | 0x4000, {577, 579}}, {5, 0x800 | 0x4000, {576, 579}},
    {6, 0x40, {571, 0}},     {7, 0x20, {570, 0}},    {8, 0x100, {573, 0}},           {9, 0x80, {572, 0}},
    {10, 0x200, {574, 0}},   {12, 0x400, {575, 0}},  {20, 0x10000, {581, 0}},        {21, 0x20000, {582, 0}},
    {22, 0x40000, {583, 0}}, {23, 0x80000, {584, 0}}, {24, 0x1, {565, 0}},           {25, 0x2, {566, 0}},
    {26, 0x4, {567, 0}},     {27, 0x8, {568, 0}},    {28, 0x2000, {578, 0}},         {29, 0x10, {569, 0}},
    {30, 0x1000000, {702, 0}}, {31, 0x2000000, {596, 0}}, {32, 0x4000000, {597, 0}},
};

// The system attribute words a job clears and sets from its option words.
constexpr int16_t kJobAttrWords[] = {565, 566, 567, 568, 569, 570, 571, 572, 573, 574, 575, 576, 577, 578,
                                     579, 580, 581, 582, 583, 584, 585, 586, 587, 589, 596, 597, 702};

// The element filter and the attribute words as a job sets them, put back as they were
// however the job ends.
class CJobFilterScope {
 public:
  explicit CJobFilterScope(const int16_t* options) : m_mask(g_elementFilter.GetMask()) {
    for (size_t i = 0; i < std::size(kJobAttrWords); ++i) {
      m_words[i] = g_sysAttr.m_words[kJobAttrWords[i]];
      g_sysAttr.m_words[kJobAttrWords[i]] = 0;
    }
    g_elementFilter.SetMask(0);
    for (const KindWord& k : kKindWords) {
      if (options[k.word] == 0) continue;
      g_elementFilter.SetBits(k.bits, 1);
      for (int16_t a : k.attr)
        if (a != 0) g_sysAttr.m_words[a] = 1;
    }
  }
  ~CJobFilterScope() {
    for (size_t i = 0; i < std::size(kJobAttrWords); ++i) g_sysAttr.m_words[kJobAttrWords[i]] = m_words[i];
    g_elementFilter.SetMask(m_mask);
  }
  CJobFilterScope(const CJobFilterScope&) = delete;
  CJobFilterScope& operator=(const CJobFilterScope&) = delete;

 private:
  uint32_t m_mask;
  int16_t m_words[std::size(kJobAttrWords)] = {};
};

constexpr float kBandWidth = 30.0f;      // cm along x
// A box within these bounds (cm) finds its band among the bands near it: below them
// the 30 cm between bands stays far above the rounding of the distances compared.
constexpr float kWindowedBounds = 1.0e6f, kWindowedGap = 1000.0f;
constexpr float kSamePoint = 0.01f;      // a stroke goes on within this
constexpr float kOnPath = 0.005f;        // a notch lies on the knife path within this
constexpr float kCmPerInchInverse = 0.39370078f;
const char kLineBreak[] = "\r\n";
// Where the pen is taken to be when no stroke can go on.
constexpr FPoint kNoPoint{-100000000.0f, -100000000.0f};

FPoint Centre(const CBoundBox& b) { return {(b.xmin + b.xmax) / 2, (b.ymin + b.ymax) / 2}; }


// Distance between two boxes (0 when they touch).
float BoxGap(const CBoundBox& a, float bx0, float by0, float bx1, float by1) {
  const float dx = std::max({0.0f, bx0 - a.xmax, a.xmin - bx1});
  const float dy = std::max({0.0f, by0 - a.ymax, a.ymin - by1});
  return std::hypot(dx, dy);
}

// The band a group plots with: the first band along x its box touches, or, when it
// touches none (beyond the cloth's width, or left of x 0), the nearest band, the
// first of equals; -1 without bands. Bands further than two from the box's ends
// along x are 30 cm or more further from it than one inside that window, so for a
// box of ordinary bounds near the cloth only the window is looked at.
int BandOf(const CBoundBox& box, int bands, float width) {
  if (bands <= 0) return -1;
  int from = 0, to = bands - 1;
  const float dy = std::max({0.0f, 0.0f - box.ymax, box.ymin - width});
  if (std::fabs(box.xmin) < kWindowedBounds && std::fabs(box.xmax) < kWindowedBounds && dy < kWindowedGap) {
    // The floor of a finite quotient well inside the int range: the truncated one,
    // less one where truncation went up.
    const auto floorOf = [](float v) {
      const int t = static_cast<int>(v);
      return static_cast<float>(t) > v ? t - 1 : t;
    };
    from = std::clamp(floorOf(box.xmin / kBandWidth) - 2, 0, bands - 1);
    to = std::clamp(floorOf(box.xmax / kBandWidth) + 2, 0, bands - 1);
  }
  auto gapTo = [&](int b) { return BoxGap(box, kBandWidth * b, 0, kBandWidth * (b + 1), width); };
  // Whether BoxGap is 0, without its square root: both distances are 0. Neither can
  // be NaN: the 0 each starts from stays the largest against a NaN. Every band spans
  // the cloth's width, so the distance across (dy) is every band's.
  if (dy == 0) {
    for (int b = from; b <= to; ++b)
      if (std::max({0.0f, kBandWidth * b - box.xmax, box.xmin - kBandWidth * (b + 1)}) == 0) return b;
  }
  int chosen = -1;
  float best = 0;
  for (int b = from; b <= to; ++b) {
    const float gap = gapTo(b);
    if (chosen < 0 || gap < best) {
      chosen = b;
      best = gap;
    }
  }
  return chosen;
}

// Asks for the cache line holding `p`. On x86 the instruction is written out: the
// optimiser can drop the builtin's hint as code without effect.
inline void PrefetchLine(const char* p) {
#if defined(__x86_64__) || defined(__i386__)
  asm volatile("prefetcht0 %0" : : "m"(*p));
#else
  __builtin_prefetch(p);
#endif
}

// Asks for the cache lines of `bytes` bytes from `p` ahead of their use (nothing for
// a null `p`).
inline void PrefetchBytes(const void* p, size_t bytes) {
  if (p == nullptr || bytes == 0) return;
  // Every 64 bytes from the first and the last byte: each line the bytes touch.
  const char* at = static_cast<const char*>(p);
  const char* const last = at + (bytes - 1);
  for (; at < last; at += 64) PrefetchLine(at);
  PrefetchLine(last);
}

// How far ahead in the job's shapes the analysis asks for a shape's object and for
// its geometry, and how much of a geometry it asks for.
constexpr size_t kShapeAhead = 12, kGeomAhead = 6;
// How many groups ahead of the one analysed the job lists the shapes of.
constexpr size_t kGroupsAhead = 2, kListBatch = 16;
constexpr size_t kGeomBytes = 128;

// How many of the shapes after a curve to be smoothed are searched for others to
// smooth with it, and how many curves are smoothed together at most.
constexpr size_t kCurveSearch = 40;
constexpr int kCurvesTogether = 4;

// The curve's smoothing with that of the next curves among the `ahead` shapes from
// `next` on that have to be smoothed (as their points would be asked for later):
// curves smoothed side by side take far less time than one by one.
void SmoothWithNext(const CGeomCurve& curve, CShape* const* next, size_t ahead) {
  const CGeomCurve* curves[kCurvesTogether] = {&curve};
  int count = 1;
  for (size_t j = 0; j < std::min(ahead, kCurveSearch) && count < kCurvesTogether; ++j) {
    const CShapeGeom* g = next[j]->GetGeom();
    if (g != nullptr && g->GetType() == kGeomSmoothCurve && typeid(*g) == typeid(CGeomCurve) &&
        !static_cast<const CGeomCurve*>(g)->SmoothingKept())
      curves[count++] = static_cast<const CGeomCurve*>(g);
  }
  CGeomCurve::KeepSmoothed(curves, count);
}

bool SamePoint(const FPoint& a, const FPoint& b) {
  return std::fabs(a.x - b.x) < kSamePoint && std::fabs(a.y - b.y) < kSamePoint;
}

// The box of a shape's points as the analysis takes it, and whether every one is
// finite, where the shape keeps them with its points.
struct KeptBox {
  float box[4];
  bool finite = false;
  bool known = false;
};

// The points of a line, arc, curve or polyline shape (of that type) in its own
// direction: those a curve or polyline keeps itself, read where they are (with their
// count), or else appended to `out` (null returned); none for other shapes. A curve
// that has to be smoothed is smoothed with those to be among the `ahead` shapes from
// `next` on.
const FPoint* ShapePoints(const CShape& shape, int16_t type, std::vector<FPoint>* out, size_t* keptCount,
                          KeptBox* keptBox, CShape* const* next, size_t ahead) {
  *keptCount = 0;
  keptBox->known = false;
  const CShapeGeom* geom = shape.GetGeom();
  if (type == kGeomLine) {
    // A line's two points are its ends, read where the line keeps them (a line of
    // that class exactly: read at once).
    if (geom == nullptr) return nullptr;
    const float* ends = nullptr;
    if (typeid(*geom) == typeid(CGeomLine)) {
      ends = static_cast<const CGeomLine*>(geom)->ValidEnds();
    } else {
      int16_t n = 0;
      ends = geom->GetCountedPoints(&n);
      if (n != 2) ends = nullptr;
    }
    if (ends == nullptr) return nullptr;
    *keptCount = 2;
    return reinterpret_cast<const FPoint*>(ends);
  }
  // A curve through `control` (n points and the trim cell after them), smoothed
  // straight into the answer and cut to what the smoothing gave.
  const auto smoothed = [out](const FPoint* control, int n) {
    if (n < 2) {
      out->insert(out->end(), control, control + std::max(n, 0));
      return;
    }
    const size_t from = out->size();
    out->resize(from + static_cast<size_t>((n - 1) * 8 + 1));
    int count = 0;
    if (SmoothCurve(3, control, n, out->data() + from, &count) != 0) count = 0;
    out->resize(from + static_cast<size_t>(std::clamp(count, 0, int(out->size() - from))));
  };
  if (type == kGeomSmoothCurve) {
    // A curve keeps its smoothed points until its control points change: the same
    // smoothing at the same level from the same floats.
    // (Of that class exactly: the test costs a comparison, where a cast would search
    // the class tree.)
    const auto* curve =
        geom != nullptr && typeid(*geom) == typeid(CGeomCurve) ? static_cast<const CGeomCurve*>(geom) : nullptr;
    if (curve != nullptr && curve->IsValid()) {
      int count = 0;
      const FPoint* points = nullptr;
      if (!curve->SmoothedPointsKept(&points, &count, keptBox->box, &keptBox->finite)) {
        SmoothWithNext(*curve, next, ahead);
        points = curve->SmoothedPoints(&count, keptBox->box, &keptBox->finite);
      }
      if (points == nullptr) return nullptr;
      *keptCount = static_cast<size_t>(count);
      keptBox->known = true;
      return points;
    }
  }
  if (type == kGeomPolyline) {
    // A polyline's points are read where the shape keeps them.
    int16_t n = 0;
    const float* list = geom != nullptr ? geom->GetPointList(&n) : nullptr;
    if (list != nullptr) {
      if (n <= 0) return nullptr;
      *keptCount = static_cast<size_t>(n);
      return reinterpret_cast<const FPoint*>(list);
    }
  }
  flatten::ShapeCopy g;
  if (!g.Load(shape)) return nullptr;
  const float* p = g.points.get();
  const auto* points = reinterpret_cast<const FPoint*>(p);
  switch (g.type) {
    case kGeomPolyline:
      out->insert(out->end(), points, points + std::max<int>(g.CountWord(), 0));
      break;
    case kGeomArc: {
      ArcRecord arc;
      arc.cx = p[0];
      arc.cy = p[1];
      arc.radius = p[2];
      arc.startAngle = p[3];
      arc.endAngle = p[4];
      FPoint plot[kArcPlotPointsMax];
      int count = 0;
      ArcToPlotPoints(arc, plot, &count);
      smoothed(plot, count);  // the points and the closing trim cell
      break;
    }
    case kGeomSmoothCurve: {
      const int n = g.CountWord();
      if (n >= 1) smoothed(points, n);
      break;
    }
    default:
      break;
  }
  return nullptr;
}

bool IsChainKind(int16_t type) {
  return type == kGeomLine || type == kGeomArc || type == kGeomSmoothCurve || type == kGeomPolyline;
}

// The first chain of connected shapes among those still open in `ends` (the n
// shapes'; none before `*head` is, and `*head` is moved on over those closed),
// appended to `chain` as signed 1-based positions (negative: taken backwards). Each
// step takes the first shape in order, of those still open, that goes on from the
// chain's end, and closes it; the scan starts at the first open one.
template <class Ends>
void FindChain(Ends* ends, int n, int* head, std::vector<int>* chain) {
  int h = *head;
  while (h < n && !ends[h].open) ++h;
  *head = h;
  if (h == n) return;
  const int first = h;
  ends[first].open = false;
  chain->push_back(first + 1);
  const FPoint begin = ends[first].front;
  FPoint end = ends[first].back;
  while (!SamePoint(begin, end)) {
    while (h < n && !ends[h].open) ++h;
    int k = h;
    for (; k < n; ++k) {
      if (!ends[k].open) continue;
      if (SamePoint(ends[k].front, end)) {
        end = ends[k].back;
        chain->push_back(k + 1);
        break;
      }
      if (SamePoint(ends[k].back, end)) {
        end = ends[k].front;
        chain->push_back(-(k + 1));
        break;
      }
    }
    if (k == n) break;
    ends[k].open = false;
    if (k == h) ++h;  // the first open one taken: the next may be
  }
  *head = h;
}

}  // namespace

// ---- page records and options

PlotPage PlotPage::FromBytes(const uint8_t in[kSize]) {
  PlotPage p;
  p.xmin = RecF32(in, 0);
  p.ymin = RecF32(in, 4);
  p.xmax = RecF32(in, 8);
  p.ymax = RecF32(in, 12);
  p.flags = static_cast<uint16_t>(RecI16(in, 16));
  p.spare = in[18];
  return p;
}

void PlotPage::ToBytes(uint8_t out[kSize]) const {
  RecSetF32(out, 0, xmin);
  RecSetF32(out, 4, ymin);
  RecSetF32(out, 8, xmax);
  RecSetF32(out, 12, ymax);
  RecSetI16(out, 16, static_cast<int16_t>(flags));
  out[18] = spare;
}

CString PlotterSpoolFolder(const CPlotter& plotter) {
  CString folder = plotter.m_spoolFolder.IsEmpty()
                       ? CString(g_folders.Path(CDataFolders::kHpgl)) + "/" + plotter.m_name
                       : NormalizeSeparators(plotter.m_spoolFolder);
  if (!FolderExists(folder) && !CreateDirectory(folder)) return CString();
  return folder;
}

int16_t LoadPlotOptions(int16_t options[PlotOption::kCount]) {
  char path[kPathBufferSize];
  BuildFilePath("$$14503", g_folders.Path(CDataFolders::kPar), "", path);
  return ReadWriteParFile(1, path, nullptr, 0, nullptr, 0, 0, options, PlotOption::kCount);
}

void AdjustOptionsForPlotter(int16_t options[PlotOption::kCount], const CPlotter& plotter) {
  if (!(plotter.m_cmdSelectPen == plotter.m_cmdSelectKnife)) return;
  const int pairs[][2] = {{13, 0}, {15, 1}, {14, 4}, {16, 5}};
  for (const auto& pr : pairs)
    if (options[pr[0]] == 1 && options[pr[1]] == 0) options[pr[1]] = 1;
  for (int w = 13; w <= 17; ++w) options[w] = 0;
}

// ---- the writer

CHpglWriter::CHpglWriter() {
  m_lineHook = 1;
  m_outputKind = 3;
}

CHpglWriter::~CHpglWriter() {
  if (m_file != nullptr) std::fclose(m_file);
}

CPatternData* CHpglWriter::PatternOfGroup(const CShapeGroup& /*group*/) { return GetPatternData(); }

namespace {

const char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// The two digits of v < 100 at `w`.
inline void WritePair(char* w, uint32_t v) { std::memcpy(w, kDigitPairs + 2 * v, 2); }

// The digits of v < 100 (one or two) at `w`: the end of them.
inline char* WriteUpTo2(char* w, uint32_t v) {
  if (v < 10) {
    *w = static_cast<char>('0' + v);
    return w + 1;
  }
  WritePair(w, v);
  return w + 2;
}

// The digits of v < 10,000 (one to four) at `w`: the end of them.
inline char* WriteUpTo4(char* w, uint32_t v) {
  if (v < 100) return WriteUpTo2(w, v);
  w = WriteUpTo2(w, v / 100);
  WritePair(w, v % 100);
  return w + 2;
}

// The four digits of v < 10,000, leading zeros included, at `w`.
inline void WriteFour(char* w, uint32_t v) {
  WritePair(w, v / 100);
  WritePair(w + 2, v % 100);
}

// The four digits of every v < 10,000, leading zeros included, each as the word whose
// bytes in memory are the digits in order (on a machine that keeps the low byte first).
struct FourDigitTable {
  uint32_t text[10000] = {};
  constexpr FourDigitTable() {
    for (uint32_t v = 0; v < 10000; ++v)
      text[v] = ('0' + v / 1000) | ('0' + v / 100 % 10) << 8 | ('0' + v / 10 % 10) << 16 | ('0' + v % 10) << 24;
  }
};
constexpr FourDigitTable kFourDigits;

// The digits of every v < 10,000 without leading zeros (one at least), as the word
// whose low 32 bits hold them in order in memory and whose high bits their count: a
// leading group is written by one store and the count added, with nothing worked out.
struct LeadDigitTable {
  uint64_t text[10000] = {};
  constexpr LeadDigitTable() {
    for (uint32_t v = 0; v < 10000; ++v) {
      const uint32_t length = v < 10 ? 1 : v < 100 ? 2 : v < 1000 ? 3 : 4;
      const uint32_t digits = kFourDigits.text[v] >> (8 * (4 - length));
      text[v] = digits | uint64_t{length} << 32;
    }
  }
};
constexpr LeadDigitTable kLeadDigits;

// The leading group of up to four digits of v < 10,000 at `w` (four bytes are written):
// the end of its digits.
inline char* WriteLead(char* w, uint32_t v) {
  const uint64_t lead = kLeadDigits.text[v];
  const uint32_t digits = static_cast<uint32_t>(lead);
  std::memcpy(w, &digits, 4);
  return w + (lead >> 32);
}

// The digits of 10,000 <= u < 10^8 at `w` (eight bytes are written): the end of them.
inline char* WriteFiveToEight(char* w, uint32_t u) {
  const uint32_t high = u / 10000;
  w = WriteLead(w, high);
  std::memcpy(w, &kFourDigits.text[u - high * 10000], 4);
  return w + 4;
}

// The decimal digits of v as to_chars writes them (a minus sign first), at `w`: the
// end of what was written (at most 11 characters, and no more than 11 bytes from `w`
// are written). The leading group of up to four digits comes from the table of those
// with their count, each later group of four from the table of four digits, each as
// one word.
inline char* WriteDecimal(char* w, int32_t v) {
  uint32_t u = static_cast<uint32_t>(v);
  if constexpr (std::endian::native == std::endian::little) {
    // Most plot numbers: five to eight digits, no sign, told by one comparison.
    if (u - 10000 < 100000000 - 10000) return WriteFiveToEight(w, u);
  }
  if (v < 0) {
    *w++ = '-';
    u = 0u - u;
  }
  if constexpr (std::endian::native == std::endian::little) {
    if (u < 10000) return WriteLead(w, u);
    if (u < 100000000) return WriteFiveToEight(w, u);
    const uint32_t high = u / 100000000;
    const uint32_t low = u - high * 100000000;
    const uint32_t middle = low / 10000;
    w = WriteLead(w, high);
    std::memcpy(w, &kFourDigits.text[middle], 4);
    std::memcpy(w + 4, &kFourDigits.text[low - middle * 10000], 4);
    return w + 8;
  } else {
    if (u < 10000) return WriteUpTo4(w, u);
    if (u < 100000000) {
      w = WriteUpTo4(w, u / 10000);
      WriteFour(w, u % 10000);
      return w + 4;
    }
  }
  w = WriteUpTo2(w, u / 100000000);
  const uint32_t low = u % 100000000;
  WriteFour(w, low / 10000);
  WriteFour(w + 4, low % 10000);
  return w + 8;
}

// The plotter's separator at `w` (most are one character): the end of it.
inline char* WriteSeparator(char* w, const char* separator, size_t n) {
  if (n == 1) {
    *w = *separator;
  } else {
    std::memcpy(w, separator, n);
  }
  return w + n;
}

}  // namespace

// UnitsOnPage::Apply on a page that is not turned, for x and y at once: each number
// takes the same operations in the same order (a difference as the sum with the
// negated value, which is the same float; where Apply adds nothing a 0 is added,
// which can only make -0 of 0, truncated to 0 either way), and numbers beyond the
// commands' range are held at its ends as PlotterUnits holds them.
CHpglWriter::PairUnits::PairUnits(const UnitsOnPage& u)
    : first{u.offX, -u.ymin, 0, 0},
      second{-u.xmin, u.offY, 0, 0},
      third{u.frame ? 0.0f : u.xOffset, 0, 0, 0},
      scale{u.xUnits, u.yUnits, 0, 0} {}

#if defined(__x86_64__)
inline void CHpglWriter::PairUnits::Apply(const FPoint& p, int32_t* px, int32_t* py) const {
  __m128 v = _mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(&p)));
  v = _mm_mul_ps(_mm_add_ps(_mm_add_ps(_mm_add_ps(v, _mm_load_ps(first)), _mm_load_ps(second)), _mm_load_ps(third)),
                 _mm_load_ps(scale));
  // Truncated; the conversion gives INT32_MIN for NaN and for numbers beyond either
  // end, and those at 2^31 or above become INT32_MAX.
  const __m128i high = _mm_castps_si128(_mm_cmpge_ps(v, _mm_set1_ps(2147483648.0f)));
  const int64_t both = _mm_cvtsi128_si64(_mm_xor_si128(_mm_cvttps_epi32(v), high));
  *px = static_cast<int32_t>(both);
  *py = static_cast<int32_t>(both >> 32);
}
#endif

// The points from `from` to `to`, each as the separator and its two plotter numbers
// on the page, written at `w`: the end of them. With `start`, the first two begin a
// stroke: each after its words (`start`'s, then `down`'s), without the separator
// before x.
char* CHpglWriter::WriteStrokePoints(char* w, const PathPoint* from, const PathPoint* to, const UnitsOnPage& units,
                                     [[maybe_unused]] const PairUnits& pair, const char* separator, size_t n,
                                     const StrokeWords* start, const StrokeWords* down) {
  // Each way of converting points writes them as `points` does; the stroke's first two
  // are peeled off.
  const auto points = [&](auto&& convert, auto&& point, auto&& first) {
    int32_t x = 0, y = 0;
    if (start != nullptr) {
      convert(from[0], &x, &y);
      first(*start, x, y);
      convert(from[1], &x, &y);
      first(*down, x, y);
      from += 2;
    }
    for (; from != to; ++from) {
      convert(*from, &x, &y);
      point(x, y);
    }
  };
  const auto apply = [&units](const PathPoint& q, int32_t* x, int32_t* y) { units.Apply(q.p.x, q.p.y, x, y); };
  if (n == 1) {
    // The usual one character, taken once: the writes could change what the
    // plotter's string holds as far as the compiler knows.
    const char one = *separator;
    const auto point = [&w, one](int32_t x, int32_t y) {
      *w = one;
      w = WriteDecimal(w + 1, x);
      *w = one;
      w = WriteDecimal(w + 1, y);
    };
    const auto first = [&w, one](const StrokeWords& words, int32_t x, int32_t y) {
      w = WriteDecimal(words.Write(w), x);
      *w = one;
      w = WriteDecimal(w + 1, y);
    };
#if defined(__x86_64__)
    if (!units.rotated) {
      points([&pair](const PathPoint& q, int32_t* x, int32_t* y) { pair.Apply(q.p, x, y); }, point, first);
      return w;
    }
#endif
    points(apply, point, first);
    return w;
  }
  points(
      apply,
      [&](int32_t x, int32_t y) {
        w = WriteDecimal(WriteSeparator(w, separator, n), x);
        w = WriteDecimal(WriteSeparator(w, separator, n), y);
      },
      [&](const StrokeWords& words, int32_t x, int32_t y) {
        w = WriteDecimal(WriteSeparator(WriteDecimal(words.Write(w), x), separator, n), y);
      });
  return w;
}

void CHpglWriter::Grow(size_t n) {
  const size_t capacity = std::max({m_capacity * 2, m_used + n, size_t{4096}});
  // Left uninitialised: every byte is written before it is read.
  auto text = std::make_unique_for_overwrite<char[]>(capacity);
  if (m_used > 0) std::memcpy(text.get(), m_text.get(), m_used);
  m_text = std::move(text);
  m_capacity = capacity;
}

void CHpglWriter::StrokeWords::Set(const CString& words) {
  n = static_cast<size_t>(words.GetLength());
  longer = n > kBlock ? words : CString();
  std::memset(text, 0, kBlock);
  if (n <= kBlock) std::memcpy(text, words, n);
}

void CHpglWriter::AppendNumber(int32_t v) {
  char* w = Room(11);
  m_used += static_cast<size_t>(WriteDecimal(w, v) - w);
}

void CHpglWriter::AppendPair(int32_t x, int32_t y) {
  const char* separator = m_plotter->m_separator;
  const size_t n = static_cast<size_t>(m_plotter->m_separator.GetLength());
  char* const start = Room(2 * n + 22);
  char* w = WriteDecimal(WriteSeparator(start, separator, n), x);
  w = WriteDecimal(WriteSeparator(w, separator, n), y);
  m_used += static_cast<size_t>(w - start);
}

void CHpglWriter::Flush() {
  if (m_file != nullptr && m_used > 0) {
    if (std::fwrite(m_text.get(), 1, m_used, m_file) != m_used) m_writeFailed = true;
  }
  m_used = 0;
}

void CHpglWriter::SelectTool(bool knife) {
  if (m_knifeCurrent == knife) return;
  m_knifeCurrent = knife;
  m_toolChanged = true;
}

void CHpglWriter::WriteHeader() {
  const CPlotter& p = *m_plotter;
  if (m_colourOutput != 0 && p.m_protocol == "HPGL") {
    Append("CR0,255,0,255,0,255");
    Append(p.m_terminator);
    Append("NP20");
    Append(p.m_terminator);
    const int count = static_cast<int>(m_palette.size());
    for (int k = 1; k <= 20; ++k) {
      const uint32_t rgb = GetPaletteColor(static_cast<int16_t>(20 + k), m_palette.data(), count);
      char pc[64];
      std::snprintf(pc, sizeof pc, "PC%d,%d,%d,%d", k, static_cast<int>(rgb & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
                    static_cast<int>((rgb >> 16) & 0xFF));
      Append(pc);
      Append(p.m_terminator);
    }
  }
  Append(p.m_cmdSelectPen);
  Append(p.m_terminator);
  m_knifeCurrent = false;
  m_toolChanged = false;
}

void CHpglWriter::SetPageOffsets() {
  const CPlotter& p = *m_plotter;
  float offX = 0, offY = 0;
  if (p.m_origin == 1) {
    offX = -p.m_paperLength / 2;
    offY = -p.m_paperWidth / 2;
  }
  if (!m_frameMode || m_pageNumber == 1) offX += p.m_paperOffsetX;
  offY += p.m_penOffsetY;
  m_pageOffset[0] = offX;
  m_pageOffset[1] = offY;
}

void CHpglWriter::WriteToolSelection() {
  const CPlotter& p = *m_plotter;
  Append(p.m_terminator);
  Append(kLineBreak);
  Append(m_knifeCurrent ? p.m_cmdSelectKnife : p.m_cmdSelectPen);
  m_toolChanged = false;
}

char* CHpglWriter::WriteStrokeStart(char* w, int32_t sx, int32_t sy, int32_t ex, int32_t ey, const char* separator,
                                    size_t n) const {
  w = m_penUpWords.Write(w);
  w = WriteDecimal(WriteSeparator(WriteDecimal(w, sx), separator, n), sy);
  w = m_penDownWords.Write(w);
  return WriteDecimal(WriteSeparator(WriteDecimal(w, ex), separator, n), ey);
}

void CHpglWriter::DrawSegment(const float* start, const float* end) {
  if (m_plotter == nullptr) return;
  const CPlotter& p = *m_plotter;
  // A stroke never goes on across a tool selection: its numbers would follow the
  // selection command.
  const bool newStroke = WritePendingTool();
  int32_t ex = 0, ey = 0;
  PlotPoint(end[0], end[1], &ex, &ey);
  if (!newStroke && SamePoint({start[0], start[1]}, m_lastPoint)) {
    AppendPair(ex, ey);
  } else {
    // The pen up to the start and down to the end, in one append.
    int32_t sx = 0, sy = 0;
    PlotPoint(start[0], start[1], &sx, &sy);
    const size_t separator = static_cast<size_t>(p.m_separator.GetLength());
    char* const begin = Room(m_penUpWords.n + m_penDownWords.n + 2 * StrokeWords::kBlock + 2 * separator + 44);
    char* const w = WriteStrokeStart(begin, sx, sy, ex, ey, p.m_separator, separator);
    m_used += static_cast<size_t>(w - begin);
  }
  m_lastPoint = {end[0], end[1]};
}

// ---- group order

void CHpglWriter::OrderGroups(const std::vector<JobGroup>& groups) {
  m_ordered.clear();
  // Bands of kBandWidth across the layout. A layout that reaches beyond the windowed
  // bounds, or not finite, is one band: a band per 30 cm out there would only be empty
  // lists by the million (and a count past any int).
  const bool banded = std::fabs(m_layoutBox[2]) < kWindowedBounds;
  const int bands = banded ? 1 + static_cast<int>(m_layoutBox[2] / kBandWidth) : 1;
  const float width = m_plotter->m_clothWidth;
  // The groups of each band in job order, the bands one after another (a counting
  // sort by band), then each band's run sorted by centre.
  const size_t bandCount = static_cast<size_t>(std::max(bands, 1));
  std::vector<uint32_t>& bandOf = m_bandOf;
  bandOf.resize(groups.size());
  std::vector<size_t>& bandStart = m_bandStart;
  bandStart.assign(bandCount + 1, 0);
  for (size_t k = 0; k < groups.size(); ++k) {
    bandOf[k] = static_cast<uint32_t>(std::max(BandOf(groups[k].box, bands, width), 0));
    ++bandStart[bandOf[k] + 1];
  }
  for (size_t b = 0; b < bandCount; ++b) bandStart[b + 1] += bandStart[b];
  // Each group with its centre's y, taken once for the sort's many comparisons.
  std::vector<BandEntry>& inBands = m_inBands;
  inBands.resize(groups.size());
  {
    std::vector<size_t>& next = m_bandNext;
    next.assign(bandStart.begin(), bandStart.end() - 1);
    for (size_t k = 0; k < groups.size(); ++k) inBands[next[bandOf[k]]++] = {Centre(groups[k].box).y, &groups[k]};
  }
  m_ordered.reserve(groups.size());
  for (size_t b = 0; b < bandCount; ++b) {
    const auto from = inBands.begin() + static_cast<std::ptrdiff_t>(bandStart[b]);
    const auto to = inBands.begin() + static_cast<std::ptrdiff_t>(bandStart[b + 1]);
    if (b % 2 == 0) {
      std::stable_sort(from, to, [](const BandEntry& a, const BandEntry& c) { return a.y < c.y; });
    } else {
      std::stable_sort(from, to, [](const BandEntry& a, const BandEntry& c) { return a.y > c.y; });
    }
    for (auto g = from; g != to; ++g) m_ordered.push_back(*g->group);
  }
  std::vector<float>& xmin = m_orderedXmin;
  std::vector<float>& xmax = m_orderedXmax;
  xmin.resize(m_ordered.size());
  xmax.resize(m_ordered.size());
  for (size_t k = 0; k < m_ordered.size(); ++k) {
    xmin[k] = m_ordered[k].box.xmin;
    xmax[k] = m_ordered[k].box.xmax;
  }
  m_orderedAlongX.Build(xmin, xmax);
}

// ---- the job

struct CHpglWriter::KeptStores {
  std::unique_ptr<char[]> text;
  size_t capacity = 0;
  std::vector<JobGroup> jobGroups, ordered;
  std::vector<GroupOutlines> outlines;
  std::vector<int> ids;
  std::vector<PathPoint> chain, path;
  std::vector<FPoint> points, run;
  std::vector<PointRun> runs;
  std::vector<ShapeEnds> ends;
  std::vector<CShape*> jobShapes;
  std::vector<uint8_t> needed, listed;
  std::vector<size_t> pageNear, bandStart, bandNext;
  std::vector<const JobGroup*> pageHalves[2], pageOrder;
  std::vector<BandEntry> inBands;
  std::vector<float> pageCentres, orderedXmin, orderedXmax;
  std::vector<uint32_t> bandOf;
  CIntervalIndex orderedAlongX;
};

void CHpglWriter::TradeStores(KeptStores& kept) {
  m_text.swap(kept.text);
  std::swap(m_capacity, kept.capacity);
  m_jobGroups.swap(kept.jobGroups);
  m_ordered.swap(kept.ordered);
  m_outlines.swap(kept.outlines);
  m_ids.swap(kept.ids);
  m_chain.swap(kept.chain);
  m_path.swap(kept.path);
  m_points.swap(kept.points);
  m_run.swap(kept.run);
  m_runs.swap(kept.runs);
  m_ends.swap(kept.ends);
  m_jobShapes.swap(kept.jobShapes);
  m_needed.swap(kept.needed);
  m_listed.swap(kept.listed);
  m_pageNear.swap(kept.pageNear);
  m_bandStart.swap(kept.bandStart);
  m_bandNext.swap(kept.bandNext);
  m_pageHalves[0].swap(kept.pageHalves[0]);
  m_pageHalves[1].swap(kept.pageHalves[1]);
  m_pageOrder.swap(kept.pageOrder);
  m_inBands.swap(kept.inBands);
  m_pageCentres.swap(kept.pageCentres);
  m_orderedXmin.swap(kept.orderedXmin);
  m_orderedXmax.swap(kept.orderedXmax);
  m_bandOf.swap(kept.bandOf);
  std::swap(m_orderedAlongX, kept.orderedAlongX);
}

// A job's hold on the stores its thread kept from the last job, given back when the
// job ends; those of a job of very many shapes are let go then instead.
class CHpglWriter::KeptStoresScope {
 public:
  explicit KeptStoresScope(CHpglWriter& writer) : m_writer(writer) { m_writer.TradeStores(Kept()); }
  ~KeptStoresScope() {
    if (m_writer.m_jobShapes.capacity() > kKeptShapesMost) return;  // the writer frees them
    m_writer.m_used = 0;
    m_writer.m_chainUsed = 0;
    m_writer.TradeStores(Kept());
  }
  KeptStoresScope(const KeptStoresScope&) = delete;
  KeptStoresScope& operator=(const KeptStoresScope&) = delete;

 private:
  // About 50 bytes a shape in all.
  static constexpr size_t kKeptShapesMost = size_t{1} << 18;
  static KeptStores& Kept() {
    static thread_local KeptStores kept;
    return kept;
  }
  CHpglWriter& m_writer;
};

bool CHpglWriter::WritePieces(const std::vector<CShapeGroup*>& groups, const std::vector<::PlotPage>& pages,
                              const CPlotter& plotter, const char* fileName) {
  if (groups.empty() || fileName == nullptr) return false;
  const CString finalName = NormalizeSeparators(fileName);
  if (finalName.GetLength() < 4) return false;
  const CString tempName = finalName.Left(finalName.GetLength() - 4) + ".tmp";
  m_file = std::fopen(tempName, "wb");
  if (m_file == nullptr) {
    AfxMessageBox("Failed to create plt file!");
    return false;
  }
  KeptStoresScope keptStores(*this);
  m_writeFailed = false;
  m_used = 0;
  // The commands gather up to kFlushSize before they go to the file: room for that
  // and a group more from the start, so that the buffer is not grown step by step.
  if (m_capacity < 2 * kFlushSize) Grow(2 * kFlushSize);
  bool ok = true;
  {
    CJobFilterScope filter(m_options);
    m_plotter = &plotter;
    m_penUpWords.Set(plotter.m_terminator + kLineBreak + plotter.m_cmdPenUp);
    m_penDownWords.Set(plotter.m_terminator + plotter.m_cmdPenDown);
    CBoundBox layout;
    std::vector<JobGroup>& jobGroups = m_jobGroups;
    jobGroups.clear();
    jobGroups.reserve(groups.size());
    m_outlines.clear();
    m_outlines.reserve(groups.size());
    m_ids.clear();
    m_chainUsed = 0;
    m_jobShapes.clear();
    size_t shapes = 0;
    for (const CShapeGroup* g : groups) shapes += static_cast<size_t>(std::max(g->GetShapeCount(), 0));
    m_jobShapes.reserve(shapes);
    if (m_chain.size() < shapes + groups.size()) m_chain.resize(shapes + groups.size());
    m_ids.reserve(shapes + groups.size());
    size_t listed = 0;  // the groups whose shapes are in m_jobShapes
    size_t firstShape = 0;  // the next group's first in m_jobShapes
    for (size_t k = 0; k < groups.size(); ++k) {
      // The shapes of the groups some places ahead are listed a batch at a time
      // (their lists are read together, not one after another), the groups of the
      // batch after asked for meanwhile; so OutlineLists can ask for the shapes
      // themselves ahead of their use.
      if (listed < groups.size() && listed <= k + kGroupsAhead) {
        const size_t to = std::min(groups.size(), listed + kListBatch);
        for (size_t p = to; p < std::min(groups.size(), to + kListBatch); ++p) PrefetchBytes(groups[p], sizeof(CShapeGroup));
        for (; listed < to; ++listed) {
          const CShapeGroup* ahead = groups[listed];
          for (int i = 0; i < ahead->GetShapeCount(); ++i) m_jobShapes.push_back(ahead->GetShape(i));
        }
      }
      CShapeGroup* g = groups[k];
      m_outlines.push_back(OutlineLists(*g, firstShape));
      firstShape += static_cast<size_t>(std::max(m_outlines.back().count, 0));
      CBoundBox box;
      box.CopyFrom(g->m_box);
      jobGroups.push_back({g, box, jobGroups.size(), g->m_id});
      layout.Union(jobGroups.back().box);
    }
    m_layoutBox[0] = layout.xmin;
    m_layoutBox[1] = layout.ymin;
    m_layoutBox[2] = layout.xmax;
    m_layoutBox[3] = layout.ymax;
    OrderGroups(jobGroups);
    m_frameMode = !plotter.m_cmdFrame.IsEmpty();
    // Cut lines run with this plotter's cut and link lengths for the job.
    g_cutLinkStyle.SetLengths(plotter.m_cutLength, plotter.m_linkLength, plotter.m_overstep);
    m_cutLineStyle = &g_cutLinkStyle;
    const float unitsPerCm = static_cast<float>(plotter.m_resolution) * kCmPerInchInverse;
    if (m_nominalSize != 0) {
      m_xUnits = m_yUnits = unitsPerCm;
    } else {
      m_xUnits = unitsPerCm / (1 + plotter.m_lengthCorrection) * plotter.m_scale;
      m_yUnits = unitsPerCm / (1 + plotter.m_widthCorrection) * plotter.m_scale;
    }
    m_xOffset = 0;
    m_lastPoint = kNoPoint;
    m_pageNumber = 0;
    m_pageCount = static_cast<int32_t>(pages.size());
    // Segments are clipped to the page box while the job runs.
    const int16_t savedClipMode = GetClipMode();
    const WorldRect savedClip = GetClipBox();
    EnableClipBox(-1);

    Append(plotter.m_cmdInit);
    if (m_used >= 2 && std::memcmp(m_text.get() + m_used - 2, "PS", 2) == 0) {
      const float length = layout.xmax - layout.xmin, height = layout.ymax - layout.ymin;
      const float along = m_rotated != 0 ? height : length, across = m_rotated != 0 ? length : height;
      AppendNumber(PlotterUnits(std::max(along, across + 3) * m_xUnits));
      Append(plotter.m_separator);
      AppendNumber(PlotterUnits((across + 2) * m_yUnits));
    }
    Append(plotter.m_terminator);
    Append(plotter.m_cmdLineType);
    Append(plotter.m_terminator);
    WriteHeader();

    float lastLength = 0;
    const int mode = m_options[PlotOption::kCuttingMode];
    for (const ::PlotPage& page : pages) {
      ++m_pageNumber;
      m_page = page;
      m_rotated = page.Rotated() ? 1 : 0;
      SetPageOffsets();
      if (m_frameMode && m_pageNumber > 1) {
        Append(plotter.m_terminator);
        Append(kLineBreak);
        Append(plotter.m_cmdFrame);
      }
      int result = PlotPage(0);
      if (result == 2 && mode == 1) result = PlotPage(1);
      if (result == 0) {
        ok = false;
        break;
      }
      if (result == 2) DrawFrameEdges(page);
      const float length = page.Length();
      lastLength = length;
      Append(plotter.m_terminator);
      Append(plotter.m_cmdPenUp);
      if (m_frameMode) {
        AppendNumber(PlotterUnits(length * m_xUnits));
      } else {
        AppendNumber(PlotterUnits((m_xOffset + length) * m_xUnits));
        m_xOffset += length;
      }
      Append(plotter.m_separator);
      Append("0");
      // The page end has moved the pen: the next page's first piece starts a stroke
      // of its own, even where it goes on from this page's last one.
      m_lastPoint = kNoPoint;
      FlushWhenFull();
    }
    if (ok) {
      Append(plotter.m_terminator);
      Append(plotter.m_cmdPenUp);
      const float feed = m_frameMode ? plotter.m_endFeed + lastLength : plotter.m_endFeed + m_xOffset;
      AppendNumber(PlotterUnits(feed * m_xUnits));
      Append(plotter.m_separator);
      Append("0");
      Append(plotter.m_terminator);
      Append(kLineBreak);
      // The tool in the plotter's hand: a selection still pending has not reached it.
      if (m_knifeCurrent != m_toolChanged) {
        Append(plotter.m_cmdSelectPen);
        Append(plotter.m_terminator);
      }
      Append(plotter.m_cmdTerm);
      Append(plotter.m_terminator);
      Flush();
    }
    m_used = 0;
    SetClipBox(&savedClip.x0);
    EnableClipBox(savedClipMode);
    m_ordered.clear();
    m_outlines.clear();
    m_ids.clear();
    m_chain.clear();
    m_chainUsed = 0;
    m_points.clear();
    m_runs.clear();
    m_jobShapes.clear();
    m_plotter = nullptr;
    m_cutLineStyle = nullptr;
  }
  const bool closed = std::fclose(m_file) == 0;
  m_file = nullptr;
  // A job that did not complete is never handed over: the plotter would cut a part of
  // it. Its temporary goes.
  if (!ok || !closed || m_writeFailed) {
    DeleteFile(tempName);
    return false;
  }
  return MoveFileEx(tempName, finalName, 0);
}

// ---- pages

int CHpglWriter::PlotPage(int pass) {
  m_runUnits = PageUnits();
  m_runPairs = PairUnits(m_runUnits);
  const float pageBox[4] = {m_page.xmin, m_page.ymin, m_page.xmax, m_page.ymax};
  // The page's classification and its first half's, each taken once for all groups.
  const float firstHalf[4] = {m_page.xmin, m_page.ymin, (m_page.xmin + m_page.xmax) / 2, m_page.ymax};
  SetClipBox(firstHalf);
  const BoxClassifier half = BoxTest();
  SetClipBox(pageBox);
  const BoxClassifier page = BoxTest();
  // Only groups that reach the page's span along x can lie on it (a margin of 1 cm
  // keeps the classification's own tolerance inside); they come in plotting order,
  // each of those on the page to the list of its half.
  std::vector<size_t>& near = m_pageNear;
  m_orderedAlongX.Query(m_page.xmin - 1.0f, m_page.xmax + 1.0f, &near);
  std::vector<const JobGroup*>* halves = m_pageHalves;
  halves[0].clear();
  halves[1].clear();
  for (size_t k : near) {
    const JobGroup& g = m_ordered[k];
    const float box[4] = {g.box.xmin, g.box.ymin, g.box.xmax, g.box.ymax};
    const int16_t c = page.Classify(box);
    if (c == kClassInside || c == kClassPartly) halves[half.Classify(box) == kClassOutside ? 1 : 0].push_back(&g);
  }
  if (halves[0].empty() && halves[1].empty()) return 1;
  // The first half up by centre, the second down, in the order the selection sort
  // that plotters have always used gives (ties included).
  std::vector<const JobGroup*>& order = m_pageOrder;
  order.clear();
  for (int h = 0; h < 2; ++h) {
    std::vector<float>& centres = m_pageCentres;
    centres.clear();
    for (const JobGroup* g : halves[h]) centres.push_back(Centre(g->box).y);
    for (size_t k : SelectionSortOrder(centres, h == 0)) order.push_back(halves[h][k]);
  }
  const int mode = m_options[PlotOption::kCuttingMode];
  for (size_t j = 0; j < order.size(); ++j) {
    // What the groups a few places on will read is asked for in stages, each from
    // what the stage before brought.
    const size_t after = order.size() - j - 1;  // the groups drawn after this one
    if (after >= 1) PrefetchForDrawing<1>(*order[j + 1]);
    if (after >= 2) PrefetchForDrawing<2>(*order[j + 2]);
    if (after >= 3) PrefetchForDrawing<3>(*order[j + 3]);
    if (after >= 4) PrefetchForDrawing<4>(*order[j + 4]);
    const JobGroup* job = order[j];
    bool ok = true;
    if (job->id == -1) {
      if (pass == 0) ok = PlotGroup(*job, 0);
    } else if (mode == 2) {
      ok = PlotGroup(*job, 0) && PlotGroup(*job, 1);
    } else if (mode == 1) {
      ok = PlotGroup(*job, pass);
    } else if (pass == 0) {
      ok = PlotGroup(*job, 0);
    }
    if (!ok) return 0;
  }
  return 2;
}

void CHpglWriter::DrawFrameEdges(const ::PlotPage& page) {
  const int edges = page.Edges() & 0xF;
  if (edges == 0) return;
  SelectTool(false);
  const float lines[4][4] = {{page.xmin, page.ymin, page.xmin, page.ymax},
                             {page.xmin, page.ymax, page.xmax, page.ymax},
                             {page.xmax, page.ymax, page.xmax, page.ymin},
                             {page.xmax, page.ymin, page.xmin, page.ymin}};
  for (int e = 0; e < 4; ++e)
    if ((edges & (1 << e)) != 0) DrawSegment(lines[e], lines[e] + 2);
}

// ---- groups

namespace {

// What PointRunBox gives for two points (four floats in a row): their box, and
// whether both are finite.
bool TwoPointBox(const FPoint* points, float box[4]) {
#if defined(__x86_64__)
  // minps and maxps give their second operand unless the first is strictly smaller
  // or larger: std::min(p, q) and std::max(p, q) with the swapped points first.
  const __m128 v = _mm_loadu_ps(&points[0].x);
  const __m128 swapped = _mm_shuffle_ps(v, v, _MM_SHUFFLE(1, 0, 3, 2));
  _mm_storeu_ps(box, _mm_movelh_ps(_mm_min_ps(swapped, v), _mm_max_ps(swapped, v)));
  // x - x is 0 for a finite x, NaN otherwise.
  return _mm_movemask_ps(_mm_cmpeq_ps(_mm_sub_ps(v, v), _mm_setzero_ps())) == 0xF;
#else
  const FPoint p = points[0], q = points[1];
  box[0] = std::min(p.x, q.x);
  box[1] = std::min(p.y, q.y);
  box[2] = std::max(p.x, q.x);
  box[3] = std::max(p.y, q.y);
  return ((p.x - p.x) + (p.y - p.y)) + ((q.x - q.x) + (q.y - q.y)) == 0;
#endif
}

// A shape's box `b` (xmin, ymin, xmax, ymax) added to `box`, unless it is inverted (a
// primitive that adds no point leaves the start box so) or not a number.
void AddBox(const float b[4], CBoundBox& box) {
  if (!(b[0] <= b[2] && b[1] <= b[3])) return;
  if (box.IsEmpty()) {
    box.xmin = b[0];
    box.ymin = b[1];
    box.xmax = b[2];
    box.ymax = b[3];
    return;
  }
  if (b[0] < box.xmin) box.xmin = b[0];
  if (b[1] < box.ymin) box.ymin = b[1];
  if (b[2] > box.xmax) box.xmax = b[2];
  if (b[3] > box.ymax) box.ymax = b[3];
}

// Adds a shape's box to its group's as the group's GetBoundingBox does: the union of
// its shapes' boxes but symbols'. A line's, polyline's or curve's box is that of the
// points worked out for its outline (a curve's smoothed as its box is), where there
// are any; the others' come from the shape. The points' box is taken as
// UpdatePointBounds and CBoundBox::Union take it (the same comparisons, so NaN points
// and values beyond the start box fall as they do there). The box of such points
// when every one is finite is GroupBox's to add, which gives the same.
bool IsPointKind(int16_t type) { return type == kGeomLine || type == kGeomPolyline || type == kGeomSmoothCurve; }

void AddShapeBox(const CShape& shape, int16_t type, const FPoint* from, const FPoint* to, CBoundBox& box) {
  if (type < 0 || type == kGeomSymbol) return;
  const bool pointKind = IsPointKind(type);
  float b[4] = {10000, 10000, -10000, -10000};
  if (from < to && pointKind) {
    b[0] = b[1] = 99999;
    b[2] = b[3] = -99999;
    for (const FPoint* p = from; p < to; ++p) {
      b[0] = std::min(b[0], p->x);
      b[1] = std::min(b[1], p->y);
      b[2] = std::max(b[2], p->x);
      b[3] = std::max(b[3], p->y);
    }
  } else if (!shape.GetBoundingBox(b)) {
    return;
  }
  AddBox(b, box);
}

// A group's box while its shapes are added to it: a line's at once (on x86-64 the
// box is held in registers meanwhile), any other shape's with AddShapeBox between
// Store and Load.
class GroupBox {
 public:
  explicit GroupBox(CBoundBox& box) : m_box(box) { Load(); }
#if defined(__x86_64__)
  void Load() {
    m_lo = _mm_setr_ps(m_box.xmin, m_box.ymin, 0, 0);
    m_hi = _mm_setr_ps(m_box.xmax, m_box.ymax, 0, 0);
    m_empty = m_box.IsEmpty();
  }
  void Store() const {
    alignas(16) float lo[4], hi[4];
    _mm_store_ps(lo, m_lo);
    _mm_store_ps(hi, m_hi);
    m_box.xmin = lo[0];
    m_box.ymin = lo[1];
    m_box.xmax = hi[0];
    m_box.ymax = hi[1];
  }
  // A line's two points (four floats in a row), as AddPoints adds their box; false,
  // adding nothing, when one is not finite.
  bool AddLine(const FPoint* ends) {
    const __m128 v = _mm_loadu_ps(&ends[0].x);
    if (_mm_movemask_ps(_mm_cmpeq_ps(_mm_sub_ps(v, v), _mm_setzero_ps())) != 0xF) return false;
    const __m128 swapped = _mm_shuffle_ps(v, v, _MM_SHUFFLE(1, 0, 3, 2));
    Add(_mm_min_ps(swapped, v), _mm_max_ps(swapped, v));
    return true;
  }
  // The box of a line's, polyline's or curve's points, every one finite, held within
  // 99999 either way.
  void AddPoints(const float runBox[4]) {
    const __m128 r = _mm_loadu_ps(runBox);
    Add(r, _mm_movehl_ps(r, r));
  }

 private:
  // The box whose xmin, ymin are the first two of `lo` and xmax, ymax those of `hi`,
  // as AddPoints adds it: minps and maxps give their second operand unless the first
  // is strictly smaller or larger, as std::min, std::max and AddBox take their first
  // or the box's number unless the other is.
  void Add(__m128 lo, __m128 hi) {
    lo = _mm_min_ps(lo, _mm_set1_ps(99999.0f));
    hi = _mm_max_ps(hi, _mm_set1_ps(-99999.0f));
    if ((_mm_movemask_ps(_mm_cmple_ps(lo, hi)) & 3) != 3) return;
    if (m_empty) {
      m_lo = lo;
      m_hi = hi;
      m_empty = false;
    } else {
      m_lo = _mm_min_ps(lo, m_lo);
      m_hi = _mm_max_ps(hi, m_hi);
    }
  }

  __m128 m_lo, m_hi;  // xmin, ymin and xmax, ymax in their first two places
  bool m_empty = true;
#else
  void Load() {}
  void Store() const {}
  bool AddLine(const FPoint* ends) {
    float runBox[4];
    if (!TwoPointBox(ends, runBox)) return false;
    AddPoints(runBox);
    return true;
  }
  void AddPoints(const float runBox[4]) {
    const float b[4] = {std::min(99999.0f, runBox[0]), std::min(99999.0f, runBox[1]),
                        std::max(-99999.0f, runBox[2]), std::max(-99999.0f, runBox[3])};
    AddBox(b, m_box);
  }

 private:
#endif
  CBoundBox& m_box;
};

}  // namespace

CHpglWriter::GroupOutlines CHpglWriter::OutlineLists(CShapeGroup& group, size_t shapes) {
  GroupOutlines out;
  const auto append = [this](const CIntArray& ids) {
    Span span{m_ids.size(), m_ids.size()};
    for (int i = 0; i < ids.GetSize(); ++i) m_ids.push_back(ids.GetAt(i));
    span.to = m_ids.size();
    return span;
  };
  out.list1 = append(group.m_ids1);
  out.list2 = append(group.m_ids2);
  const int n = group.GetShapeCount();
  out.count = n;
  const bool seek = out.list1.empty() && out.list2.empty();
  // The shapes whose points a chain takes: those the lists name, or any of a chain's
  // kind when sought.
  if (!seek) m_needed.assign(static_cast<size_t>(n), false);
  for (size_t k = out.list1.from; k < out.list2.to; ++k) {
    const int id = m_ids[k];
    if (id != 0 && std::abs(id) <= n) m_needed[static_cast<size_t>(std::abs(id) - 1)] = true;
  }
  // The group's box is recomputed from its shapes on the way, into its own box.
  CBoundBox& box = group.m_box;
  box.SetEmpty();
  out.shapes = shapes;
  m_points.clear();
  if (seek) m_ends.resize(static_cast<size_t>(n));
  m_runs.resize(static_cast<size_t>(std::max(n, 0)));  // each set below
  GroupBox growing(box);
  size_t groupPoints = 0;  // the points of all its shapes
  CShape* const* const jobShapes = m_jobShapes.data();
  const size_t jobShapeCount = m_jobShapes.size();
  PointRun* const runs = m_runs.data();
  ShapeEnds* const endsOf = m_ends.data();
  for (int i = 0; i < n; ++i) {
    const size_t at = out.shapes + static_cast<size_t>(i);
    // The shapes some places ahead are asked for while this one is worked: a shape's
    // object first, its geometry once the object has come.
    if (at + kShapeAhead < jobShapeCount) PrefetchBytes(jobShapes[at + kShapeAhead], sizeof(CShape));
    if (at + kGeomAhead < jobShapeCount) PrefetchBytes(jobShapes[at + kGeomAhead]->GetGeom(), kGeomBytes);
    const CShape* s = jobShapes[at];
    // The shape's type is its primitive's (-1 without one), read from it.
    const CShapeGeom* geom = s->GetGeom();
    const int16_t type = geom != nullptr ? geom->GetType() : -1;
    PointRun& run = runs[i];
    // A line of that class, the usual shape, at once: its ends read in place, their
    // box and its share of the group's box (as the steps below take them).
    if (type == kGeomLine && (seek || m_needed[static_cast<size_t>(i)] != 0) && typeid(*geom) == typeid(CGeomLine)) {
      const auto* ends = reinterpret_cast<const FPoint*>(static_cast<const CGeomLine*>(geom)->ValidEnds());
      if (ends != nullptr) {
        run = {ends, m_points.size(), 2};
        groupPoints += 2;
        if (!growing.AddLine(ends)) {
          growing.Store();
          AddShapeBox(*s, type, ends, ends + 2, box);
          growing.Load();
        }
        if (seek) endsOf[i] = {ends[0], ends[1], true};
        continue;
      }
    }
    run = {nullptr, m_points.size(), 0};
    KeptBox kept;
    if (seek ? IsChainKind(type) : m_needed[static_cast<size_t>(i)] != 0) {
      run.kept = ShapePoints(*s, type, &m_points, &run.count, &kept, jobShapes + at + 1, jobShapeCount - at - 1);
      if (run.kept == nullptr) run.count = m_points.size() - run.from;
    }
    const FPoint* points = run.kept != nullptr ? run.kept : m_points.data() + run.from;
    groupPoints += run.count;
    // The box of the points and whether every one is finite (a run of none: not).
    float runBox[4] = {};
    bool finite = false;
    if (kept.known) {
      // A curve's, kept with its smoothing: what the loop below gives for them.
      std::copy(kept.box, kept.box + 4, runBox);
      finite = kept.finite;
    } else if (run.count == 2) {
      // A line's two ends (or any two points): what the loop below gives for them.
      finite = TwoPointBox(points, runBox);
    } else if (run.count > 0) {
      finite = PointRunBox(points, run.count, runBox);
    }
    if (run.count > 0 && finite && IsPointKind(type)) {
      growing.AddPoints(runBox);
    } else {
      growing.Store();
      AddShapeBox(*s, type, points, points + run.count, box);
      growing.Load();
    }
    if (seek) {
      ShapeEnds& e = endsOf[i];
      e.open = run.count >= 2;
      if (e.open) {
        e.front = points[0];
        e.back = points[run.count - 1];
      }
    }
  }
  growing.Store();
  if (seek) {
    out.list2.from = m_ids.size();
    int head = 0;
    FindChain(m_ends.data(), n, &head, &m_ids);
    out.list2.to = out.list1.from = m_ids.size();
    FindChain(m_ends.data(), n, &head, &m_ids);
    out.list1.to = m_ids.size();
  }
  // The paths of the lists a pass draws or cuts as one chain.
  if (!out.list1.empty() && (m_options[PlotOption::kDrawOutline1] != 0 || m_options[PlotOption::kCutOutline1] != 0))
    out.chain1 = MakeChain(out, out.list1, seek ? groupPoints : 0);
  if (!out.list2.empty() && (m_options[PlotOption::kDrawOutline2] != 0 || m_options[PlotOption::kCutOutline2] != 0))
    out.chain2 = MakeChain(out, out.list2, seek ? groupPoints : 0);
  return out;
}

template <int stage>
void CHpglWriter::PrefetchForDrawing(const JobGroup& job) const {
  if constexpr (stage == 4) {
    PrefetchBytes(&m_outlines[job.outlines], sizeof(GroupOutlines));
    return;
  }
  const GroupOutlines& o = m_outlines[job.outlines];
  const size_t count = static_cast<size_t>(std::max(o.count, 0));
  if (count == 0) return;
  if constexpr (stage == 3) {
    PrefetchBytes(m_jobShapes.data() + o.shapes, count * sizeof(CShape*));
    const size_t from = std::min(o.list1.from, o.list2.from), to = std::max(o.list1.to, o.list2.to);
    if (from < to) PrefetchBytes(m_ids.data() + from, (to - from) * sizeof(int));
    return;
  }
  if constexpr (stage == 2) {
    // The group's chained paths lie together.
    for (const ChainPath* c : {&o.chain1, &o.chain2})
      if (c->from < c->to) PrefetchBytes(m_chain.data() + c->from, (c->to - c->from) * sizeof(PathPoint));
  }
  // The shapes drawn one by one (stage 2) and their geometry (stage 1): those of an
  // outline list not drawn as a chain, or every shape when the lists may leave some
  // out. A chained outline's shapes are not read again.
  const auto ask = [&](size_t i) {
    const CShape* shape = m_jobShapes[o.shapes + i];
    if constexpr (stage == 2) {
      PrefetchBytes(shape, sizeof(CShape));
    } else {
      PrefetchBytes(shape->GetGeom(), kGeomBytes);
    }
  };
  if (o.list1.to - o.list1.from + o.list2.to - o.list2.from < count) {
    for (size_t i = 0; i < count; ++i) ask(i);
    return;
  }
  const auto askList = [&](Span list) {
    for (size_t k = list.from; k < list.to; ++k) {
      const size_t index = static_cast<size_t>(std::abs(m_ids[k]));
      if (index >= 1 && index <= count) ask(index - 1);
    }
  };
  if (m_options[PlotOption::kDrawOutline1] == 0) askList(o.list1);
  if (m_options[PlotOption::kDrawOutline2] == 0) askList(o.list2);
}

bool CHpglWriter::PlotGroup(const JobGroup& job, int pass) {
  const GroupOutlines& outlines = m_outlines[job.outlines];
  return pass == 0 ? DrawGroup(job, outlines) : CutGroup(*job.group, outlines);
}

bool CHpglWriter::DrawGroup(const JobGroup& job, const GroupOutlines& outlines) {
  const Span list1 = outlines.list1, list2 = outlines.list2;
  // The group's shapes as the job listed them (its own list is not read again).
  CShape* const* shapes = m_jobShapes.data() + outlines.shapes;
  CPatternData* pattern = PatternOfGroup(*job.group);
  const uint32_t savedMask = g_elementFilter.GetMask();
  if (job.id == -1) g_elementFilter.SetBits(0x100000 | 0x8000, 1);
  const bool chain1 = m_options[PlotOption::kDrawOutline1] != 0 && !list1.empty();
  const bool chain2 = m_options[PlotOption::kDrawOutline2] != 0 && !list2.empty();
  // The shapes an outline list names: the bits of one word for a group of up to 64
  // shapes (most are), a list of flags for a larger one.
  const int count = outlines.count;
  const bool small = count <= 64;
  uint64_t listedBits = 0;
  std::vector<uint8_t>& listed = m_listed;
  if (!small) listed.assign(static_cast<size_t>(count), false);
  // Whether shape i was not listed before, marking it listed.
  const auto takeListed = [&](int i) {
    if (small) {
      const uint64_t bit = uint64_t{1} << i;
      const bool fresh = (listedBits & bit) == 0;
      listedBits |= bit;
      return fresh;
    }
    const bool fresh = !listed[static_cast<size_t>(i)];
    listed[static_cast<size_t>(i)] = true;
    return fresh;
  };
  // The first shape from `i` on that no list names (`count` when there is none).
  const auto nextUnlisted = [&](int i) {
    if (i >= count) return count;
    if (small) {
      const uint64_t all = count == 64 ? ~uint64_t{0} : (uint64_t{1} << count) - 1;
      const uint64_t rest = ~listedBits & all & (~uint64_t{0} << i);
      return rest == 0 ? count : std::countr_zero(rest);
    }
    while (i < count && listed[static_cast<size_t>(i)]) ++i;
    return i;
  };
  bool ok = true;
  SelectTool(false);
  for (int which = 1; which <= 2 && ok; ++which) {
    const Span list = which == 1 ? list1 : list2;
    // An outline whose chain is drawn below as one polyline is not drawn shape by
    // shape as well: the plotter would draw it twice.
    const bool chained = which == 1 ? chain1 : chain2;
    if (chained && small && (which == 1 ? outlines.chain1 : outlines.chain2).complete) {
      // Its chain found every shape it names there: they are only marked.
      for (size_t k = list.from; k < list.to; ++k) listedBits |= uint64_t{1} << (std::abs(m_ids[k]) - 1);
      continue;
    }
    for (size_t k = list.from; k < list.to; ++k) {
      const int index = std::abs(m_ids[k]) - 1;
      if (index < 0 || index >= count) {  // a listed shape missing
        ok = false;
        break;
      }
      if (takeListed(index) && !chained) DrawShape(shapes[index], kDrawNormal, pattern);
    }
  }
  for (int which = 1; which <= 2 && ok; ++which) {
    if (!(which == 1 ? chain1 : chain2)) continue;
    ok = DrawChain(which == 1 ? outlines.chain1 : outlines.chain2);
  }
  for (int i = nextUnlisted(0); i < count && ok; i = nextUnlisted(i + 1)) {
    CShape* shape = shapes[i];
    if (shape == nullptr) {
      ok = false;
      break;
    }
    // A plotter draws strokes only: a picture has none to give it.
    if (shape->GetType() == kGeomPicture) continue;
    if (m_options[PlotOption::kCutMarkedShapes] != 0 && (shape->GetFlags() & kFlagKnifeShape) != 0) continue;
    DrawShape(shape, kDrawNormal, pattern);
  }
  FlushWhenFull();
  g_elementFilter.SetMask(savedMask);
  return ok;
}

bool CHpglWriter::CutGroup(CShapeGroup& group, const GroupOutlines& outlines) {
  const struct {
    int cut, notches;
    Span list;
    const ChainPath& chain;
  } cuts[] = {{PlotOption::kCutOutline1, PlotOption::kCutNotches1, outlines.list1, outlines.chain1},
              {PlotOption::kCutOutline2, PlotOption::kCutNotches2, outlines.list2, outlines.chain2}};
  for (const auto& o : cuts) {
    if (m_options[o.cut] == 0 || o.list.empty()) continue;
    if (!ChainOutline(o.chain, &m_path)) return false;
    if (m_options[o.notches] != 0) InsertNotches(group, &m_path);
    CutPath(m_path);
  }
  if (m_options[PlotOption::kCutMarkedShapes] != 0) {
    CPatternData* pattern = PatternOfGroup(group);
    for (int i = 0; i < group.GetShapeCount(); ++i) {
      CShape* shape = group.GetShape(i);
      if (shape == nullptr) return false;
      if ((shape->GetFlags() & kFlagKnifeShape) == 0) continue;
      SelectTool(true);
      DrawShape(shape, kDrawCutLine, pattern);
    }
    FlushWhenFull();
  }
  return true;
}

namespace {

// The box of a run of points taken one by one, from the infinities, as std::min and
// std::max take it point by point, and whether every point was finite.
struct PointsBox {
#if defined(__x86_64__)
  // x and y at once: minps and maxps give their second operand unless the first is
  // strictly smaller or larger, as std::min(box, p) and std::max(box, p) keep the
  // box's number unless the point's is.
  __m128 lo = _mm_set1_ps(std::numeric_limits<float>::infinity());
  __m128 hi = _mm_set1_ps(-std::numeric_limits<float>::infinity());
  __m128 zero = _mm_setzero_ps();  // x - x: 0 for a finite x, NaN otherwise, kept by the sum
  void Add(const FPoint& p) {
    const __m128 v = _mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(&p)));
    lo = _mm_min_ps(v, lo);
    hi = _mm_max_ps(v, hi);
    zero = _mm_add_ps(zero, _mm_sub_ps(v, v));
  }
  bool Get(float box[4]) const {
    alignas(16) float b[4];
    _mm_store_ps(b, _mm_movelh_ps(lo, hi));
    std::copy(b, b + 4, box);
    return (_mm_movemask_ps(_mm_cmpeq_ps(zero, _mm_setzero_ps())) & 3) == 3;
  }
#else
  float b[4] = {std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity(),
                -std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()};
  float zero = 0;  // x - x: 0 for a finite x, NaN otherwise, and a NaN stays in the sum
  void Add(const FPoint& p) {
    zero += (p.x - p.x) + (p.y - p.y);
    b[0] = std::min(b[0], p.x);
    b[1] = std::min(b[1], p.y);
    b[2] = std::max(b[2], p.x);
    b[3] = std::max(b[3], p.y);
  }
  bool Get(float box[4]) const {
    std::copy(b, b + 4, box);
    return zero == 0;
  }
#endif
};

}  // namespace

CHpglWriter::ChainPath CHpglWriter::MakeChain(const GroupOutlines& outlines, Span list, size_t most) {
  ChainPath chain;
  chain.from = chain.to = m_chainUsed;
  size_t points = most;
  if (most == 0) {
    // The path's length first (its shapes' points, each but the first shape's less
    // its first point), so that its points are written in place.
    size_t shapes = 0;
    for (size_t k = list.from; k < list.to; ++k) {
      const int id = m_ids[k];
      if (id == 0 || std::abs(id) > outlines.count) return chain;  // a listed shape missing
      const size_t count = m_runs[static_cast<size_t>(std::abs(id) - 1)].count;
      points += count;
      shapes += count != 0 ? 1 : 0;
    }
    chain.complete = true;
    if (points == 0) return chain;
    points -= shapes - 1;
  }
  chain.complete = true;
  // The store grows by at least half (what it had is kept); it is mostly as large
  // as the job's shapes ask from the start.
  if (m_chain.size() < chain.from + points)
    m_chain.resize(std::max(chain.from + points, m_chain.size() + m_chain.size() / 2));
  PathPoint* const start = m_chain.data() + chain.from;
  PathPoint* w = start;
  // The path's box and whether every point is finite, on the way: when the box lies
  // on a page, no segment of the path is clipped there. (A box of finite points only
  // is used, so it may start from the infinities.)
  PointsBox box;
  const int* const ids = m_ids.data();
  const PointRun* const runs = m_runs.data();
  const FPoint* const runPoints = m_points.data();
  bool started = false;
  for (size_t k = list.from; k < list.to; ++k) {
    const int id = ids[k];
    const PointRun& run = runs[std::abs(id) - 1];
    const size_t count = run.count;
    if (count == 0) continue;
    // The shape's points, backwards for a negative id; the first after the start
    // goes on from the last shape's end, and each shape's last ends a shape.
    const FPoint* first = run.kept != nullptr ? run.kept : runPoints + run.from;
    if (!started) {
      const FPoint& p = id < 0 ? first[count - 1] : first[0];
      *w++ = {p, true};
      box.Add(p);
      started = true;
    }
    if (count == 2) {  // a line's (mostly): its other end
      const FPoint& p = id < 0 ? first[0] : first[1];
      *w++ = {p, true};
      box.Add(p);
      continue;
    }
    const std::ptrdiff_t step = id < 0 ? -1 : 1;
    const FPoint* p = id < 0 ? first + (count - 1) : first;
    for (size_t j = 1; j < count; ++j) {
      p += step;
      *w++ = {*p, j == count - 1};
      box.Add(*p);
    }
  }
  if (w == start) return chain;
  chain.to = chain.from + static_cast<size_t>(w - start);
  m_chainUsed = chain.to;
  chain.finite = box.Get(chain.box);
  return chain;
}

bool CHpglWriter::ChainOutline(const ChainPath& chain, std::vector<PathPoint>* path) const {
  path->clear();
  if (!chain.complete) return false;  // a listed shape missing
  path->assign(m_chain.begin() + static_cast<std::ptrdiff_t>(chain.from),
               m_chain.begin() + static_cast<std::ptrdiff_t>(chain.to));
  return true;
}

bool CHpglWriter::DrawChain(const ChainPath& chain) {
  if (!chain.complete) return false;  // a listed shape missing
  SelectTool(false);
  const PathPoint* const path = m_chain.data() + chain.from;
  const size_t n = chain.to - chain.from;
  if (m_plotter != nullptr && n >= 2 && chain.finite && BoxWithin(chain.box)) {
    DrawRun(path, path + n);  // no segment is clipped
    return true;
  }
  if (m_plotter == nullptr) return true;
  // Segment by segment, but a run of segments the clip leaves whole is drawn as one,
  // as its segments would be one after another. On a path of finite points a segment
  // whose ends both lie on the page is one of those without the clip.
  const PointTest page = InsideTest();
  const bool quick = chain.finite && n >= 1;
  bool lastOn = quick && page.Within(path[0].p.x, path[0].p.y);
  size_t run = n;  // the first point of the run of whole segments, n for none
  for (size_t k = 1; k < n; ++k) {
    const bool on = quick && page.Within(path[k].p.x, path[k].p.y);
    float seg[4] = {path[k - 1].p.x, path[k - 1].p.y, path[k].p.x, path[k].p.y};
    const int16_t c = lastOn && on ? kClassInside : ClipSegment(seg);
    lastOn = on;
    if (c == kClassInside) {
      if (run == n) run = k - 1;
      continue;
    }
    if (run != n) DrawRun(path + run, path + k);
    run = n;
    if (c != kClassOutside) DrawSegment(seg, seg + 2);
  }
  if (run != n) DrawRun(path + run, path + n);
  return true;
}

void CHpglWriter::DrawRun(const PathPoint* from, const PathPoint* to) {
  const CPlotter& p = *m_plotter;
  // As DrawSegment for the first segment: a tool selection pending comes first and
  // starts a new stroke.
  const bool newStroke = WritePendingTool() || !SamePoint(from[0].p, m_lastPoint);
  // The whole run in one append: the pen up to its start and down to its second
  // point when it starts a stroke, then the separator and the numbers of each point.
  const char* separator = p.m_separator;
  const size_t n = static_cast<size_t>(p.m_separator.GetLength());
  char* const begin = Room(m_penUpWords.n + m_penDownWords.n + 2 * StrokeWords::kBlock +
                           static_cast<size_t>(to - from) * (2 * n + 22));
  char* const w = newStroke ? WriteStrokePoints(begin, from, to, m_runUnits, m_runPairs, separator, n, &m_penUpWords,
                                                &m_penDownWords)
                            : WriteStrokePoints(begin, from + 1, to, m_runUnits, m_runPairs, separator, n);
  m_used += static_cast<size_t>(w - begin);
  m_lastPoint = to[-1].p;
}

void CHpglWriter::InsertNotches(const CShapeGroup& group, std::vector<PathPoint>* path) const {
  // Notch record fields, per end: kind, direction, width; end 0's position is the
  // shape's point, end 1's is stored in the record.
  constexpr size_t kKind[2] = {2, 4};
  constexpr size_t kSecondPoint = 16;
  constexpr size_t kDirection[2] = {24, 32};
  constexpr size_t kWidth[2] = {48, 52};
  const bool outward = m_options[PlotOption::kNotchOutward] != 0;
  for (int i = 0; i < group.GetShapeCount(); ++i) {
    const CShape* shape = group.GetShape(i);
    if (shape == nullptr || shape->GetType() != kGeomTwoArmMark) continue;
    flatten::ShapeCopy g;
    if (!g.Load(*shape) || !g.second) continue;
    const uint8_t* rec = g.Record();
    for (int end = 0; end < 2; ++end) {
      const int16_t kind = RecI16(rec, kKind[end]);
      if (kind == -1 || (kind != 3 && kind != 4 && !outward)) continue;
      const FPoint pos = end == 0 ? FPoint{g.points.get()[0], g.points.get()[1]}
                                  : FPoint{RecF32(rec, kSecondPoint), RecF32(rec, kSecondPoint + 4)};
      // The segment of the path the notch lies on.
      size_t seg = 0;
      bool found = false;
      for (size_t k = 1; k < path->size() && !found; ++k) {
        const FPoint a = (*path)[k - 1].p, b = (*path)[k].p;
        const float dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
        float t = len2 > 0 ? ((pos.x - a.x) * dx + (pos.y - a.y) * dy) / len2 : 0;
        t = std::clamp(t, 0.0f, 1.0f);
        if (std::hypot(a.x + t * dx - pos.x, a.y + t * dy - pos.y) <= kOnPath) {
          seg = k;
          found = true;
        }
      }
      if (!found) continue;
      const FPoint v{RecF32(rec, kDirection[end]), RecF32(rec, kDirection[end] + 4)};
      const FPoint cut = outward ? FPoint{pos.x + v.x, pos.y + v.y} : FPoint{pos.x - v.x, pos.y - v.y};
      // Across the notch, half its width each side, along the path's segment.
      const FPoint a = (*path)[seg - 1].p, b = (*path)[seg].p;
      const float len = std::hypot(b.x - a.x, b.y - a.y);
      const FPoint along = len > 0 ? FPoint{(b.x - a.x) / len, (b.y - a.y) / len} : FPoint{0, 0};
      const float half = RecF32(rec, kWidth[end]) / 2;
      const FPoint in{pos.x - half * along.x, pos.y - half * along.y};
      const FPoint out{pos.x + half * along.x, pos.y + half * along.y};
      std::vector<FPoint> notch;
      if (kind == 3) {
        notch = {in, cut, out};
      } else if (kind == 4) {
        notch = {in, {in.x + cut.x - pos.x, in.y + cut.y - pos.y}, {out.x + cut.x - pos.x, out.y + cut.y - pos.y}, out};
      } else {
        notch = {pos, cut, pos};
      }
      // The notch's points go in between the segment's ends; a corner on each side
      // keeps the cut runs meeting there.
      std::vector<PathPoint> inserted;
      for (const FPoint& p : notch) inserted.push_back({p, false});
      path->insert(path->begin() + static_cast<std::ptrdiff_t>(seg), inserted.begin(), inserted.end());
    }
  }
}

void CHpglWriter::CutPath(const std::vector<PathPoint>& path) {
  if (path.size() < 2) return;
  SelectTool(true);
  const float step = m_plotter->m_overstep;
  const WorldRect clip = GetClipBox();
  const float widened[4] = {clip.x0 - step, clip.y0 - step, clip.x1, clip.y1 + step};
  SetClipBox(widened);
  size_t runStart = 0;
  for (size_t k = 1; k < path.size(); ++k) {
    if (!path[k].corner && k + 1 != path.size()) continue;
    // One run from corner to corner, each end stretched by the overstep.
    std::vector<FPoint>& run = m_run;
    run.clear();
    for (size_t j = runStart; j <= k; ++j) run.push_back(path[j].p);
    auto stretch = [step](const FPoint& from, FPoint& to) {
      const float len = std::hypot(to.x - from.x, to.y - from.y);
      if (len <= 0) return;
      to.x += (to.x - from.x) / len * step;
      to.y += (to.y - from.y) / len * step;
    };
    if (run.size() >= 2 && step > 0) {
      stretch(run[1], run[0]);
      stretch(run[run.size() - 2], run.back());
    }
    for (size_t j = 1; j < run.size(); ++j) {
      float seg[4] = {run[j - 1].x, run[j - 1].y, run[j].x, run[j].y};
      if (ClipSegment(seg) != kClassOutside) DrawSegment(seg, seg + 2);
    }
    runStart = k;
  }
  const float restored[4] = {clip.x0, clip.y0, clip.x1, clip.y1};
  SetClipBox(restored);
  FlushWhenFull();
}

namespace {

// The writer's segment output as the plot text code draws into it.
class CWriterTextSink : public CPlotTextSink {
 public:
  explicit CWriterTextSink(CHpglWriter& writer) : m_writer(writer) {}
  void PlotLine(const FPoint& from, const FPoint& to) override { m_writer.DrawSegment(&from.x, &to.x); }
  void PlotPolyline(const FPoint* points, int count) override {
    for (int i = 1; i < count; ++i) m_writer.DrawSegment(&points[i - 1].x, &points[i].x);
  }

 private:
  CHpglWriter& m_writer;
};

}  // namespace

void CHpglWriter::DrawTextHook(const float* point, const uint8_t* textRecord) {
  if (point == nullptr || textRecord == nullptr) return;
  PlotTextSettings settings;
  if (m_plotter != nullptr) {
    settings.fontKind = m_plotter->m_fontKind;
    settings.scale = m_plotter->m_scale;
  }
  settings.programFolder = g_folders.Path(CDataFolders::kProgram);
  settings.haveOutFont = ReadPlotOutputFont(settings.programFolder.c_str(), &settings.outFont);
  CWriterTextSink sink(*this);
  DrawPlotText(sink, settings, PlotTextFromRecord(point, textRecord));
}
