#pragma once
// The test process's resident memory, for tests that bound what a hostile peer can make it hold.
#include <cstddef>

size_t ResidentBytes();   // 0 when the system does not say
