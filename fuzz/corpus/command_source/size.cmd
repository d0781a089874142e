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
