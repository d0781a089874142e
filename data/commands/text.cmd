# Texts, the text table and symbols (group 3): the text tool puts texts in at points,
# fitted into a box or on a leader, gives picked texts new settings, replaces or
# deletes texts by their text and refits a text into a box; the text table is placed
# from its file at picked centres or in a box; the mark tool places symbols at points
# or along a line or an element, and gives placed symbols another symbol. Each changes
# every size the command applies to, one undo step for the whole command. The texts'
# settings come from the text dialog ("$$11001", "$$11004", "$$11005"), the table's
# from "$$11010", the symbols' from "$$11109" and "$$11107". Texts 22350 to 22379.

# Step 2 sends the script on by the dialog's mode: 3 at points (shown at the cursor),
# 4 into a box, 5 a leader; a cancelled dialog ends the command.
command 11001 InputText
  name 22350
  group 3 1 1
  history 1
  step L 11001 0                  # 1: the text dialog
  step X 11001 1 next=3 alt=0     # 2: the mode chosen from the record
  step P 1000 22360 next=6        # 3: the points; right click ends
  step P 2 22361 next=6           # 4: the box's two corners
  step P 3 22362                  # 5: the leader's two or three points
end

command 11004 ModifyText
  name 22351
  group 3 1 2
  history 1
  step E 100 22363                # 1: the texts, in the order the dialog lists them
  step L 11004 0                  # 2: their new settings
end

command 11005 ReplaceText
  name 22352
  group 3 1 3
  history 1
  step L 11005 0                  # 1: the text sought, its replacement or delete
end

command 11006 RearrangeText
  name 22353
  group 3 1 4
  history 1
  step E 1 22364                  # 1: the text
  step P 2 22365                  # 2: the box's two corners
end

# The text libraries are edited and saved by their dialog; nothing follows it.
command 11009 TextLibrary
  name 23100
  group none
  history 0
  step L 11009 0                  # 1: the text library dialog
end

# A line type chosen from the library; its dialog keeps the choice in "$$11108" for the
# drawing that follows. Nothing else follows it.
command 11108 LineTypeLibrary
  name 23112
  group none
  history 0
  step L 11108 0                  # 1: the line-type library dialog
end

# The picked elements become a user symbol in the registration dialog, which saves it.
command 11101 RegisterSymbol
  name 23111
  group none
  history 0
  step E 100 23102                # 1: the symbol's elements; right click ends
  step L 11101 0                  # 2: origin, direction and kind, and the save
end

# Step 2: a table laid out by area asks for the box (3), one by height for its
# centres (4), shown at the cursor.
command 11010 TextTable
  name 22354
  group 3 1 6
  history 1
  step L 11010 0                  # 1: the table dialog
  step X 11010 1 next=3 alt=4     # 2: the layout chosen from the record
  step P 2 22366 next=5           # 3: the box's two corners
  step P 1000 22367               # 4: the tables' centres; right click ends
end

# Step 2 goes on by the record's library and placement and whether the symbol turns:
# 3 points; 4 and 5 points and the point they turn toward; 6 two points (a line, or
# the stretched symbol's ends); 7 and 8 a line's ends and the direction point; 9 and
# 10 an element and two points on it; 11 to 13 the same with the direction point.
command 11109 PlaceSymbols
  name 22355
  group 3 2 2
  history 1
  step L 11109 0                  # 1: the symbol dialog
  step X 11109 1                  # 2: the inputs chosen from the record
  step P 1000 22368 next=14       # 3: the points; right click ends
  step P 1000 22368 next=5        # 4: the points
  step P 1 22369 next=14          # 5: the point they turn toward
  step P 2 22370 next=14          # 6: two points
  step P 2 22370 next=8           # 7: two points
  step P 1 22369 next=14          # 8: the point they turn toward
  step E 1 22371 next=10          # 9: the element
  step P 2 22372 next=14          # 10: two points on it
  step E 1 22371 next=12          # 11: the element
  step P 2 22372 next=13          # 12: two points on it
  step P 1 22369 next=14          # 13: the point they turn toward
end

command 11107 ReplaceSymbols
  name 22356
  short RSY
  group 3 2 3
  history 1
  step E 100 22373                # 1: the symbols
  step L 11107 0                  # 2: the symbol they become
end

# A user line type from two picks: the straight line whose length is the repeat and
# whose start is the origin, then the elements of the motif; the registration dialog
# scales and saves it.
command 11103 RegisterLineType
  name 33013
  group none
  history 0
  step E 1 33014                  # 1: the line giving the repeat
  step E 100 33015                # 2: the elements of the line type; right click ends
  step L 11103 0                  # 3: its name and size, and the save
end
