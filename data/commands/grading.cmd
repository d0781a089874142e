# Point grading (group 8, grading type 1): the picked points of the base piece get a
# grading rule written as a formula into the grading-rule table; the sub-operation is
# the record's second parameter. Points are picked one by one or by window, a right
# click ends the picking. Where the rule needs a value, the key-in bar shows its rule
# rows and Enter there writes "$$PointRule" and goes on past the typed-text step (a
# text typed into the key-in edit goes on alike). One undo step for the whole command.
# Texts 22460 to 22489 (names) and 22500 to 22515 (prompts).

command 14001 FixedPoint
  name 22460
  group 8 1 1
  history -2
  step E 100 22500                # 1: the points
end

command 14002 MovePoint
  name 22461
  group 8 1 2
  history -2
  step E 100 22500                # 1: the points
  step X 14002 0                  # 2: the key-in bar's rule rows
  step T 1 22501                  # 3: the amounts x,y
end

command 14004 MoveInXOnly
  name 22462
  group 8 1 4
  history -2
  step E 100 22500
  step X 14004 0
  step T 1 22502                  # the x amount (the bar adds ",0")
end

command 14027 MoveInYOnly
  name 22463
  group 8 1 4
  history -2
  step E 100 22500
  step X 14027 0
  step T 1 22503                  # the y amount (the bar puts "0," before it)
end

command 14006 RelativeMove
  name 22464
  group 8 1 6
  history -2
  step E 100 22500                # 1: the points
  step E 1 22504                  # 2: the point they move with
  step X 14006 0
  step T 1 22501
end

command 14016 ProportionalMove
  name 22465
  group 8 1 16
  history -2
  step E 100 22500                # 1: the points
  step E 1 22505                  # 2: the first point of the pair
  step E 1 22506                  # 3: the second
end

command 14015 MoveAlongElementByDistance
  name 22466
  group 8 1 15
  history -2
  step E 100 22500
  step E 1 22505
  step E 1 22506
  step X 14015 3
  step T 1 22507                  # the distance
end

command 14017 MoveAlongElementByRatio
  name 22467
  group 8 1 17
  history -2
  step E 100 22500
  step E 1 22505
  step E 1 22506
end

command 14012 ParallelIntersectionPoint
  name 22468
  group 8 1 12
  history -2
  step E 100 22500
  step E 1 22505
  step E 1 22506
  step E 1 22508                  # 4: the point of the parallel
end

command 14005 SymmetricPoint
  name 22469
  group 8 1 5
  history -2
  step E 100 22500                # 1: the points
  step E 1 22509                  # 2: the partner point
  step E 1 22510                  # 3: the axis' first point
  step E 1 22511                  # 4: its second point
end

command 14024 RuleReferencePoint
  name 22470
  group 8 1 24
  history -2
  step X 14024 0                  # 1: the key-in bar's rule rows
  step E 100 22500                # 2: the points
  step T 1 22512                  # 3: the rule's name
end

command 14025 DeleteGradingRule
  name 22471
  group 8 1 25
  history -2
  step E 100 22500
end

command 14026 DeleteAllGradingRules
  name 22472
  group 8 1 26
  history -2
  step A 0 0
end

command 14028 LeftRightSymmetricReference
  name 22473
  group 8 1 27
  history -2
  step E 100 22500                # 1: the points
  step E 1 22513                  # 2: the point the vertical axis runs through
end

command 14029 UpDownSymmetricReference
  name 22474
  group 8 1 28
  history -2
  step E 100 22500
  step E 1 22514                  # 2: the point the horizontal axis runs through
end

command 14030 TwoPointSymmetricReference
  name 22475
  group 8 1 29
  history -2
  step E 100 22500
  step E 1 22510                  # 2: the axis' first point
  step E 1 22511                  # 3: its second point
end

# The oblique move: the grade point, the direction marker drawn there and turned by
# the click, then the amounts along and across the direction in the key-in bar, which
# writes them with the direction behind them.
command 14003 ObliqueMove
  name 22483
  group 8 1 3
  history -2
  step E 1 22516                  # 1 (input 0): the grade point
  step X 14003 1                  # 2: the direction marker drawn at it
  step P 1 22517                  # 3 (input 2): the direction
  step X 14003 2                  # 4: the marker turned, the key-in bar's rule rows
  step T 1 22501                  # 5: the amounts x,y
end

# The point-grading commands whose variant the key-in bar chooses: step 1 shows the
# variants, the bar's apply writes "$$PointRule" and goes on at step 4 (a text typed
# into the key-in edit reaches step 3, which goes on to step 4 alike); step 5 branches
# to the variant's inputs, whose last step completes the command.
# The reference-point move takes the partner point (input 4); the bar's option gives the operation.
command 14007 ReferencePointMove
  name 22476
  group 8 1 7
  history -2
  step X 14007 1                  # 1: the key-in bar's variants and value
  step T 1 22515                  # 2: the value typed there
  step A 0 0                      # 3: on to the points
  step E 100 22500                # 4 (input 3): the points
  step E 1 22509                  # 5 (input 4): the partner point
end

# Variants 1 to 3 take their point at inputs 5, 8 and 11.
command 14008 ElementExtensionPoint
  name 22477
  group 8 1 8
  history -2
  step X 14008 1                  # 1: the key-in bar's variants and value
  step T 1 22515                  # 2: the value typed there
  step A 0 0                      # 3: on to the points
  step E 100 22500                # 4 (input 3): the points
  step X 14008 2                  # 5: to the variant's inputs
  step E 1 22505 next=13          # 6 (input 5)
  step A 0 0                      # 7: not used
  step A 0 0                      # 8: not used
  step E 1 22505 next=13          # 9 (input 8)
  step A 0 0                      # 10: not used
  step A 0 0                      # 11: not used
  step E 1 22505 next=13          # 12 (input 11)
end

# Variants 1 to 3 take two points at inputs 5, 7 and 9.
command 14009 FixedDistancePoint
  name 22478
  group 8 1 9
  history -2
  step X 14009 1                  # 1: the key-in bar's variants and value
  step T 1 22515                  # 2: the value typed there
  step A 0 0                      # 3: on to the points
  step E 100 22500                # 4 (input 3): the points
  step X 14009 2                  # 5: to the variant's inputs
  step E 1 22505                  # 6 (input 5)
  step E 1 22506 next=12          # 7 (input 6)
  step E 1 22505                  # 8 (input 7)
  step E 1 22506 next=12          # 9 (input 8)
  step E 1 22505                  # 10 (input 9)
  step E 1 22506 next=12          # 11 (input 10)
end

# Variant 1 takes three points at input 5, variant 2 two at input 10.
command 14019 AngleMovePoint
  name 22479
  group 8 1 19
  history -2
  step X 14019 1                  # 1: the key-in bar's variants and value
  step T 1 22515                  # 2: the value typed there
  step A 0 0                      # 3: on to the points
  step E 100 22500                # 4 (input 3): the points
  step X 14019 2                  # 5: to the variant's inputs
  step E 1 22505                  # 6 (input 5)
  step E 1 22506                  # 7 (input 6)
  step E 1 22508 next=13          # 8 (input 7)
  step A 0 0                      # 9: not used
  step A 0 0                      # 10: not used
  step E 1 22505                  # 11 (input 10)
  step E 1 22506 next=13          # 12 (input 11)
end

# Variants 1 and 2 take the centre at inputs 5 and 8.
command 14020 AngleRotationPoint
  name 22480
  group 8 1 20
  history -2
  step X 14020 1                  # 1: the key-in bar's variants and value
  step T 1 22515                  # 2: the value typed there
  step A 0 0                      # 3: on to the points
  step E 100 22500                # 4 (input 3): the points
  step X 14020 2                  # 5: to the variant's inputs
  step E 1 22505 next=10          # 6 (input 5)
  step A 0 0                      # 7: not used
  step A 0 0                      # 8: not used
  step E 1 22505 next=10          # 9 (input 8)
end

# Variants 1 to 3 take two points at inputs 5, 7 and 11.
command 14022 ElementIntersectionPoint
  name 22481
  group 8 1 22
  history -2
  step X 14022 1                  # 1: the key-in bar's variants and value
  step T 1 22515                  # 2: the value typed there
  step A 0 0                      # 3: on to the points
  step E 100 22500                # 4 (input 3): the points
  step X 14022 2                  # 5: to the variant's inputs
  step E 1 22505                  # 6 (input 5)
  step E 1 22506 next=14          # 7 (input 6)
  step E 1 22505                  # 8 (input 7)
  step E 1 22506 next=14          # 9 (input 8)
  step A 0 0                      # 10: not used
  step A 0 0                      # 11: not used
  step E 1 22505                  # 12 (input 11)
  step E 1 22506 next=14          # 13 (input 12)
end

# Variants 1 to 4 take their point at inputs 5, 8, 11 and 14.
command 14023 LengthControlPoint
  name 22482
  group 8 1 23
  history -2
  step X 14023 1                  # 1: the key-in bar's variants and value
  step T 1 22515                  # 2: the value typed there
  step A 0 0                      # 3: on to the points
  step E 100 22500                # 4 (input 3): the points
  step X 14023 2                  # 5: to the variant's inputs
  step E 1 22505 next=16          # 6 (input 5)
  step A 0 0                      # 7: not used
  step A 0 0                      # 8: not used
  step E 1 22505 next=16          # 9 (input 8)
  step A 0 0                      # 10: not used
  step A 0 0                      # 11: not used
  step E 1 22505 next=16          # 12 (input 11)
  step A 0 0                      # 13: not used
  step A 0 0                      # 14: not used
  step E 1 22505 next=16          # 15 (input 14)
end

# Graded layers (group 8, grading type 4): the shown layers of the current piece
# carried into the other sizes and graded there by cut lines, point rules and the
# rebuild of their elements. One undo step for the whole command.
# Texts 23000 to 23001 (names) and 23010 to 23011 (prompts).
command 14202 GradeStep
  name 23000
  group 8 4 2
  history -2
end

# The shown layers whose box meets the window; the side of every cut line that holds
# the fixed point stays.
command 14203 GradePiece
  name 23001
  group 8 4 3
  history -2
  step P 2 23010                  # 1: the window's two corners
  step P 1 23011                  # 2: the fixed point
end

# ---- Checks of the graded sizes (group 8, grading type 5). A pick for alignment is
# taken in every size of the working size list, one component a size. Texts 23020 to
# 23031 (names) and 23050 to 23063 (prompts).

# The alignment dialog's mode ("$$14301") chooses the picks: step 3 for a point of
# the size itself, 4 and 5 for a point and a reference point on another layer, 6 and
# 7 for a point and a direction, 8 to 11 for a point and a direction with a reference
# direction on another layer. Each pick is the input of its step, a point at the end
# of an element nearest the click (point mode 2), so that it is found again in
# every size.
command 14301 AlignSizes
  name 23020
  group 8 5 1
  history -2
  step L 14301 0                  # 1: the alignment dialog
  step X 14301 0                  # 2: on to the picks of its mode
  step P 1 23050 mode=2 next=12   # 3 (input 2): the point
  step P 1 23051 mode=2           # 4 (input 3): the point on the layer that moves
  step P 1 23052 mode=2 next=12   # 5 (input 4): the reference point
  step P 1 23050 mode=2           # 6 (input 5): the point
  step P 1 23053 mode=2 next=12   # 7 (input 6): the direction's second point
  step P 1 23051 mode=2           # 8 (input 7): the point on the layer that moves
  step P 1 23053 mode=2           # 9 (input 8): the direction's second point
  step P 1 23052 mode=2           # 10 (input 9): the reference point
  step P 1 23054 mode=2           # 11 (input 10): the reference direction's second point
end

command 14304 AlignSizesByCentres
  name 23021
  group 8 5 2
  history -2
  step E 1 23055                  # 1: an element of the layer
end

command 14305 AddPointOnCurve
  name 23022
  group 8 5 5
  history -2
  step E 1 23056
end

command 14306 DeletePointOnCurve
  name 23023
  group 8 5 6
  history -2
  step P 1 23057
end

command 14308 HideLayersInWindow
  name 23024
  group 8 5 7
  history -2
  step P 2 23058                  # 1: the window's two corners
end

# The move-point information dialog shows the point in every size and writes what
# the user chose ("$$14302_1") with the per-size places or the edited rule records.
# The point is taken in a window: its two corners follow what lies in or across it,
# and the first numbered point before them is the one shown; an empty window, or one
# with no numbered point, asks for the window again.
command 14302 GradePointInformation
  name 23025
  group 8 5 3
  history -2
  step W 2 23059                  # 1: the window round the grade point
  step X 14302 0 alt=1            # 2: the point into "$$14302"; none: the window again
  step L 14302 0                  # 3: the move-point information dialog
end

command 14815 ShowMoveAmounts
  name 23026
  group 8 5 8
  history -2
  step E 100 23060
end

command 14816 DeleteMoveAmounts
  name 23027
  group 8 5 9
  history -2
  step E 100 23061
end

# The label nearest the click and its new texts ("$$14820") from tool dialog 207.
command 14820 ChangeMoveAmount
  name 23028
  group 8 5 10
  history -2
  step P 1 23062                  # 1: near the label
  step X 14820 0                  # 2: the label's texts into "$$14820"
  step L 14820 0                  # 3: the texts edited
end

# The outline links of the layers a window over the base piece touches, in every
# piece: removed, or made for a layer piece without outline lists.
command 14821 RemoveOutlineLinks
  name 23029
  short OLR
  group 8 5 11
  history -2
  step P 2 23063
end

command 14822 LinkOutlineToCopy
  name 23030
  short OLC
  group 8 5 12
  history -2
  step P 2 23063
end

command 14823 LinkTwoOutlines
  name 23031
  short OLT
  group 8 5 13
  history -2
  step P 2 23063
end

# ---- Cut lines (group 8, grading type 2) and element rules (type 3). The amounts come
# from "$$CutLine1"/"$$CutLine2" and the rule from "$$ElementRule", which the key-in bar
# writes at its apply. Texts 22910 to 22923 (names) and 22940 to 22951 (prompts).
command 14101 HorizontalCutLine
  name 22910
  group 8 2 1
  history -2
  step P 20 22940                 # 1: the line's points
end

command 14102 VerticalCutLine
  name 22911
  group 8 2 2
  history -2
  step P 20 22940
end

command 14103 ObliqueCutLine
  name 22912
  group 8 2 3
  history -2
  step P 20 22940
end

# A cut line's points moved one by one (the stored polyline the line takes at the end).
command 14104 MoveCutLinePoint
  name 22924
  group 8 2 4
  history -2
  step E 1 22947                  # 1 (input 0): the cut line
  step X 14104 1                  # 2: its points kept as the script's polyline
  step P 1 22952 alt=6            # 3 (input 2): the point to move, or done
  step P 1 22953                  # 4 (input 3): where it goes
  step X 14104 2 next=3           # 5: the polyline's nearest point moved there
end

# Cut lines mirrored in place about their centre; picked with Ctrl, the originals stay.
command 14111 MirrorCutLines
  name 22925
  group 8 2 10
  history -2
  step E 100 22941 flags=1        # 1 (input 0): the lines
  step X 14111 1                  # 2: their outlines drawn from their centre
  step P 1 22954 flags=3          # 3 (input 2): Ctrl or Shift names the axis
  step X 14111 2                  # 4: mirrored, the result the new lines
end

command 14105 CutLineEndAmounts
  name 22913
  group 8 2 5
  history -2
  step E 100 22941                # 1: the lines, each picked nearer the end of the first amount
  step X 14105 0                  # 2: the key-in bar's two amounts
  step T 1 22942                  # 3: the amounts
end

command 14110 CutAmountAtPlaces
  name 22914
  group 8 2 6
  history -2
  step E 100 22943                # 1: a place on each line
  step X 14110 0
  step T 1 22944
end

command 14106 ChangeCutAmount
  name 22915
  group 8 2 7
  history -2
  step E 1 22945                  # 1: the amount's place
  step X 14106 0                  # 2: measured into the key-in bar, then its amount
  step T 1 22944
end

command 14108 DeleteCutAmount
  name 22916
  group 8 2 8
  history -2
  step E 1 22945
end

command 14109 DeleteCutLineAmounts
  name 22917
  group 8 2 9
  history -2
  step E 1 22947
end

command 14113 DeleteCutLines
  name 22918
  group 8 2 12
  history -2
  step E 100 22941
end

command 14107 DeleteAllCutLines
  name 22919
  group 8 2 13
  history -2
  step A 0 0
end

command 14114 CutAmountOnLines
  name 22920
  group 8 2 14
  history -2
  step E 100 22941                # 1: the lines
  step P 1 22946                  # 2: the one place
  step X 14114 0
  step T 1 22944
end

# The element rule: the key-in bar's variant (mode) and amounts first, then the element
# (input 3), the side (input 4) and up to two reference elements (inputs 5 and 6).
command 14701 ElementRule
  name 22921
  group 8 3 1
  history -2
  step X 14701 1                  # 1: the key-in bar's mode and amounts
  step T 1 22944                  # 2: the amounts typed there
  step A 0 0                      # 3: on to the element
  step E 1 22948                  # 4 (input 3): the element
  step P 1 22949                  # 5 (input 4): the side
  step E 1 22950 alt=8            # 6 (input 5): a reference element, or done
  step E 1 22950 alt=8            # 7 (input 6): a second one, or done
end

command 14705 DeleteElementRules
  name 22922
  group 8 3 5
  history -2
  step E 100 22951
end

command 14706 DeleteAllElementRules
  name 22923
  group 8 3 6
  history -2
  step A 0 0
end

# ---- Reference grading (group 8, grading type 6): grading carried from the pattern of
# the reference window; the piece split information. Texts 22960 to 22967 (names) and
# 22970 to 22975 (prompts). The reference window's buttons start 14802 to 14807.
command 14801 ReferenceWindow
  name 22960
  group 8 6 1
  history -2
end

command 14802 ReferenceCutLines
  name 22961
  group 8 6 2
  history -2
end

command 14803 ReferenceCutLinesOfPiece
  name 22962
  group 8 6 3
  history -2
  step L -14803 0                 # 1: the reference window shown
  step E 1 22970                  # 2 (input 1): an element of the reference's piece
  step A 0 0                      # 3: not used
  step E 1 22971                  # 4 (input 3): an element of this pattern's piece
end

command 14805 ReferencePointRules
  name 22963
  group 8 6 5
  history -2
end

command 14806 ReferencePointRulesOfPiece
  name 22964
  group 8 6 6
  history -2
  step L -14806 0                 # 1: the reference window shown
  step E 1 22970                  # 2 (input 1): an element of the reference's piece
  step A 0 0                      # 3: not used
  step E 1 22971                  # 4 (input 3): an element of this pattern's piece
end

command 14807 ReferencePointGrading
  name 22965
  group 8 6 7
  history -2
  step E 1 22972                  # 1 (input 0): the point to grade
  step A 0 0                      # 2-4: not used
  step A 0 0
  step A 0 0
  step E 1 22973                  # 5 (input 4): its point in the reference
end

# Sub-operation 8 measures every piece on the split layer, 9 the first shown piece
# with one under the click.
command 14811 PieceSplitInformation
  name 22966
  group 8 6 8
  history -2
  step P 1 22974                  # 1 (input 0): the click on the split layer
  step E 100 22975                # 2 (input 1): the split lines
end

command 14812 PieceSplitInformationOfOne
  name 22967
  group 8 6 9
  history -2
  step P 1 22974
  step E 100 22975
end
