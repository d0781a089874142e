// The rows a command meets its work through. A finished command's record names a
// row by its group, first and second parameter: each row is one operation of a
// tool or of a command group, with a name the command sources may give and the
// compiler checks. An execute step's action code names the family of step routines
// that runs it. The command table's compiler, the controller's step dispatch and
// the command groups all read these two lists; a record or a step that resolves to
// no row fails the build of the command table.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

// ROW(name, group, first, lowest second, highest second, what): a range of seconds
// is one operation that takes the second as its mode.
#define VK_COMMAND_ROWS(ROW) \
  ROW(Polyline, 1, 1, 1, 1, "drawing: a polyline through the picked points") \
  ROW(Line, 1, 1, 2, 4, "drawing: a line through two points, horizontal or vertical to a level") \
  ROW(Circle, 1, 1, 5, 7, "drawing: a circle through a point, on a diameter or by its radius") \
  ROW(Curve, 1, 1, 8, 8, "drawing: a curve through the picked points") \
  ROW(Rectangle, 1, 1, 9, 9, "drawing: a rectangle by two corners") \
  ROW(Parallel, 1, 1, 10, 11, "drawing: a parallel at a distance or through a point") \
  ROW(Perpendicular, 1, 1, 12, 12, "drawing: a perpendicular from an element") \
  ROW(Tangent, 1, 1, 13, 13, "drawing: a tangent to a circle or curve") \
  ROW(LengthLine, 1, 1, 14, 14, "drawing: a line of a typed length") \
  ROW(AngleLine, 1, 1, 15, 15, "drawing: a line at a typed angle") \
  ROW(DividingLines, 1, 1, 16, 16, "drawing: the lines dividing the space between two elements") \
  ROW(AngleBisector, 1, 1, 17, 17, "drawing: the bisector of two elements' angle") \
  ROW(AreaFill, 1, 1, 18, 18, "drawing: an area filled") \
  ROW(PieceFill, 1, 1, 19, 19, "drawing: a piece filled") \
  ROW(Picture, 1, 1, 20, 20, "drawing: a picture file inserted") \
  ROW(RegionTransfer, 1, 1, 21, 21, "drawing: a region copied, scaled, to another place") \
  ROW(ArcChain, 1, 1, 22, 22, "drawing: a chain of arcs") \
  ROW(SmartLine, 1, 1, 23, 23, "drawing: a line led by the pick's direction") \
  ROW(Trapezoid, 1, 1, 24, 24, "drawing: a trapezoid from its dialog's sizes") \
  ROW(ConnectingLines, 1, 1, 25, 25, "drawing: lines connecting two elements' points") \
  ROW(WaveLine, 1, 1, 26, 26, "drawing: a wave line along an element") \
  ROW(Triangle, 1, 1, 27, 27, "drawing: a triangle from its dialog's sizes") \
  ROW(Points, 1, 1, 28, 28, "drawing: a point element at each picked point") \
  ROW(JoiningCurve, 1, 1, 29, 29, "drawing: the joining curve the command's steps built, kept") \
  ROW(PointByFormula, 1, 1, 30, 30, "drawing: a point at typed coordinates, each size's own values") \
  ROW(BlendCurves, 1, 1, 31, 31, "drawing: a curve blended between two elements at a typed ratio") \
  ROW(Undo, 2, 1, 1, 1, "editing: the last step undone") \
  ROW(Redo, 2, 1, 2, 2, "editing: the step undone last done again") \
  ROW(MoveElements, 2, 1, 3, 5, "editing: elements moved to a point, by two points or along lines") \
  ROW(RotateElements, 2, 1, 6, 7, "editing: elements turned by an angle or a chord") \
  ROW(FlipElements, 2, 1, 8, 11, "editing: elements flipped horizontally, vertically, about points or a line") \
  ROW(StraightenElements, 2, 1, 12, 13, "editing: elements straightened upright or level") \
  ROW(DeleteElements, 2, 1, 14, 14, "editing: elements deleted") \
  ROW(ClearPattern, 2, 1, 15, 15, "editing: the pattern emptied, once asked") \
  ROW(MatchMove, 2, 1, 16, 16, "editing: the match move the dimension tool kept") \
  ROW(StraightenPiece, 2, 1, 17, 17, "editing: a piece straightened") \
  ROW(MoveByOffsets, 2, 1, 18, 18, "editing: elements moved by typed offsets") \
  ROW(AlignElements, 2, 1, 19, 19, "editing: the sizes' elements aligned") \
  ROW(MoveElementEnd, 2, 2, 1, 1, "modification: an element's end moved") \
  ROW(StretchWindow, 2, 2, 2, 2, "modification: the elements in a window stretched") \
  ROW(Trim, 2, 2, 3, 3, "modification: elements trimmed at a boundary") \
  ROW(TrimBetweenBoundaries, 2, 2, 4, 4, "modification: elements trimmed between two boundaries") \
  ROW(SplitElements, 2, 2, 5, 6, "modification: elements split at a crossing or a point") \
  ROW(CutAtCrossings, 2, 2, 7, 7, "modification: elements cut mutually at their crossings") \
  ROW(SharpCorner, 2, 2, 8, 8, "modification: a sharp corner") \
  ROW(ChangeLength, 2, 2, 9, 9, "modification: a length changed from the length dialog's record") \
  ROW(Fillet, 2, 2, 10, 10, "modification: a rounded corner") \
  ROW(CurvedCorner, 2, 2, 11, 11, "modification: a curved corner") \
  ROW(Scale, 2, 2, 12, 12, "modification: elements scaled by the zoom and shrink record") \
  ROW(ScaleByPointPairs, 2, 2, 13, 13, "modification: elements scaled by pairs of points") \
  ROW(MergeSizeVariants, 2, 2, 14, 14, "modification: the size variants of elements merged") \
  ROW(LengthFromText, 2, 2, 15, 15, "modification: a length changed from an element's own texts") \
  ROW(ModifyCurvePoints, 2, 3, 1, 2, "curves: a curve or line reshaped by its row of points") \
  ROW(SimilarCurves, 2, 3, 3, 4, "curves: similar curves onto elements or between points") \
  ROW(ReshapeCurveStart, 2, 3, 5, 5, "curves: a curve reshaped from its start") \
  ROW(MergeCurves, 2, 3, 6, 8, "curves: curves merged, joined or merged at a corner") \
  ROW(SquareCurveToLine, 2, 3, 9, 9, "curves: a curve squared to a line") \
  ROW(CurveLibrary, 2, 3, 10, 14, "curves: curves registered in or placed from the curve library") \
  ROW(SleeveCapRelation, 2, 3, 15, 15, "curves: a sleeve-cap and armhole relation made") \
  ROW(ShowSleeveCapRelations, 2, 3, 16, 16, "curves: the sleeve-cap relations drawn") \
  ROW(ReleaseSleeveCapRelations, 2, 3, 17, 17, "curves: sleeve-cap relations removed") \
  ROW(CornerMergeCurvesPreviewed, 2, 3, 19, 19, "curves: curves merged at a corner, previewed") \
  ROW(CarryCurveToSizes, 2, 3, 21, 21, "curves: a curve's shape carried to the other sizes") \
  ROW(AddCurvePoint, 2, 3, 23, 23, "curves: a control point added where clicked") \
  ROW(DeleteCurvePoint, 2, 3, 24, 24, "curves: the control point nearest the click taken out") \
  ROW(CurveToLength, 2, 3, 25, 26, "curves: a curve's bulge fitted to a typed length, or to its length and a typed change") \
  ROW(SmoothCurve, 2, 3, 27, 27, "curves: a curve's inner control points smoothed toward their neighbours") \
  ROW(CurveBoard, 2, 4, 0, 0xFFFF, "curve board: the second parameter is the board operation") \
  ROW(MakePiece, 2, 5, 1, 1, "pieces: a piece made with its attributes") \
  ROW(ExtractPiece, 2, 5, 2, 2, "pieces: a piece copy extracted") \
  ROW(DividePiece, 2, 5, 3, 3, "pieces: a piece divided") \
  ROW(PieceAttributes, 2, 5, 8, 8, "pieces: the piece information updated") \
  ROW(PieceToBase, 2, 5, 10, 10, "pieces: a piece put back into the base drawing") \
  ROW(MarkPiecePositions, 2, 5, 11, 11, "pieces: the pieces' positions recorded") \
  ROW(RestorePiecePositions, 2, 5, 12, 12, "pieces: the recorded positions restored") \
  ROW(PieceShrinkage, 2, 5, 14, 15, "pieces: a piece's shrinkage applied or removed") \
  ROW(PieceGrainLine, 2, 5, 16, 16, "pieces: a piece's grain line through two points") \
  ROW(AddToPiece, 2, 5, 17, 17, "pieces: elements added to a made piece") \
  ROW(InputText, 3, 1, 1, 1, "texts: a text input") \
  ROW(EditText, 3, 1, 2, 4, "texts: a text modified, replaced or rearranged") \
  ROW(TextTable, 3, 1, 6, 6, "texts: the text table placed") \
  ROW(PlaceSymbols, 3, 2, 2, 2, "symbols: symbols placed") \
  ROW(ReplaceSymbols, 3, 2, 3, 3, "symbols: symbols replaced") \
  ROW(DartAtCentreLines, 4, 1, 1, 1, "constructions: a dart on its centre lines") \
  ROW(SmoothDarts, 4, 1, 2, 2, "constructions: darts smoothed") \
  ROW(DartFoldLine, 4, 1, 3, 3, "constructions: a dart's fold line in each size") \
  ROW(MoveDart, 4, 1, 4, 6, "constructions: a dart moved by a ratio, a division or to lines") \
  ROW(MakePleat, 4, 1, 7, 8, "constructions: a sleeve-cap pleat or an open pleat") \
  ROW(Pleat, 4, 1, 11, 11, "constructions: a pleat from its dialog's record") \
  ROW(Split, 4, 1, 12, 12, "constructions: a piece split") \
  ROW(Spread, 4, 1, 13, 14, "constructions: a piece spread on both sides or one") \
  ROW(DartOnDrawnLine, 4, 1, 15, 15, "constructions: a dart on legs drawn first") \
  ROW(PivotDart, 4, 1, 16, 16, "constructions: a dart pivoted") \
  ROW(DartVariant, 4, 1, 17, 17, "constructions: a dart from the dart variant's record") \
  ROW(SplitByValues, 4, 1, 18, 18, "constructions: a piece split by typed values") \
  ROW(Collar, 4, 1, 19, 19, "constructions: a collar") \
  ROW(ConvertSleeve, 4, 1, 20, 20, "constructions: a sleeve converted") \
  ROW(ValueX, 5, 2, 1, 1, "named values: a point's x") \
  ROW(ValueY, 5, 2, 2, 2, "named values: a point's y") \
  ROW(ValueDistance, 5, 2, 3, 3, "named values: a distance") \
  ROW(ValueLength, 5, 2, 4, 4, "named values: an element's length") \
  ROW(ValueDistanceX, 5, 2, 5, 5, "named values: a distance along x") \
  ROW(ValueDistanceY, 5, 2, 6, 6, "named values: a distance along y") \
  ROW(ValueAngle, 5, 2, 7, 7, "named values: an angle") \
  ROW(ValueLengthBetween, 5, 2, 8, 8, "named values: a point at a length") \
  ROW(ShowVariables, 5, 2, 9, 9, "named values: none built, the variables shown") \
  ROW(ValueRuleX, 5, 2, 10, 10, "named values: a rule's x") \
  ROW(ValueRuleY, 5, 2, 11, 11, "named values: a rule's y") \
  ROW(ValueLengthDifference, 5, 2, 12, 12, "named values: a length difference") \
  ROW(ValueLengthSum, 5, 2, 13, 13, "named values: a sum of lengths") \
  ROW(ElementNotches, 6, 1, 1, 1, "notches: notches along an element") \
  ROW(Notch, 6, 1, 2, 2, "notches: one notch") \
  ROW(SleeveNotches, 6, 1, 3, 3, "notches: sleeve notches") \
  ROW(CutNotch, 6, 1, 4, 4, "notches: a cut notch") \
  ROW(ElementCutNotch, 6, 1, 5, 5, "notches: cut notches along an element") \
  ROW(ModifyNotches, 6, 1, 6, 6, "notches: notches modified") \
  ROW(ReplaceNotchMarks, 6, 1, 7, 7, "notches: notch marks replaced") \
  ROW(DeleteNotches, 6, 1, 8, 8, "notches: notches deleted") \
  ROW(SeamPiece, 6, 2, 1, 1, "seams: a piece's seam allowance") \
  ROW(SeamWidthsByText, 6, 2, 2, 2, "seams: seam widths typed") \
  ROW(SeamCorner, 6, 2, 3, 3, "seams: a seam corner") \
  ROW(DeleteSeamElements, 6, 2, 4, 4, "seams: seam elements deleted") \
  ROW(SeamWidthRun, 6, 2, 5, 5, "seams: a run of seam widths") \
  ROW(SeamWidthLabels, 6, 2, 6, 6, "seams: the seam width labels") \
  ROW(MarkDimensions, 6, 4, 6, 6, "dimensions: dimension marks set") \
  ROW(ClearDimensionMarks, 6, 4, 7, 7, "dimensions: dimension marks cleared") \
  ROW(ClearPieceDimensionMarks, 6, 4, 8, 8, "dimensions: a piece's dimension marks cleared") \
  ROW(Ruler, 6, 4, 9, 9, "dimensions: the ruler") \
  ROW(DimensionBetweenPoints, 6, 4, 11, 11, "dimensions: a free dimension between two points, with its text") \
  ROW(ChangeColour, 6, 5, 1, 1, "line attributes: the colour changed") \
  ROW(CurrentLineType, 6, 5, 2, 2, "line attributes: the current line type") \
  ROW(CurrentPenWidth, 6, 5, 3, 3, "line attributes: the current pen width") \
  ROW(ChangeLineType, 6, 5, 6, 6, "line attributes: the line type changed") \
  ROW(ChangePenWidth, 6, 5, 7, 7, "line attributes: the pen width changed") \
  ROW(MarkingOn, 6, 5, 8, 8, "line attributes: marking on") \
  ROW(MarkingOff, 6, 5, 9, 9, "line attributes: marking off") \
  ROW(SymmetryFromPick, 6, 5, 10, 10, "symmetry: the reference from a picked element") \
  ROW(SymmetryRemove, 6, 5, 11, 11, "symmetry: the reference removed") \
  ROW(MarkingCircles, 6, 5, 12, 12, "line attributes: marking circles") \
  ROW(SymmetrySet, 6, 5, 13, 13, "symmetry: the reference from its dialog") \
  ROW(PartRegister, 6, 6, 1, 1, "part files: a part registered") \
  ROW(PartPaste, 6, 6, 2, 3, "part files: a part pasted, or pasted and placed") \
  ROW(PointByValues, 7, 1, 6, 6, "a point by values for the interrupted command") \
  ROW(GradingPointRules, 8, 1, 0, 0xFFFF, "grading: point rules (the second parameter is the rule)") \
  ROW(GradingCutLines, 8, 2, 0, 0xFFFF, "grading: cut lines") \
  ROW(GradingElementRules, 8, 3, 0, 0xFFFF, "grading: element rules") \
  ROW(GradingSteps, 8, 4, 0, 0xFFFF, "grading: step grading") \
  ROW(GradingAlignment, 8, 5, 0, 0xFFFF, "grading: alignment, points on curves, move amounts, outline links") \
  ROW(GradingReference, 8, 6, 0, 0xFFFF, "grading: the reference window and its tables") \
  ROW(Band, 9, 1, 1, 1, "marking: a band outline") \
  ROW(MarginFrame, 9, 1, 2, 2, "marking: a margin frame") \
  ROW(PlacedCopy, 9, 1, 3, 3, "marking: a placed copy") \
  ROW(PickMode, 10, 1, 0, 5, "input modes: the interrupted command's pick mode := second") \
  ROW(PointMode, 10, 2, 7, 13, "input modes: the interrupted command's point mode := second - 7")

// The families of execute-step action codes: the tools' step routines, and the
// parameter-record, key-in bar and construction branches of the controller.
#define VK_ACTION_FAMILIES(FAMILY) \
  FAMILY(DrawTool) FAMILY(EditTool) FAMILY(Dimension) FAMILY(CurveEdit) FAMILY(TextTool) FAMILY(PieceTool) \
  FAMILY(PatternPerSize) FAMILY(CurveLibrary) FAMILY(RecordBranch) FAMILY(KeyInMeasure) FAMILY(GradingKeyIn) \
  FAMILY(ResultFromStep1) FAMILY(ProjectionTags) FAMILY(JoiningCurve) FAMILY(PresenceOverSizes) \
  FAMILY(NotchRefs) FAMILY(SeamAllowance) FAMILY(GradingDirection) FAMILY(SpecialPointMove) FAMILY(SpecialMirror)

// ACTION(code, family, sub-actions, what), by code. The sub-actions are a set of the
// values 0 to 30 (SubActions), or every value (kAnySubAction) where the work does
// not depend on it or another value has a defined branch; a set leaves out the
// values for which the step would not choose its next step and so would run again.
// Dimension steps: 1 and 2 the first two, 3 the measured box and the third. Library
// placement 10606: 1 shows the auxiliary bar, 2 places the curve, 3 draws it, 4
// starts its rubber band, 5 hides the bar. Pattern steps per size: 1 and 2 call the
// tool, 3 does nothing. Seam allowance 11801: 1 edges, 2 widths per edge, 3 the
// record's choice, 4 corners. Result references: 1 takes step 1's reference.
#define VK_ACTION_CODES(ACTION) \
  ACTION(10210, DrawTool, kAnySubAction, "draw tool step") \
  ACTION(10212, DrawTool, kAnySubAction, "draw tool step") \
  ACTION(10214, DrawTool, kAnySubAction, "draw tool step") \
  ACTION(10215, DrawTool, kAnySubAction, "draw tool step") \
  ACTION(10217, DrawTool, kAnySubAction, "draw tool step") \
  ACTION(10218, DrawTool, kAnySubAction, "draw tool step") \
  ACTION(10219, DrawTool, kAnySubAction, "draw tool step") \
  ACTION(10220, DrawTool, kAnySubAction, "draw tool step") \
  ACTION(10221, DrawTool, kAnySubAction, "draw tool step") \
  ACTION(10224, DrawTool, kAnySubAction, "draw tool step") \
  ACTION(10405, EditTool, kAnySubAction, "edit tool step") \
  ACTION(10406, EditTool, kAnySubAction, "edit tool step (sub-action + 3)") \
  ACTION(10417, Dimension, SubActions({1, 2, 3}), "dimension tool steps") \
  ACTION(10605, CurveLibrary, kAnySubAction, "library curve measured between two points") \
  ACTION(10606, CurveLibrary, SubActions({1, 2, 3, 4, 5}), "library curve placement") \
  ACTION(10803, ProjectionTags, kAnySubAction, "projection tags of step 2's element") \
  ACTION(10806, JoiningCurve, kAnySubAction, "joining curve: 1 through a picked guide point, else at a typed distance") \
  ACTION(10807, ProjectionTags, kAnySubAction, "projection tags of step 1's element") \
  ACTION(10808, RecordBranch, kAnySubAction, "branch on \"$$10808\"") \
  ACTION(10813, CurveEdit, kAnySubAction, "curve edit step (code - 10812)") \
  ACTION(10814, CurveEdit, kAnySubAction, "curve edit step (code - 10812)") \
  ACTION(10821, CurveEdit, kAnySubAction, "curve step; success continues at step index 7") \
  ACTION(10822, CurveEdit, kAnySubAction, "curve step (sub-action + 10)") \
  ACTION(10824, RecordBranch, kAnySubAction, "branch on \"$$10824\"") \
  ACTION(10834, CurveEdit, kAnySubAction, "curve step B (sub-action + 10)") \
  ACTION(10835, CurveEdit, kAnySubAction, "curve step (sub-action + 20)") \
  ACTION(10837, CurveEdit, kAnySubAction, "curve step: 1 the base-size operation, else sub-action + 29") \
  ACTION(10841, PresenceOverSizes, kAnySubAction, "element presence over the sizes") \
  ACTION(10852, DrawTool, SubActions({1}), "window stretch: the window's corners put after the picks, the displacement kept") \
  ACTION(11001, TextTool, kAnySubAction, "text tool step") \
  ACTION(11010, TextTool, kAnySubAction, "text tool step") \
  ACTION(11109, RecordBranch, SubActions({1}), "symbol per size from \"$$11109\"") \
  ACTION(11201, RecordBranch, kAnySubAction, "branch on \"$$11201\"") \
  ACTION(11204, PatternPerSize, SubActions({1, 2, 3}), "pattern tool step per size") \
  ACTION(11205, PatternPerSize, SubActions({1, 2, 3}), "pattern tool step per size") \
  ACTION(11206, RecordBranch, kAnySubAction, "branch on \"$$11206\": 1 by word 1, else by word 2") \
  ACTION(11211, PatternPerSize, kAnySubAction, "pattern tool step per size") \
  ACTION(11214, PatternPerSize, SubActions({0, 1, 2, 3}), "pattern tool step per size: 3 does nothing") \
  ACTION(11227, RecordBranch, kAnySubAction, "branch on \"$$11227\"") \
  ACTION(11232, ProjectionTags, kAnySubAction, "projection tags of step 1's element") \
  ACTION(11233, RecordBranch, kAnySubAction, "branch on \"$$11233\"") \
  ACTION(11246, PieceTool, kAnySubAction, "piece tool step") \
  ACTION(11248, RecordBranch, kAnySubAction, "branch on \"$$11248\"") \
  ACTION(11250, RecordBranch, kAnySubAction, "branch on \"$$11250\": 1 by word 284, else by words 1 and 2") \
  ACTION(11251, RecordBranch, kAnySubAction, "branch on \"$$11251\"") \
  ACTION(11601, NotchRefs, kAnySubAction, "notch positions collected over passes") \
  ACTION(11603, NotchRefs, kAnySubAction, "lengths for the sleeve notch dialog") \
  ACTION(11604, NotchRefs, kAnySubAction, "notch record applied") \
  ACTION(11801, SeamAllowance, SubActions({1, 2, 3, 4}), "seam allowance steps") \
  ACTION(11803, RecordBranch, kAnySubAction, "branch on \"$$11803\"") \
  ACTION(11817, SeamAllowance, kAnySubAction, "net pattern: 1 edges, 2 and 3 widths, else the alternative") \
  ACTION(12207, RecordBranch, kAnySubAction, "branch on \"$$12207\"") \
  ACTION(12407, KeyInMeasure, kAnySubAction, "measure: one element") \
  ACTION(12408, KeyInMeasure, kAnySubAction, "measure: two points") \
  ACTION(12409, KeyInMeasure, kAnySubAction, "measure: two points") \
  ACTION(12412, KeyInMeasure, kAnySubAction, "measure: two elements") \
  ACTION(12415, KeyInMeasure, kAnySubAction, "measure: one element") \
  ACTION(12703, RecordBranch, kAnySubAction, "branch on \"$$12703\"") \
  ACTION(12806, RecordBranch, kAnySubAction, "branch on \"$$12806\"") \
  ACTION(12901, RecordBranch, kAnySubAction, "branch on \"$$12901\": the method") \
  ACTION(13003, RecordBranch, SubActions({1, 2}), "flip the dragged shape") \
  ACTION(14001, GradingKeyIn, kAnySubAction, "grading rule input") \
  ACTION(14002, GradingKeyIn, kAnySubAction, "grading rule input") \
  ACTION(14003, GradingDirection, SubActions({1, 2}), "grading direction marker: 1 drawn, 2 turned") \
  ACTION(14004, GradingKeyIn, kAnySubAction, "grading rule input") \
  ACTION(14005, GradingKeyIn, kAnySubAction, "grading rule input") \
  ACTION(14006, GradingKeyIn, kAnySubAction, "grading rule input") \
  ACTION(14007, GradingKeyIn, kAnySubAction, "grading rule input at step sub-action") \
  ACTION(14008, GradingKeyIn, kAnySubAction, "grading rule input; 2 branches on the chosen variant") \
  ACTION(14009, GradingKeyIn, kAnySubAction, "grading rule input; 2 branches on the chosen variant") \
  ACTION(14010, GradingKeyIn, kAnySubAction, "grading rule input") \
  ACTION(14011, GradingKeyIn, kAnySubAction, "grading rule input") \
  ACTION(14012, GradingKeyIn, kAnySubAction, "grading rule input; 2 branches on the chosen variant") \
  ACTION(14013, GradingKeyIn, kAnySubAction, "grading rule input") \
  ACTION(14014, GradingKeyIn, kAnySubAction, "grading rule input") \
  ACTION(14015, GradingKeyIn, kAnySubAction, "grading rule input at step sub-action") \
  ACTION(14016, GradingKeyIn, kAnySubAction, "grading rule input") \
  ACTION(14017, GradingKeyIn, kAnySubAction, "grading rule input") \
  ACTION(14018, GradingKeyIn, kAnySubAction, "grading rule input") \
  ACTION(14019, GradingKeyIn, kAnySubAction, "grading rule input; 2 branches on the chosen variant") \
  ACTION(14020, GradingKeyIn, kAnySubAction, "grading rule input; 2 branches on the chosen variant") \
  ACTION(14021, GradingKeyIn, kAnySubAction, "grading rule input") \
  ACTION(14022, GradingKeyIn, kAnySubAction, "grading rule input; 2 branches on the chosen variant") \
  ACTION(14023, GradingKeyIn, kAnySubAction, "grading rule input; 2 branches on the chosen variant") \
  ACTION(14024, GradingKeyIn, kAnySubAction, "grading rule input") \
  ACTION(14027, GradingKeyIn, kAnySubAction, "grading rule input") \
  ACTION(14104, SpecialPointMove, SubActions({1, 2}), "point of a special element: 1 taken, 2 moved") \
  ACTION(14105, GradingKeyIn, kAnySubAction, "grading rule input") \
  ACTION(14106, GradingKeyIn, kAnySubAction, "measured and presented in the key-in bar") \
  ACTION(14110, GradingKeyIn, kAnySubAction, "grading rule input") \
  ACTION(14111, SpecialMirror, SubActions({1, 2}), "special elements mirrored: 1 dragged, 2 flipped") \
  ACTION(14112, SpecialMirror, SubActions({1, 2}), "special elements mirrored: 1 dragged, 2 flipped") \
  ACTION(14114, GradingKeyIn, kAnySubAction, "grading rule input") \
  ACTION(14301, RecordBranch, kAnySubAction, "branch on \"$$14301\"") \
  ACTION(14302, RecordBranch, kAnySubAction, "point for the move-rule dialog") \
  ACTION(14303, KeyInMeasure, kAnySubAction, "measure: one element") \
  ACTION(14701, GradingKeyIn, kAnySubAction, "grading rule input; 2 branches on the chosen variant") \
  ACTION(14803, ResultFromStep1, kAnySubAction, "result reference from step 1") \
  ACTION(14804, ResultFromStep1, kAnySubAction, "result reference from step 1") \
  ACTION(14806, ResultFromStep1, kAnySubAction, "result reference from step 1") \
  ACTION(14807, ResultFromStep1, kAnySubAction, "result reference from step 1") \
  ACTION(14820, RecordBranch, kAnySubAction, "nearest special element for a text dialog") \
  ACTION(16085, RecordBranch, kAnySubAction, "branch on \"$$16085\": 1 the first pass, else a further pass") \
  ACTION(18001, DrawTool, kAnySubAction, "draw tool step")

// Tells which family of step routines runs an execute step. The values count up from 0 in the
// order of VK_ACTION_FAMILIES, so DrawTool is 0, EditTool 1 and SpecialMirror, the last, 19, which
// makes kCount 20. Adding a family in the middle shifts the ones after it; code that indexes a
// table by family must keep that table in list order. One byte holds the values as long as kCount
// stays at or below 255.
enum class ActionFamily : uint8_t {
// The list has no separators between its entries, so the comma has to come from here. The k is
// pasted onto the name: DrawTool becomes kDrawTool. A family called Count would therefore collide
// with the closing kCount, and a family listed twice would not compile.
#define VK_FAMILY_ENUM(name) k##name,
  // An ACTION entry gives its family as a bare word, which the compiler looks up only in an
  // expansion that uses it. CommandCodes::kActionCodes drops that argument, so its entries do not
  // depend on this enum.
  VK_ACTION_FAMILIES(VK_FAMILY_ENUM)
#undef VK_FAMILY_ENUM
  kCount,
};

namespace CommandRows {

enum class Row : uint16_t {
// Only the name is used here; the other five arguments are dropped, so this enum says nothing
// about whether an entry's numbers are right. Two rows with one name do not compile, since an
// enumerator can be defined once, and that keeps the names FindRowNamed searches unique.
#define VK_ROW_ENUM(name, group, first, low, high, what) k##name,
  // The same list is expanded again for kRows below. A new row belongs in VK_COMMAND_ROWS and not
  // by hand in one of the two places, or the numbering and the table drift apart from that row on.
  VK_COMMAND_ROWS(VK_ROW_ENUM)
#undef VK_ROW_ENUM
  kCount,
};

// One row of the table, an aggregate that VK_ROW_ENTRY fills by position. The field order must
// match the order in that macro: group and first have the same type, so swapping them here would
// still compile and make lookups fail or find another operation. Brace initialisation refuses a
// constant that does not fit its field, so a group of 40000 stops the build.
struct CommandRow {
  // The row's own enumerator, so that code holding a result of FindRow or FindRowNamed can switch
  // on the operation without working out its position in the table. For a row r of kRows,
  // RowOf(r.row) gives r back.
  Row row;
  // Group and first together do not name a row. Group 4 with first 1 covers the constructions from
  // DartAtCentreLines to ConvertSleeve; the second parameter tells them apart.
  int16_t group;
  // Has a meaning only within its group: first 1 is drawing in group 1, editing in group 2 and
  // texts in group 3.
  int16_t first;
  // Lowest second the row accepts. Unsigned because the open rows run from 0 to 0xFFFF, a value
  // that a signed 16-bit field could not hold. Where low and high differ the row alone does not
  // tell the mode, so the caller has to keep the second it looked up: 4, 5 and 6 in group 4, first
  // 1 give the same MoveDart row.
  uint16_t secondLow;
  // Highest second, itself included: PickMode takes 0 to 5, and 6 with the same group and first
  // finds nothing. PointMode's range 7 to 13 does not start at 0; its mode is the second less 7,
  // so second 9 stands for point mode 2.
  uint16_t secondHigh;
  // The name as spelt in the list, without the k of the enumerator: "Line" for Row::kLine. It is
  // the key of FindRowNamed, so renaming a row also changes what a command source has to write.
  const char* name;
  // Text for people; FindRow and FindRowNamed do not look at it, so rewording it leaves lookups
  // unchanged. Like name it points to a string literal, which lives as long as the program, so
  // nobody frees it and the pointer may be kept.
  const char* what;
};

// The table itself, in Row order since it comes from the same list. It is constexpr so that
// lookups can run during compilation, and inline so that the files including this header share one
// array: pointers from FindRow then compare equal across them. CommandCodes::kGroupRanges is a
// reference to this array, not a copy, so a change to the list reaches both names.
inline constexpr CommandRow kRows[] = {
#define VK_ROW_ENTRY(name, group, first, low, high, what) {Row::k##name, group, first, low, high, #name, what},
    VK_COMMAND_ROWS(VK_ROW_ENTRY)
#undef VK_ROW_ENTRY
};
// Stops the build when the table and the enum differ in length, for instance after an entry typed
// directly into one of them. It compares counts only: two rows exchanged in one place would pass,
// and RowOf would then return the wrong row. The order is kept by expanding one list for both.
static_assert(sizeof kRows / sizeof kRows[0] == static_cast<size_t>(Row::kCount));

// Group, first and second all 999: the step entry returns at once, nothing is called.
inline constexpr int16_t kNoGroup = 999;

// Goes from enumerator to row by plain indexing, with no search; the cast is needed because a
// scoped enum does not convert by itself. RowOf(Row::kLine) reads index 1 and gives group 1, first
// 1, seconds 2 to 4. Row::kCount lies one past the end, so the caller must not pass it. The
// reference stays valid for the whole run.
constexpr const CommandRow& RowOf(Row row) { return kRows[static_cast<size_t>(row)]; }
// The row a record's parameters name; null for none.
constexpr const CommandRow* FindRow(int group, int first, int second) {
  // Walks the list from the top and takes the first hit. For 1, 1, 3 Polyline fails on its range 1
  // to 1 and Line matches with 2 to 4. No two rows overlap, so their order does not affect the
  // result; a new row overlapping an earlier one would be hidden by it for the shared seconds. The
  // comparison is done in int, so a negative second matches no row, not even one open from 0 to
  // 0xFFFF; a 16-bit second above 0x7FFF has to arrive as its unsigned value.
  for (const CommandRow& r : kRows)
    if (r.group == group && r.first == first && second >= r.secondLow && second <= r.secondHigh) return &r;
  // Reached for an unknown group or first and also for gaps within a known pair: 4, 1 has nothing
  // at 9 and 10, and 2, 3 nothing at 18, 20 and 22. The no-group triple ends here too, because no
  // row has group 999, so a caller that treats null as an error has to ask IsNoGroup first.
  return nullptr;
}
// Finds a row by its list name, the counterpart of FindRow for text. The result fixes group and
// first, but for a row with a range the second is still open: "MoveDart" gives 4, 1 and seconds 4
// to 6, and the one wanted has to come from elsewhere.
constexpr const CommandRow* FindRowNamed(std::string_view name) {
  // The whole name is compared and case counts: "Line" does not stop at Polyline and goes on to
  // the second row, while "line" and "kLine" match nothing. Because one side is a string_view,
  // this compares characters, not pointers, and the name passed in need not end in a zero.
  for (const CommandRow& r : kRows)
    if (name == r.name) return &r;
  // Also the answer for an empty view, as no row has an empty name. The caller has to test for
  // null before reading the row.
  return nullptr;
}
// Recognises the marker of a command without group work. All three parameters must be 999: 999,
// 999, 1 is not the marker, and FindRow has no row for it either.
constexpr bool IsNoGroup(int group, int first, int second) {
  // 999 reads the same from a signed and an unsigned 16-bit word, so how the three values were
  // stored makes no difference here, unlike a large second in FindRow.
  return group == kNoGroup && first == kNoGroup && second == kNoGroup;
}

}  // namespace CommandRows
