// Placed pieces of a marker drawn into a view: the normal picture (filled, outlined,
// labelled, or from the piece's own shapes), the marked (hatched) picture and its
// erasing, the outlines and inverting images that follow the mouse while pieces
// move, and the shapes of a single group. Everything draws through the painter of the
// drawing request: its device context and its world-to-device view transform.
// Colours are 0x00BBGGRR; colour codes are painter palette codes (1 dark, 2 light).
// Point lists of any length are drawn whole.
#pragma once
#include <cstdint>
#include <vector>

#include "base/FPoint.h"
#include "devices/PieceLabels.h"

class CElementPainter;
class CMarkerFile;
class CPlacedPiece;
class CPlacedPieceList;
class CShapeGroup;

// ---- entry points: each walks the list in order, skips empty entries and answers
// the list's count (empty entries included).
// The outline in the request's style (entityForm 0), or the inverting image.
int DrawPieceOutlines(const PieceDrawParams& params, const CMarkerFile* file, const CPlacedPieceList& pieces);
// The normal picture: simple (entityForm 0, with the region outline when asked) or
// from the piece's elements.
int DrawPlacedPieces(const PieceDrawParams& params, const CMarkerFile* file, const CPlacedPieceList& pieces);
// The marked picture (style 0) or its erasing in the contrast colour (style 1).
int DrawMarkedPieces(const PieceDrawParams& params, const CMarkerFile* file, const CPlacedPieceList& pieces);
// The group's shapes in a colour code, leaving out piece information, notches,
// symbols, fills, pictures and drawing blocks; the group's shape count.
int DrawShapeList(CElementPainter& painter, CShapeGroup& group, int16_t colorCode);

// ---- per-piece routines
// The first outline as a polygon region (winding rule) filled solid.
void FillPiece(CElementPainter& painter, const CPlacedPiece& piece, uint32_t color);
// The same region cross-hatched diagonally; the context's background colour becomes
// the scheme's contrast colour first and stays so.
void HatchPiece(CElementPainter& painter, const CPlacedPiece& piece, uint32_t color, const PieceDrawParams& params);
// One polyline, solid pen 1 pixel wide: the first outline, the grain line.
void DrawPieceOutline(CElementPainter& painter, const CPlacedPiece& piece, uint32_t color);
void DrawPieceGrainLine(CElementPainter& painter, const CPlacedPiece& piece, uint32_t color);
// Both outlines rebuilt from the piece's element lists (list 2, then list 1).
void DrawPieceElementOutlines(CElementPainter& painter, const CPlacedPiece& piece, uint32_t color);
// The piece's shapes through the painter, except outlines (link kinds 38 and 39),
// texts, piece information and notches.
void DrawPieceShapes(CElementPainter& painter, const CPlacedPiece& piece, int16_t colorCode);
// Only while the marker file draws grid points: a diamond round the main grid point
// and a cross on each grid point, when one of its two flags is set.
void DrawPieceGridPoints(CElementPainter& painter, const CPlacedPiece& piece, const CMarkerFile* file,
                         uint32_t color);
// The second outline in the scheme's outline colour, when the piece has a region box.
void DrawPieceRegionOutline(CElementPainter& painter, const CPlacedPiece& piece, const PieceDrawParams& params);
// The inverting image (R2_NOTXORPEN, the pen already selected) of the element outline
// and the piece's other lines: drawing it twice leaves the picture as it was.
void DrawPieceDragImage(CElementPainter& painter, const CPlacedPiece& piece, const PieceDrawParams& params);
// The first outline: styles 0 and 1 in the outline colour, 2 inverting, 3 red.
void DrawPieceOutlineStyled(CElementPainter& painter, const CPlacedPiece& piece, const PieceDrawParams& params);
void DrawPieceSimple(CElementPainter& painter, const CPlacedPiece& piece, const PieceDrawParams& params,
                     const CMarkerFile* file);
void DrawPieceEntity(CElementPainter& painter, const CPlacedPiece& piece, const PieceDrawParams& params,
                     const CMarkerFile* file);
void DrawMarkedPieceSimple(CElementPainter& painter, const CPlacedPiece& piece, const PieceDrawParams& params,
                           const CMarkerFile* file);
void DrawMarkedPieceEntity(CElementPainter& painter, const CPlacedPiece& piece, const PieceDrawParams& params,
                           const CMarkerFile* file);

// The world points of an arc's inverting image: none when its start and end lie 0.05
// or less apart (a full circle), else 3 to 45 points from start to end.
// arc: centre x, y, radius, start and end angle (degrees).
std::vector<FPoint> ArcDragPoints(const float arc[5]);
