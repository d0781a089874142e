# Input mode switches and point input by values. Each runs nested inside the command
# that waits for input (history mode 0) and changes what that command's step takes:
# the pick mode of its element steps, the point mode of its point steps, or a point
# built from values. The mode switches have no steps: group 10 writes the mode into
# the waiting command's script as soon as the switch begins.

# Pick modes (group 10, first 1, second = the pick mode).
command 13101 PickNearest
  name 20111
  group 10 1 0
  history 0
  short KN
end

command 13102 PickInsideBox
  name 20112
  group 10 1 1
  history 0
  short KB
end

command 13103 PickCrossingBox
  name 20113
  group 10 1 2
  history 0
  short KX
end

command 13104 PickLayerPiece
  name 20114
  group 10 1 3
  history 0
  short KL
end

command 13105 PickChain
  name 20115
  group 10 1 4
  history 0
  short KC
end

command 13106 PickOutline
  name 20116
  group 10 1 5
  history 0
  short KO
end

# Point modes (group 10, first 2, second = the point mode + 7, the text number of
# its status-line caption).
command 13111 PointFree
  name 20121
  group 10 2 7
  history 0
  short SF
end

command 13113 PointAtDistance
  name 20123
  group 10 2 9             # at the distance typed in the key-in edit from an end
  history 0
  short SD
end

command 13114 PointMiddle
  name 20124
  group 10 2 10
  history 0
  short SM
end

command 13115 PointCrossing
  name 20125
  group 10 2 11            # two elements picked one after the other
  history 0
  short SX
end

command 13116 PointFoot
  name 20126
  group 10 2 12            # the foot of the perpendicular on the picked element
  history 0
  short SP
end

command 13117 PointAtRatio
  name 20127
  group 10 2 13
  history 0
  short SR
end

# A point given by values relative to picked elements, for the command waiting for
# a point (group 7 hands it over as that command's input). The dialog stores the
# method and its two values in "$$12901"; the execute step branches by the method:
# 0 to step 3, 1 to step 6, 2 to step 4. Every branch ends with the reference
# element of step 5, whose start point is the base point.
command 12901 PointByValues
  name 20105
  group 7 1 6
  history 0
  short PV
  code PTVL
  step L 12901 0                  # 1: the values and the method
  step X 12901 1                  # 2: branch by the method
  step E 1 20003 next=5           # 3: method 0, the element the point is measured on
  step E 1 20004 next=5           # 4: method 2, the element the point is measured on
  step E 1 20005 next=7           # 5: the reference element: its start is the base point
  step E 1 20006 next=5           # 6: method 1, the element used whole
end
