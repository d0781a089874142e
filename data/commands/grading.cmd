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
