#include "support/ResidentMemory.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

// Read without the heap: sampled every frame, an allocating reader would itself fill the
// sanitizer's quarantine and be counted as growth.
size_t ResidentBytes() {
    int fd = open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return 0;
    char text[128];
    ssize_t n = read(fd, text, sizeof text - 1);
    close(fd);
    if (n <= 0) return 0;
    text[n] = 0;
    unsigned long total = 0, resident = 0;
    if (std::sscanf(text, "%lu %lu", &total, &resident) != 2) return 0;
    return size_t(resident) * size_t(sysconf(_SC_PAGESIZE));
}
