// Shared helpers of the game tests: an app started to the menu, a game scene shown
// directly, and the sounds started since the last look.
#pragma once
#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "engine/storage/FileUtils.h"
#include "tests/support/AppFixture.h"

class GameTest : public AppFixture {
protected:
    // Names of the effects started since the last call ("ef_btn.mp3", ...).
    std::vector<std::string> effects() {
        std::vector<std::string> out;
        for (const eng::LoggedEvent& e : driver().takeLog())
            if (e.category == "effect" && e.what.rfind("play ", 0) == 0) out.push_back(e.what.substr(5));
        return out;
    }
    static bool contains(const std::vector<std::string>& list, const std::string& item) {
        return std::find(list.begin(), list.end(), item) != list.end();
    }
    // Every game test starts from a running app at the menu.
    void SetUp() override { startToMenu(); }
    // A map the test writes (`file`, e.g. "game7_gate1.tmx") takes the place of the shipped
    // one of that name; the search paths come back when the test ends.
    void useMap(const std::string& file, const std::string& xml) {
        const std::string dir = driver().dataDir() + "/maps/";
        eng::FileUtils* fu = eng::FileUtils::getInstance();
        if (savedPaths_.empty()) {
            savedPaths_ = fu->getSearchPaths();
            fu->createDirectory(dir);
            fu->addSearchPath(dir, true);
        }
        std::ofstream(dir + file) << xml;
    }
    void TearDown() override {
        if (!savedPaths_.empty()) eng::FileUtils::getInstance()->setSearchPaths(savedPaths_);
    }
    // Shows `scene` at once, without a transition; the log starts empty.
    template <class T>
    T* open(eng::Scene* scene) {
        if (!show(scene)) return nullptr;
        driver().takeLog();
        return layer<T>();
    }

private:
    std::vector<std::string> savedPaths_;
};
