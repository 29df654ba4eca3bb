// The parent's page: this week's play, a bar for each of the last 14 days against the
// play-time limit, every game of the list with its best level and last day, and the
// latest tracing as the child's digits beside the models. Reached only from the play-time
// settings (behind the parent gate); everything on it comes from this device.
#pragma once
#include <string>
#include <vector>

#include "common/SceneBase.h"
#include "engine/core/RenderTexture.h"
#include "report/ReportWords.h"

class ChildrenPanel;

class ParentReportSence : public SceneBase {
public:
    static eng::Scene* createScene();
    static ParentReportSence* create();
    bool init() override;
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void keyback() override;

    // Renders the page into "parent_report_<n>.png" in the writable folder (never the
    // tracing pictures' "image_<n>_<n>.png") and shows where it went.
    void saveAsPicture();

    // What the page shows, for tests and the benchmark.
    int64_t weekSeconds() const { return weekSeconds_; }
    const std::vector<int64_t>& daySeconds() const { return daySeconds_; }
    eng::Label* getWeekTotalLabel() const { return weekTotalLabel; }
    eng::Label* getLimitLabel() const { return limitLabel; }
    eng::ui::ListView* getGameList() const { return gameList; }
    eng::ui::ListView* getTracingList() const { return tracingList; }
    eng::Sprite* getBackButton() const { return backBtn; }
    eng::Sprite* getSaveButton() const { return saveBtn; }
    eng::Label* getSavedLabel() const { return savedLabel; }
    eng::Sprite* getLanguageButton(const std::string& lang) const { return lang == "en" ? langEn : langZh; }
    const std::string& savedPath() const { return savedPath_; }
    ChildrenPanel* getChildrenPanel() const { return children; }

private:
    void buildPlayTime();
    void buildGames();
    void buildTracing();
    ReportWords::Lookup words() const;
    float wholePageExtra() const;
    void drawWholePage(eng::RenderTexture* canvas, float extra);
    static eng::Sprite* childsDigit(const std::string& path, float modelHeight, float room);
    void openRecord(int recordId);
    void buildLanguageSwitch();
    void chooseLanguage(const std::string& lang);

    eng::Sprite* backBtn = nullptr;
    eng::Sprite* saveBtn = nullptr;
    eng::Label* savedLabel = nullptr;
    eng::Label* weekTotalLabel = nullptr;
    eng::Label* limitLabel = nullptr;
    eng::Sprite* langZh = nullptr;  // each labelled in its own language
    eng::Sprite* langEn = nullptr;
    eng::ui::ListView* gameList = nullptr;
    eng::ui::ListView* tracingList = nullptr;
    std::vector<int> tracingRecordIds;  // by position in the tracing list
    std::vector<int64_t> daySeconds_;
    int64_t weekSeconds_ = 0;
    std::string savedPath_;
    bool leaving = false;
    ChildrenPanel* children = nullptr;  // whose page it is, and the parent's list of children
};
