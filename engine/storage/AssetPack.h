// Finding the asset pack at run time and telling a missing or broken pack apart from a
// pack with a few files missing. No build folder is compiled into the program, so an
// installed or copied program finds its pack from where it is.
#pragma once
#include <string>
#include <vector>

namespace eng {

struct AssetPackLocation {
    std::string folder;               // the chosen folder; empty when none was found
    std::vector<std::string> tried;   // every folder looked at, in order
    bool named = false;               // the command line or the variable named the folder
    bool installed = false;           // the program runs from no source checkout
};

// In order: `commandLine` (--assets), then the environment variable `variable` (either
// one, when given, is the only folder tried), then ../share/<program> beside the program (the app's name),
// then build/assets of the source tree the program was built in, when it runs from a
// checkout.
AssetPackLocation locateAssetPack(const std::string& commandLine, const std::string& variable);

struct AssetPackCheck {
    bool usable = false;
    int listed = 0;             // files the pack's list names
    int missing = 0;            // of those, files that are not there
    std::string problem;        // why the pack is unusable
};

// A pack is its folder with the list of its files (manifest.tsv) and the text table; a
// few missing files leave it usable (each is a log line when first wanted).
AssetPackCheck checkAssetPack(const std::string& folder);

// The lines a person reads when no usable pack was found: where the program looked and
// what to do. From a checkout that is building the pack; an installed program whose own
// pack is gone is a damaged installation of the package `package`, to be reinstalled.
std::string assetPackError(const AssetPackLocation& where, const AssetPackCheck& check, const std::string& package,
                           const std::string& variable);

}  // namespace eng
