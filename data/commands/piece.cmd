# Piece commands: the seam allowance. Its steps hand the outline and the widths to
# the piece tool, which keeps them as the piece's working seam state and previews the
# seam outline; nothing goes into the pattern until the piece's seam definitions are
# made. A step that takes several elements ends with the right button.

command 11801 SeamAllowance
  name 21481
  group none
  history 0
  history-kind 1
  step D 100 21482                # 1: the outline's edges
  step X 11801 1                  # 2: chained into one outline, the default width applied
  step P 100 21483                # 3: points on the edges that get widths of their own
  step Q 1 21484                  # 4: their widths, "start/end" or one for both
  step X 11801 2                  # 5: the widths applied
end
