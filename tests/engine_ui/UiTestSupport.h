// A tiny app for widget tests: one scene with one layer that a test fills with widgets,
// driven headless by eng::Driver. Images are made at test time as real PNG files in the
// run's data folder, so the tests do not depend on the asset pack.
#pragma once
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/Label.h"
#include "engine/core/RenderTexture.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/platform/Application.h"
#include "engine/testing/Driver.h"
#include "engine/ui/Button.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/RadioButton.h"
#include "engine/ui/Slider.h"

namespace uitest {

class BlankApp : public eng::Application {
public:
    bool applicationDidFinishLaunching() override {
        eng::Director::getInstance()->setAnimationInterval(0.025);
        eng::Scene* scene = eng::Scene::create();
        scene->addChild(eng::Layer::create());
        eng::Director::getInstance()->runWithScene(scene);
        return true;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Rgba& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};
inline std::ostream& operator<<(std::ostream& os, const Rgba& c) {
    return os << "rgba(" << int(c.r) << "," << int(c.g) << "," << int(c.b) << "," << int(c.a) << ")";
}

// Pixels read back from a render texture.
struct Picture {
    int w = 0, h = 0;
    std::vector<uint8_t> pixels;
    // (x, y) in engine points: origin bottom-left.
    Rgba at(int x, int y) const {
        const size_t i = (size_t(h - 1 - y) * size_t(w) + size_t(x)) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
    }
};

class UiTest : public ::testing::Test {
protected:
    UiTest() : driver_(eng::DriverOptions{}, [] { return std::unique_ptr<eng::Application>(new BlankApp()); }) {
        driver_.start();
        driver_.frame();  // the scene is running from here on
    }

    eng::Driver& driver() { return driver_; }
    eng::Node* layer() { return driver_.runningLayer(); }

    // A solid image, optionally with a border of another colour; returns its full path.
    std::string makeImage(const std::string& name, int w, int h, Rgba fill, int border = 0, Rgba edge = {}) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const bool onEdge = x < border || y < border || x >= w - border || y >= h - border;
                const Rgba c = onEdge ? edge : fill;
                auto* p = static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4;
                p[0] = c.r; p[1] = c.g; p[2] = c.b; p[3] = c.a;
            }
        const std::string path = driver_.dataDir() + "/" + name;
        IMG_SavePNG(s, path.c_str());
        SDL_FreeSurface(s);
        return path;
    }

    // Draws `node`'s subtree as it stands into a window-sized texture and returns it.
    Picture draw(eng::Node* node) {
        const eng::Size win = eng::Director::getInstance()->getWinSize();
        Picture pic;
        pic.w = int(win.width);
        pic.h = int(win.height);
        eng::RenderTexture* rt = eng::RenderTexture::create(pic.w, pic.h);
        rt->drawNode(node);
        pic.pixels = rt->readPixels();
        return pic;
    }

    eng::Vec2 centreOf(const eng::Node* node) { return driver_.worldCenterOf(node); }

private:
    eng::Driver driver_;
};

inline const Rgba kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kWhite{255, 255, 255, 255},
    kClear{0, 0, 0, 0};

}  // namespace uitest
