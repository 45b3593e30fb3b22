// Linked into every fuzz target. fontconfig keeps a pattern's elements as an offset from the
// pattern rather than a pointer, so the leak check libFuzzer runs between inputs cannot see that
// the patterns of its loaded configuration still hold them, and reports them as lost whenever no
// stale copy of the address happens to lie on the stack. Allocations made inside fontconfig are
// therefore not counted; ours are, and fontconfig frees its own at FcFini.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
