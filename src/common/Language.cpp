/*
 * Picks the app's language and switches the engine over to it. At launch applyAtLaunch() gathers
 * the possible sources, decide() chooses among them, and apply() rewrites the search paths and
 * reloads the texts. choose() takes the same last step while the app runs, after storing the
 * choice.
 */
#include "common/Language.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/Engine.h"

using namespace eng;

namespace Language {

namespace {

// Holds a supported language at all times, since apply() replaces anything else with Chinese.
std::string active = kChinese;

// The pack's own folders, without any language folder put in front of them.
std::vector<std::string> basePaths() {
    std::vector<std::string> out;
    for (const std::string& p : FileUtils::getInstance()->getSearchPaths()) {
        // An earlier apply() may have added such folders. Left in, they would gain a second "en/"
        // behind them or stay in front after a return to Chinese.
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
        // The language folder goes ahead of its base folder, so its files win and those it lacks
        // still come from the base.
        if (active != kChinese) paths.push_back(withSlash(p) + active + "/");
        paths.push_back(p);
    }
    FileUtils::getInstance()->setSearchPaths(paths);
    // Pictures and texts already read were the other language's.
    TextureCache::getInstance()->removeAllTextures();
    Configuration* table = Configuration::getInstance();
    table->clear();
    // Loaded only after the search paths are set, as they decide which language's file is found.
    table->loadConfigFile("strings.plist");
}

}  // namespace

std::string current() { return active; }

const std::vector<std::string>& all() {
    static const std::vector<std::string> languages = {kChinese, kEnglish};
    return languages;
}

bool isSupported(const std::string& lang) { return std::find(all().begin(), all().end(), lang) != all().end(); }

std::string ofLocale(const std::string& locale) {
    // "en", "en_US.UTF-8", "en@euro"; "C", "POSIX" and every other language are Chinese.
    const std::string code = locale.substr(0, locale.find_first_of("_.@"));
    return code == kEnglish ? kEnglish : kChinese;
}

Choice decide(const Sources& s) {
    Choice c;
    auto listed = [] {
        std::string out;
        for (const std::string& l : all()) out += (out.empty() ? "" : ", ") + l;
        return out;
    };
    // Listed by rank: the command line comes before the variable.
    const std::pair<const std::string*, std::string> named[] = {{&s.commandLine, "--lang"}, {&s.variable, kVariable}};
    for (const auto& [value, where] : named) {
        if (value->empty()) continue;
        if (isSupported(*value)) {
            c.lang = *value;
            return c;
        }
        // Only the first unknown value is reported; the search goes on to the next source.
        if (c.warning.empty())
            c.warning = "unknown language \"" + *value + "\" in " + where + " (there are: " + listed() +
                        "); it is passed over";
    }
    // An unsupported stored value is passed over without a warning.
    if (isSupported(s.stored)) {
        c.lang = s.stored;
        return c;
    }
    // The system's language: the first of its variables that is set, as POSIX reads them.
    for (const std::string* locale : {&s.lcAll, &s.lcMessages, &s.lang})
        if (!locale->empty()) {
            // The first variable set decides alone: LC_ALL=C gives Chinese even when LANG is
            // en_US.
            c.lang = ofLocale(*locale);
            return c;
        }
    c.lang = kChinese;
    return c;
}

void applyAtLaunch() {
    auto env = [](const char* name) {
        const char* v = std::getenv(name);
        // An unset variable becomes empty text, which decide() treats as not given.
        return std::string(v ? v : "");
    };
    Sources s;
    s.commandLine = Application::requestedLanguage();
    s.variable = env(kVariable);
    s.stored = UserDefault::getInstance()->getStringForKey("app_language", "");
    s.lcAll = env("LC_ALL");
    s.lcMessages = env("LC_MESSAGES");
    s.lang = env("LANG");
    const Choice c = decide(s);
    if (!c.warning.empty()) std::fprintf(stderr, "plumtally: %s\n", c.warning.c_str());
    // The result is not stored, so a language from the command line lasts for this run only.
    apply(c.lang);
}

void choose(const std::string& lang) {
    if (!isSupported(lang)) return;
    UserDefault::getInstance()->setStringForKey("app_language", lang);
    apply(lang);
}

// The word is picked at the time of the call, so text already shown must be asked for again after
// a switch.
const char* ownWord(const char* chinese, const char* english) { return current() == kEnglish ? english : chinese; }

}  // namespace Language
