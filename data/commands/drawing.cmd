# Drafting commands of the draw menu (group 1, first 1): the draw tool builds the
# figure for every size the command applies to and the group inserts it, one
# construction step each. An input a command does not use is passed over (A), so
# that every input keeps its place.

command 10203 HorizontalLine
  name 20751
  group 1 1 3
  history -2
  step P 1 20631                  # 1: the start
  step A 0 0                      # 2: not used
  step P 1 20632                  # 3: the level the line runs to
end

command 10204 VerticalLine
  name 20752
  group 1 1 4
  history -2
  step P 1 20631
  step A 0 0
  step P 1 20632
end

command 10207 CircleByRadius
  name 20753
  group 1 1 7
  history -2
  step P 1 20633                  # 1: the centre
  step Q 1 20634                  # 2: the radius
end

command 10212 Perpendicular
  name 20761
  group 1 1 12
  history -2
  step E 1 20650                  # 1: the element
  step Q 1 20636                  # 2: the length
  step P 1 20651                  # 3: the point the line starts at
  step A 0 0                      # 4: not used
  step P 1 20638                  # 5: the side the line runs to
end

command 10213 Tangent
  name 20754
  group 1 1 13
  history -2
  step E 1 20635                  # 1: the element touched
  step Q 1 20636                  # 2: the length
  step P 1 20637                  # 3: the point on the element
  step P 1 20638                  # 4: the side the line runs to
end

command 10214 LengthLine
  name 20755
  group 1 1 14
  history -2
  step P 1 20639                  # 1: the point the line starts at
  step E 1 20640                  # 2: the element it ends on
  step A 0 0                      # 3: not used
  step Q 1 20636                  # 4: the length
end

command 10215 AngleLine
  name 20756
  group 1 1 15
  history -2
  step E 1 20641                  # 1: the base
  step Q 1 20636                  # 2: the length
  step P 1 20642                  # 3: the point the line ends at
  step Q 1 20643                  # 4: the angle in degrees
end

command 10216 DividingLines
  name 20757
  group 1 1 16
  history -2
  step E 1 20644                  # 1: the first element
  step E 1 20645                  # 2: the second element
  step Q 1 20646                  # 3: the number of parts
end

command 10225 ConnectingLines
  name 20758
  group 1 1 25
  history -2
  step E 1 20644
  step E 1 20645
  step Q 1 20647                  # 3: the spacing
end

command 10226 Trapezoid
  name 20759
  group 1 1 24
  history -2
  step L 10226 0                  # 1: the widths and the height
  step P 1 20648                  # 2: the middle of the near edge
end

command 10229 Triangle
  name 20760
  group 1 1 27
  history -2
  step L 10229 0                  # 1: the base, the sides and the turn
  step A 0 0                      # 2, 3: not used
  step A 0 0
  step P 1 20649                  # 4: the middle of the base
end
