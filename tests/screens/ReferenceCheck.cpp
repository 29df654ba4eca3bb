#include "ReferenceCheck.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace fs = std::filesystem;

bool updatingReferences() {
    const char* v = std::getenv("PLUMTALLY_UPDATE_SCREENSHOTS");
    return v && *v && std::string(v) != "0";
}

std::string checkAgainstReference(const ScreenImage& now, const std::string& referencePath, int channelTolerance,
                                  int changedPixelBudget, const std::string& shownAs) {
    const fs::path ref = referencePath;
    ScreenImage expected = ScreenImage::load(ref.string());
    const ScreenImage::Difference diff = now.compare(expected, channelTolerance);
    const bool changed = expected.empty() || diff.changedPixels > changedPixelBudget;
    if (updatingReferences()) {
        // Only a screen that fails its compare is written again. The drawing code moves
        // edges by a level or two now and then (a new resampling path, a font change),
        // and the stored picture of a screen nobody touched must keep its bytes through
        // that, or every update rewrites every picture.
        if (!changed) return "";
        fs::create_directories(ref.parent_path());
        return now.save(ref.string()) ? "" : "cannot write " + ref.string();
    }
    const char* howToUpdate =
        "\nIf the new look is intended, refresh the references with `make update-screenshots` and commit them.";
    std::ostringstream why;
    if (expected.empty()) {
        why << "no reference picture " << ref << howToUpdate;
        return why.str();
    }
    if (!changed) return "";
    // Both pictures beside the build, for a look with the image viewer.
    const fs::path out = fs::current_path() / "screen-looks";
    fs::create_directories(out);
    now.save((out / (shownAs + ".actual.png")).string());
    diff.image.save((out / (shownAs + ".diff.png")).string());
    why << shownAs << ": " << diff.changedPixels << " of " << now.pixelCount() << " reduced pixels differ from " << ref
        << " by more than " << channelTolerance << " (largest " << diff.largest
        << "); the picture and a map of the changes are in " << out << howToUpdate;
    return why.str();
}
