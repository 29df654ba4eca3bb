// A screenshot reduced for comparison: RGB, each pixel the mean of a 4 x 4 block of the
// window's pixels.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class ScreenImage {
public:
    static constexpr int kBlock = 4;

    // A full-size screenshot, reduced; empty when unreadable.
    static ScreenImage reduced(const std::string& path);
    // A stored reduced picture as it is; empty when unreadable.
    static ScreenImage load(const std::string& path);

    bool empty() const { return w_ == 0; }
    int pixelCount() const { return w_ * h_; }
    // One colour everywhere: nothing was drawn (no asset pack).
    bool isBlank() const;
    bool save(const std::string& path) const;

    struct Difference;
    // Against a reference of the same size; every pixel counts as changed when the sizes differ.
    Difference compare(const ScreenImage& reference, int channelTolerance) const;

private:
    int w_ = 0, h_ = 0;
    std::vector<uint8_t> rgb_;
};

struct ScreenImage::Difference {
    int changedPixels = 0;  // pixels with a channel further off than the tolerance
    int largest = 0;        // the largest channel difference anywhere
    ScreenImage image;      // changed pixels red on a faded copy of this picture
};
