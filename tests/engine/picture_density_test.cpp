// The picture sets of a dense screen: which file a name resolves to, and a picture of the
// 2x set keeping its size in points while it is drawn with all its pixels.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/Renderer.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/core/Texture.h"
#include "engine/platform/Headless.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/PictureDensity.h"
#include "engine/testing/DrawableSize.h"
#include "tests/support/WritePng.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

// A w x h PNG whose pixel (x, y) is paint(x, y) as 0xRRGGBBAA.
class PictureDensity : public ::testing::Test {
protected:
    void SetUp() override {
        pack_ = fs::temp_directory_path() / ("plumtally-density-" + std::to_string(::getpid()));
        fs::remove_all(pack_);
        fs::create_directories(pack_);
    }
    void TearDown() override {
        FileUtils::getInstance()->setPictureDensity(1);
        TextureCache::getInstance()->shutdown();
        TextureCache::getInstance()->removeAllTextures();
        fs::remove_all(pack_);
    }
    // The search folders of the game in English (its folder first) or in Chinese.
    void useLanguage(bool english) {
        std::vector<std::string> paths;
        if (english) paths.push_back((pack_ / "en").string());
        paths.push_back(pack_.string());
        FileUtils::getInstance()->setSearchPaths(paths);
    }
    fs::path pack_;
};

}  // namespace

TEST(PictureDensityRules, TheSetIsChosenAbove125PixelsPerPointAndTheScaleComesFromWhereTheFileWasFound) {
    EXPECT_EQ(pictureDensityFor(1.0f), 1);
    EXPECT_EQ(pictureDensityFor(1.25f), 1);
    EXPECT_EQ(pictureDensityFor(1.26f), 2);
    EXPECT_EQ(pictureDensityFor(3.0f), 2);
    EXPECT_EQ(pictureScaleOf("/pack/2x/a.png", "a.png"), 2.0f);
    EXPECT_EQ(pictureScaleOf("/pack/en/2x/a.png", "a.png"), 2.0f);
    EXPECT_EQ(pictureScaleOf("/pack/2x/sub/a.png", "sub/a.png"), 2.0f);
    EXPECT_EQ(pictureScaleOf("/pack/a.png", "a.png"), 1.0f);
    EXPECT_EQ(pictureScaleOf("/pack/sub/2x/a.png", "sub/2x/a.png"), 1.0f);  // asked for by that name
    EXPECT_EQ(pictureScaleOf("/pack/b2x/a.png", "a.png"), 1.0f);
    // Only a 2x-sized window is a dense drawable; other sizes keep meaning points.
    EXPECT_EQ(drawableForWindow(1600, 960).pixelsPerPoint, 2.0f);
    EXPECT_EQ(drawableForWindow(1600, 960).pointsWide, 800);
    EXPECT_EQ(drawableForWindow(1000, 600).pixelsPerPoint, 1.0f);
    EXPECT_EQ(drawableForWindow(1000, 600).pointsWide, 1000);
}

// Language first, then density: an English 1x picture beats the Chinese 2x one.
TEST_F(PictureDensity, ANameIsLookedUpLanguageFirstThenDensity) {
    struct Case {
        const char* present;  // folders holding the file: e=en/2x, E=en, s=2x, S=shared
        bool english;
        int density;
        const char* found;    // folder of the file found ("" = none)
    };
    const Case cases[] = {
        {"eEsS", true, 2, "en/2x"}, {"EsS", true, 2, "en"}, {"sS", true, 2, "2x"}, {"S", true, 2, "."},
        {"e", true, 2, "en/2x"},    {"eEsS", true, 1, "en"}, {"esS", true, 1, "."}, {"s", true, 1, ""},
        {"eEsS", false, 2, "2x"},   {"eES", false, 2, "."},  {"sS", false, 1, "."}, {"", true, 2, ""},
    };
    const std::pair<char, const char*> folders[] = {{'e', "en/2x"}, {'E', "en"}, {'s', "2x"}, {'S', "."}};
    int n = 0;
    for (const Case& c : cases) {
        const std::string name = "pic" + std::to_string(n++) + ".png";
        SCOPED_TRACE(name + " in \"" + c.present + "\"" + (c.english ? " en" : " zh") + " density " +
                     std::to_string(c.density));
        for (auto [key, folder] : folders)
            if (std::string(c.present).find(key) != std::string::npos)
                writePng(pack_ / folder / name, 2, 2, [](int, int) { return 0xffffffffu; });
        useLanguage(c.english);
        FileUtils::getInstance()->setPictureDensity(c.density);
        const std::string path = FileUtils::getInstance()->fullPathForPicture(name);
        const std::string want = *c.found ? (pack_ / c.found / name).lexically_normal().string() : "";
        EXPECT_EQ(path.empty() ? "" : fs::path(path).lexically_normal().string(), want);
        // Files that are not pictures are never looked for in a density folder.
        if (std::string(c.present) == "s") { EXPECT_EQ(FileUtils::getInstance()->fullPathForFilename(name), ""); }
    }
}

// A 10 x 6 point picture whose 2x file has 20 x 12 pixels: on a 2x drawable its sprite is
// 10 x 6 points and every one of its pixels lands on one pixel of the screen.
TEST_F(PictureDensity, A2xPictureKeepsItsPointSizeAndIsDrawnPixelForPixel) {
    auto one = [](int x, int) { return x < 5 ? 0xff0000ffu : 0x0000ffffu; };
    auto two = [](int x, int y) { return (x + y) % 2 ? 0x00ff00ffu : 0xffff00ffu; };  // a checker only 2x can show
    writePng(pack_ / "p.png", 10, 6, one);
    writePng(pack_ / "2x/p.png", 20, 12, two);
    useLanguage(false);
    for (float scale : {1.0f, 2.0f}) {
        SCOPED_TRACE(scale);
        HeadlessBackend backend(40, 24, 0, scale);
        EXPECT_EQ(FileUtils::getInstance()->getPictureDensity(), scale > 1 ? 2 : 1);
        Scene* scene = Scene::create();
        Sprite* s = Sprite::create("p.png");
        ASSERT_NE(s->getTexture(), nullptr);
        s->getTexture()->setAliasTexParameters();
        EXPECT_EQ(s->getTexture()->getContentScale(), scale);
        EXPECT_EQ(s->getContentSize(), Size(10, 6));
        s->setAnchorPoint(Vec2(0, 0));
        s->setPosition(4, 2);
        scene->addChild(s);
        EXPECT_EQ(s->getBoundingBox().size, Size(10, 6));
        Renderer* r = backend.renderer();
        r->clear(Color4B(0, 0, 0, 255));
        scene->visit(r, Director::getInstance()->pointsToPixels(), 255);
        const fs::path shot = pack_ / "shot.png";
        ASSERT_TRUE(r->saveScreenshot(shot.string()));
        SDL_Surface* loaded = IMG_Load(shot.c_str());
        ASSERT_NE(loaded, nullptr);
        SDL_Surface* img = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        ASSERT_EQ(img->w, int(40 * scale));
        const int k = int(scale), px = 4 * k, py = (24 - 2 - 6) * k;  // the picture's top-left pixel
        int wrong = 0;
        for (int y = 0; y < 6 * k; ++y)
            for (int x = 0; x < 10 * k; ++x) {
                const uint8_t* p = static_cast<uint8_t*>(img->pixels) + (py + y) * img->pitch + (px + x) * 4;
                const uint32_t want = k == 2 ? two(x, y) : one(x, y);
                const uint32_t got = uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
                wrong += got != want;
            }
        EXPECT_EQ(wrong, 0);
        SDL_FreeSurface(img);
        scene->cleanup();
        TextureCache::getInstance()->removeAllTextures();
    }
}
