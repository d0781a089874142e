# Modification commands (group 2, first 2): the modify tool changes the picked
# elements in every size the command applies to, replacing each by its new pieces
# and repeating the change on its symmetry partners. The commands that no menu lists
# are started by their short names in the key-in edit. An input a command does not use
# is passed over (A), so that every input keeps its place. A step that takes several
# elements ends with the right button.

command 10853 Trim
  name 20881
  group 2 2 3
  history 1
  short TR
  step D 1 20861                  # 1: the cutting element
  step D 100 20862                # 2: the elements to trim, each picked on the part that goes
end

command 10855 SplitAtCrossing
  name 20882
  group 2 2 5
  history 1
  short SPX
  step D 100 20863                # 1: the elements to split
  step D 1 20861                  # 2: the cutting element
end

command 10856 SplitAtPoint
  name 20883
  group 2 2 6
  history 1
  short SPT
  step D 1 20864                  # 1: the element to split
  step P 1 20865                  # 2: where it is split
end

command 10857 CutAtCrossings
  name 20884
  group 2 2 7
  history 1
  short CUT
  step D 100 20866                # 1: the elements cut at their crossings with each other
end

command 10858 SharpCorner
  name 20885
  group 2 2 8
  history 1
  short SHC
  step D 2 20867                  # 1: the two elements, each near the end that meets the other
end

command 10860 Fillet
  name 20886
  group 2 2 10
  history 1
  short FIL
  step D 2 20867                  # 1: the two elements
  step P 1 20868                  # 2: where the fillet touches the first one at distance 0
  step A 0 0                      # 3, 4: not used
  step A 0 0
  step Q 1 20869                  # 5: the distance from the corner
end

command 10861 CurvedCorner
  name 20887
  group 2 2 11
  history 1
  short CVC
  step D 1 20870                  # 1: the first element
  step P 1 20871                  # 2: the cutting line's first point
  step D 1 20872                  # 3: the second element
  step P 1 20873                  # 4: the cutting line's second point
end

command 10851 MoveElementEnd
  name 21410
  group 2 2 1
  history 1
  step D 100 21400 flags=1        # 1: the elements, each near the end that moves; Ctrl moves copies
  step A 0 0                      # 2: not used
  step P 1 21401                  # 3: where the ends go
  step A 0 0                      # 4: no typed offset
end

# The window stretch takes the picks followed by the window's corners as its first
# input and the displacement as its second: its step puts them there.
command 10852 StretchWindow
  name 21767
  group 2 2 2
  history 1
  short STR
  step D 100 21764                # 1: the elements
  step A 0 0                      # 2: the displacement, from step 4
  step P 2 21765                  # 3: the window's two corners
  step P 2 21766                  # 4: the displacement's start and end
  step X 10852 1                  # 5: the corners put after the picks, the displacement kept
end

command 10854 TrimBetweenBoundaries
  name 21411
  group 2 2 4
  history 1
  short TRB
  step D 100 21402 flags=1        # 1: the boundaries in pairs; Ctrl keeps the parts outside the pairs
  step D 100 21403                # 2: the elements to trim
end

command 10808 ChangeLength
  name 21412
  group 2 2 9
  history 1
  step A 0 0                      # 1, 2: filled from the dialog's record
  step A 0 0
  step D 100 21407                # 3: the elements, each near the end that changes
  step L 10808 0                  # 4: the amounts or the measure; Cancel ends the command
end

command 10865 LengthFromText
  name 21415
  group 2 2 15
  history 1
  short LTX
  step D 1 21408                  # 1: the text holding the two amounts, "A/B"
  step D 100 21407                # 2: the elements, each near the end that changes by A
end

# Way 4 of the dialog scales by two point pairs: the span of the first pair taken
# onto the second's.
command 10824 Scale
  name 21413
  group 2 2 12
  history 1
  step D 100 21404                # 1: the elements
  step L 10824 0                  # 2: the way and its values; Cancel ends the command
  step X 10824 1 next=6           # 3: way 4 goes on to its point pairs, the others are done
  step P 2 21405                  # 4: two points of the present span
  step P 2 21406                  # 5: the two points they go to
end

command 10825 ScaleByPointPairs
  name 21414
  short SCP
  group 2 2 13
  history 1
  step D 100 21404                # 1: the elements
  step P 2 21405                  # 2: two points of the present span
  step P 2 21406                  # 3: the two points they go to
end

# It joins the sizes' own variants of an element, not one size's picks for every size:
# one undo level outside the construction history.
command 10866 MergeSizeVariants
  name 21416
  group 2 2 14
  history -2
  short MSV
  step D 100 21409                # 1: the element to keep first, then its variants
end

# The curves menu's split: the curve cut in two at a clicked point.
command 10809 SplitCurve
  name 1085
  group 2 2 6
  history 1
  step D 1 21645                  # 1: the curve
  step P 1 20865                  # 2: where it is split
end

# The piece menu's fillet of an outline corner: the fillet between two outline edges.
command 11818 FilletOutline
  name 1179
  group 2 2 10
  history 1
  step D 2 20867                  # 1: the two edges
  step P 1 20868                  # 2: where the fillet touches the first one at distance 0
  step A 0 0                      # 3, 4: not used
  step A 0 0
  step Q 1 20869                  # 5: the distance from the corner
end
