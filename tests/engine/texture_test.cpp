// Texture loading through real PNG files, and pictures drawn by the software renderer.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/Renderer.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Sprite.h"
#include "engine/core/Texture.h"
#include "engine/platform/Headless.h"
#include "engine/storage/FileUtils.h"
#include "tests/support/WritePng.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

// Writes a PNG whose pixels are given row by row as 0xRRGGBBAA.
void writePng(const fs::path& path, int w, int h, const std::vector<uint32_t>& rgba) {
    ::writePng(path, w, h, [&](int x, int y) { return rgba[size_t(y * w + x)]; });
}

// Gives each test its own folder of pictures and an emptied TextureCache. The cache and FileUtils
// are reached through getInstance() and outlive a test, so whatever one test loads or sets must be
// cleared or set anew for the next.
class TextureFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs that run at the same time out of each other's folder.
        dir_ = fs::temp_directory_path() / ("plumtally-tex-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        // The pixel count must be w * h (4 * 2 = 8, and 3 * 3 = 9 below), because the writer
        // indexes the vector with y * w + x.
        writePng(dir_ / "a.png", 4, 2, std::vector<uint32_t>(8, 0xff0000ff));
        writePng(dir_ / "b.png", 3, 3, std::vector<uint32_t>(9, 0x00ff00ff));
        std::ofstream(dir_ / "corrupt.png") << "not a picture";
        // From here on the tests name pictures relative to dir_, as in "a.png".
        FileUtils::getInstance()->setSearchPaths({dir_.string()});
        TextureCache::getInstance()->removeAllTextures();
    }
    void TearDown() override {
        // The cache is shut down and emptied before the files its textures came from are deleted.
        TextureCache::getInstance()->shutdown();
        TextureCache::getInstance()->removeAllTextures();
        fs::remove_all(dir_);
    }
    fs::path dir_;
};

}  // namespace

TEST_F(TextureFiles, AsyncLoadsReportOncePerRequestOnTheMainThreadInOrder) {
    TextureCache* cache = TextureCache::getInstance();
    Texture2D* syncB = cache->addImage("b.png");  // cached before its async request
    ASSERT_NE(syncB, nullptr);

    // What one callback saw: the name it was queued under, its result, and whether it ran on the
    // thread that runs the test.
    struct Report { std::string file; Texture2D* tex; bool onMain; };
    std::vector<Report> reports;
    const auto mainId = std::this_thread::get_id();
    // Three requests for one file, one for a file already cached, one for a missing file and one
    // for a file that does not decode. The checks below rely on these positions: 0, 2 and 5 are
    // a.png, 3 and 4 must fail.
    const std::vector<std::string> files = {"a.png", "b.png", "a.png", "nope.png", "corrupt.png", "a.png"};
    testing::internal::CaptureStderr();
    // The name is copied into the callback, which runs long after its turn of the loop; reports
    // and mainId are captured by reference and must outlive the updates below.
    for (const std::string& f : files)
        cache->addImageAsync(f, [&, f](Texture2D* t) {
            reports.push_back({f, t, std::this_thread::get_id() == mainId});
        });
    // Waiting here ends the background work but must not run callbacks: those are due only from
    // the scheduler updates that follow.
    cache->waitForAsyncIdle();
    EXPECT_TRUE(reports.empty()) << "completions must wait for the main thread";
    for (int i = 0; i < 5; ++i) Director::getInstance()->getScheduler()->update(0.025f);
    // Asks for the missing file a second time, while stderr is still captured, so that a repeated
    // message would be counted below.
    EXPECT_EQ(cache->addImage("nope.png"), nullptr);
    const std::string err = testing::internal::GetCapturedStderr();

    // Stops the test on a wrong count, since the checks below index reports by request.
    ASSERT_EQ(reports.size(), files.size());
    for (size_t i = 0; i < files.size(); ++i) {
        EXPECT_EQ(reports[i].file, files[i]);
        EXPECT_TRUE(reports[i].onMain);
    }
    ASSERT_NE(reports[0].tex, nullptr);
    EXPECT_EQ(reports[0].tex->getPixelsWide(), 4);
    EXPECT_EQ(reports[0].tex->getPixelsHigh(), 2);
    EXPECT_EQ(reports[1].tex, syncB);
    // The same pointer, not merely an equal picture: repeated requests share one texture.
    EXPECT_EQ(reports[2].tex, reports[0].tex);
    EXPECT_EQ(reports[5].tex, reports[0].tex);
    EXPECT_EQ(reports[3].tex, nullptr);
    EXPECT_EQ(reports[4].tex, nullptr);
    // Only a.png and b.png count; the two failures leave no entry behind.
    EXPECT_EQ(cache->getTextureCount(), 2u);

    // Each missing file is reported once, however often it is asked for.
    auto count = [&](const std::string& s) {
        size_t n = 0;
        // Counts occurrences in the text, not lines, so one message naming the file twice would
        // fail too.
        for (size_t p = err.find(s); p != std::string::npos; p = err.find(s, p + 1)) ++n;
        return n;
    };
    EXPECT_EQ(count("nope.png"), 1u);
    EXPECT_EQ(count("corrupt.png"), 1u);
}

TEST_F(TextureFiles, ASynchronousLoadOfAQueuedFileDecodesItOnceAndItsRequestStillReports) {
    // Asked for from the last, right after queueing: the last still wait in the queue (and
    // are claimed), the first are being decoded (and their pixels taken).
    constexpr int kFiles = 24;
    // Adding i carries out of the alpha byte: 0x336699ff + 1 is 0x33669a00. The files thus differ
    // in content, though only their width is checked.
    for (int i = 0; i < kFiles; ++i)
        writePng(dir_ / ("q" + std::to_string(i) + ".png"), 256, 256, std::vector<uint32_t>(256 * 256, 0x336699ffu + i));
    TextureCache* cache = TextureCache::getInstance();
    // The counter keeps running across tests, so only its growth is compared.
    const unsigned long before = cache->getDecodeCount();
    std::vector<Texture2D*> reported(kFiles, nullptr), loaded(kFiles, nullptr);
    for (int i = 0; i < kFiles; ++i)
        cache->addImageAsync("q" + std::to_string(i) + ".png", [&reported, i](Texture2D* t) { reported[i] = t; });
    for (int i = kFiles - 1; i >= 0; --i) loaded[i] = cache->addImage("q" + std::to_string(i) + ".png");
    cache->waitForAsyncIdle();
    for (int i = 0; i < 5; ++i) Director::getInstance()->getScheduler()->update(0.025f);

    // Each file is asked for twice, once queued and once directly. Decoding both times would give
    // up to 48 instead of 24.
    EXPECT_EQ(cache->getDecodeCount() - before, unsigned(kFiles));
    for (int i = 0; i < kFiles; ++i) {
        ASSERT_NE(loaded[i], nullptr) << i;
        EXPECT_EQ(loaded[i]->getPixelsWide(), 256);
        // A callback that never ran leaves null here and fails as well, since loaded[i] is known
        // not to be null.
        EXPECT_EQ(reported[i], loaded[i]) << i;
    }
}

TEST_F(TextureFiles, MissingImageGivesAnEmptySprite) {
    // The output is captured only to keep the expected complaint out of the test log; its text is
    // not checked.
    testing::internal::CaptureStderr();
    Sprite* s = Sprite::create("absent.png");
    testing::internal::GetCapturedStderr();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getTexture(), nullptr);
    EXPECT_EQ(s->getContentSize(), Size::ZERO);
    // The rectangle covers columns 1 and 2 of the 4 x 2 picture, and the sprite takes its size
    // from it, not from the texture.
    Sprite* a = Sprite::create("a.png", Rect(1, 0, 2, 2));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->getContentSize(), Size(2, 2));
}

namespace {

struct Pixel { int r, g, b, a; };

// Needs a surface of four bytes per pixel in the order R, G, B, A, and x and y inside it. Rows are
// stepped by pitch, which may be more than w * 4.
Pixel pixelAt(SDL_Surface* s, int x, int y) {
    const uint8_t* p = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4;
    return {p[0], p[1], p[2], p[3]};
}

// Compares red, green and blue only; the alpha in want is ignored.
void expectPixel(SDL_Surface* s, int x, int y, Pixel want, int tolerance = 3) {
    Pixel got = pixelAt(s, x, y);
    SCOPED_TRACE("pixel " + std::to_string(x) + "," + std::to_string(y));
    EXPECT_NEAR(got.r, want.r, tolerance);
    EXPECT_NEAR(got.g, want.g, tolerance);
    EXPECT_NEAR(got.b, want.b, tolerance);
}

}  // namespace

TEST_F(TextureFiles, ScreenshotRoundTripShowsTransformedAndFadedQuads) {
    HeadlessBackend backend(80, 48, 0);
    std::vector<uint32_t> rgPixels;  // 20 x 10: red left half, green right half
    for (int i = 0; i < 200; ++i) rgPixels.push_back(i % 20 < 10 ? 0xff0000ff : 0x00ff00ff);
    writePng(dir_ / "rg.png", 20, 10, rgPixels);
    writePng(dir_ / "white.png", 1, 1, {0xffffffff});

    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create(Color4B(0, 0, 255, 255)), -1);
    // Red left half, green right half; turned 90 degrees clockwise the red end is on top.
    Sprite* rg = Sprite::create("rg.png");
    rg->getTexture()->setAliasTexParameters();
    // Turned, the 20 x 10 quad covers columns 35 to 45 and rows 14 to 34. Scene y runs upwards and
    // picture rows downwards, so a scene height y is found at row 48 - y.
    rg->setPosition(40, 24);
    rg->setRotation(90);
    scene->addChild(rg);
    Sprite* ghost = Sprite::create("white.png");
    ghost->setPosition(10, 40);
    ghost->setScale(10);
    // White at 128/255 over blue gives about 128 in red and green, while blue stays 255. The one
    // pixel, scaled by 10 around (10, 40), is probed at row 48 - 40 = 8.
    ghost->setOpacity(128);
    scene->addChild(ghost);
    Sprite* flipped = Sprite::create("rg.png");
    flipped->getTexture()->setAliasTexParameters();
    flipped->setPosition(70, 10);
    // The quad shrinks to 10 x 5 around column 70, so columns 66 and 74 fall in different halves.
    flipped->setScale(-0.5f, 0.5f);  // mirrored: green now on the left
    scene->addChild(flipped);

    Renderer* r = backend.renderer();
    r->clear(Color4B(0, 0, 0, 255));
    scene->visit(r, AffineTransform::IDENTITY, 255);
    const fs::path shot = dir_ / "shot.png";
    ASSERT_TRUE(r->saveScreenshot(shot.string()));

    SDL_Surface* loaded = IMG_Load(shot.c_str());
    ASSERT_NE(loaded, nullptr);
    // Converted because pixelAt relies on this byte order, whatever format the PNG was loaded in.
    SDL_Surface* img = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_EQ(img->w, 80);
    ASSERT_EQ(img->h, 48);
    expectPixel(img, 2, 46, {0, 0, 255, 255});      // background
    expectPixel(img, 40, 17, {255, 0, 0, 255});     // rotated: red above the centre
    expectPixel(img, 40, 31, {0, 255, 0, 255});     // green below it
    expectPixel(img, 30, 24, {0, 0, 255, 255});     // the quad is 10 wide now, not 20
    expectPixel(img, 10, 8, {128, 128, 255, 255}, 4);  // half-transparent white over blue
    expectPixel(img, 66, 38, {0, 255, 0, 255});     // mirrored sprite, left half
    expectPixel(img, 74, 38, {255, 0, 0, 255});
    SDL_FreeSurface(img);

    EXPECT_FALSE(r->saveScreenshot((dir_ / "no-such-dir" / "x.png").string()));
}

TEST_F(TextureFiles, HalfTurnedCardWithItsFaceFlippedBackMatchesThePlainImage) {
    HeadlessBackend backend(200, 100, 0);
    std::vector<uint32_t> pixels;  // 40 x 20: red left half, green right half
    for (int i = 0; i < 800; ++i) pixels.push_back(i % 40 < 20 ? 0xff0000ff : 0x00ff00ff);
    writePng(dir_ / "card.png", 40, 20, pixels);
    Scene* scene = Scene::create();
    Sprite* plain = Sprite::create("card.png");
    plain->setPosition(30, 50);
    scene->addChild(plain);
    Sprite* turned = Sprite::create("card.png");
    turned->setPosition(90, 50);
    // The half turn and the flip each mirror the picture, so together they must cancel out.
    turned->setRotationSkewY(180);  // the card turn: a mirror image about the vertical axis
    turned->setFlippedX(true);      // the face drawn mirrored reads the right way again
    scene->addChild(turned);
    Renderer* r = backend.renderer();
    r->clear(Color4B(0, 0, 0, 255));
    scene->visit(r, AffineTransform::IDENTITY, 255);
    const fs::path shot = dir_ / "cards.png";
    ASSERT_TRUE(r->saveScreenshot(shot.string()));
    SDL_Surface* loaded = IMG_Load(shot.c_str());
    ASSERT_NE(loaded, nullptr);
    SDL_Surface* img = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    int differing = 0;
    // The 50 x 40 window is larger than the 40 x 20 card, leaving 5 columns and 10 rows of
    // background on each side, so a card shifted by a single pixel is noticed too.
    for (int y = 30; y < 70; ++y)
        for (int x = -25; x < 25; ++x) {
            Pixel a = pixelAt(img, 30 + x, y), b = pixelAt(img, 90 + x, y);
            // Adds one for each pixel that differs in any colour channel; no tolerance is allowed.
            differing += a.r != b.r || a.g != b.g || a.b != b.b;
        }
    SDL_FreeSurface(img);
    EXPECT_EQ(differing, 0);
}
