// CCurveSet: a curve family (armholes or necklines of growing depth, say) as kept in
// a curve file between a common start and end point, and the same family fitted to
// two target points, from which one curve is taken by depth or by length.
//
// Curve files lie in the Curve folder: ".crv" (type 2) holds n curves of m points
// each; ".crb" (type 3) gives each curve its own point count, which must be the same
// for every curve of a family. Both start with n, m (16-bit), the start, end and
// reference points (float pairs), little-endian.
#pragma once
#include <cstdint>
#include <vector>

#include "base/ByteSpan.h"
#include "base/FPoint.h"

class CElementPainter;

constexpr int kCurveFileCrv = 2;
constexpr int kCurveFileCrb = 3;

// One family: n curves of m points each, every curve followed by one cell (0, 0),
// the trim cell of a whole curve. The middle curve (index n / 2) is the reference.
struct CCurveFamily {
  int16_t count = 0;   // n
  int16_t points = 0;  // m
  FPoint start{0, 0};
  FPoint end{0, 0};
  FPoint reference{0, 0};
  std::vector<float> values;                 // fitted family only: each curve's offset
  std::vector<std::vector<FPoint>> curves;   // n lists of m + 1 points
};

class CCurveSet {
 public:
  CCurveSet() = default;
  virtual ~CCurveSet() = default;

  void Clear();
  const CCurveFamily& Stored() const { return m_stored; }
  const CCurveFamily& Fitted() const { return m_fitted; }
  // Replaces the stored family (a family made in code, or by the curve tools).
  void SetStored(CCurveFamily family) { m_stored = std::move(family); }

  // Reads the family `name` of the type (2 or 3) from the Curve folder, read-only.
  // 0 read; -1 the file cannot be opened; 1 damaged (the family is left empty and
  // LastError says where).
  int16_t ReadCurveFile(const char* name, int type);
  // The same from a file's bytes.
  int16_t ParseCurveFile(CByteReader& reader, int type);
  // Writes the stored family as `name` of the type into the Curve folder, through a
  // temporary file, so a failed save keeps the old file. 0, or 1 when not written.
  int16_t WriteCurveFile(const char* name, int type) const;
  void SerializeCurveFile(CByteWriter& writer, int type) const;
  const CReadError& LastError() const { return m_error; }

  // Mode 2: the box of the stored start and end; other modes: of every stored
  // curve's points. Widened by 2 on every side (xmin, ymin, xmax, ymax).
  void GetBounds(float box[4], int mode) const;
  // The stored curves, the reference point before the middle curve and the start
  // point after them; the painter's answer to the last drawing.
  int16_t Draw(CElementPainter& painter) const;

  // Maps the stored family onto the target start and end and measures each curve's
  // signed offset from the middle curve across the chord.
  void FitToPoints(const FPoint& start, const FPoint& end);
  // The curve at the wanted offset between the two family members around it (m + 1
  // points into `out`, m into *count).
  void InterpolateCurve(const FPoint& start, const FPoint& end, float wanted, int16_t* count,
                        std::vector<FPoint>& out);
  // The curve whose smoothed length is the wanted length: the start moves along the
  // line a-c (when c differs from a), else the end along b-d (when d differs from
  // b), else the offset *value changes. *c and *d receive the start and end used.
  void FitToLength(const FPoint& a, const FPoint& b, FPoint* c, FPoint* d, float* value, float wantedLength,
                   std::vector<FPoint>& out, int16_t* count);

 private:
  CCurveFamily m_stored;
  CCurveFamily m_fitted;
  CReadError m_error;
};

// Maps points from the frame s-e onto the frame s2-e2, scaling x and y apart (an
// axis whose extent is below 0.01 in either frame keeps scale 1).
void MapPointsToFrame(const FPoint& s, const FPoint& e, const FPoint& s2, const FPoint& e2, const FPoint* in,
                      FPoint* out, int count);
// count + 1 points of first + (second - first) t; nothing for a negative count.
void BlendCurves(const FPoint* first, const FPoint* second, FPoint* out, int count, float t);
// Moves each point by b - a.
void TranslatePoints(const FPoint& a, const FPoint& b, const FPoint* in, FPoint* out, int count);
