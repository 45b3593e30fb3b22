#pragma once
// A figure's silhouette on the screen: the box of the pixels where a frame drawn with it and one
// drawn with it shrunk to a point differ.
#include <algorithm>
#include <cstdint>
#include <vector>

struct Silhouette {
    int left = 640, right = -1, top = 480, bottom = -1;
    int Wide() const { return right - left + 1; }
    int Tall() const { return bottom - top + 1; }
    bool Drawn() const { return right >= left; }
};

// The box of the pixels where two 640 x 480 pictures differ.
inline Silhouette Difference(const std::vector<uint16_t>& a, const std::vector<uint16_t>& b) {
    Silhouette box;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            if (a[size_t(y) * 640 + x] == b[size_t(y) * 640 + x]) continue;
            box.left = std::min(box.left, x), box.right = std::max(box.right, x);
            box.top = std::min(box.top, y), box.bottom = std::max(box.bottom, y);
        }
    return box;
}
