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

# Dart commands of the pattern tool (group 4, first 1, second the construction). The
# dialog writes the dart settings first; the centre lines are picked in the size
# shown and each size takes its own element of the same number. A centre line opens
# the outline element its outer end (else its inner end) lies inside.
command 11206 DartAtCentreLines
  name 22150
  group 4 1 1
  history -2
  step L 11206 0                  # 1: the dart settings
  step A 0 0                      # 2: (not used)
  step D 100 22160                # 3: the dart centre lines
end

command 11250 Dart
  name 22151
  group 4 1 17
  history -2
  step L 11250 0                  # 1: the dart settings (width in the display unit)
  step A 0 0                      # 2, 3: (not used: the centre lines drawn first
  step A 0 0                      #        take two points here)
  step D 100 22160                # 4: the dart centre lines
end

command 11210 DartFoldLine
  name 22152
  group 4 1 3
  history -2
  step D 100 22161                # 1: the dart's two legs
end

command 11249 PivotDart
  name 22153
  group 4 1 16
  history -2
  step P 2 22162                  # 1: the dart's position on the outline, then its apex
  step T 1 22163                  # 2: the width
end
