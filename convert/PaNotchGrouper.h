// CPaNotchGrouper: the notch drawings of a loaded PA store (line and arc records of
// line kinds 10 to 13) each replaced by one notch mark record.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

class CPaFileStore;

class CPaNotchGrouper {
 public:
  explicit CPaNotchGrouper(CPaFileStore* owner) : m_owner(owner) {}
  virtual ~CPaNotchGrouper() = default;

  struct CPart {
    int16_t record = 0;
    int16_t kind = 0;    // 2 line, 3 arc
    float values[5] = {};  // line x1, y1, x2, y2; arc centre x, y, radius, start, end
  };
  // One notch drawing: the records sharing line kind, drawing word and garment piece.
  struct CDrawing {
    int16_t kind = 0;  // 10 to 13, negated once its mark is computed
    int16_t drawing = 0;
    int16_t piece = 0;
    int16_t partCount = 0;
    CPart parts[3];
    uint8_t mark[32] = {};  // the data of a kind-37 record
  };

  // Groups the owner's notch drawings (the store loaded and locked). A drawing that
  // gives no mark (lines that do not touch or meet, a three-line drawing without two
  // free ends and two corners, a mark the store refuses) keeps its records.
  void Run(int unused = 0);
  int GetEntryCount() const { return static_cast<int>(m_entries.size()); }
  const CDrawing& GetEntry(int i) const { return m_entries[static_cast<size_t>(i)]; }
  // The mark of a complete drawing into its mark field: true when one was computed.
  static bool ComputeMark(CDrawing& drawing);

 private:
  CPaFileStore* m_owner;
  std::vector<CDrawing> m_entries;
};
