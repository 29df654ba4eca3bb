#include "app/LoadingSence.h"

#include <cstdio>

#include "app/Routes.h"
#include "catalogue/Catalogue.h"

using namespace eng;

int LoadingSence::objNum = int(Catalogue::entries().size());

namespace {
const char* const kBackground = "menubg.png";
}

Scene* LoadingSence::createScene() { return makeSceneWith<LoadingSence>(); }

LoadingSence* LoadingSence::create() { return createAndInit<LoadingSence>(); }

bool LoadingSence::init() {
    // The loading screen neither seeds the random generator nor takes input, so it
    // skips SceneBase::init and sets up the little it needs itself.
    if (!Layer::init()) return false;
    winSize = Director::getInstance()->getWinSize();
    textTable = Configuration::getInstance();

    totalCount = 111;
    receivedCount = 0;

    // Everything is queued before the labels are set up, so the decoder threads work
    // while this thread does: first this screen's background, then the menu's own
    // pictures, so that they are in the cache when the last report hands over.
    TextureCache* cache = Director::getInstance()->getTextureCache();
    cache->prefetchImage(kBackground);
    for (const std::string& file : Routes::menuPictures()) cache->prefetchImage(file);

    static const char* const singles[] = {
        "btn_exit.png", "btn_fallback.png", "btn_main.png", "btn_next.png", "btn_prev.png", "btn_retry.png",
        "btn_sound_close.png", "btn_sound_open.png", "btn_start.png", "btn_start1.png", "ball.png",
        "ball_selected.png", "gatebg.png", "menubg.png", "resultbg.png", "resultbg_success.png", "sunshine.png",
        "answer_right.png", "answer_wrong.png", "handanim_1.png", "handanim_2.png", "game_gate.png",
        "game5_obj_closed.png", "game7_heroanim.png", "game9_btn_next.png", "game9_btn_prev.png",
        "game10_btn_record.png", "game10_btn_write.png", "yszc_bg.png", "yszc_btn_cancel.png", "yszc_btn_ok.png",
        "yszc_showbtn1.png", "yszc_showbtn2.png", "game10write_demobg.png", "game10write_userbg.png",
        "game10write_btn_clear.png", "game10write_btn_save.png", "point_black.png", "yszc_blackbg.png",
        "yszc_btn_back.png", "yszc_btn_second_exit.png", "yszc_btn_second_ok.png",
        "yszc_btn_second_base.png"};
    for (const char* file : singles) queueLoad(file);
    for (int n = 1; n <= 3; ++n) queueLoad("bigboom_", n);
    for (int n = 1; n <= 4; ++n) {
        queueLoad("finger_anim_", n);
        queueLoad("o", n);
    }
    for (int n = 1; n <= 7; ++n) queueLoad("title_", n);
    for (int n = 1; n <= 9; ++n) {
        queueLoad("num_", n);
        queueLoad("game5_num", n);
    }
    for (int n = 0; n <= 9; ++n) {
        queueLoad("n_", n);
        queueLoad("bh_", n);
    }
    for (int n = 1; n <= 12; ++n) queueLoad("gate", n);

    loadingLabel = addLabel(text("loading"), 30, 50, 55, Color3B::WHITE, 1.0f, 0);
    progressLabel = addLabel("0%", 30, 50, 45, Color3B::WHITE, 1.0f, 0);
    // White on the pale morning sky of the background needs the dark rim to be read.
    outlineLikeTheArt(loadingLabel);
    outlineLikeTheArt(progressLabel);

    // The background is there before the first frame: this load takes the pixels its
    // decoder made meanwhile (waiting for them if need be), and the queued request for
    // the same file reports the texture it made.
    Texture2D* bgTexture = cache->addImage(kBackground);
    Sprite* bg = bgTexture ? Sprite::createWithTexture(bgTexture) : Sprite::create();
    if (bg) {
        bg->setPosition(pct(50, 50));
        scaleToWindow(bg);
        addChild(bg, -1);
    }

    AudioEngine* audio = AudioEngine::getInstance();
    for (const char* effect : {"ef_btn.mp3", "ef_clock.mp3", "ef_gamebtn.mp3", "ef_right.mp3", "ef_wrong.mp3"})
        audio->preloadEffect(effect);
    return true;
}

void LoadingSence::queueLoad(const char* prefix, int number) {
    std::snprintf(buf, sizeof buf, "%s%d%s", prefix, number, ".png");
    queueLoad(std::string(buf));
}

void LoadingSence::queueLoad(const std::string& file) {
    std::shared_ptr<bool> guard = alive;
    Director::getInstance()->getTextureCache()->addImageAsync(file, [this, guard](Texture2D* t) {
        if (*guard) loadingCallBack(t);
    });
}

LoadingSence::~LoadingSence() { *alive = false; }

void LoadingSence::loadingCallBack(Texture2D*) {
    ++receivedCount;
    int percent = static_cast<int>(static_cast<float>(receivedCount) / static_cast<float>(totalCount) * 100.0f);
    std::snprintf(buf, sizeof buf, "%d%%", percent);
    progressText = buf;
    if (progressLabel) progressLabel->setString(progressText);
    if (receivedCount == totalCount) {
        if (loadingLabel) removeChild(loadingLabel, true);
        if (progressLabel) removeChild(progressLabel, true);
        loadingLabel = progressLabel = nullptr;
        Director::getInstance()->replaceScene(Routes::menu());
    }
}
