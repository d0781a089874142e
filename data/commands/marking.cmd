# Bands and frames (group 9, first 1): marking geometry stored with the marking
# flags, each a journal step.

command 13001 Band
  name 20741
  group 9 1 1
  history -2
  step E 1 20620                  # 1: the elements the band follows
  step Q 1 20621                  # 2: the band's width
end

command 13002 MarginFrame
  name 20742
  group 9 1 2
  history -2
  step L 13002 0                  # 1: the four margins
  step E 1 20622                  # 2: the element framed
end
