# Piece commands: the seam allowance. Its steps hand the outline and the widths to
# the piece tool, which keeps them as the piece's working seam state and previews the
# seam outline; nothing goes into the pattern until the piece's seam definitions are
# made. A step that takes several elements ends with the right button.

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
  group 2 5 15
  history -2
  step D 100 21761                # 1: the piece's elements with its attribute element

# Pieces from outlines. Each size's picked outline goes onto a layer of its own with
# its boundary, a seam definition on every edge and the piece attribute element; the
# piece attribute record of "$$11233" or "$$11246" (the last one kept) names it and
# places its grain line.

command 11233 MakePiece
  name 21800
  group 2 5 1
  history -2
  step D 100 21801                # 1: the outline elements of one or more pieces
end

# A copy of a picked outline and of the elements picked inside it, the inner ones
# trimmed to the outline, made into a piece where it lies. A right button before
# any inner pick takes none.
command 11247 ExtractPiece
  name 21802
  group 2 5 2
  history -2
  step A 0 0                      # 1: not used
  step D 100 21803                # 2: the outline to copy
  step A 0 0                      # 3, 4: not used
  step A 0 0
  step D 100 21804 alt=6          # 5: the elements inside it
end

# Piece layers: the pieces of the picked elements put back into the base drawing,
# and every piece's position recorded and restored in every size.
command 11238 PieceToBase
  name 21805
  group 2 5 10
  history -2
  step D 100 21806                # 1: an element of each piece
end

command 11239 MarkPiecePositions
  name 21807
  group 2 5 11
  history -2
end

command 11240 RestorePiecePositions
  name 21808
  group 2 5 12
  history -2
end
