// The headers every test source reads, parsed once: the test programs compile with
// the precompiled header of this program (see vk_add_test_binary), which is built
// as they are, an executable, so that the header's code model matches theirs.
int main() { return 0; }
