# Notch commands of the pattern tool (group 6, first 1, second the kind). Each
# places, changes or deletes notches in every size the command applies to; a notch
# is an element of its own standing on the outline element it marks. The dialogs
# come first where a command has one, so its record is there when the tool reads
# it. A step that takes several elements ends with the right button.

command 11601 ElementNotches
  name 21901
  group 6 1 1
  history 1
  step D 100 21911                # 1: the outline elements, in path order
  step P 1 21912                  # 2: a point on the side the notches point to
  step L 11601 0                  # 3: the marks and the distances
end

command 11603 SleeveNotches
  name 21902
  group 6 1 3
  history 1
  step D 100 21913                # 1: the first element (with the second: one pair)
  step D 100 21914                # 2: the second element
  step D 100 21915                # 3: the third element (with the fourth: the other pair)
  step D 100 21916                # 4: the fourth element
  step X 11603 0                  # 5: the four lengths put into the dialog's record
  step L 11603 0                  # 6: the marks and the steps
end

command 11611 Notch
  name 21903
  group 6 1 2
  history 1
  step D 1 21917                  # 1: the outline element
  step P 1 21912                  # 2: a point on the side the notch points to
  step P 1 21918                  # 3: where the notch goes
  step L 11611 0                  # 4: the marks
end

command 11804 CutNotch
  name 21904
  group 6 1 4
  history 1
  step D 100 21919                # 1: the corners: each outline element near its end at the corner
  step L 11804 0                  # 2: the cut-line mark
end

command 11805 ElementCutNotch
  name 21905
  group 6 1 5
  history 1
  step D 100 21920                # 1: the elements that cross the outline
  step D 1 21917                  # 2: the outline element
  step L 11805 0                  # 3: the marks
end

command 11604 ModifyNotches
  name 21906
  group 6 1 6
  history 1
  step D 1 21921                  # 1: the outline element the notches stand on, near the end they are measured from
  step X 11604 0                  # 2: the dialog's record filled from those notches
  step L 11604 0                  # 3: the marks and the distances
end

command 11608 ReplaceNotchMarks
  name 21907
  group 6 1 7
  history 1
  step D 100 21922 p9=8           # 1: the notches (only two-arm marks are picked)
  step L 11608 0                  # 2: the marks
end

command 11610 DeleteNotches
  name 21908
  group 6 1 8
  history 1
  step D 100 21922 p9=8           # 1: the notches (only two-arm marks are picked)
end

# Pleats and dart moves (group 4, first 1, second the construction). Each builds in
# every size the command applies to; values are typed as texts and evaluated for each
# size, so a formula gives each size its own.

command 11201 Pleat
  name 22253
  group 4 1 11
  history 1
  step L 11201 0                  # 1: the mode, the amounts, the marks and the notches
  step D 100 22264                # 2: the outline of the piece
  step D 100 22270                # 3: the pleat lines
  step X 11201 0                  # 4: the box pleat (mode 2) needs no order point
  step P 1 22271                  # 5: the order of the pleat pieces
  step P 1 22272                  # 6: the side that stays; the other opens
end

command 11235 SleeveCapPleat
  name 22254
  group 4 1 7
  history 1
  step T 1 22260                  # 1: the stitched length
  step T 1 22261                  # 2: the interval between the slanted marks
  step D 2 22273                  # 3: the first leg, then the outline element beyond it
  step D 2 22274                  # 4: the second leg, then the outline element beyond it
end

command 11236 OpenPleat
  name 22250
  group 4 1 8
  history 1
  step T 1 22260                  # 1: the stitched length
  step T 1 22261                  # 2: the interval between the slanted marks
  step D 1 22262                  # 3: the first fold line (its start is where the stitching starts)
  step D 1 22263                  # 4: the second fold line
end

command 11212 MoveDartByDivision
  name 22251
  group 4 1 5
  history 1
  step D 100 22264                # 1: the outline of the piece
  step D 1 22265                  # 2: the first line, from the apex to the edge
  step D 2 22266                  # 3: the dart's legs
  step D 1 22267                  # 4: the edge the division lines end on
  step T 1 22268                  # 5: how many division lines
end

command 11213 MoveDartToLines
  name 22252
  group 4 1 6
  history 1
  step D 100 22264                # 1: the outline of the piece
  step D 1 22265                  # 2: the first line, from the apex to the edge
  step D 2 22266                  # 3: the dart's legs
  step D 1 22267                  # 4: the edge the lines end on
  step D 30 22269                 # 5: the lines the dart opens along
end

# Dart commands of the pattern tool (group 4, first 1, second the construction). The
# dialog writes the dart settings first; the centre lines are picked in the size
# shown and each size takes its own element of the same number. A centre line opens
# the outline element its outer end (else its inner end) lies inside.
command 11206 DartAtCentreLines
  name 22150
  short DCL
  group 4 1 1
  history 1
  step L 11206 0                  # 1: the dart settings
  step X 11206 1                  # 2: built in place: step 3; with spreading: step 4
  step D 100 22160 next=7         # 3: the dart centre lines, then done
  step D 100 22160                # 4: the dart centre lines (spreading)
  step X 11206 2                  # 5: one-way spreading: step 6; two-way: done
  step P 1 22810                  # 6: a point on the side that stays
end

command 11250 Dart
  name 22151
  group 4 1 17
  history 1
  step L 11250 0                  # 1: the dart settings (width in the display unit)
  step X 11250 1                  # 2: centre lines drawn first: step 3; built in place: step 4; with spreading: step 5
  step P 2 22812 next=6           # 3: the drawn centre line's foot on the outline, then toward its apex
  step D 100 22160 next=6         # 4: the dart centre lines (built in place)
  step D 100 22160                # 5: the dart centre lines (with spreading)
  step X 11250 2                  # 6: one-way spreading: step 7; else done
  step P 1 22810                  # 7: a point on the side that stays
end

command 11210 DartFoldLine
  name 22152
  group 4 1 3
  history 1
  step D 100 22161                # 1: the dart's two legs
end

command 11249 PivotDart
  name 22153
  group 4 1 16
  history 1
  step P 2 22162                  # 1: the dart's position on the outline, then its apex
  step T 1 22163                  # 2: the width
end

# Collar and sleeve conversion (group 4, first 1, types 19 and 20). The picks come
# first so that the dialog's preview can draft from them; the dialog's record is read
# by the tool ("$$11281", "$$11282") and its step fills the fourth input, which the
# tool does not use. Both draft in every size the command applies to. Texts 22600 to
# 22607.
command 11281 Collar
  name 22600
  group 4 1 19
  history 1
  step D 1 22602                  # 1: the shoulder line, drawn from the side neck point
  step D 1 22603                  # 2: the centre-front line
  step P 1 22604                  # 3: the level point the break point is measured from
  step L 11281 0                  # 4: the collar's measures and its lapel
end

command 11282 ConvertSleeve
  name 22601
  group 4 1 20
  history 1
  step D 1 22605                  # 1: the first half of the sleeve cap
  step D 1 22606                  # 2: the second half, meeting the first at the cap top
  step P 1 22607                  # 3: where the new sleeve's cap top goes
  step L 11282 0                  # 4: the sleeve's measures
end

# Splits and spreads (group 4, first 1: split (G) 12, spreads 13 and 14, split (O)
# 18). Each opens the piece in every size the command applies to; values are typed
# in the dialogs as texts (lengths in the display unit, angles in degrees) and each
# size evaluates them. A spread takes batches of slash lines, each with the amount
# they open by, into the pattern tool's spread picks of every size; the right button
# alone on a batch spreads. Texts 22700 to 22715.
command 11227 Split
  name 22700
  group 4 1 12
  history 1
  step L 11227 0                  # 1: the kind, the way the cuts open and their values
  step X 11227 1                  # 2: kind 1 goes on at 3, kind 2 at 5 (the turn by two points at 8)
  step D 100 22704                # 3: kind 1: the elements to split
  step D 2 22709 next=12          # 4: kind 1: the two guide lines the cut lines are laid between
  step D 100 22704                # 5: kind 2: the elements to split
  step D 30 22710                 # 6: kind 2: the cut lines
  step X 11227 2 next=12 alt=11   # 7: one cut line asks for the side that opens
  step D 100 22704                # 8: the turn by two points: the elements to split
  step D 30 22710                 # 9: the cut lines
  step P 2 22708                  # 10: the two points of the turn
  step P 1 22706                  # 11: the side that opens
end

command 11251 SplitByValues
  name 22701
  group 4 1 18
  history 1
  step D 100 22704                # 1: the elements to split
  step D 1 22705                  # 2: the cut line, picked near the end it turns about
  step P 1 22706                  # 3: the side that opens
  step L 11251 0                  # 4: the way it opens and its values
  step X 11251 0 alt=8            # 5: mode 1 takes a move, mode 6 two points, the others nothing more
  step P 2 22707 next=8           # 6: mode 1: the move, from its first point to its second
  step P 2 22708                  # 7: mode 6: the two points of the turn
end

# Each batch of slash lines is its own pick record, replayed in its place with its
# amount.
command 11204 SpreadBothSides
  name 22702
  group 4 1 13
  history 1
  step D 100 22711                # 1: the elements to spread
  step D 1 22712                  # 2: the base line, picked near the end that stays
  step X 11204 1                  # 3: the spread picks start afresh in every size
  step D 30 22714 alt=7           # 4: a batch of slash lines; the right button alone spreads
  step T 1 22715                  # 5: the amount they open by
  step X 11204 2 next=4           # 6: the batch taken in every size, then the next one
end

command 11205 SpreadOneSide
  name 22703
  group 4 1 14
  history 1
  step D 100 22711                # 1: the elements to spread
  step D 1 22712                  # 2: the base line, picked near the end that stays
  step D 1 22713                  # 3: the edge line the first strip keeps to
  step X 11205 1                  # 4: the spread picks start afresh in every size
  step D 30 22714 alt=8           # 5: a batch of slash lines; the right button alone spreads
  step T 1 22715                  # 6: the amount they open by
  step X 11205 2 next=5           # 7: the batch taken in every size, then the next one
end

# Dart smoothing and the ratio dart move (group 4, first 1, types 2 and 4): their
# execute steps work through the pattern tool's step port in every size the command
# applies to. The dart on a drawn centre line (type 15): the line is drawn from the two
# points at the settings' length in every size, then the dart made on it. Texts 22800
# to 22812.
command 11214 SmoothDarts
  name 22800
  group 4 1 2
  history 1
  step D 100 22803                # 1: the seam parts in seam order, then the right button
  step X 11214 1                  # 2: the darts closed and shown
  step T 1 22804                  # 3: how many points the smooth seam goes through
  step X 11214 2                  # 4: the smooth seam shown, kept as this step's input
  step A 0 0                      # 5: (not used)
  step A 0 0                      # 6: (not used)
  step P 30 22805 alt=8           # 7: points the seam should follow, or the right
end                               #    button to take it as shown

command 11211 MoveDartByRatio
  name 22801
  group 4 1 4
  history 1
  step D 100 22264 next=8         # 1: the outline of the piece
  step D 100 22806 alt=5          # 2: a dart's two legs, then the right button; the right
                                  #    button alone goes on to the slash lines
  step T 1 22807                  # 3: the dart's ratio
  step X 11211 2 next=2 alt=2     # 4: the dart taken in every size, then the next one
  step D 1 22808 alt=9            # 5: a slash line; the right button moves the darts
  step T 1 22809                  # 6: the slash line's ratio
  step X 11211 3 next=5 alt=5     # 7: the slash line taken in every size, then the next one
  step X 11211 1 next=2           # 8: the picks start afresh in every size
end

command 11248 DartOnDrawnLine
  name 22811
  short DDL
  group 4 1 15
  history 1
  step L 11248 0                  # 1: the dart settings (the centre line's length)
  step P 2 22812                  # 2: the centre line's foot on the outline, then toward its apex
  step X 11248 1                  # 3: one-way spreading: step 4; else done
  step P 1 22810                  # 4: a point on the side that stays
end
