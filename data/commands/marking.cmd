# Bands and frames (group 9, first 1): marking geometry stored with the marking
# flags, each a journal step.

command 13001 Band
  name 20741
  short BND
  group 9 1 1
  history -2
  step E 1 20620                  # 1: the elements the band follows
  step Q 1 20621                  # 2: the band's width
end

command 13002 MarginFrame
  name 20742
  short MFR
  group 9 1 2
  history -2
  step L 13002 0                  # 1: the four margins
  step E 1 20622                  # 2: the element framed
end

# The placed copy: the picked elements copied into the special piece 999 with their
# box centre at the last click. Before it, a drag at step 4 turns the copy (the view
# keeps the angle in the command's record), and Shift or Ctrl there flips it
# left-right or up-down (step 3, which comes back to step 4); a right click at step 4
# places the copy as it is.
command 13003 PlacedCopy
  name 20743
  short PCY
  group 9 1 3
  history -2
  step D 100 20623                # 1: the elements copied; a right click ends the picking
  step X 13003 1                  # 2: no flip and no turn yet; on to step 4
  step X 13003 2                  # 3: the flip Shift or Ctrl asked for; back to step 4
  step P 1 20624 flags=3 keys=303 next=6 alt=6  # 4: the turn, dragged
  step A 0 0                      # 5: not used
  step P 1 20625                  # 6: where the copy's centre goes
end
