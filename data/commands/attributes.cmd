# Line attributes and the symmetry reference (group 6, first 5). The changes of
# picked elements are recorded in the construction history (history 1), so that the
# group finds each size's own elements; the settings for new elements change no
# element (history 0). Texts 20601 to 20699 (prompts) and 20701 to 20799 (names).

command 12201 ChangeColour
  name 20701
  group 6 5 1
  history 1
  step E 1 20601                  # 1: the elements
  step L 12201 0                  # 2: the colour; Cancel ends the command
end

command 12216 CurrentLineType
  name 20702
  group 6 5 2
  history 0
  step L 12216 0                  # the line type new elements take
end

command 12217 CurrentPenWidth
  name 20703
  group 6 5 3
  history 0
  step Q 1 20602                  # the pen width new elements take
end

command 12215 ChangeLineType
  name 20704
  group 6 5 6
  history 1
  step E 1 20603                  # 1: the elements, picked near the end the line type starts at
  step L 12215 0                  # 2: the line type
end

command 12203 ChangePenWidth
  name 20705
  group 6 5 7
  history 1
  step E 1 20601                  # 1: the elements
  step Q 1 20602                  # 2: their pen width
end

command 12805 MarkingOn
  name 20706
  group 6 5 8
  history 1
  step E 1 20604
end

command 12804 MarkingOff
  name 20707
  group 6 5 9
  history 1
  step E 1 20604
end

command 12801 SymmetryFromPick
  name 20708
  group 6 5 10
  history 0
  step E 1 20605                  # the line or point the symmetry copies are made about
end

# The reference is deleted from the pattern when it is a point: a journal step.
command 12802 SymmetryRemove
  name 20709
  group 6 5 11
  history -2
end

command 12803 MarkingCircles
  name 20710
  short MKC
  group 6 5 12
  history 1
  step Q 1 20606                  # 1: the radius
  step P 1 20607                  # 2: the centre
end

# The dialog chooses how the reference is given; the execute step branches on its
# record: an existing element (step 3), a line through two points (step 4) or a new
# symmetry point (step 5).
command 12806 SymmetrySet
  name 20711
  group 6 5 13
  history 1
  step L 12806 0                  # 1: how, and the mark of a new point
  step X 12806 1                  # 2: branch by the record
  step E 1 20605 next=6           # 3: the existing line or point
  step P 2 20608 next=6           # 4: the two points of the line
  step P 1 20609 next=6           # 5: the new symmetry point
end
