# Drafting commands of the draw menu (group 1, first 1): the draw tool builds the
# figure for every size the command applies to and the group inserts it, one
# construction step each. An input a command does not use is passed over (A), so
# that every input keeps its place.

command 10203 HorizontalLine
  name 20751
  group 1 1 3
  history 1
  step P 1 20631                  # 1: the start
  step A 0 0                      # 2: not used
  step P 1 20632                  # 3: the level the line runs to
end

command 10204 VerticalLine
  name 20752
  group 1 1 4
  history 1
  step P 1 20631
  step A 0 0
  step P 1 20632
end

command 10207 CircleByRadius
  name 20753
  group 1 1 7
  history 1
  step P 1 20633                  # 1: the centre
  step Q 1 20634                  # 2: the radius
end

# No length typed (below 0.001) draws the line from the point to its foot: the
# side is not asked for.
command 10212 Perpendicular
  name 20761
  group 1 1 12
  history 1
  step E 1 20650                  # 1: the element
  step Q 1 20636                  # 2: the length
  step P 1 20651                  # 3: the point the line starts at
  step X 10212 1 next=5 alt=6     # 4: the draw tool branches on the length
  step P 1 20638                  # 5: the side the line runs to
end

command 10213 Tangent
  name 20754
  group 1 1 13
  history 1
  step E 1 20635                  # 1: the element touched
  step Q 1 20636                  # 2: the length
  step P 1 20637                  # 3: the point on the element
  step P 1 20638                  # 4: the side the line runs to
end

command 10214 LengthLine
  name 20755
  group 1 1 14
  history 1
  step P 1 20639                  # 1: the point the line starts at
  step E 1 20640                  # 2: the element it ends on
  step A 0 0                      # 3: not used
  step Q 1 20636                  # 4: the length
end

command 10215 AngleLine
  name 20756
  group 1 1 15
  history 1
  step E 1 20641                  # 1: the base
  step Q 1 20636                  # 2: the length
  step P 1 20642                  # 3: the point the line ends at
  step Q 1 20643                  # 4: the angle in degrees
  step X 10215 1 next=7           # 5: where the base starts, recorded as input 6
  step P 1 0                      # 6: that point, for the replay (never asked)
end

command 10216 DividingLines
  name 20757
  group 1 1 16
  history 1
  step E 1 20644                  # 1: the first element
  step E 1 20645                  # 2: the second element
  step Q 1 20646                  # 3: the number of parts
end

command 10225 ConnectingLines
  name 20758
  short CL
  group 1 1 25
  history 1
  step E 1 20644
  step E 1 20645
  step Q 1 20647                  # 3: the spacing
end

command 10226 Trapezoid
  name 20759
  group 1 1 24
  history 1
  step L 10226 0                  # 1: the widths and the height
  step P 1 20648                  # 2: the middle of the near edge
end

command 10229 Triangle
  name 20760
  group 1 1 27
  history 1
  step L 10229 0                  # 1: the base, the sides and the turn
  step A 0 0                      # 2, 3: not used
  step A 0 0
  step P 1 20649                  # 4: the middle of the base
end

command 10201 Polyline
  name 20762
  group 1 1 1
  history 1
  step P 1000 20652               # 1: the points, as many as clicked
end

command 10202 Line
  name 20763
  short LN
  group 1 1 2
  history 1
  step P 1 20631                  # 1: the start
  step A 0 0                      # 2: not used
  step P 1 20632                  # 3: the end
end

command 10205 CircleThroughPoint
  name 20764
  group 1 1 5
  history 1
  step P 2 20653                  # 1: the centre and a point on the circle
end

command 10206 CircleOnDiameter
  name 20765
  group 1 1 6
  history 1
  step P 2 20654                  # 1: the two ends of the diameter
end

command 10208 Curve
  name 20766
  group 1 1 8
  history 1
  step P 1000 20652               # 1: the points, as many as clicked
end

command 10209 Rectangle
  name 20767
  group 1 1 9
  history 1
  step P 2 20655                  # 1: two opposite corners
end

command 10227 WaveLine
  name 20768
  group 1 1 26
  history 1
  step P 1000 20652               # 1: the points of the path
  step Q 1 20656                  # 2: the width
end

# The distance typed once serves every parallel picked after it: the command
# starts again at the element.
command 10210 ParallelAtDistance
  name 20769
  group 1 1 10
  history 1
  restart 4
  short PAR
  step Q 1 20657                  # 1: the distance
  step X 10210 1                  # 2: the distance kept for the next parallels
  step A 0 0                      # 3: not used
  step E 1 20658                  # 4: the element
  step A 0 0                      # 5: not used
  step P 1 20659                  # 6: the side
  step A 0 0                      # 7: the element chosen at the start end
  step A 0 0                      # 8: the element chosen at the far end
end

command 10211 ParallelThroughPoint
  name 20770
  group 1 1 11
  history 1
  step E 1 20658                  # 1: the element
  step P 1 20660                  # 2: the point the parallel passes through
  step A 0 0                      # 3 to 6: not used
  step A 0 0
  step A 0 0
  step A 0 0
  step A 0 0                      # 7: the element chosen at the start end
  step A 0 0                      # 8: the element chosen at the far end
end

command 10217 AngleBisector
  name 20771
  group 1 1 17
  history 1
  step E 4 20663                  # 1: the two arms (a click gives the element and the point on it)
  step Q 1 20664                  # 2: the length
  step X 10217 1 next=5           # 3: where the arms start, recorded as input 4
  step P 2 0                      # 4: those points, for the replay (never asked)
end

# A chain of points, each shown with the rubber band as it is placed: a right click
# at the next point ends it and the smooth curve through the points is drawn.
# The smart line: its inputs keep the places the draw tool's step and execute
# method read (3 the direction flags, 4 a typed point or length, 5 the second point,
# 7 the form flags, 11 the chain). The form of each command below is set by its
# form step (the draw tool's step 3, the flag word its parameter 8 gives).
# A click or a typed "x..y.." (an offset from the start) gives the second point;
# then a smooth curve through the points clicked, a right click ending it.
command 10224 SmartLine
  name 20665
  group 1 1 23
  history 1
  step P 1 20666                  # 1: the start
  step Z 0 20667 next=5 alt=4     # 2: a click goes to 5, a typed point to 4
  step A 0 0                      # 3: the direction flags (none)
  step T 1 20667 next=6           # 4: the second point typed
  step P 1 20667                  # 5: the second point
  step X 10224 1                  # 6: the chain begun, its rubber band started
  step A 0 0                      # 7: the form flags (a curve)
  step P 1 20668 alt=9            # 8: the next point; a right click ends the chain
  step X 10224 2                  # 9: the point added to the chain
  step A 0 0                      # 10: a point placed while closing (the replay's)
  step A 0 0                      # 11: the chain of points
end

# The same chain drawn as straight segments, one line from each point to the next;
# the segments so far are shown as each point is placed.
command 10230 SmartSegments
  name 21500
  group 1 1 23
  history 1
  short SLS
  step P 1 20666                  # 1: the start
  step Z 0 20667 next=5 alt=4     # 2: a click goes to 5, a typed point to 4
  step A 0 0                      # 3: the direction flags (none)
  step T 1 20667 next=6           # 4: the second point typed
  step P 1 20667                  # 5: the second point
  step X 10224 1                  # 6: the chain begun
  step X 10224 3 p8=2 next=10     # 7: the form: segments
  step A 0 0                      # 8: (the curve's next point)
  step X 10224 2                  # 9: the point added, the segments shown
  step P 1 20668 next=9 alt=12    # 10: the next point; a right click ends the line
  step A 0 0                      # 11: the chain of points
end

# A horizontal line from the start: to the level of a clicked end (onto the element
# the end was snapped to, when it crosses it) or of a typed length, to the right.
command 10231 SmartHorizontal
  name 21501
  group 1 1 23
  history 1
  short SLH
  step P 1 20666 next=3           # 1: the start
  step Z 0 21503 next=5 alt=4     # 2: a click goes to 5, a typed length to 4
  step X 10224 3 p8=2 next=2      # 3: the direction: horizontal
  step Q 1 21503 next=6           # 4: the length
  step P 1 21503                  # 5: the end
  step X 10224 1 next=12          # 6: an end or a length completes the line
  step A 0 0                      # 7 to 11: not used
  step A 0 0
  step A 0 0
  step A 0 0
  step A 0 0
end

# The same upright: a typed length runs up from the start.
command 10232 SmartVertical
  name 21502
  group 1 1 23
  history 1
  short SLV
  step P 1 20666 next=3           # 1: the start
  step Z 0 21503 next=5 alt=4     # 2: a click goes to 5, a typed length to 4
  step X 10224 3 p8=1 next=2      # 3: the direction: vertical
  step Q 1 21503 next=6           # 4: the length
  step P 1 21503                  # 5: the end
  step X 10224 1 next=12          # 6: an end or a length completes the line
  step A 0 0                      # 7 to 11: not used
  step A 0 0
  step A 0 0
  step A 0 0
  step A 0 0
end

command 10222 ArcChain
  name 20772
  short AC
  group 1 1 22
  history 1
  step P 2 20661                  # 1: the two ends
  step Q 1 20662                  # 2: the number of arcs
end

# A region outlined by picking its boundary elements one after another: each pick is
# added to it; a right click closes it in every size (a size where it does not close
# says so and picking goes on). The fill dialog then sets how it is filled.
command 10218 AreaFill
  name 21750
  group 1 1 18
  history 1
  step X 10218 1                  # 1: the region started afresh
  step D 1 21756 alt=4            # 2: a boundary element; a right click closes the region
  step X 10218 2 next=2           # 3: added to the region, back to picking
  step X 10218 3 alt=2            # 4: closed in every size and recorded
  step L 10218 0                  # 5: how the region is filled; Cancel ends the command
  step A 0 0                      # 6: the reference point (none: the outline's first point)
  step X 10218 4 alt=2            # 7: chained in the size shown; no chain there: back to picking
  step A 0 0                      # 8: not used
  step A 0 0                      # 9: the region's elements
  step A 0 0                      # 10: a point inside it, by its place in the region's box
end

command 10220 PieceFill
  name 21751
  group 1 1 19
  history 1
  step D 1 21757                  # 1: the fill
  step A 0 0                      # 2: the reference point (none: cleared)
  step L 10220 0                  # 3: its new settings; Cancel ends the command
  step X 10220 1 alt=1            # 4: its boundary chained in the size shown; none: pick again
end

# The region is outlined as for the area fill, then dragged from the centre of its box
# to where it goes; Ctrl and the mouse wheel scale it meanwhile. A step of the
# construction history: the region's elements (input 2), what lies inside it (input
# 10, never asked), the click (input 7) and the scale the wheel left (input 9, never
# asked, kept as its value) are its inputs; run again over them only the copy works.
command 10221 RegionTransfer
  name 21752
  group 1 1 21
  history 1
  step X 10221 1                  # 1: started afresh, the scale reset
  step D 1 21756 alt=4            # 2: a boundary element; a right click closes the region
  step X 10221 2 next=2           # 3: added to the region, back to picking
  step X 10221 3 alt=2            # 4: closed in every size, recorded, dragged from its centre
  step X 10221 4                  # 5: the elements inside it
  step A 0 0                      # 6: not used
  step P 1 21758                  # 7: where it goes
  step X 10221 5 next=13          # 8: the scale kept as a value; done
  step Q 1 0                      # 9: the scale (never asked)
  step D 100 0                    # 10: the elements inside (never asked)
  step A 0 0                      # 11: the region's elements in the size shown
  step A 0 0                      # 12: a point inside it (kept by no record: the copy
                                  #     chains the region without it)
end

# A picture: one undo level, outside the construction history, since its file is
# chosen in a dialog and no step input holds it.
command 10223 Picture
  name 21753
  group 1 1 20
  history -2
  step P 2 21759                  # 1: two corners of the box; the file is chosen then
end

# Points of their own: every click leaves a point element, on an element where the
# click snapped to one.
command 16073 Point
  name 20675
  group 1 1 28
  history 1
  step P 1000 20676               # 1: the points, as many as clicked
end

# The joining curve: both elements cut or extended to their corner and joined by a
# round curve leaving the first at a clicked point; the steps show it, the group
# keeps it.
command 10806 JoiningCurve
  name 20677
  group 1 1 29
  history 1
  step D 2 20678                  # 1: the two elements
  step P 1 20679                  # 2: where the curve leaves the first element
  step X 10806 1 alt=4            # 3: the curve shown; elements that never meet: said
end

# A point at typed coordinates: numbers, or formulas of the measurements that give
# each size its own point.
command 11245 PointByFormula
  name 1172
  group 1 1 30
  history 1
  step Q 1 20680                  # 1: its x
  step Q 1 20681                  # 2: its y
end
