// CHpglWriter: a plot job for one plotter written as a text file of plotter commands.
// It takes the painter's place: every straight piece the drawing code produces ends in
// its segment hook and becomes pen-up and pen-down moves in the plotter's command
// words, units, offsets and calibration; outlines are cut with the knife in their own
// pass. Centimetres, y up (layout coordinates); plotter units per centimetre from the
// plotter record.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/BoundBox.h"
#include "base/FPoint.h"
#include "devices/PlotOrder.h"
#include "draw/DevicePainter.h"
#include "platform/core/String.h"

class CPlotter;
class CShapeGroup;
class CPatternData;

// One page of the layout as the callers build it (19 bytes when stored): its box in
// layout coordinates, a flag word whose low byte says the page is plotted turned
// (layout y along the plotter's x) and whose high byte names the frame edges to draw.
struct PlotPage {
  static constexpr size_t kSize = 19;
  // Frame edges of the high byte.
  static constexpr int kEdgeLeft = 1, kEdgeTop = 2, kEdgeRight = 4, kEdgeBottom = 8;

  float xmin = 0, ymin = 0, xmax = 0, ymax = 0;
  uint16_t flags = 0;
  uint8_t spare = 0;

  bool Rotated() const { return (flags & 0xFF) != 0; }
  int Edges() const { return flags >> 8; }
  // Its length along the plotter's x.
  float Length() const { return Rotated() ? ymax - ymin : xmax - xmin; }
  static PlotPage FromBytes(const uint8_t in[kSize]);
  void ToBytes(uint8_t out[kSize]) const;
};

// The output option words a job reads (all others are kept for the caller).
namespace PlotOption {
constexpr int kCount = 40;
constexpr int kDrawOutline1 = 0, kDrawOutline2 = 1;
constexpr int kCutOutline1 = 13, kCutNotches1 = 14, kCutOutline2 = 15, kCutNotches2 = 16;
constexpr int kCutMarkedShapes = 17;  // shapes with attribute bit 0x8000 cut, not drawn
constexpr int kNotchOutward = 18;
constexpr int kCuttingMode = 19;  // 0 draw only; 1 draw a page, then cut it; 2 each group in turn
}  // namespace PlotOption

// The folder a plotter's jobs are handed to the print manager in: its spool folder, or
// the folder named after it in the program's HPGL folder, created when missing. Empty
// when it cannot be made.
CString PlotterSpoolFolder(const CPlotter& plotter);

// The option words of the program folder's Par/$$14503.par. 0 read; 1 file missing
// or 2 short, the words it lacks 0.
int16_t LoadPlotOptions(int16_t options[PlotOption::kCount]);

// For a plotter without a knife (the same pen and knife command): each cutting word
// that is on turns on its drawing word when that is off, and the cutting words go off.
void AdjustOptionsForPlotter(int16_t options[PlotOption::kCount], const CPlotter& plotter);

// A length in plotter units as the commands write it: towards zero, and held at the
// ends of the commands' 32-bit range beyond them (a page or an offset kilometres
// long); NaN, which no point on a page gives, as the low end.
inline int32_t PlotterUnits(float units) {
  if (units >= -2147483648.0f && units < 2147483648.0f) [[likely]]
    return static_cast<int32_t>(units);
  return units > 0 ? INT32_MAX : INT32_MIN;
}

class CHpglWriter : public CDevicePainter {
 public:
  // Shape attribute bit of shapes cut with the knife (word 17).
  static constexpr uint32_t kFlagKnifeShape = 0x8000;

  CHpglWriter();
  ~CHpglWriter() override;
  CHpglWriter(const CHpglWriter&) = delete;
  CHpglWriter& operator=(const CHpglWriter&) = delete;

  // Writes the whole job into `fileName` (ending in a four-character extension such as
  // ".plt"): first as the same name ending ".tmp", renamed to `fileName` only once the
  // job is complete, so that a print manager watching the folder never takes a part
  // of one. False with nothing left behind when there is no group or a page fails;
  // false with "Failed to create plt file!" when the temporary cannot be made; false
  // when the rename fails (a file of that name exists; the ".tmp" file stays).
  bool WritePieces(const std::vector<CShapeGroup*>& groups, const std::vector<PlotPage>& pages,
                   const CPlotter& plotter, const char* fileName);

  // The colour set-up (HPGL only, when asked for) and the first pen selection.
  void WriteHeader();
  // The commands buffered so far go to the file.
  void Flush();
  // The commands go to the file once enough of them have gathered.
  void FlushWhenFull() {
    if (m_used >= kFlushSize) Flush();
  }
  // One straight piece, centimetres: a new pen-down stroke, or the current one
  // continued when the piece starts where the last one ended (within 0.01 cm).
  void DrawSegment(const float* start, const float* end);
  void DrawLineHook(const float* start, const float* end) override { DrawSegment(start, end); }
  // A text: strokes of the stroke fonts or TrueType outlines by the plotter's font
  // kind (devices/PlotText.h), each piece through DrawSegment.
  void DrawTextHook(const float* point, const uint8_t* textRecord) override;

  // The plotter units of a layout point on the current page, as written.
  void PlotPoint(float x, float y, int32_t* px, int32_t* py) const { PageUnits().Apply(x, y, px, py); }

  int16_t m_options[PlotOption::kCount] = {};
  int16_t m_nominalSize = 0;   // 1: no scale and no calibration (the test plot)
  int16_t m_colourOutput = 0;  // 1: the HPGL colour set-up in the header
  int16_t m_rotated = 0;

 protected:
  // The pattern a group's shapes draw from (piece information); the painter's own by
  // default. A caller that plots pieces of several patterns supplies each group's.
  virtual CPatternData* PatternOfGroup(const CShapeGroup& group);

 private:
  struct PathPoint {
    FPoint p;
    bool corner = false;
  };
  // A run of the job's ids (m_ids).
  struct Span {
    size_t from = 0, to = 0;
    bool empty() const { return from == to; }
  };
  // An outline list's shapes chained into one path (ChainOutline's), with the box of
  // its points and whether every one is finite: a run of m_chain.
  struct ChainPath {
    size_t from = 0, to = 0;
    float box[4] = {};
    bool finite = false;
    bool complete = false;  // every shape the list names is there
  };
  // A group's outline lists (its own, or two chains found among its shapes) and the
  // paths of those a pass draws or cuts as one chain: worked out when the job starts
  // and kept for all its passes and pages.
  struct GroupOutlines {
    Span list1, list2;
    ChainPath chain1, chain2;
    size_t shapes = 0;  // its shapes' first entry in m_jobShapes
    int count = 0;      // its shapes
  };
  // The points of one shape of the group analysed: those the shape keeps itself (a
  // curve's smoothing, a polyline's list), read where they are, or a run of m_points.
  struct PointRun {
    const FPoint* kept = nullptr;
    size_t from = 0;
    size_t count = 0;
  };
  // A shape's first and last point, for the chain search; `open` when it has two
  // points or more.
  struct ShapeEnds {
    FPoint front, back;
    bool open = false;
  };
  // A group of the job with its box, taken once: the box comes from all the group's
  // shapes, and the pages and the order ask for it many times.
  struct JobGroup {
    CShapeGroup* group = nullptr;
    CBoundBox box;
    size_t outlines = 0;  // its place in m_outlines
    int32_t id = 0;       // the group's m_id
  };
  // What a layout point's plotter units come from on the current page, taken once
  // for a run of points.
  struct UnitsOnPage {
    float offX, offY, xmin, ymin, ymax, xOffset, xUnits, yUnits;
    bool rotated, frame;
    void Apply(float x, float y, int32_t* px, int32_t* py) const {
      float X = 0, Y = 0;
      if (!rotated) {
        X = offX + x - xmin;
        Y = y - ymin + offY;
      } else {
        X = offX + ymax - y;
        Y = x - xmin + offY;
      }
      if (!frame) X += xOffset;
      *px = PlotterUnits(X * xUnits);
      *py = PlotterUnits(Y * yUnits);
    }
  };
  // Words a new stroke writes before its numbers, put together when the job starts.
  // Most are a few characters: those are copied as one block of kBlock bytes (the
  // room asked for holds it), the writer counting only their own length.
  struct StrokeWords {
    static constexpr size_t kBlock = 16;
    char text[kBlock] = {};
    CString longer;  // words longer than the block
    size_t n = 0;
    void Set(const CString& words);
    // The words at `w`, with kBlock bytes of room at least: the end of them.
    char* Write(char* w) const {
      if (n <= kBlock) {
        std::memcpy(w, text, kBlock);
      } else {
        std::memcpy(w, longer, n);
      }
      return w + n;
    }
  };
  // UnitsOnPage for x and y at once, on machines with the instructions for it: the
  // numbers each operation takes, for x and y in the first two of each four.
  struct PairUnits {
    alignas(16) float first[4] = {}, second[4] = {}, third[4] = {}, scale[4] = {};
    PairUnits() = default;
    explicit PairUnits(const UnitsOnPage& u);
    void Apply(const FPoint& p, int32_t* px, int32_t* py) const;
  };
  UnitsOnPage PageUnits() const {
    return {m_pageOffset[0], m_pageOffset[1], m_page.xmin, m_page.ymin, m_page.ymax, m_xOffset, m_xUnits, m_yUnits,
            m_rotated != 0, m_frameMode};
  }
  void SelectTool(bool knife);
  // The tool selection still pending written out (the plotter is set): true when
  // there was one.
  bool WritePendingTool() {
    if (!m_toolChanged) return false;
    WriteToolSelection();
    return true;
  }
  void WriteToolSelection();
  // A new stroke at `w` (room enough): the pen up to (sx, sy) and down to (ex, ey),
  // plotter units. The end of what was written.
  char* WriteStrokeStart(char* w, int32_t sx, int32_t sy, int32_t ex, int32_t ey, const char* separator,
                         size_t n) const;
  // The offsets PlotPoint adds on the current page, worked out when the page starts.
  void SetPageOffsets();
  // Groups in plotting order: bands 30 cm wide along x, serpentine.
  void OrderGroups(const std::vector<JobGroup>& groups);
  // 0 failure, 1 page empty, 2 page drawn.
  int PlotPage(int pass);
  bool PlotGroup(const JobGroup& job, int pass);
  bool DrawGroup(const JobGroup& job, const GroupOutlines& outlines);
  // Asks for what drawing a group reads, in stages from 4 (its outline lists' entry)
  // to 1 (its shapes' geometry), each reading only what the one before asked for.
  template <int stage>
  void PrefetchForDrawing(const JobGroup& job) const;
  bool CutGroup(CShapeGroup& group, const GroupOutlines& outlines);
  // An outline list's chained path (the group's chain worked out for it) into `path`;
  // false when a listed shape is missing.
  bool ChainOutline(const ChainPath& chain, std::vector<PathPoint>* path) const;
  // The chained path of an outline list, from the group's points, added to m_chain.
  // `most`: for a chain the search found (each shape in it once, none missing), the
  // points of all the group's shapes, as many as it can have or more; 0 for an
  // outline list of the group's own, whose path is counted first.
  ChainPath MakeChain(const GroupOutlines& outlines, Span list, size_t most);
  // An outline list's chained path drawn as one stroke, clipped to the page where it
  // leaves it. False when a listed shape is missing.
  bool DrawChain(const ChainPath& chain);
  // The segments between the points of a run of two or more, none of them clipped,
  // drawn as DrawSegment draws them one after another: the first starts a stroke or
  // goes on with the last one; each later one starts where the one before ended with
  // the tool already selected, so it only adds its end to the stroke. The plotter
  // is set, and the page's units taken (m_runUnits, by PlotPage).
  void DrawRun(const PathPoint* from, const PathPoint* to);
  void InsertNotches(const CShapeGroup& group, std::vector<PathPoint>* path) const;
  void CutPath(const std::vector<PathPoint>& path);
  // The points of a stroke that goes on, each as the separator and its two numbers,
  // written at `w` with room enough: the end of what was written. `pair` is `units`
  // as PairUnits (a page not turned goes by it). With `start` (and `down`), the first
  // two points (two at least) begin a new stroke as WriteStrokeStart writes them.
  static char* WriteStrokePoints(char* w, const PathPoint* from, const PathPoint* to, const UnitsOnPage& units,
                                 const PairUnits& pair, const char* separator, size_t n,
                                 const StrokeWords* start = nullptr, const StrokeWords* down = nullptr);
  void DrawFrameEdges(const ::PlotPage& page);
  // A group's outline lists and chained paths, added to the job's stores, and its box
  // recomputed from its shapes (into its own box, as the group's GetBoundingBox
  // does), from its outline points where it can. Its shapes are those of m_jobShapes
  // from `shapes`.
  GroupOutlines OutlineLists(CShapeGroup& group, size_t shapes);
  // Room for `n` more bytes at the end of the commands not yet written (the
  // buffer grows as needed); the caller counts what it writes there in m_used.
  char* Room(size_t n) {
    if (m_capacity - m_used < n) Grow(n);
    return m_text.get() + m_used;
  }
  void Grow(size_t n);
  // The job's working stores (the buffer of commands too), kept on the thread from
  // one job to the next with their memory: memory had anew from the system costs a
  // fault for every page the job touches, about as long as the job's work.
  struct KeptStores;
  class KeptStoresScope;
  // This writer's stores and `kept` change places.
  void TradeStores(KeptStores& kept);
  void Append(const char* text, size_t n) {
    std::memcpy(Room(n), text, n);
    m_used += n;
  }
  void Append(const char* text) { Append(text, std::strlen(text)); }
  void Append(const CString& text) { Append(text, static_cast<size_t>(text.GetLength())); }
  void AppendNumber(int32_t v);
  // The plotter's separator and x, the separator and y, in one append.
  void AppendPair(int32_t x, int32_t y);

  static constexpr size_t kFlushSize = 1 << 16;

  FILE* m_file = nullptr;
  // The commands not yet written to the file: m_text's first m_used bytes.
  std::unique_ptr<char[]> m_text;
  size_t m_used = 0, m_capacity = 0;
  const CPlotter* m_plotter = nullptr;
  bool m_frameMode = false;
  bool m_knifeCurrent = false;
  bool m_toolChanged = false;
  bool m_writeFailed = false;
  ::PlotPage m_page;
  float m_layoutBox[4] = {};
  float m_xOffset = 0;
  float m_pageOffset[2] = {};
  FPoint m_lastPoint{-100000000.0f, -100000000.0f};
  int32_t m_pageNumber = 0, m_pageCount = 0;
  float m_xUnits = 0, m_yUnits = 0;
  // The terminator, a line break and the pen-up command before a stroke's start; the
  // terminator and the pen-down command before its first end.
  StrokeWords m_penUpWords, m_penDownWords;
  // The current page's units, in both forms, taken when a pass over it starts: its
  // runs of points read them from here.
  UnitsOnPage m_runUnits{};
  PairUnits m_runPairs;
  std::vector<JobGroup> m_jobGroups;  // in job order
  std::vector<JobGroup> m_ordered;
  std::vector<GroupOutlines> m_outlines;  // by the groups' places in the job
  // The job's stores of outline lists and of chained paths.
  std::vector<int> m_ids;
  std::vector<PathPoint> m_chain;  // its first m_chainUsed are the job's
  size_t m_chainUsed = 0;
  // The points of the group analysed: its shape i's are m_runs[i].
  std::vector<FPoint> m_points;
  std::vector<PointRun> m_runs;
  std::vector<ShapeEnds> m_ends;  // the shapes of the group whose chains are sought
  // Every group's shapes in job order, taken once when the job starts: a group's
  // shape i is m_jobShapes[shapes + i] (GroupOutlines::shapes), so the analysis reads
  // them ahead of their use and the pages draw them without their group's list.
  std::vector<CShape*> m_jobShapes;
  // Working lists kept from group to group, so that a group costs no allocation.
  std::vector<uint8_t> m_needed;
  std::vector<PathPoint> m_path;
  std::vector<FPoint> m_run;
  std::vector<uint8_t> m_listed;
  // A page's groups: those near it along x, those on it by half, the centres of a
  // half, and all in the order drawn.
  std::vector<size_t> m_pageNear;
  std::vector<const JobGroup*> m_pageHalves[2];
  std::vector<float> m_pageCentres;
  std::vector<const JobGroup*> m_pageOrder;
  // OrderGroups' working lists: each group's band, where each band's groups start
  // and the next place in it, the groups by band with their centres' y, their
  // boxes' ends along x.
  std::vector<uint32_t> m_bandOf;
  std::vector<size_t> m_bandStart, m_bandNext;
  struct BandEntry {
    float y;  // the centre's
    const JobGroup* group;
  };
  std::vector<BandEntry> m_inBands;
  std::vector<float> m_orderedXmin, m_orderedXmax;
  CIntervalIndex m_orderedAlongX;  // m_ordered's boxes along x, for the groups of a page
};
