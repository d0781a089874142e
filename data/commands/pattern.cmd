# Notch commands of the pattern tool (group 6, first 1, second the kind). Each
# places, changes or deletes notches in every size the command applies to; a notch
# is an element of its own standing on the outline element it marks. The dialogs
# come first where a command has one, so its record is there when the tool reads
# it. A step that takes several elements ends with the right button.

command 11601 ElementNotches
  name 21901
  group 6 1 1
  history -2
  step D 100 21911                # 1: the outline elements, in path order
  step P 1 21912                  # 2: a point on the side the notches point to
  step L 11601 0                  # 3: the marks and the distances
end

command 11603 SleeveNotches
  name 21902
  group 6 1 3
  history -2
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
  history -2
  step D 1 21917                  # 1: the outline element
  step P 1 21912                  # 2: a point on the side the notch points to
  step P 1 21918                  # 3: where the notch goes
  step L 11611 0                  # 4: the marks
end

command 11804 CutNotch
  name 21904
  group 6 1 4
  history -2
  step D 100 21919                # 1: the corners: each outline element near its end at the corner
  step L 11804 0                  # 2: the cut-line mark
end

command 11805 ElementCutNotch
  name 21905
  group 6 1 5
  history -2
  step D 100 21920                # 1: the elements that cross the outline
  step D 1 21917                  # 2: the outline element
  step L 11805 0                  # 3: the marks
end

command 11604 ModifyNotches
  name 21906
  group 6 1 6
  history -2
  step D 1 21921                  # 1: the outline element the notches stand on, near the end they are measured from
  step X 11604 0                  # 2: the dialog's record filled from those notches
  step L 11604 0                  # 3: the marks and the distances
end

command 11608 ReplaceNotchMarks
  name 21907
  group 6 1 7
  history -2
  step D 100 21922                # 1: the notches
  step L 11608 0                  # 2: the marks
end

command 11610 DeleteNotches
  name 21908
  group 6 1 8
  history -2
  step D 100 21922                # 1: the notches
end

# Collar and sleeve conversion (group 4, first 1, types 19 and 20). The picks come
# first so that the dialog's preview can draft from them; the dialog's record is read
# by the tool ("$$11281", "$$11282") and its step fills the fourth input, which the
# tool does not use. Both draft in every size the command applies to. Texts 22600 to
# 22607.
command 11281 Collar
  name 22600
  group 4 1 19
  history -2
  step D 1 22602                  # 1: the shoulder line, drawn from the side neck point
  step D 1 22603                  # 2: the centre-front line
  step P 1 22604                  # 3: the level point the break point is measured from
  step L 11281 0                  # 4: the collar's measures and its lapel
end

command 11282 ConvertSleeve
  name 22601
  group 4 1 20
  history -2
  step D 1 22605                  # 1: the first half of the sleeve cap
  step D 1 22606                  # 2: the second half, meeting the first at the cap top
  step P 1 22607                  # 3: where the new sleeve's cap top goes
  step L 11282 0                  # 4: the sleeve's measures
end
