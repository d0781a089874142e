# Named values (group 5, first 2): a formula built from picked points or elements,
# stored under a typed name among the pattern's named formulas. History -1: the new
# value is one undo level, and the command still runs inside a waiting one (taking
# the place of another nested command). The picks come first, the name last; the
# key-in bar then lists the variables.

command 12001 ValueX
  name 20721
  short VX
  group 5 2 1
  operation ValueX
  history -1
  step P 1 20613                  # the point
  step T 1 20614                  # the name
end

command 12002 ValueY
  name 20722
  short VY
  group 5 2 2
  operation ValueY
  history -1
  step P 1 20613
  step T 1 20614
end

command 12003 ValueDistance
  name 20723
  short VD
  group 5 2 3
  operation ValueDistance
  history -1
  step P 1 20615                  # the first point
  step P 1 20616                  # the second point
  step T 1 20614
end

command 12004 ValueLength
  name 20724
  short VL
  group 5 2 4
  operation ValueLength
  history -1
  step E 1 20617                  # the element
  step T 1 20614
end

command 12005 ValueDistanceX
  name 20725
  short VDX
  group 5 2 5
  operation ValueDistanceX
  history -1
  step P 1 20615
  step P 1 20616
  step T 1 20614
end

command 12006 ValueDistanceY
  name 20726
  short VDY
  group 5 2 6
  operation ValueDistanceY
  history -1
  step P 1 20615
  step P 1 20616
  step T 1 20614
end

command 12007 ValueAngle
  name 20727
  short VAN
  group 5 2 7
  operation ValueAngle
  history -1
  step P 1 20615
  step P 1 20616
  step T 1 20614
end

command 12008 ValueLengthBetween
  name 20728
  short VLB
  group 5 2 8
  operation ValueLengthBetween
  history -1
  step E 1 20617                  # the element
  step P 1 20615                  # the points on it
  step P 1 20616
  step T 1 20614
end

command 12010 ValueRuleX
  name 20729
  short VRX
  group 5 2 10
  operation ValueRuleX
  history -1
  step P 1 20618                  # the grading point
  step T 1 20614
end

command 12011 ValueRuleY
  name 20730
  short VRY
  group 5 2 11
  operation ValueRuleY
  history -1
  step P 1 20618
  step T 1 20614
end

command 12012 ValueLengthDifference
  name 20731
  short VLD
  group 5 2 12
  operation ValueLengthDifference
  history -1
  step E 1 20617                  # the element whose length counts
  step E 1 20619                  # the element whose length is taken off
  step T 1 20614
end

command 12013 ValueLengthSum
  name 20732
  short VLS
  group 5 2 13
  operation ValueLengthSum
  history -1
  step E 1 20617
  step T 1 20614
end
