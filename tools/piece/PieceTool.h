// CPieceTool (g_pieceTool): the piece tool. It turns outlines into pieces and gives
// their edges seam definitions. Between the steps of the seam allowance and net
// pattern commands it carries the working seam state (CSeamState): the closed
// outline as an ordered edge list, the edges without allowance, the edges with
// widths of their own and the corner records at edge ends. A multi-size command
// moves that state through one state file per size ("<size index + 100>.par" in the
// Par folder). Lengths in the drawing unit.
#pragma once
#include <array>
#include <cstdint>
#include <set>
#include <vector>

#include "base/ByteSpan.h"
#include "base/Containers.h"
#include "base/FPoint.h"
#include "control/CommandTool.h"
#include "geometry/GeometryEngine.h"

class CCommandContext;
class CCommandScript;
class CToolController;
class CLayerPiece;
class CShape;
struct CSeamEdgeLink;

// The working seam state. Slot r of the corner arrays on side s (0 the edge's
// start, 1 its end) belongs to position r of m_cornerEdges[s]; slot k of
// m_edgeWidths to position k of m_widthEdges. Element ids are the current size's
// packed ids, as absolute values.
struct CSeamState {
  static constexpr int kRoom = 100;          // corner records per side, width edges, outline edges
  static constexpr int kDirectionSlots = 500;  // 5 per outline edge, as stored

  CGeoRef m_seamOutline;
  CGeoRef m_cornerShapes[2][kRoom] = {};
  CIntArray m_outlineEdges;
  int32_t m_edgeDirections[kDirectionSlots] = {};  // +1 forward along the outline, -1 backward
  CIntArray m_noSeamEdges;
  CIntArray m_widthEdges;
  float m_edgeWidths[kRoom][2] = {};
  CIntArray m_cornerEdges[2];
  int32_t m_cornerRefElements[2][kRoom] = {};  // type 12: reference element, negated by the check box
  int32_t m_cornerTypes[2][kRoom] = {};        // 1..15; negative: built by the neighbour's record
  float m_cornerParams[2][kRoom][2] = {};
};

// The state file's bytes from a state (false, nothing written, when a list holds
// more than CSeamState::kRoom values).
bool WriteSeamState(const CSeamState& state, CByteWriter& out);
// A state file's bytes read over `state`: lists emptied and refilled (a value
// repeated in the file kept once), array slots of the file's outline edges
// replaced, slots beyond them kept. False when the bytes end early or a count is
// negative or above CSeamState::kRoom; `state` is then left as it was.
bool ReadSeamState(CByteReader& reader, CSeamState& state);

// The ids of the picked elements (tagged points), each once, in pick order; a click
// on an element also leaves the point it lay at, whose tag names no piece.
std::vector<int32_t> PickedIds(const CGeoRef& picks);

// The operations the command groups call are virtual, so that a test can stand in
// for the tool and see what a group hands it.
class CPieceTool : public CCommandTool, public CSeamState {
 public:
  CPieceTool() = default;
  ~CPieceTool() override = default;

  // Clears the whole seam state (the context is not used).
  void ResetSeamState(CCommandContext* context);
  // The state file of the size with the given 0-based index, loaded over the state
  // or saved from it. A file that is missing or damaged leaves the state as it was
  // (false); a state too large for the file is not saved (false).
  bool LoadSeamState(int sizeIndex);
  bool SaveSeamState(int sizeIndex) const;
  static std::string SeamStatePath(int sizeIndex);

  // The position in m_outlineEdges of list[i]; -1 when it is not there (or i is
  // outside the list).
  int FindOutlineIndex(CCommandContext* context, const CIntArray& list, int i) const;
  // Walking the outline from element `from` to element `number` (numbers of the
  // current size) across type-13 corners: the first edge whose ends have no
  // type-13 corner. 0 when an edge of the walk is missing, has no seam link, or
  // the walk comes round to an edge it has seen (every edge joined by type 13).
  int32_t FindSeamRunEnd(CCommandContext& context, int32_t from, int32_t number) const;
  // Every edge of a piece outline gets its seam link: `edges` holds the outline's
  // element numbers in running order, negative for an edge that runs backwards
  // (the chain of the design, one component per edge, only gives their count).
  // Edges missing in the current size are passed over. 0.
  int16_t InitSeamEdgeLinks(CCommandContext& context, const std::vector<int32_t>& edges);

  // The seam outline of the working state into m_seamOutline (the previous preview
  // erased first, the new one drawn): every outline edge not in m_noSeamEdges
  // offset by its widths (its own, else the default) to side 1 (+90 degrees from
  // its direction) when mode 1 and its direction +1 or mode 2 and direction -1,
  // else to side 2; offsets cut or extended to meet their neighbours. An offset
  // whose ends lie less than 0.8 apart becomes its chord extended by the mean
  // width at both ends. Edges missing in the model or with both widths below
  // 0.001 give no component. Then each corner record of type 2 or more whose
  // edge is in the ring builds its corner shape into m_cornerShapes with the
  // neighbour met at that vertex (side 0 first, list order within a side); the
  // neighbour's own record at that vertex, when it has one, is then built by this
  // one: its type is negated and its shape cleared. 0.
  int16_t ApplySeamAllowance(int16_t mode, CCommandContext& context);
  // The shaped corner of type `type` where the outline edge `ownId` meets the edge
  // `neighbourId` at the vertex p; s1 and s2 are their seam lines, cut back in
  // place to the corner's points (type 7 stretches s2 instead, type 15 s1).
  // params: parameter 1, parameter 2, the own edge's two widths; `reference`: type
  // 12's reference edge (packed id, negative: mirrored). The corner's pieces as a
  // composite; empty, and nothing changed, for a type not built
  // (SeamCornerTypeBuilt) or a construction whose lines do not meet; type 7 has no
  // pieces but changes the seam lines.
  CGeoRef BuildSeamCorner(CCommandContext& context, int16_t type, int32_t ownId, int32_t neighbourId, CGeoRef* s1,
                          CGeoRef* s2, const float params[4], const FPoint& p, int32_t reference = 0);
  // The widths of an outline edge (end 0 start, 1 end): its own or the default.
  float EdgeWidth(int32_t id, int end) const;

  // ---- pieces from outlines (PieceBoundary.cpp, PieceGrainLine.cpp,
  // PieceExtraction.cpp, PieceBuild.cpp, PieceLayers.cpp)

  // The lines, arcs and curves of the piece `size` on `layer` (mode 1 without seam
  // lines, geometric repeats once) chained into one closed outline: its signed
  // element numbers, from the smallest, stored as outline `mode` (1 or 2) of the
  // layer piece and kept in m_outlineEdges (packed ids) with m_edgeDirections. At
  // any size but the master the master's layer piece's outline `mode` is copied.
  // 0 stored; 1 nothing stored (no elements, no chain, no master piece to copy).
  int16_t SetPieceBoundary(CCommandContext& context, int16_t mode, int32_t size, int32_t layer);
  // The picked elements (a composite of tagged points) in groups whose boxes, grown
  // by 0.5 on every side, overlap one another (through other members too); each
  // group's element numbers once. The group count; 0 (groups untouched) for none.
  int GroupElementsByOverlap(CCommandContext& context, CGeoRef picked, std::vector<CIntArray>& groups);
  // The picked elements (packed ids of the current size) split into the sets
  // joined end to end (ends within 0.1): one list of packed ids per set, in pick
  // order. The count.
  int SplitIntoLoops(CCommandContext& context, const std::vector<int32_t>& picked,
                     std::vector<std::vector<int32_t>>& loops);
  // Whether the elements (packed ids of the current size) close an outline: every
  // end of an edge meets an end of another within 0.1 (a lone edge its own other
  // end). Elements that are no edge (line, arc, curve) close nothing.
  bool ClosesOutline(CCommandContext& context, const std::vector<int32_t>& ids);
  // The message box that says the picks close no outline, and what to pick.
  static void SayOutlineOpen(CToolController& context);
  // The piece attribute element (type 36) of the layer piece at the current size:
  // the grain line of `kind` (0 two picked points, 1 horizontal, 2 vertical, 3 and 4
  // the diagonals, 5 along a picked line, 6 across it) through the piece's centre,
  // trimmed to outline 1, its length rule applied, and its arrow point; `block` (the
  // attribute block, PieceRec::kSize bytes) becomes its data. Its packed id; 0 when
  // the insertion failed.
  int32_t MakeGrainLine(int16_t kind, CCommandContext& context, CLayerPiece& piece, uint8_t* block, CGeoRef element);
  // Copies a picked outline (record slot 1, chained around the point of slot 21 or
  // end to end) and the picked inner elements (slot 4, after its drag record) into
  // new elements, the inner ones trimmed to the outline, all moved by the drag; the
  // new outline elements from the one with the smallest number. The outline's
  // tagged points in outline order (empty, nothing made, when no outline chains);
  // the inner ones through *interior. Slot 13 comes back naming the copy of the
  // element it named, or cleared.
  virtual CGeoRef ExtractPiece(CCommandContext& context, CGeoRef* record, CGeoRef* interior);
  // One region of a divided piece copied at the current size: `outline` (chained,
  // one member per entry of `order`, its signed packed ids) from its member of the
  // smallest number, then the candidates (tagged points) that are no part of the
  // outline, cut to it part by part; points, texts, notches, symbols and blocks only
  // when their test point lies inside or on it; attribute elements, fills and
  // pictures never. Notches re-hung as by the extraction. The new elements' tagged
  // points, outline first; empty when nothing was made.
  CGeoRef ExtractRegionPiece(CCommandContext& context, const CGeoRef& outline, const std::vector<int32_t>& order,
                             const CGeoRef& candidates);
  // The piece that the picked lines (tagged points) lie in, divided at the current
  // size: its outline and the lines cut at their crossings, the region on either side
  // of each line's part found (at most two per part), each region made a piece
  // (ExtractRegionPiece, its boundary, seam links and attribute element of the old
  // piece's block named "<old name>_<k>", "<k>" without a name), then the old
  // piece's elements deleted. The new pieces' layers through *made. Lines in no
  // piece, or no region: nothing. 0.
  virtual int16_t DividePiece(CToolController& context, const CGeoRef& lines, std::vector<int32_t>* made = nullptr);
  // Builds pieces (kinds 1 to 3) or moves and mirrors elements (4 and above) from
  // the step record at the current size: slot 0 the outline elements, 1 and 2 the
  // attribute element's placement, 3 the fold line, 4 the inner elements, 5 and 6
  // their flags. Type 2 takes the attributes from "$$11233" (kind 1) or "$$11246".
  // A set of picks that closes no outline makes no piece: 1 when no set made one
  // (the user told why), else 0.
  virtual int ExtractPiece(int16_t type, int16_t kind, CToolController& context, CGeoRef* record);
  // The piece attribute element of the layer piece from the attribute block: its
  // grain line of the block's grain kind, kind 0 through the points of `first` and
  // `second`, kinds 5 and 6 along `first`'s line; without them, and for a kind
  // outside 0 to 6, horizontal (kind 1). Its packed id; 0 when none was made.
  int32_t AddPieceInfo(CToolController& context, CLayerPiece& piece, uint8_t* block, CGeoRef first, CGeoRef second);
  // Puts the pieces of the picked elements (tagged points) back on layer 1 of their
  // size: attribute elements and seam lines deleted, seam links removed, points
  // joined with the base drawing's points at the same place. 0.
  virtual int16_t MergeIntoBaseLayer(CToolController& context, CGeoRef picked);
  // Every piece layer (above 1) of every size of the command: its attribute
  // element's present position recorded, or the layer moved back onto it. 0.
  virtual int16_t MarkPiecePositions(CToolController& context);
  virtual int16_t RestorePiecePositions(CToolController& context);

  // The step handler of the piece copy command (the step's count names it; the X
  // step's second value is the step kind): 1 start; 2 the picks of input 2 added to
  // the outline being collected, kept as an outline once they close (the next step
  // either way: more picks); 3 every kept outline checked to close in every size of
  // the command (one that does not: the size shown with the message, the outlines
  // forgotten, the alternative step), input 2 recorded as all of them and the copy
  // dragged from the centre of their box; 4 a placing click (input 5) with Ctrl
  // (flag 1: about the vertical line through it) or Shift (flag 2: the horizontal
  // line) flips the dragged copy and goes to the alternative step; 7 input 5
  // becomes the extraction's inner selection: the drag record from the box centre
  // to the click, then the elements in the outlines' box (grown by 0.5) that are no
  // lines, arcs, curves, polylines, attribute elements, fills, pictures, blocks or
  // seam lines; notches only with the option at byte 25080 of "$$11246", texts and
  // symbols with the one at 25082; its flags are the flips; no settings file: the
  // alternative step. 5 and 6 choose the way on by the options of "$$11246": 5 step
  // 11 when the sources are kept (byte 25078), else 12; 6 step 13 (the fold line)
  // when the piece unfolds (25086), else 14; after 7 a copy made a piece (25084)
  // takes its grain line's input at step 15 (two points, grain mode 0), 16 (an
  // element to run along, mode 5) or 18 (one to run square to, mode 6); other modes
  // need none and the script goes on as written. Steps count from 0 here. Another
  // command: nothing. 0. Step 7 keeps input 5 as the placing click with the flips
  // in its flags and input 9 as the elements inside, for the history; run again
  // over the recorded inputs (the controller replaying its clicks) only step 7
  // works: in the first size it makes input 5 the drag record again, from the
  // centre of the recorded outlines' box in that size to the recorded click.
  int16_t PlacePieceCopy(CToolController& c, CGeoRef* refs);
  void ResetPlacement();
  int m_placedOutlines = 0;
  std::vector<int32_t> m_placedNumbers;   // element numbers of the kept outlines
  std::vector<int32_t> m_pendingNumbers;  // picks not closed yet
  CGeoRef m_placedOutline;                // the kept outlines, chained
  CGeoRef m_placedCentres;                // each outline's box centre (frame tags)
  CGeoRef m_placedBoxes;                  // each outline's box diagonal
  uint16_t m_placedFlip = 0;

  // The last outline ExtractPiece chained, and its order list (signed packed ids).
  CGeoRef m_chainedOutline;
  std::vector<int32_t> m_chainOrder;
  // The corner at the end of the stored outline edge `edge` (its shape, with its
  // seam link) nearer p, rebuilt in the current size: the old corner pieces deleted,
  // the corner computed again from the present seam lines, its pieces inserted on
  // the edge's layer, both seam lines trimmed, both edges' build states at the
  // corner cleared and the receiver's type made the negation of the builder's. A
  // corner owned by the neighbour (a negative type other than -1) is handed to it
  // once; two edges both handing it over leave it unbuilt. A construction that
  // cannot be completed changes nothing. Types 13 and 99 are left alone.
  void RebuildSeamCorner(CCommandContext& context, CShape& edge, const FPoint& p);
  // The grading pass's hook for an outline edge with a seam link. Mode 1: its seam
  // line made again as the offset of the edge's present geometry (to the +90
  // degree side when the link's offset side is below 0), created when the edge has
  // none or names a deleted one (the edge's shape then carries the new number; the
  // caller writes it), its corner pieces deleted; an edge with type 13 at an end
  // gets an empty seam line. Mode 2: the corners at both ends rebuilt. Others: nothing.
  void RegradeSeam(int16_t mode, CCommandContext& context, CShape& edge);

  // The seam sub-commands (entry 1 piece from picks, 2 widths from a typed text, 3
  // corner change, 4 delete seam elements, 5 widths along a run of edges, 6 width
  // labels: drawn once, in the first size, for refs[0] as picked), each run
  // once per size of the command's size list with component k + 1 of its
  // references; the current size put back. The corner change reads "$$11803" and
  // changes nothing when the file is missing or its dialog was not closed with OK.
  // 0.
  int16_t SeamCommand(CToolController& c, int16_t entry, CGeoRef* refs);
  // A piece from the picks of block[0] with the seam definitions of the loaded
  // seam state: picked seam lines deleted, the elements moved to a layer piece (the
  // picks' common layer, else a new one), its old seam elements cleared, its
  // boundary set (SetPieceBoundary: nothing more when that fails), then
  // WriteSeamDefinitions; a new layer's piece gets its attribute element, named
  // after the size, its grain line placed by block[1] and block[2]. Picks that close
  // no outline change nothing: false.
  bool MakeSeamPiece(CToolController& c, CGeoRef* block);
  // Every edge of m_outlineEdges gets its seam link from the state (widths, side
  // -direction, build states 3, no seam line, neighbours in running order) and the
  // corner records at its ends; the neighbour at a corner receives its negation.
  void WriteSeamDefinitions(CToolController& c);
  // The widths of the edge each picked seam line (or corner piece) of the master
  // piece was made from, drawn as a label of height 2 at its middle; nothing stored.
  void DrawSeamWidthLabels(CToolController& c, const CGeoRef& picks);
  // New widths along the run of edges picked in block[0] (block[1]: edges taken out,
  // block[2] with block[3]: edges with typed widths and the texts): the seam lines
  // rebuilt at once on the side the grading pass uses, joined to their run
  // neighbours; across a removed edge the corner is marked 99. 0.
  int16_t ChangeSeamWidths(CToolController& c, CGeoRef* block);
  // The piece attribute change for the current size ("$$12207": block k for the
  // k-th piece among the picks; more than 20 pieces change none): the block into the
  // piece information element and the grain line placed by its direction mode. 0.
  virtual int16_t ModifyPieceAttributes(CToolController& c, const CGeoRef& pieces, const CGeoRef& second,
                                const CGeoRef& unused);

  // The grain line of every piece among the picks (elements of made pieces; picks on
  // the base drawing are passed over) through the first two points of `ends`, in
  // the current size: the piece's direction mode becomes 0 (two points), its other
  // attributes stay, the line is clipped and its length rule applied as for the
  // attribute change. 0 when a piece got one; 1 when none did (no piece picked, two
  // equal points, fewer than two).
  virtual int16_t SetGrainLine(CToolController& c, const CGeoRef& pieces, const CGeoRef& ends);
  // The elements of `added` (tagged points) that lie on another layer put onto the
  // piece the first element of `piece` belongs to, in the current size, as the
  // inner elements of a made piece are. 0 when one moved; 1 when `piece` names no
  // made piece or nothing moved.
  virtual int16_t AddToPiece(CToolController& c, const CGeoRef& piece, const CGeoRef& added);

  static constexpr int32_t kCornerCommand = 11803;
  static constexpr size_t kCornerRecordSize = 86;
  static constexpr int32_t kAttributeCommand = 12207;

 private:
  bool CopyInEverySize(CToolController& c, CCommandScript& script, CGeoRef* refs);
  bool FinishPlacement(CToolController& c, CCommandScript& script, CGeoRef* refs);
  void RebuildPlacement(CToolController& c, CGeoRef* refs);
  void RebuildSeamCornerOnce(CCommandContext& context, CShape& edge, const FPoint& p, std::set<int32_t>& handed);
  void RegradeSeamLine(CCommandContext& context, CShape& edge, CSeamEdgeLink& link);
  void RefreshNotches(CCommandContext& context, int32_t edgeNumber);
  void WidthsFromText(CToolController& c, const CGeoRef& picks, const CGeoRef& text);
  void ChangeCorners(CToolController& c, int16_t type, const float value[16], bool mirrored, const CGeoRef& picks,
                     const CGeoRef& references);
  void BuildCorners(CCommandContext& context, const std::vector<int32_t>& work, const std::vector<int>& componentOf,
                    std::vector<CGeoRef>& seam);
};

extern CPieceTool g_pieceTool;

// The corner types BuildSeamCorner builds: 2 to 15 but 13, which joins a run and
// builds nothing.
bool SeamCornerTypeBuilt(int16_t type);

// The default seam width (system attribute word 19), read at every use.
float DefaultSeamWidth();
// The current size (g_drawState) as a piece id.
int32_t CurrentSizeId();
