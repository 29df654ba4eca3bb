// Render textures: nodes drawn at their own position, a real PNG written to the
// writable folder with a main-thread report, clearing, and showing the texture.
#include <filesystem>

#include "UiTestSupport.h"
#include "engine/storage/FileUtils.h"

using namespace eng;

namespace {

class RenderTextureTest : public uitest::UiTest {
protected:
    uitest::Rgba pixel(SDL_Surface* s, int x, int yFromTop) {
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
        const auto* p = static_cast<uint8_t*>(rgba->pixels) + yFromTop * rgba->pitch + x * 4;
        uitest::Rgba c{p[0], p[1], p[2], p[3]};
        SDL_FreeSurface(rgba);
        return c;
    }
};

TEST_F(RenderTextureTest, SavedPngHoldsTheDrawnPixelsAndReportsOnTheMainThreadLater) {
    RenderTexture* rt = RenderTexture::create(64, 32);
    ASSERT_NE(rt, nullptr);
    layer()->addChild(rt);
    Sprite* dot = Sprite::create(makeImage("dot.png", 8, 8, uitest::kRed));
    dot->setAnchorPoint(Vec2(0, 0));
    dot->setPosition(Vec2(10, 5));  // from the texture's bottom-left corner
    rt->begin();
    rt->drawNode(dot);
    rt->end();

    std::vector<std::pair<std::string, bool>> reports;
    EXPECT_TRUE(rt->saveToFile("canvas.png", [&](const std::string& path, bool ok) { reports.push_back({path, ok}); }));
    rt->clear(0, 0, 0, 0);  // right after saving, as the writing scene does
    EXPECT_TRUE(reports.empty());
    driver().frame();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].first, FileUtils::getInstance()->getWritablePath() + "canvas.png");
    EXPECT_TRUE(reports[0].second);

    SDL_Surface* png = IMG_Load(reports[0].first.c_str());
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(png->w, 64);
    EXPECT_EQ(png->h, 32);
    EXPECT_EQ(pixel(png, 12, 32 - 1 - 7), uitest::kRed);   // inside the dot
    EXPECT_EQ(pixel(png, 9, 32 - 1 - 7), uitest::kClear);  // just left of it
    EXPECT_EQ(pixel(png, 12, 32 - 1 - 13), uitest::kClear);  // just above it
    SDL_FreeSurface(png);
    // The clear after the save emptied the texture, not the file.
    const auto now = rt->readPixels();
    EXPECT_TRUE(std::all_of(now.begin(), now.end(), [](uint8_t v) { return v == 0; }));
}

TEST_F(RenderTextureTest, FailedWriteStillReportsTheFullPath) {
    RenderTexture* rt = RenderTexture::create(16, 16);
    std::vector<std::pair<std::string, bool>> reports;
    EXPECT_FALSE(rt->saveToFile("missing_folder/x.png", [&](const std::string& p, bool ok) { reports.push_back({p, ok}); }));
    driver().frame();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].first, FileUtils::getInstance()->getWritablePath() + "missing_folder/x.png");
    EXPECT_FALSE(reports[0].second);
    EXPECT_FALSE(std::filesystem::exists(reports[0].first));
}

TEST_F(RenderTextureTest, ShownAsASpriteCentredOnItsPosition) {
    // A window-sized canvas at the window centre covers the window exactly.
    RenderTexture* canvas = RenderTexture::create(800, 480);
    canvas->setPosition(Vec2(400, 240));
    layer()->addChild(canvas);
    Sprite* dot = Sprite::create(makeImage("dot.png", 10, 10, uitest::kGreen));
    dot->setPosition(Vec2(600, 100));
    canvas->drawNode(dot);
    canvas->drawNode(dot);  // drawing twice is fine: each draw stamps
    auto pic = draw(layer());
    EXPECT_EQ(pic.at(600, 100), uitest::kGreen);
    EXPECT_EQ(pic.at(620, 100), uitest::kClear);
    EXPECT_EQ(canvas->getBoundingBox().origin, Vec2(0, 0));
    canvas->clear(0, 0, 0, 0);
    pic = draw(layer());
    EXPECT_EQ(pic.at(600, 100), uitest::kClear);
}

}  // namespace
