// The first screen: a background, a percentage, and 111 images queued for asynchronous
// loading so that later screens find their shared art in the texture cache. The main
// menu replaces it once the last load has been reported.
#pragma once
#include <memory>

#include "common/SceneBase.h"

class LoadingSence : public SceneBase {
public:
    static int objNum;  // entries of the game list

    static eng::Scene* createScene();
    static LoadingSence* create();
    bool init() override;
    void loadingCallBack(eng::Texture2D* texture);

    int getTotalCount() const { return totalCount; }
    int getReceivedCount() const { return receivedCount; }
    const std::string& getProgressText() const { return progressText; }  // last text shown
    ~LoadingSence() override;

private:
    void queueLoad(const char* prefix, int number);
    void queueLoad(const std::string& file);

    eng::Label* loadingLabel = nullptr;
    eng::Label* progressLabel = nullptr;
    int32_t totalCount = 0;
    int32_t receivedCount = 0;
    std::string progressText = "0%";
    // Reports that arrive after the layer is gone (the app ended during loading) must
    // not reach it; the flag outlives the layer in the queued callbacks.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};
