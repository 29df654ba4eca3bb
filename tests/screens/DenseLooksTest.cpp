// A few screens on a 2x drawable (1600 x 960 pixels for the 800 x 480 game): each against
// a stored reference of its own, every picture and label drawn from the 2x pixels (a
// missing 2x picture falls back to the 1x one and is caught), and the edges sharper than
// the 1x picture of the same screen stretched to that size.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "EdgeSharpness.h"
#include "Looks.h"
#include "ReferenceCheck.h"
#include "ScreenImage.h"
#include "app/AppDelegate.h"
#include "catalogue/GateSence.h"
#include "engine/core/Director.h"
#include "engine/core/Label.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/core/Texture.h"
#include "engine/storage/UserDefault.h"
#include "engine/testing/Driver.h"
#include "engine/ui/Widget.h"
#include "report/ParentReportSence.h"

namespace fs = std::filesystem;

namespace {

// As for the 1x references: a channel may move this far, this many reduced pixels may
// change (the reduced 2x picture has four times as many).
constexpr int kChannelTolerance = 24;
constexpr int kChangedPixelBudget = 160;
// The 2x picture's edges must be at least this much sharper than the stretched 1x one.
// Drawn from the 2x pictures these screens score 2.7 to 3.1 times as high; with the 1x
// pictures stretched and only the labels sharp, 1.3 to 2.7.
constexpr double kSharperBy = 2.3;

// The shared screens; the games' rows are in their own folders (Looks.h).
const DenseLook kDenseLooks[] = {
    {"menu", nullptr},
    {"gamelist", [] { return GateSence::createScene(1); }},
    {"parent_report", [] { return ParentReportSence::createScene(); }},
};

// The app in a window of w x h, brought to the look's screen and settled.
class AppRun {
public:
    AppRun(int w, int h, const DenseLook& look) {
        eng::DriverOptions opt;
        opt.width = w;
        opt.height = h;
        driver_ = std::make_unique<eng::Driver>(opt, [] { return std::make_unique<AppDelegate>(); });
        driver_->start();
        eng::UserDefault::getInstance()->setIntegerForKey("appUseTime_new", 1);  // consent given before
        auto onMenu = [&] { return driver_->screenName() == "MenuSence" && !eng::Director::getInstance()->isInTransition(); };
        driver_->runUntil(onMenu, 10);
        ready_ = onMenu();
        if (ready_ && look.scene) {
            eng::Scene* scene = look.scene();
            eng::Director::getInstance()->replaceScene(scene);
            driver_->runUntil([&] { return driver_->runningScene() == scene; }, 5);
            ready_ = driver_->runningScene() == scene;
        }
        driver_->advance(look.scene ? 2.0 : 4.0);
    }
    bool ready() const { return ready_; }
    eng::Driver& driver() { return *driver_; }
    std::string shot(const std::string& name) {
        const std::string path = (fs::path(driver_->dataDir()) / name).string();
        return driver_->saveScreenshot(path) ? path : "";
    }

private:
    std::unique_ptr<eng::Driver> driver_;
    bool ready_ = false;
};

// Textures of pictures and labels shown with fewer than two pixels per point.
void collectCoarse(eng::Node* node, std::vector<std::string>& out) {
    if (!node || !node->isVisible()) return;
    eng::Texture2D* t = nullptr;
    if (auto* label = dynamic_cast<eng::Label*>(node))
        t = label->getTexture();
    else if (auto* sprite = dynamic_cast<eng::Sprite*>(node))
        t = sprite->getTexture();
    else if (auto* image = dynamic_cast<eng::ui::Scale9Image*>(node))
        t = image->getTexture();
    if (t && t->getContentScale() < 2) {
        const std::string& key = t->getKey();
        // Render textures (drawn at run time, not from the pack) keep one pixel a point.
        if (key.size() > 4 && key.compare(key.size() - 4, 4, ".png") == 0) out.push_back(key);
        if (key.rfind("label#", 0) == 0) out.push_back("a label");
    }
    for (eng::Node* child : node->getChildren()) collectCoarse(child, out);
}

fs::path referencePath(const DenseLook& look) {
    return fs::path(PLUMTALLY_SOURCE_DIR) / look.folder / "2x" / (std::string(look.name) + ".png");
}

class DenseLooks : public ::testing::TestWithParam<DenseLook> {};

TEST_P(DenseLooks, MatchesItsReferenceWithEveryPictureAtTwoPixelsAPoint) {
    const DenseLook& look = GetParam();
    AppRun run(1600, 960, look);
    ASSERT_TRUE(run.ready()) << "still on " << run.driver().screenName();
    EXPECT_EQ(eng::Director::getInstance()->getWinSize().width, 800);  // the game keeps its points
    const std::string shot = run.shot("dense.png");
    ASSERT_FALSE(shot.empty());
    ScreenImage now = ScreenImage::reduced(shot);
    ASSERT_FALSE(now.empty());
    if (now.isBlank()) GTEST_SKIP() << "asset pack not built (make assets)";

    std::vector<std::string> coarse;
    collectCoarse(run.driver().runningScene(), coarse);
    for (const std::string& name : coarse) ADD_FAILURE() << look.name << ": " << name << " is drawn from its 1x pixels";

    const std::string problem = checkAgainstReference(now, referencePath(look).string(), kChannelTolerance,
                                                      kChangedPixelBudget, std::string("2x_") + look.name);
    if (!problem.empty()) ADD_FAILURE() << problem;
}

TEST_P(DenseLooks, EdgesAreSharperThanThe1xPictureStretched) {
    const DenseLook& look = GetParam();
    Brightness dense, stretched;
    {
        AppRun run(1600, 960, look);
        ASSERT_TRUE(run.ready());
        dense = brightnessOf(run.shot("dense.png"));
    }
    {
        AppRun run(800, 480, look);
        ASSERT_TRUE(run.ready());
        stretched = stretchedTwice(brightnessOf(run.shot("plain.png")));
    }
    ASSERT_EQ(dense.w, 1600);
    ASSERT_EQ(stretched.w, 1600);
    const double sharp = edgeSharpness(dense), soft = edgeSharpness(stretched);
    if (soft == 0) GTEST_SKIP() << "asset pack not built (make assets)";
    // PLUMTALLY_SHOTS_DIR=DIR prints the figures, to follow them over changes.
    if (const char* dir = std::getenv("PLUMTALLY_SHOTS_DIR"); dir && *dir)
        std::printf("%s: edge sharpness %.1f at 2x, %.1f stretched from 1x\n", look.name, sharp, soft);
    EXPECT_GT(sharp, soft * kSharperBy) << look.name << ": the 2x picture is hardly sharper than the 1x one stretched";
}

INSTANTIATE_TEST_SUITE_P(DenseScreens, DenseLooks, ::testing::ValuesIn(allDenseLooks()),
                         [](const ::testing::TestParamInfo<DenseLook>& info) { return std::string(info.param.name); });

}  // namespace

const std::vector<DenseLook>& allDenseLooks() {
    static const std::vector<DenseLook> rows = [] {
        std::vector<DenseLook> out(std::begin(kDenseLooks), std::end(kDenseLooks));
        std::vector<DenseLook> games = gameDenseLookRows();
        std::sort(games.begin(), games.end(),
                  [](const DenseLook& a, const DenseLook& b) { return std::string(a.name) < std::string(b.name); });
        out.insert(out.end(), games.begin(), games.end());
        return out;
    }();
    return rows;
}
