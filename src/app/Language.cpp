/*
 * Switches language by rebuilding the file search paths, then dropping and reloading what was read
 * through the old ones. Launch and a parent's choice both end in `apply`, which sets `active`, the
 * value that `current` and `ownWord` answer from.
 */
#include "app/Language.h"

#include <cstdlib>
#include <vector>

#include "engine/Engine.h"

using namespace eng;

namespace Language {

namespace {

std::string active = kChinese;

// The pack's own folders, without any language folder put in front of them.
std::vector<std::string> basePaths() {
    std::vector<std::string> out;
    for (const std::string& p : FileUtils::getInstance()->getSearchPaths()) {
        // Leaving out a folder added by an earlier `apply` keeps repeated switches from stacking
        // them.
        const bool languageFolder = p.size() >= 4 && p.compare(p.size() - 4, 4, "/en/") == 0;
        if (!languageFolder) out.push_back(p);
    }
    return out;
}

std::string withSlash(const std::string& p) { return !p.empty() && p.back() == '/' ? p : p + "/"; }

void apply(const std::string& lang) {
    active = isSupported(lang) ? lang : kChinese;
    std::vector<std::string> paths;
    for (const std::string& p : basePaths()) {
        // The language folder goes first so its files win: in English, "assets" becomes
        // "assets/en/", then "assets".
        if (active != kChinese) paths.push_back(withSlash(p) + active + "/");
        paths.push_back(p);
    }
    FileUtils::getInstance()->setSearchPaths(paths);
    // Pictures and texts already read were the other language's.
    TextureCache::getInstance()->removeAllTextures();
    Configuration* table = Configuration::getInstance();
    table->clear();
    table->loadConfigFile("strings.plist");
}

}  // namespace

std::string current() { return active; }

bool isSupported(const std::string& lang) { return lang == kChinese || lang == kEnglish; }

void applyAtLaunch() {
    const char* asked = std::getenv("PLUMTALLY_LANG");
    // A non-empty variable beats the stored choice and is not saved; "fr" there gives Chinese even
    // when English is stored.
    std::string lang = asked && *asked ? asked : UserDefault::getInstance()->getStringForKey("app_language", kChinese);
    if (!isSupported(lang)) lang = kChinese;
    apply(lang);
}

void choose(const std::string& lang) {
    if (!isSupported(lang)) return;
    UserDefault::getInstance()->setStringForKey("app_language", lang);
    apply(lang);
}

const char* ownWord(const char* chinese, const char* english) { return current() == kEnglish ? english : chinese; }

}  // namespace Language
