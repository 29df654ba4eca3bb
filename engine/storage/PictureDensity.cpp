/*
 * Chooses the picture set for a screen, lists the paths to try for a picture name, and reads the
 * scale of a found picture back from its path.
 */
#include "engine/storage/PictureDensity.h"

namespace eng {

int pictureDensityFor(float pixelsPerPoint) { return pixelsPerPoint > kDenseAbove ? 2 : 1; }

std::vector<std::string> pictureCandidates(const std::vector<std::string>& searchPaths, const std::string& name,
                                           int density) {
    std::vector<std::string> out;
    out.reserve(searchPaths.size() * 2);
    for (const std::string& dir : searchPaths) {
        if (density >= 2) out.push_back(dir + kDenseFolder + name);
        out.push_back(dir + name);
    }
    return out;
}

float pictureScaleOf(const std::string& path, const std::string& name) {
    const std::string tail = kDenseFolder + name;
    if (name.empty() || path.size() < tail.size() || path.compare(path.size() - tail.size(), tail.size(), tail) != 0)
        return 1;
    // The folder name must match whole: "en/2x/a.png" gives 2, while "en/12x/a.png" has the same
    // tail but gives 1.
    return path.size() == tail.size() || path[path.size() - tail.size() - 1] == '/' ? 2.0f : 1.0f;
}

}  // namespace eng
