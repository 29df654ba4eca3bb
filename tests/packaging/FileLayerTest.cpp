// The pack read through the file layer (SDL_RWops, as an APK's assets are read): every
// listed file arrives whole, and images decode from the stream at their listed size.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "engine/storage/FileUtils.h"

namespace fs = std::filesystem;

TEST(FileLayer, EveryPackFileReadsWholeThroughTheStream) {
    const char* env = std::getenv("PLUMTALLY_ASSETS");
    const fs::path pack = env && *env ? env : PLUMTALLY_DEFAULT_ASSETS;
    eng::FileUtils* fu = eng::FileUtils::getInstance();
    fu->setSearchPaths({pack.string()});

    std::istringstream list(fu->getStringFromFile("manifest.tsv"));
    ASSERT_TRUE(list.good());
    int files = 0, images = 0;
    std::string name, kind;
    int w = 0, h = 0;
    while (list >> name >> kind >> w >> h) {
        SCOPED_TRACE(name);
        ++files;
        std::ifstream direct(pack / name, std::ios::binary);
        const std::vector<uint8_t> expected((std::istreambuf_iterator<char>(direct)), {});
        EXPECT_EQ(fu->getDataFromFile(name), expected);
        if (kind == "image" && name.ends_with(".png")) {
            SDL_Surface* s = IMG_Load_RW(fu->openFile(name), 1);
            ASSERT_TRUE(s) << IMG_GetError();
            EXPECT_EQ(s->w, w);
            EXPECT_EQ(s->h, h);
            SDL_FreeSurface(s);
            ++images;
        }
    }
    EXPECT_GT(files, 1000);
    EXPECT_GT(images, 500);
    EXPECT_EQ(fu->openFile("no-such-file.png"), nullptr);
    EXPECT_TRUE(fu->getDataFromFile("no-such-file.png").empty());
}
