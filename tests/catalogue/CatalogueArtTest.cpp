// Every line of the catalogue has what the list and its game show and say, in every
// language, in the built pack: a list picture that draws at a size (a missing one makes
// a zero-sized item, and a tap on its place opens the entry before it), a title in each
// text table, and the entry's own voice lines. A gap is named, entry by entry.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "catalogue/Catalogue.h"
#include "engine/Engine.h"
#include "tests/support/AppFixture.h"
#include "tests/support/ReadFile.h"

namespace fs = std::filesystem;

namespace {

// The names of the pack's voice lines, as the pack's own manifest lists what it built.
std::set<std::string> voicesOfPack(const fs::path& root) {
    const std::string text = readWholeFile(root / "manifest.json");
    std::set<std::string> out;
    for (size_t at = text.find("\"name\": \""); at != std::string::npos; at = text.find("\"name\": \"", at + 1)) {
        const size_t start = at + 9, end = text.find('"', start);
        const size_t next = text.find("\"name\": \"", end);
        const size_t recipe = text.find("\"recipe\": \"voice\"", end);
        if (recipe != std::string::npos && recipe < next) out.insert(text.substr(start, end - start));
    }
    return out;
}

bool drawsAtASize(const fs::path& picture) {
    SDL_Surface* s = IMG_Load(picture.string().c_str());
    const bool ok = s && s->w > 0 && s->h > 0;
    if (s) SDL_FreeSurface(s);
    return ok;
}

struct Language {
    const char* name;
    const char* folder;  // searched before the pack's own files ("" for Chinese)
};
const Language kLanguages[] = {{"Chinese", ""}, {"English", "en/"}};

// What is missing of one entry, one phrase per gap.
std::vector<std::string> gapsOf(const CatalogueEntry& entry, const fs::path& root, const std::set<std::string>& voices) {
    std::vector<std::string> gaps;
    for (const Language& lang : kLanguages) {
        const std::string in = std::string(" in ") + lang.name;
        // List pictures carry the entry's name in words, so each language has its own.
        if (!drawsAtASize(root / (std::string(lang.folder) + entry.icon)))
            gaps.push_back(std::string("the list picture ") + lang.folder + entry.icon + in);
        const eng::PlistValue table = eng::parsePlist(readWholeFile(root / lang.folder / "strings.plist"));
        auto title = table.dict.find(entry.title);
        if (!*entry.title || title == table.dict.end() || title->second.str.empty())
            gaps.push_back(std::string("the title \"") + entry.title + "\"" + in);
    }
    if (entry.voices) {
        int own = 0;
        for (const std::string& v : voices) {
            if (v.rfind(entry.voices, 0) != 0) continue;
            ++own;
            // Each language plays its own recording, or the shared one where the line
            // teaches words of one language to all.
            for (const Language& lang : kLanguages) {
                const fs::path own = root / (std::string(lang.folder) + v);
                const fs::path played = fs::exists(own) ? own : root / v;
                std::error_code ec;
                const auto bytes = fs::file_size(played, ec);
                if (ec || bytes == 0) gaps.push_back("the voice " + v + " in " + lang.name);
            }
        }
        if (own == 0) gaps.push_back(std::string("any voice line named ") + entry.voices + "*");
    }
    return gaps;
}

}  // namespace

class CatalogueArt : public AppFixture {};

TEST_F(CatalogueArt, EveryEntryHasItsPictureTitleAndVoicesInEveryLanguage) {
    startToMenu();
    const fs::path root = eng::FileUtils::getInstance()->getSearchPaths().back();
    const std::set<std::string> voices = voicesOfPack(root);
    ASSERT_GT(voices.size(), 100u) << "no pack's manifest at " << root;
    const auto entries = Catalogue::entries();
    for (size_t i = 0; i < entries.size(); ++i)
        for (const std::string& gap : gapsOf(entries[i], root, voices))
            ADD_FAILURE() << "entry " << i + 1 << " (" << entries[i].game << ") lacks " << gap;
}
