# Dimension marks, the ruler (group 6, first 4) and the match move (group 2, first 1,
# entry 16): the dimension tool sets and clears the mark flags of picked elements
# in every size the command applies to, draws a dimension between two points and a
# ruler along an element (drawn only, nothing stored), and lays elements along a
# target line. Each runs on the elements as picked, one undo step for the whole
# command. Marks read the mark dialog's record ("$$12401", "$$12416"). Texts
# 21700 to 21711 (prompts) and 21720 to 21725 (names).

command 12401 MarkDimensions
  name 21721
  group 6 4 6
  history -2
  step E 100 21707                # 1: the elements
  step L 12401 0                  # 2: the marks; Cancel ends the command
end

command 12402 ClearDimensionMarks
  name 21722
  short DMC
  group 6 4 7
  history -2
  step E 100 21708                # 1: the elements
end

command 12403 ClearPieceDimensionMarks
  name 21723
  short DMP
  group 6 4 8
  history -2
  step A 0 0                      # every element of the piece
end

# Drawn only: nothing is stored, no undo step and no history record.
command 12404 Ruler
  name 21724
  short RU
  group 6 4 9
  history 0
  history-kind 1
  step D 1 21709                  # 1: the element
end

command 12416 DimensionBetweenPoints
  name 21725
  group 6 4 11
  history 1
  step P 2 21710                  # 1: the two points
  step A 0 0                      # 2: not used
  step P 1 21711                  # 3: where it is placed
  step L 12416 0                  # 4: the marks; Cancel ends the command
end

# The moved part is shown inverted from step 6 on; clicks at step 7 slide the
# meeting point along the target line, 3 at step 9 flips the part and goes back to
# the clicks, 1 places it (input 11 is the recorded point, a ratio along the target
# line, kept in the history; input 12 how far the clicks slid the meeting point, so
# that a replay slides the source point as far). A step of the construction
# history: a changed measure or a replay puts the part at the same ratio along
# every size's target line.
command 10417 MatchMove
  name 21720
  group 2 1 16
  history 1
  step E 100 21700 flags=1        # 1: the elements; Ctrl leaves copies in place
  step D 1 21701                  # 2: the source line
  step P 1 21702 alt=4            # 3: the source point
  step D 1 21703                  # 4: the target line
  step P 1 21704 alt=6            # 5: the target point
  step X 10417 1 next=7 alt=0     # 6: shown; without lines or elements the command ends
  step P 1 21705 alt=8            # 7: a click that slides
  step X 10417 2 next=9 alt=7     # 8: slid, then the next click; without a click on
  step Q 1 21706                  # 9: the action
  step X 10417 3 next=13 alt=7    # 10: recorded as inputs 11 and 12; a flip goes back to the clicks
  step P 1 0                      # 11: that point, for the replay (never asked)
  step Q 1 0                      # 12: the slide, for the replay (never asked)
end

# Measures (no group work): the execute step hands the picks to the key-in bar, which
# lists the measure for every shown size and shows itself with the measurement face;
# the command then starts again for the next measure until the right button or Esc.
# Nothing is stored and nothing is recorded. Texts 21730 to 21746.

command 12408 MeasureDistance
  name 21730
  group none
  history 0
  history-kind 1
  restart 1
  short MD
  step P 2 21736                  # 1: the two points
  step X 12408 1 alt=0            # 2: measured; anything but two points ends
  step L -12408 0                 # 3: the key-in bar stays up
end

# The same measure between a point of one shown size and a point of another: the
# distances of the two picks as they lie, one result.
command 12406 MeasureBetweenSizes
  name 21745
  group none
  history 0
  history-kind 1
  restart 1
  short MS
  step P 2 21746                  # 1: a point in one size, then one in another
  step X 12408 1 alt=0
  step L -12408 0
end

command 12409 MeasureAngle
  name 21731
  group none
  history 0
  history-kind 1
  restart 1
  short MA
  step E 2 21737                  # 1: the two lines
  step X 12409 1 alt=0
  step L -12409 0
end

command 12412 CompareLengths
  name 21732
  group none
  history 0
  history-kind 1
  restart 1
  short MC
  step D 100 21738                # 1: the first group of elements
  step D 100 21739                # 2: the second group
  step X 12412 1 alt=0
  step L -12412 0
end

command 12407 MeasureElement
  name 21733
  group none
  history 0
  history-kind 1
  restart 1
  short ME
  step E 1 21740                  # 1: the element
  step X 12407 1 alt=0
  step L -12407 0
end

command 12415 MeasureLength
  name 21734
  group none
  history 0
  history-kind 1
  restart 1
  short ML
  step D 100 21741                # 1: the elements whose lengths are added
  step X 12415 1 alt=0
  step L -12415 0
end

# Grading: the values of the named points picked, per size; the key-in bar keeps them
# for the grading rule entry.
command 14303 MeasureNamedPoints
  name 21735
  group none
  history 0
  history-kind 1
  restart 1
  short MN
  step P 100 21742                # 1: the named points
  step X 14303 1 alt=0
  step L -14303 0
end
