# View commands that run as scripts of the controller. The zoom tools of the views
# (zoom window by two clicks, zoom out, whole pattern, pan) are the views' own and
# need no script.

# The repeating zoom window at a typed scale: the main frame takes the completed
# script (a point and a scale), shows the window that starts at the point at that
# scale, and the script starts again at its first step. A right click before the
# point ends it. It nests inside a running command and leaves no history.
command 12114 ZoomWindowAtScale
  name 20104
  group none
  history 0
  restart 1
  short ZS
  code ZMWS
  step P 1 20001           # the window's lower left corner
  step S 1 20002           # the scale; 1 shows the pattern at full size
end

# The pattern view's own zoom commands, by name in the key-in bar: the script has no
# steps, and the command reaches the active view as its menu command does.
command 12101 ZoomWindow
  name 20131
  group none
  history 0
  short Z
  code ZMWN
end

command 12102 ZoomOut
  name 20132
  group none
  history 0
  short ZO
  code ZMOT
end

command 12111 Redraw
  name 20133
  group none
  history 0
  short RD
  code RDRW
end

command 12112 ZoomAll
  name 20134
  group none
  history 0
  short ZA
  code ZMAL
end

command 12113 PreviousView
  name 20135
  group none
  history 0
  short ZP
  code ZMPV
end
