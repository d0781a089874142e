# Two faults a build must stop on: an unknown step letter and a jump outside the
# script. Used by the test data/command_source_error.
command 10001 Broken
  name 20101
  group none
  history 0
  step P 1 20001
  step S 1 20002
  step K 1 20001
  step P 1 20001 next=9
end
