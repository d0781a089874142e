# Undo, redo and clearing the pattern through the controller. The menu items of
# these ids are carried out by the command hub; these records serve a name typed in
# the key-in bar while a command runs, which the controller begins itself: the
# command nests (history mode 0), its group does the work at once (the script has no
# steps), and the running command takes up its input again.

command 10401 Undo
  name 20101
  group 2 1 1              # editing: undo the last journal step of the pattern
  history 0
  short U
  code UNDO
end

command 10402 Redo
  name 20102
  group 2 1 2              # editing: redo the journal step undone last
  history 0
  short RE
  code REDO
end

# The group asks first (text 18041) and clears the symmetry reference with the
# pattern.
command 10416 ClearPattern
  name 20103
  group 2 1 15
  history 0
  code CLRP
end
