# Commands that work across the sizes of a pattern.

# A curve's shape carried from the current size to the same curve in every other
# size the command applies to: each size's curve keeps its own ends and takes the
# picked curve's course between them. Bracketed as one journal step, so that one
# undo gives every size back; it ends a running command first.
command 10842 CarryCurveToSizes
  name 20106
  group 2 3 21
  history -2
  short CS
  code CRVS
  step E 1 20007                  # the curve whose shape the other sizes take
end

# The same carry, with the curve looked for in every size first: a size that lacks it
# is shown alone, and the curve is picked there before the shape is carried.
command 10841 CarryCurvePicked
  name 21744
  group 2 3 21
  history -2
  step E 1 20007                  # 1: the curve whose shape the other sizes take
  step X 10841 1                  # 2: found, or picked, in every size
end
