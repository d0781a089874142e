# Curve commands (group 2, first 3): the curve edit tool. The row commands offer a
# row of points and then loop: a point of the row is picked and moved where the next
# click puts it; the right button on a row point ends the loop and writes the row
# back in every size. The row itself is kept by the tool in the input slot the final
# step reads (the step "X ... 2" below the loop). Since that row is the tool's and
# no step input holds it, the row commands stay one undo level outside the
# construction history; the other curve constructions are kept as steps.

command 10813 ModifyCurvePoints
  name 21650
  group 2 3 1
  history -2
  step D 1 21660                  # 1: the line or curve
  step X 10813 1 alt=0            # 2: its row offered; nothing to reshape ends the command
  step P 1 21661 alt=6            # 3: a row point to move; right button: done
  step P 1 21662                  # 4: where it goes
  step X 10813 2 next=3           # 5: the row as edited (the final step's input 5)
end

command 10814 ModifyLinePoints
  name 21651
  group 2 3 2
  history -2
  step D 1 21660
  step X 10814 1 alt=0
  step P 1 21661 alt=6
  step P 1 21662
  step X 10814 2 next=3
end

# Not recorded: a replay (and a run off the base size) passes over this merge's
# execute steps, so its edited row would never reach the final step.
command 10821 MergeCurves
  name 21652
  group 2 3 6
  history 1
  step D 100 21663                # 1: the curves, end to end, in order
  step Q 1 21664                  # 2: the row's point count
  step X 10821 1                  # 3: the row offered
  step P 1 21661 alt=7            # 4: a row point to move; right button: done
  step P 1 21662                  # 5: where it goes
  step X 10821 2 next=4           # 6: the row as edited
end

command 10822 JoinMergeCurves
  name 21653
  group 2 3 7
  history 1
  step D 100 21663                # 1: the curves in order, each start moved onto the previous end
  step Q 1 21664
  step X 10822 1
  step P 1 21661 alt=7
  step P 1 21662
  step X 10822 2 next=4
end

command 10834 SquareCurveToLine
  name 21654
  group 2 3 9
  history 1
  step D 1 21665                  # 1: the curve
  step D 1 21666                  # 2: the line it meets
  step P 1 21667                  # 3: how far the squared run reaches
  step X 10834 1 alt=0            # 4: the squared row offered; no crossing ends the command
  step P 1 21661 alt=8
  step P 1 21662
  step X 10834 2 next=5           # 7: the row as edited
end

command 21690 SimilarOntoElements
  name 21655
  short SOE
  group 2 3 3
  history 1
  step D 1 21668                  # 1: the reference curve
  step D 100 21669                # 2: the elements that take its shape
end

command 21691 SimilarBetweenPoints
  name 21656
  short SBP
  group 2 3 4
  history 1
  step D 1 21668                  # 1: the reference curve
  step P 2 21670                  # 2: the new curve's ends
end

command 10601 RegisterLibraryCurves
  name 21657
  group 2 3 10
  history -2
  step D 100 21663                # 1: the family's curves
  step P 2 21671                  # 2: the points the family is placed between
  step P 1 21672                  # 3: its reference point
  step T 1 21673                  # 4: the entry's name, a file of the Curve folder
end

command 10602 RegisterBoardCurve
  name 21658
  group 2 3 11
  history -2
  step D 1 21676                  # 1: the curve
  step T 1 21674                  # 2: its name
end

command 10604 PlaceLibraryCurve
  name 21659
  group 2 3 13
  history 1
  step L 10604 0                  # 1: the entry, chosen in the library dialog
  step P 2 21670                  # 2: the points to place it between
  step S 1 21675                  # 3: the value between the family's curves
end

command 10605 PlaceLibraryCurveByLength
  name 21678
  group 2 3 14
  history 1
  step L 10605 0                  # 1: the entry, chosen in the library dialog
  step P 2 21670                  # 2: the points to place it between
  step S 1 21682                  # 3: the length wanted
  step S 1 21675                  # 4: the value between the family's curves
  step A 0 0                      # 5: not used
  step P 1 21683                  # 6: the guide point
  step D 1 21684                  # 7: the guide element
end

command 21692 ReshapeCurveStart
  name 21677
  short RCS
  group 2 3 5
  history 1
  step D 1 21679                  # 1: the element
  step P 1 21680                  # 2: the guide point: the stretch up to its foot is bent
  step P 1 21681                  # 3: the new start (names no pattern point here)
end

command 10835 CornerMergeCurves
  name 21695
  short CMC
  group 2 3 8
  history 1
  step D 1 21685                  # 1: the moving piece's curve, picked near the corner
  step D 1 21686                  # 2: its seam at the corner
  step D 1 21687                  # 3: the fixed piece's curve, picked near the corner
  step D 1 21688                  # 4: its seam at the corner
  step S 1 21689                  # 5: how far along the seams they are aligned
  step Q 1 21664                  # 6: the row's point count
  step X 10835 1                  # 7: the joined row offered
  step P 1 21661 alt=11           # 8: a row point to move; right button: done
  step P 1 21662                  # 9: where it goes
  step X 10835 2 next=8           # 10: the row as edited
end

command 10837 CornerMergeCurvesPreviewed
  name 21696
  group 2 3 19
  history 1
  step D 1 21685
  step D 1 21686
  step D 1 21687
  step D 1 21688
  step S 1 21689
  step X 10837 1                  # 6: the join drawn
  step Q 1 21664                  # 7: the row's point count
  step X 10837 2                  # 8: the joined row offered
  step P 1 21661 alt=12           # 9: a row point to move; right button: done
  step P 1 21662
  step X 10837 3 next=9           # 11: the row as edited
end

command 10823 SleeveCapRelation
  name 21697
  group 2 3 15
  history -2
  step D 100 21693                # 1: the armhole curves
  step D 100 21694                # 2: the sleeve cap curves
  step L 10823 0                  # 3: the relation's choices; Cancel ends the command
end

command 10828 ShowSleeveCapRelations
  name 21698
  group 2 3 16
  history -2
end

command 10829 ReleaseSleeveCapRelations
  name 21699
  group 2 3 17
  history -2
  step D 100 21663                # 1: the curves whose relations go
end

# The curve library browsed: its files seen, either kind, and deleted; nothing follows.
command 10603 CurveLibrary
  name 33002
  group none
  history 0
  step L 10603 0                  # 1: the curve library dialog
end

# The curve board: the board curve chosen in the library dialog lies at the view's
# centre and follows the pointer until a click puts it down; its bar's buttons (the
# commands below, run nested in this one) turn and mirror it and place pieces of it.
# A click takes it up again; the right button ends the board and hides its bar.
command 10606 CurveBoard
  name 34080
  group none
  history -2
  step X 10606 1                  # 1: the board's bar shown
  step L 10606 0                  # 2: the board curve, chosen in the library dialog; Cancel ends the command
  step X 10606 2 alt=7            # 3: laid at the view's centre; no record: done
  step X 10606 4                  # 4: it follows the pointer
  step P 1 34091 alt=7            # 5: where it goes; right button: done
  step P 1 34092 alt=7 next=4     # 6: the bar's buttons work on it; a click takes it up again
  step X 10606 5                  # 7: the bar hidden
end

command 10018 BoardTurnHalfLeft
  name 34081
  group 2 4 1
  history 0
end

command 10019 BoardTurnHalfRight
  name 34082
  group 2 4 2
  history 0
end

command 10020 BoardTurnFiveLeft
  name 34083
  group 2 4 3
  history 0
end

command 10021 BoardTurnFiveRight
  name 34084
  group 2 4 4
  history 0
end

command 10022 BoardTurnEightLeft
  name 34085
  group 2 4 5
  history 0
end

command 10023 BoardTurnEightRight
  name 34086
  group 2 4 6
  history 0
end

command 10024 BoardMirrorAcross
  name 34087
  group 2 4 7
  history 0
end

command 10025 BoardMirrorUpright
  name 34088
  group 2 4 8
  history 0
end

command 10026 BoardTurnHalfRound
  name 34089
  group 2 4 9
  history 0
end

# A piece of the board curve between the feet of two points picked near it, fitted
# between two points of the pattern: a new element in every size.
command 10030 BoardPiecePlaced
  name 34090
  group 2 4 10
  history -1
  step P 2 34093                  # 1: the piece's ends, picked near the board curve
  step A 0 0                      # 2: the board curve's points, which the board holds
  step P 2 34094                  # 3: the points the piece is placed between
end

# The curves menu's own point and length commands. Adding or deleting a control point
# changes the curve in every size alike; the curve to length keeps the ends and
# scales the bulge.
command 10801 EditCurvePoints
  name 1072
  group 2 3 1
  history -2
  step D 1 21660                  # 1: the line or curve
  step X 10813 1 alt=0            # 2: its row offered; nothing to reshape ends the command
  step P 1 21661 alt=6            # 3: a row point to move; right button: done
  step P 1 21662                  # 4: where it goes
  step X 10813 2 next=3           # 5: the row as edited (the final step's input 5)
end

command 10802 AddCurvePoint
  name 1073
  group 2 3 23
  history 1
  step D 1 21640                  # 1: the curve
  step P 1 21641                  # 2: where the new point goes
end

command 10803 DeleteCurvePoint
  name 1074
  group 2 3 24
  history 1
  step D 1 21640                  # 1: the curve
  step P 1 21642                  # 2: near the point that goes
end

command 11237 CurveToLength
  name 1084
  group 2 3 25
  history 1
  step D 1 21640                  # 1: the curve
  step Q 1 21643                  # 2: its length
end

# The picked curve's place along it is kept with the step (its projection tags), for
# the history to find it again.
command 11232 AdjustCurveLength
  name 1076
  group 2 3 26
  history 1
  step D 1 21640                  # 1: the curve
  step X 11232 1                  # 2: its projection tags
  step Q 1 21644                  # 3: the change of its length
  step A 0 0                      # 4: the tags kept
end

command 10807 JoinCurves
  name 1078
  group 2 3 7
  history 1
  step D 100 21663                # 1: the curves in order, each start moved onto the previous end
  step Q 1 21664
  step X 10822 1
  step P 1 21661 alt=7
  step P 1 21662
  step X 10822 2 next=4
end

command 16077 CurveLibraryFromCurves
  name 1081
  group none
  history 0
  step L 10603 0                  # 1: the curve library dialog
end

command 10804 SmoothCurve
  name 1075
  group 2 3 27
  history 1
  step D 1 21640                  # 1: the curve
end

# A curve between two others, as a size between two graded lines: 0 gives the first,
# 1 the second, 0.5 the one halfway.
command 10833 BlendCurves
  name 1083
  group 1 1 31
  history 1
  step D 1 21646                  # 1: the first curve or line
  step D 1 21647                  # 2: the second
  step Q 1 21648                  # 3: the ratio
end
