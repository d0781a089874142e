# Piece commands: the seam allowance. Its steps hand the outline and the widths to
# the piece tool, which keeps them as the piece's working seam state and previews the
# seam outline; nothing goes into the pattern until the piece's seam definitions are
# made. A step that takes several elements ends with the right button. The corners
# clicked after the widths get the shape the corner dialog sets.

command 11801 SeamAllowance
  name 21481
  group none
  history 0
  history-kind 1
  step D 100 21482                # 1: the outline's edges
  step X 11801 1                  # 2: chained into one outline, the default width applied
  step P 100 21483                # 3: points on the edges that get widths of their own
  step Q 1 21484                  # 4: their widths, "start/end" or one for both
  step X 11801 2                  # 5: the widths applied
  step P 100 22104 alt=11         # 6: corners to shape; a right click at once: done
  step L 11801 0                  # 7: the corner type and its values
  step X 11801 3 alt=10           # 8: type 12 on to its reference edge, others on
  step D 1 22105 alt=10           # 9: type 12: the edge whose corner is copied
  step X 11801 4                  # 10: the corners kept, the allowance applied
end

# The piece enlarged by its fabric's shrinkage and the factors recorded in its
# attributes; with shrink groups on, each group (up to five) is picked with its
# anchor and its own shrinkage.
command 16085 PieceShrinkage
  name 21754
  group 2 5 14
  history -2
  step D 100 21761                # 1: the piece's elements with its attribute element
  step L 16085 0                  # 2: the shrinkage; Cancel ends the command
  step X 16085 1 next=10          # 3: with shrink groups on to step 4, else done
  step D 100 21762 alt=10         # 4: a group's elements; a right click at once: done
  step P 1 21763                  # 5: its anchor
  step L 16091 0                  # 6: its shrinkage
  step X 16085 2 next=4 alt=10    # 7: the group kept; after the fifth: done
  step A 0 0                      # 8: the groups' elements
  step A 0 0                      # 9: their anchors
end

command 16097 RemovePieceShrinkage
  name 21755
  short RPS
  group 2 5 15
  history -2
  step D 100 21761                # 1: the piece's elements with its attribute element
end

# Pieces from outlines. Each size's picked outline goes onto a layer of its own with
# its boundary, a seam definition on every edge and the piece attribute element; the
# piece attribute record of "$$11233" or "$$11246" (the last one kept) names it and
# places its grain line.

command 11233 MakePiece
  name 21800
  group 2 5 1
  history 1
  step D 100 21801                # 1: the outline elements of one or more pieces
  step L 11233 0                  # 2: the piece's attributes
end

# A copy of a picked outline and of the elements picked inside it, the inner ones
# trimmed to the outline, made into a piece where it lies. A right button before
# any inner pick takes none.
command 11247 ExtractPiece
  name 21802
  group 2 5 2
  history 1
  step A 0 0                      # 1: not used
  step D 100 21803                # 2: the outline to copy
  step A 0 0                      # 3, 4: not used
  step A 0 0
  step D 100 21804 alt=6          # 5: the elements inside it
end

# A copy of one or more closed outlines, with what lies inside them, dragged to its
# place and made a piece there in every size. Outlines are picked one after another
# (each may take several picks until it closes); the right button ends the picking.
# The copy follows the pointer; a click with Ctrl flips it about the vertical line
# through the click, with Shift about the horizontal one, a plain click places it.
# The options of the command's dialog lead on: a piece unfolded at a fold line asks
# for that line, and a copy made a piece asks for what its grain line mode needs
# (mode 0 two points, mode 5 an element to run along, mode 6 one to run square to).
# A step of the construction history: the outlines (input 2), the placing click with
# its flips (input 5) and what lies inside (input 9, never asked) are its inputs; run
# again over them, the last execute step drags the copy from the middle of the
# outlines' box in the first size to the click.
command 11246 PlacePieceCopy
  name 21809
  group 2 5 2
  history 1
  step X 11246 1                  # 1: start
  step D 100 21810 alt=4          # 2: an outline's elements
  step X 11246 2 next=2           # 3: kept when it closes; then more picks
  step X 11246 3 alt=2            # 4: closed in every size, dragged; else picked again
  step P 1 21811 flags=3          # 5: where the copy goes (Ctrl, Shift: flip)
  step X 11246 4 alt=5            # 6: a flip shown, then the copy placed
  step L 11246 0                  # 7: the piece's attributes and the options
  step X 11246 5 alt=0            # 8: sources kept (12) or not (13)
  step D 100 0                    # 9: what lies inside, for the replay (never asked)
  step A 0 0                      # 10, 11: not used
  step A 0 0
  step X 11246 6 alt=0            # 12: sources kept; unfolded (14) or not (15)
  step X 11246 6 alt=0            # 13: otherwise; the same way on
  step D 100 33500                # 14: the fold line
  step X 11246 7 alt=0 next=20    # 15: what lies inside comes along; grain input
  step P 2 21866 next=20          # 16: grain mode 0: the grain line's two points
  step D 100 33501 next=20        # 17: grain mode 5: the element it runs along
  step A 0 0                      # 18: not used
  step D 100 33502 next=20        # 19: grain mode 6: the element it runs square to
end

# A piece split along lines drawn across it: every region the lines and the outline
# enclose becomes a piece of its own, named after the piece with "_1", "_2", ...;
# the piece itself goes.
command 11234 SplitPiece
  name 22102
  group 2 5 3
  history 1
  step D 100 22103                # 1: the lines that split the piece
end

# Piece layers: the pieces of the picked elements put back into the base drawing,
# and every piece's position recorded and restored in every size.
command 11238 PieceToBase
  name 21805
  short PB
  group 2 5 10
  history -2
  step D 100 21806                # 1: an element of each piece
end

command 11239 MarkPiecePositions
  name 21807
  short PPM
  group 2 5 11
  history -2
end

command 11240 RestorePiecePositions
  name 21808
  short PPR
  group 2 5 12
  history -2
end

# The seam sub-commands on pieces with seam definitions (group 6, first 2: the
# entry is the piece tool's). They change the edges' seam links; the grading pass
# rebuilds seam lines and corners from them. Texts 21850 to 21899.

# The corner and width-by-text changes are construction steps: the corner dialog's
# record and the typed widths (a formula over the measures stays one) are the step's
# values, and the grading pass after the step builds the seam lines and corners in
# every size.
command 11803 SeamCorner
  name 21850
  group 6 2 3
  history 1
  step D 100 21851                # 1: edges, each picked near the corner's end
  step L 11803 0                  # 2: the corner type and its values
  step R 0 0                      # 3: (none)
  step D 100 21852 alt=5          # 4: type 12 only: the reference edges, one per edge
end

command 11813 SeamWidthsByText
  name 21853
  group 6 2 2
  history 1
  step D 100 21854                # 1: edges, the first width goes to the end nearer the pick
  step Q 1 21484                  # 2: "start/end" or one width
end

command 11815 DeleteSeamElements
  name 21855
  group 6 2 4
  history 1
  step D 100 21856                # 1: seam lines and corner pieces
end

command 11816 SeamWidthRun
  name 21857
  group 6 2 5
  history 1
  step D 100 21858                # 1: the run's edges
  step R 0 0                      # 2: (none)
  step D 100 21859 alt=4          # 3: edges taken out of the run
  step R 0 0                      # 4: (none)
  step D 100 21860 alt=7          # 5: edges with a width of their own
  step Q 1 21861                  # 6: their width
end

# Drawn only: nothing is stored, no undo step and no history record.
command 11814 SeamWidthLabels
  name 22100
  short SWL
  group 6 2 6
  history 0
  history-kind 1
  step D 100 22101                # 1: seam lines of the master size
end

command 11802 SeamPiece
  name 21862
  group 6 2 1
  history 1
  step D 100 21863                # 1: the piece's elements
end

command 12207 PieceAttributes
  name 21864
  group 2 5 8
  history -2
  step D 100 21865                # 1: an element of each piece
  step L 12207 0                  # 2: the attributes, one block per piece
  step R 0 0                      # 3: (none)
  step P 2 21866 alt=5            # 4: grain mode 0: the grain line's two points
end

# The piece information table: the dialog only reads the pattern and writes no
# record, so the command ends when it closes.
command 11242 PieceInformation
  name 32403
  group none
  history 0
  history-kind 1
  step L 11242 0                  # the table
end

# The net pattern: the seam allowance taken back off a cut outline, widths per edge as
# for the allowance; the edges' picked places and widths are kept with the step, and
# the piece tool's working seam state shows the result.
command 11817 NetPattern
  name 21743
  group none
  history 0
  history-kind 1
  step D 100 21482                # 1: the outline's edges
  step X 11817 1 alt=0            # 2: chained and taken back; no outline: done
  step P 100 21483                # 3: points on the edges with widths of their own
  step Q 1 21484                  # 4: their widths
  step A 0 0                      # 5: the places kept (filled by step 7)
  step A 0 0                      # 6: the widths kept
  step X 11817 2 alt=0            # 7: the widths applied
end

# The seam allowance as the pattern design menu offers it: the outline, its widths
# and shaped corners as for the working allowance, then the piece made from the
# outline with those seam definitions, so that the seam lines stay in the pattern.
command 10817 SeamAllowancePiece
  name 21824
  group 6 2 1
  history 1
  step D 100 21482                # 1: the outline's edges
  step X 11801 1                  # 2: chained into one outline, the default width applied
  step P 100 21483 alt=6          # 3: points on edges with widths of their own; none: on
  step Q 1 21484                  # 4: their widths, "start/end" or one for both
  step X 11801 2                  # 5: the widths applied
  step P 100 22104 alt=11         # 6: corners to shape; a right click at once: the piece made
  step L 11801 0                  # 7: the corner type and its values
  step X 11801 3 alt=10           # 8: type 12 on to its reference edge, others on
  step D 1 22105 alt=10           # 9: type 12: the edge whose corner is copied
  step X 11801 4                  # 10: the corners kept, the allowance applied
end

# New widths for edges of a piece that has its seam allowance.
command 10818 ChangeSeamAllowance
  name 21825
  group 6 2 2
  history 1
  step D 100 21854                # 1: edges, the first width goes to the end nearer the pick
  step Q 1 21484                  # 2: "start/end" or one width
end

# A made piece's grain line through two clicked points; the piece's other attributes
# stay as they are.
command 10228 GrainLine
  name 21818
  group 2 5 16
  history 1
  step D 100 21819                # 1: an element of each piece
  step P 2 21820                  # 2: the grain line's two ends
end

# Elements of the base drawing (or of another piece) joined to a made piece.
command 10819 AddToPiece
  name 21821
  group 2 5 17
  history 1
  step D 1 21822                  # 1: an element of the piece
  step D 100 21823                # 2: the elements it takes
end
