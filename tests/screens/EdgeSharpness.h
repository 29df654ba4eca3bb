// How sharp a screenshot's edges are: the mean squared step between neighbouring pixels'
// brightness. A picture drawn at a screen's own resolution has steps a stretched smaller
// picture smears over two pixels, so at the same size it scores higher.
#pragma once
#include <string>
#include <vector>

struct Brightness {
    int w = 0, h = 0;
    std::vector<float> v;  // row by row, 0 to 255
    bool empty() const { return w == 0; }
};

// The brightness of a PNG screenshot; empty when unreadable.
Brightness brightnessOf(const std::string& path);
// Twice the size, bilinear, as a screen stretches a 1x picture.
Brightness stretchedTwice(const Brightness& b);
double edgeSharpness(const Brightness& b);
