# The edit menu's transform commands (group 2, first 1): the edit tool moves, turns,
# flips, straightens or deletes the picked elements in every size the command
# applies to, one construction step each. Elements are picked one by one (a right
# click ends the picking); with Ctrl held the picked elements stay and transformed
# copies are added. An input a command does not use is passed over (A), so that
# every input keeps its place. Texts 20931 to 20955 (prompts) and 20961 to 20975
# (names); the previewed commands 20976 to 20979 (prompts) and 20980 to 20982 (names).

command 10403 DeleteElements
  name 20961
  group 2 1 14
  history 1
  step E 100 20953                # 1: the elements
end

command 10407 MoveToPoint
  name 20962
  group 2 1 3
  history 1
  step E 100 20931 flags=1        # 1: the elements
  step A 0 0                      # 2-3: not used
  step A 0 0
  step P 1 20932                  # 4: where their centre goes
end

# Elements picked in another open style's window are copied into this style, every
# size of theirs into the size at the same distance from the master size here, their
# grading carried over; their box centre goes to the point clicked here.
command 10421 CopyFromStyle
  name 21505
  group 2 1 3
  history 1
  step E 100 21506                # 1: the elements, in the other style
  step A 0 0                      # 2-3: not used
  step A 0 0
  step P 1 21507                  # 4: where their centre goes, in this style
end

command 10408 MoveByPoints
  name 20963
  group 2 1 4
  history 1
  step E 100 20931 flags=1        # 1: the elements
  step P 2 20933                  # 2: from and to
end

command 10409 MoveAlongLines
  name 20964
  group 2 1 5
  history 1
  step E 100 20931 flags=1        # 1: the elements
  step P 2 20934                  # 2: the line on the elements
  step P 2 20935                  # 3: the line they are laid on
end

command 10423 MoveByOffsets
  name 20965
  short MO
  group 2 1 18
  history 1
  step E 100 20931 flags=1        # 1: the elements
  step A 0 0                      # 2: not used
  step A 0 0                      # 3: the vector (typed offsets instead)
  step Q 1 20936                  # 4: the offsets, "x<dx>y<dy>"
end

command 10410 RotateByAngle
  name 20966
  group 2 1 6
  history 1
  step E 100 20937 flags=1        # 1: the elements
  step P 1 20938                  # 2: the centre
  step P 1 20939                  # 3: the point turned from
  step A 0 0                      # 4-5: not used
  step A 0 0
  step P 1 20941 next=8 alt=7     # 6: the point turned to; a right click types the angle
  step Q 1 20942                  # 7: the angle in degrees
end

command 10411 RotateByChord
  name 20967
  group 2 1 7
  history 1
  step E 100 20937 flags=1        # 1: the elements
  step P 1 20938                  # 2: the centre
  step P 1 20940                  # 3: the point on the circle
  step A 0 0                      # 4-5: not used
  step A 0 0
  step P 1 20941 next=8 alt=7     # 6: the point turned to; a right click types the chord
  step Q 1 20943                  # 7: the chord
end

command 10412 FlipHorizontal
  name 20968
  group 2 1 8
  history 1
  step E 100 20944 flags=1        # 1: the elements
  step P 1 20945                  # 2: a point of the horizontal axis
end

command 10413 FlipVertical
  name 20969
  group 2 1 9
  history 1
  step E 100 20944 flags=1        # 1: the elements
  step P 1 20945                  # 2: a point of the vertical axis
end

command 10414 FlipAboutPoints
  name 20970
  group 2 1 10
  history 1
  step E 100 20944 flags=1        # 1: the elements
  step P 2 20946                  # 2: the axis' two points
end

command 10418 FlipAboutLine
  name 20971
  group 2 1 11
  history 1
  step E 100 20944 flags=1        # 1: the elements
  step E 1 20947                  # 2: the line
end

command 10419 StraightenUpright
  name 20972
  group 2 1 12
  history 1
  step E 100 20948                # 1: the elements
  step E 1 20949                  # 2: the line made upright
  step P 1 20951                  # 3: the pivot
end

command 10420 StraightenLevel
  name 20973
  short SL
  group 2 1 13
  history 1
  step E 100 20948                # 1: the elements
  step E 1 20950                  # 2: the line made level
  step P 1 20951                  # 3: the pivot
end

command 10422 StraightenPiece
  name 20974
  short SPC
  group 2 1 17
  history 1
  step E 1 20952                  # 1: an element of the piece
end

command 10424 AlignSizes
  name 20975
  short AS
  group 2 1 19
  history 1
  step E 100 20954                # 1: the elements
  step P 1 20955                  # 2: the point the sizes are stacked at
end

# The elements laid along the second line are shown before a click lays them there;
# without both lines the command ends.
command 10405 MoveAlongLinesShown
  name 20980
  group 2 1 5
  history 1
  step E 100 20931 flags=1        # 1: the elements
  step P 2 20934                  # 2: the line on the elements
  step P 2 20935                  # 3: the line they are laid on
  step X 10405 1 next=5 alt=0     # 4: the preview
  step P 1 20976                  # 5: the click that lays them
end

# The angle, the chord and the walked length between two lines, kept in the
# alignment options for the move along two lines.
command 10404 MeasureAlignment
  name 20981
  short MAL
  group none
  history 1
  history-kind 1
  step A 0 0                      # 1: not used
  step P 2 20977                  # 2: line A
  step P 2 20978                  # 3: line B
  step X 10405 2 next=0 alt=0     # 4: measured and kept
end

# A turn by three points whose picked elements follow the mouse before the last click.
command 10406 TurnShown
  name 20982
  group 2 1 6
  history 1
  step E 100 20937 flags=1        # 1: the elements
  step P 1 20938                  # 2: the centre
  step P 1 20939                  # 3: the point turned from
  step X 10406 1 next=5 alt=0     # 4: the preview
  step A 0 0                      # 5: not used
  step P 1 20979                  # 6: the point turned to
end

# The horizontal correction's choice, kept for the next time the dialog opens; it
# changes no element.
command 10836 HorizontalCorrection
  name 20780
  group none
  history 0
  step L 10836 0                  # the choice; Cancel keeps the one before
end
