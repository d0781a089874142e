// A bounded reader of the ESICUP nesting instance files: the board, the lot's pieces
// with their quantities and allowed orientations, and the polygons by their segments.
// The no-fit polygons, inner-fit polygons and solutions are passed over. Every count
// is checked before it is used; a damaged file is refused with its line and element.
#pragma once
#include <string>
#include <vector>

struct EsicupPoint {
  double x = 0, y = 0;
};

struct EsicupPiece {
  std::string id;
  int quantity = 0;
  std::vector<double> angles;          // allowed orientations in degrees; {0} when none given
  std::vector<EsicupPoint> outline;    // open: the first point is not repeated
};

struct EsicupInstance {
  std::string name;
  std::vector<EsicupPoint> board;      // open outline of the first board
  double boardWidth = 0, boardHeight = 0;  // the board's extent; the height is the strip width
  std::vector<EsicupPiece> pieces;
  int Demanded() const;
};

// The limits a file must keep.
constexpr size_t kEsicupMaxBytes = 64u << 20;
constexpr int kEsicupMaxQuantity = 10000;
constexpr int kEsicupMaxVertices = 100000;
constexpr int kEsicupMaxPieces = 10000;
constexpr int kEsicupMaxDemanded = 100000;

// Reads the instance from the text; false with `error` ("line N, <element>: why") when
// the file is damaged.
bool ParseEsicup(const std::string& text, EsicupInstance& out, std::string& error);
bool ReadEsicupFile(const std::string& path, EsicupInstance& out, std::string& error);
