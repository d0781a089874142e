# Part files (group 6, first 6): picked elements of the base size saved as a part
# (".pbu"), and a part pasted into every size, fitted into a box or centred on a
# point. The pastes are recorded in the construction history, so that each size
# gets its own placement.

command 12701 PartRegister
  name 20712
  group 6 6 1
  history 0
  step E 1 20610                  # the elements; a file dialog asks for the name
end

command 12702 PartPaste
  name 20713
  short PP
  group 6 6 2
  history 1
  step L 12702 0                  # 1: the part file and how it is combined
  step P 2 20611                  # 2: the box the part is fitted into
end

# The dialog's placement mode: 0 a box (step 3), else a centre point (step 4).
command 12703 PartPastePlaced
  name 20714
  group 6 6 3
  history 1
  step L 12703 0                  # 1: the part file, how it is combined and placed
  step X 12703 1                  # 2: branch by the placement mode
  step P 2 20611 next=5           # 3: the box the part is fitted into
  step P 1 20612 next=5           # 4: the point the part is centred on
end
