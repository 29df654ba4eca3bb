// Which of the pack's picture sets a screen uses, and where a picture name is looked up.
//
// Every picture exists at 1x (one pixel per point of the 800 x 480 design space) and, in a
// "2x" folder beside it, at twice the pixels. A screen with more than 1.25 pixels per point
// uses the 2x set. A name is looked up language first, then density: for each search
// folder (the language's folder before the shared one) its 2x folder, then the folder
// itself; so the English 1x picture beats the Chinese 2x one, whose words are wrong.
#pragma once
#include <string>
#include <vector>

namespace eng {

constexpr const char* kDenseFolder = "2x/";
constexpr float kDenseAbove = 1.25f;

// 2 above kDenseAbove pixels per point, else 1.
int pictureDensityFor(float pixelsPerPoint);

// The files to try for `name`, in order, given search folders that end with '/'.
std::vector<std::string> pictureCandidates(const std::vector<std::string>& searchPaths, const std::string& name,
                                           int density);

// Pixels per point of the file `path` found for the picture `name`: 2 when it was found in
// a density folder (the path ends with "2x/" and the name), else 1.
float pictureScaleOf(const std::string& path, const std::string& name);

}  // namespace eng
