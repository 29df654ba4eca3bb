// Every screen's picture against its stored reference, so a change of look is either on
// purpose (and its references are refreshed in the same commit) or caught here.
//
// The references are quarter-size box averages of the 800 x 480 picture: a few kilobytes
// each, blind to the sub-pixel sampling differences between drawing paths, and still
// showing a moved button, a lost label or a changed colour. Refresh them with
// `make update-screenshots` (docs/screen-looks.md).
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iterator>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "Looks.h"
#include "ReferenceCheck.h"
#include "ScreenImage.h"
#include "catalogue/GateSence.h"
#include "common/Children.h"
#include "games/game10/GameSence10.h"
#include "games/game10/GameSence10Write.h"
#include "menu/ConsentDialogs.h"
#include "menu/FangChenMiSetSence.h"
#include "menu/MenuSence.h"
#include "personal/AccountUpdateSence.h"
#include "personal/AccountUpdateTsjbSence.h"
#include "personal/CheHuiYszcSence.h"
#include "personal/CommentSence.h"
#include "personal/DelAccountSence.h"
#include "personal/JubaoSence.h"
#include "personal/MyCollectInfoSence.h"
#include "personal/MySence.h"
#include "personal/XinXiGengZhengSence.h"
#include "report/ChildrenPanel.h"
#include "report/ParentReportSence.h"
#include "tests/support/AppFixture.h"

namespace fs = std::filesystem;

// One exercise traced and saved, so the records screens have something to list.
void ScreenLooks::saveOneExercise() {
    ASSERT_TRUE(show(GameSence10::createScene()));
    ASSERT_TRUE(show(GameSence10Write::createScene()));
    auto* w = layer<GameSence10Write>();
    ASSERT_NE(w, nullptr);
    const eng::Rect box = w->getWritingPad()->getBoundingBox();
    auto at = [&](float fx, float fy) {
        return eng::Vec2(box.origin.x + box.size.width * fx, box.origin.y + box.size.height * fy);
    };
    driver().touchDown(at(0.3f, 0.3f));
    for (float f = 0.3f; f <= 0.7f; f += 0.05f) {
        driver().touchMove(at(f, 1.0f - f));
        driver().frame();
    }
    driver().touchUp(at(0.7f, 0.3f));
    driver().tapAt(driver().worldCenterOf(w->getSaveButton()));
    driver().advance(2.0);
}

namespace {

// A channel of an averaged pixel may move this far before the pixel counts as changed
// (anti-aliased edges and rounding of the drawing paths stay below it), and this many
// changed pixels of the 200 x 120 are allowed (a button of the smallest kind moved by
// a few pixels already exceeds it).
constexpr int kChannelTolerance = 24;
constexpr int kChangedPixelBudget = 40;

fs::path referencePath(const Look& look) {
    return fs::path(PLUMTALLY_SOURCE_DIR) / look.folder / (std::string(look.name) + ".png");
}

TEST_P(ScreenLooks, MatchesItsReference) {
    const Look& look = GetParam();
    const std::string name = look.name;
    if (name != "consent" && name != "loading") startToMenu();
    look.open(*this);
    if (HasFatalFailure()) return;

    const fs::path shot = fs::path(driver().dataDir()) / "look.png";
    ASSERT_TRUE(driver().saveScreenshot(shot.string()));
    ScreenImage now = ScreenImage::reduced(shot.string());
    ASSERT_FALSE(now.empty()) << "the screenshot could not be read back";
    if (now.isBlank()) GTEST_SKIP() << "asset pack not built (make assets)";

    const std::string problem =
        checkAgainstReference(now, referencePath(look).string(), kChannelTolerance, kChangedPixelBudget, look.name);
    if (!problem.empty()) ADD_FAILURE() << problem;
}

// Opens one of the menu's dialogs over the menu.
std::function<void(ScreenLooks&)> overMenu(void (*open)(MenuSence&)) {
    return [open](ScreenLooks& t) {
        auto* menu = t.layer<MenuSence>();
        ASSERT_NE(menu, nullptr);
        open(*menu);
        t.driver().advance(1.0);
    };
}

// The shared screens; each game's rows are in its own folder (Looks.h).
const Look kLooks[] = {
    {"consent",
     [](ScreenLooks& t) {
         t.driver().start();
         t.runUntilScreen("MenuSence");
         t.driver().advance(3.0);
     }},
    {"loading",
     [](ScreenLooks& t) {
         t.driver().start();  // its first frame; the next one already hands over to the menu
         ASSERT_EQ(t.driver().screenName(), "LoadingSence");
     }},
    {"menu", [](ScreenLooks& t) { t.driver().advance(4.0); }},
    // The menu's dialogs, each over the menu.
    {"parent_gate", overMenu([](MenuSence& m) { m.showParentGateDialog(1); })},
    {"consent_second", overMenu([](MenuSence& m) { m.getConsentDialogs()->showSecond(); })},
    {"basic_mode_notice", overMenu([](MenuSence& m) { m.getConsentDialogs()->showBaseModeNotice(); })},
    // Three children share the device: who is playing is asked over the menu.
    {"who_plays",
     [](ScreenLooks& t) {
         for (const char* name : {"Mia", "小明", "Leo"}) Children::add(name, int(Children::all().size()));
         t.restartApp(true);
         t.driver().advance(4.0);
     }},
    // A sixth child makes two rows; the chosen one's face then stands in the menu.
    {"menu_child",
     [](ScreenLooks& t) {
         for (const char* name : {"Mia", "小明", "Leo", "Ada", "Noa", "Kai"}) Children::add(name, int(Children::all().size()));
         t.restartApp(true);
         t.driver().advance(1.0);
         t.driver().tapAt(t.driver().worldCenterOf(t.layer<MenuSence>()->getChildChooser()->card(4)));
         t.driver().advance(3.0);
     }},
    {"playtime_settings", [](ScreenLooks& t) { t.showFor(FangChenMiSetSence::createScene()); }},
    {"parent_report",
     [](ScreenLooks& t) {
         t.saveOneExercise();
         t.showFor(ParentReportSence::createScene());
     }},
    // The parent's list of children, and the question before one is removed.
    {"children_manager",
     [](ScreenLooks& t) {
         for (const char* name : {"Mia", "小明", "Leo"}) Children::add(name, int(Children::all().size()));
         t.showFor(ParentReportSence::createScene());
         t.layer<ParentReportSence>()->getChildrenPanel()->openManager();
         t.driver().advance(0.5);
     }},
    {"children_remove_confirm",
     [](ScreenLooks& t) {
         for (const char* name : {"Mia", "小明"}) Children::add(name, int(Children::all().size()));
         t.showFor(ParentReportSence::createScene());
         ChildrenPanel* panel = t.layer<ParentReportSence>()->getChildrenPanel();
         panel->openManager();
         panel->askRemove(1);
         t.driver().advance(0.5);
     }},
    {"gamelist", [](ScreenLooks& t) { t.showFor(GateSence::createScene(1)); }},
    {"personal", [](ScreenLooks& t) { t.showFor(MySence::createScene()); }},
    {"comment_form", [](ScreenLooks& t) { t.showFor(CommentSence::createScene()); }},
    {"complaint_form", [](ScreenLooks& t) { t.showFor(JubaoSence::createScene()); }},
    {"correction_hub", [](ScreenLooks& t) { t.showFor(XinXiGengZhengSence::createScene()); }},
    {"comment_correction", [](ScreenLooks& t) { t.showFor(AccountUpdateSence::createScene()); }},
    {"complaint_correction", [](ScreenLooks& t) { t.showFor(AccountUpdateTsjbSence::createScene()); }},
    {"delete_account", [](ScreenLooks& t) { t.showFor(DelAccountSence::createScene()); }},
    {"collected_info", [](ScreenLooks& t) { t.showFor(MyCollectInfoSence::createScene()); }},
    {"withdraw_consent", [](ScreenLooks& t) { t.showFor(CheHuiYszcSence::createScene()); }},
    // Withdrawn: the dialog that only lets the app close.
    {"withdrawn",
     [](ScreenLooks& t) {
         t.showFor(CheHuiYszcSence::createScene());
         auto* screen = t.layer<CheHuiYszcSence>();
         ASSERT_NE(screen, nullptr);
         t.driver().tapAt(t.driver().worldCenterOf(screen->getConfirmButton()));
         t.driver().advance(1.0);
     }},
    {"delete_account_sent",
     [](ScreenLooks& t) {
         t.showFor(DelAccountSence::createScene());
         auto* screen = t.layer<DelAccountSence>();
         ASSERT_NE(screen, nullptr);
         t.driver().tapAt(t.driver().worldCenterOf(screen->getCommitButton()));
         t.driver().advance(1.0);
         ASSERT_TRUE(screen->getDialog()->isVisible());
     }},
    // A complaint typed and committed: the dialog over the form, with the line that says
    // the request waits on the device (no service answers in the looks).
    {"complaint_sent",
     [](ScreenLooks& t) {
         t.showFor(JubaoSence::createScene());
         auto* screen = t.layer<JubaoSence>();
         ASSERT_NE(screen, nullptr);
         t.driver().tapAt(t.driver().worldCenterOf(screen->getContentBox()));
         t.driver().type("门口的小狗很可爱");
         t.driver().tapAt(t.driver().worldCenterOf(screen->getCommitButton()));
         t.driver().advance(1.0);
         ASSERT_TRUE(screen->getDialog()->isVisible());
     }},
};

// ---- labels that fit, in both languages ------------------------------------------------

struct Box {
    float x0, y0, x1, y1;
    float w() const { return x1 - x0; }
    float h() const { return y1 - y0; }
    bool contains(const Box& o, float slack) const {
        return o.x0 >= x0 - slack && o.y0 >= y0 - slack && o.x1 <= x1 + slack && o.y1 <= y1 + slack;
    }
    bool containsPoint(float x, float y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
    float overlap(const Box& o) const {
        const float w = std::min(x1, o.x1) - std::max(x0, o.x0), h = std::min(y1, o.y1) - std::max(y0, o.y0);
        return w > 0 && h > 0 ? std::min(w, h) : 0;
    }
};

Box worldBox(const eng::Node* n) {
    const eng::Size s = n->getContentSize();
    float bottom = 0;
    // A label set in a fixed box from its top uses only the box's upper part.
    if (auto* l = dynamic_cast<const eng::Label*>(n);
        l && l->getDimensions().height > 0 && l->getVerticalAlignment() == eng::TextVAlignment::TOP)
        bottom = std::max(0.0f, l->getTextEndPosition().y);
    Box b{1e9f, 1e9f, -1e9f, -1e9f};
    for (eng::Vec2 c : {eng::Vec2(0, bottom), eng::Vec2(s.width, bottom), eng::Vec2(0, s.height),
                        eng::Vec2(s.width, s.height)}) {
        const eng::Vec2 w = n->convertToWorldSpace(c);
        b = {std::min(b.x0, w.x), std::min(b.y0, w.y), std::max(b.x1, w.x), std::max(b.y1, w.y)};
    }
    return b;
}

// Inside a list view (or any clipping layout), a label may lie scrolled out of sight.
bool clipped(const eng::Node* n) {
    for (const eng::Node* p = n->getParent(); p; p = p->getParent())
        if (auto* layout = dynamic_cast<const eng::ui::Layout*>(p); layout && layout->isClippingEnabled()) return true;
    return false;
}

// Every shown label lies inside the window, inside the smallest picture under its centre
// that is larger than the label (its panel, button or plaque), and clear of every other
// label. The first two label sizes of a language differ most: English runs longer.
// Visible nodes in the order they are drawn: children by z-order, then as added.
void inDrawOrder(eng::Node* n, std::vector<eng::Node*>& out) {
    if (!n->isVisible() || n->getOpacity() == 0) return;
    std::vector<eng::Node*> kids(n->getChildren().begin(), n->getChildren().end());
    std::stable_sort(kids.begin(), kids.end(),
                     [](eng::Node* a, eng::Node* b) { return a->getLocalZOrder() < b->getLocalZOrder(); });
    size_t i = 0;
    for (; i < kids.size() && kids[i]->getLocalZOrder() < 0; ++i) inDrawOrder(kids[i], out);
    out.push_back(n);
    for (; i < kids.size(); ++i) inDrawOrder(kids[i], out);
}

constexpr float kReadableShrink = 0.8f;

std::vector<std::string> labelProblems(eng::Driver& driver) {
    std::vector<std::string> out;
    struct Shown {
        const eng::Label* label;
        Box box;
        size_t order;
    };
    std::vector<Shown> labels;
    std::vector<std::pair<Box, size_t>> pictures;
    struct Shown3 {
        const eng::ui::Button* button;
        Box box;
        size_t order;
    };
    std::vector<Shown3> buttons;
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    std::vector<eng::Node*> drawn;
    if (driver.runningScene()) inDrawOrder(driver.runningScene(), drawn);
    for (size_t k = 0; k < drawn.size(); ++k) {
        eng::Node* n = drawn[k];
        if (auto* l = dynamic_cast<eng::Label*>(n)) {
            if (!l->getString().empty() && !clipped(l)) labels.push_back({l, worldBox(l), k});
        } else if (auto* b = dynamic_cast<eng::ui::Button*>(n); b && !clipped(b)) {
            buttons.push_back({b, worldBox(b), k});
        } else if (dynamic_cast<eng::Sprite*>(n) && !clipped(n)) {
            Box b = worldBox(n);
            if (b.w() * b.h() < 0.9f * win.width * win.height) pictures.push_back({b, k});
        }
    }
    const Box window{0, 0, win.width, win.height};
    for (size_t i = 0; i < labels.size(); ++i) {
        const auto& [label, box, order] = labels[i];
        const std::string name = "\"" + label->getString() + "\"";
        // Text shrunk to fit its box stays readable: no further than a fifth below the size
        // its screen asked for, and it ends inside the box (longer words are made to fit
        // by shorter ones or a wider box, not by smaller letters).
        if (float(label->getLaidOutFontSize()) < kReadableShrink * label->getFontSize() - 0.5f)
            out.push_back(name + " is set at " + std::to_string(label->getLaidOutFontSize()) + " of its " +
                          std::to_string(int(label->getFontSize())) + " points, too small to read");
        if (label->getDimensions().height > 0 && label->getTextEndPosition().y < -0.5f)
            out.push_back(name + " runs past the bottom of its box");
        if (!window.contains(box, 2)) out.push_back(name + " leaves the window");
        // What it stands on: the last picture drawn before it under its centre.
        const float cx = (box.x0 + box.x1) / 2, cy = (box.y0 + box.y1) / 2;
        const Box* panel = nullptr;
        for (const auto& [p, k] : pictures)
            if (k < order && p.containsPoint(cx, cy) && p.h() > box.h()) panel = &p;
        if (panel && !panel->contains(box, 3)) out.push_back(name + " leaves the picture it stands on");
        // A dialog's panel drawn between the two hides the first one: they never meet.
        auto hiddenBetween = [&](size_t first, size_t second) {
            for (const auto& [p, k] : pictures)
                if (k > first && k < second && p.containsPoint(cx, cy)) return true;
            return false;
        };
        // Nor does it run under a button that is not its own.
        for (const auto& [button, b, k] : buttons) {
            bool own = false;
            for (const eng::Node* p = label->getParent(); p && !own; p = p->getParent()) own = p == button;
            if (!own && box.overlap(b) > 3 && !hiddenBetween(order, k)) out.push_back(name + " runs under a button");
        }
        // A label on the move (a bobbing prompt) passes over others; only resting ones must
        // keep clear of each other.
        if (label->getNumberOfRunningActions() > 0) continue;
        // A line's box holds its font's leading above and below the letters, so boxes may
        // touch by a quarter of a line before the letters do.
        for (size_t j = i + 1; j < labels.size(); ++j)
            if (labels[j].label->getNumberOfRunningActions() == 0 && !hiddenBetween(order, labels[j].order) &&
                box.overlap(labels[j].box) > std::max(3.0f, 0.25f * std::min(box.h(), labels[j].box.h())))
                out.push_back(name + " overlaps \"" + labels[j].label->getString() + "\"");
    }
    return out;
}

TEST_P(ScreenLooks, LabelsFitInBothLanguages) {
    const Look& look = GetParam();
    const std::string name = look.name;
    if (name == "loading") return;  // one frame, before the text table matters
    bool first = true;
    for (const char* lang : {"zh", "en"}) {
        SCOPED_TRACE(lang);
        setenv("PLUMTALLY_LANG", lang, 1);
        if (first && name != "consent") {
            startToMenu();
            look.open(*this);
        } else if (first) {
            look.open(*this);
        } else if (name == "consent") {
            setInt("appUseTime_new", 0);  // a first start again
            restartApp(false);
            runUntilScreen("MenuSence");
            driver().advance(3.0);
        } else {
            restartApp(true);
            look.open(*this);
        }
        first = false;
        // PLUMTALLY_SHOTS_DIR=DIR keeps each screen's picture per language, to look at.
        if (const char* dir = std::getenv("PLUMTALLY_SHOTS_DIR"); dir && *dir)
            driver().saveScreenshot(std::string(dir) + "/" + name + "_" + lang + ".png");
        if (HasFatalFailure()) break;
        for (const std::string& problem : labelProblems(driver())) ADD_FAILURE() << name << " (" << lang << "): " << problem;
    }
    unsetenv("PLUMTALLY_LANG");
}

// ---- text that stands out from what is drawn under it --------------------------------------

// WCAG's relative luminance of an sRGB colour and the contrast ratio of two of them.
double luminance(int r, int g, int b) {
    auto lin = [](int c) {
        const double v = c / 255.0;
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(r) + 0.7152 * lin(g) + 0.0722 * lin(b);
}
double contrast(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

// Readable text for a child's parent and for the child's words: every label reaches 4.5:1
// against the art under it, measured where its letters are (the pixels the label changes)
// on the picture drawn with every label hidden, over all but the least favourable 5 % of
// them (anti-aliased rims, a sparkle crossing a letter). A label with an outline of its
// own carries its background with it.
constexpr double kMinContrast = 4.5;

struct Rgba {
    SDL_Surface* s = nullptr;
    explicit Rgba(const std::string& path) {
        if (SDL_Surface* raw = IMG_Load(path.c_str())) {
            s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(raw);
        }
    }
    ~Rgba() { SDL_FreeSurface(s); }
    const uint8_t* at(int x, int y) const { return static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4; }
};

TEST_P(ScreenLooks, TextStandsOutFromTheArtUnderIt) {
    const Look& look = GetParam();
    const std::string name = look.name;
    if (name == "loading") return;
    for (const char* lang : {"zh", "en"}) {
        SCOPED_TRACE(lang);
        setenv("PLUMTALLY_LANG", lang, 1);
        if (std::string(lang) == "zh") {
            if (name != "consent") startToMenu();
        } else if (name == "consent") {
            setInt("appUseTime_new", 0);
            restartApp(false);
        } else {
            restartApp(true);
        }
        look.open(*this);
        if (HasFatalFailure()) break;

        std::vector<eng::Node*> drawn;
        if (driver().runningScene()) inDrawOrder(driver().runningScene(), drawn);
        struct Text {
            eng::Label* label;
            Box box;
        };
        std::vector<Text> texts;
        // Text under a dialog (its dimmed backdrop or its panel drawn later) is not there to be read.
        auto covered = [&](size_t k, const Box& box) {
            const float cx = (box.x0 + box.x1) / 2, cy = (box.y0 + box.y1) / 2;
            for (size_t later = k + 1; later < drawn.size(); ++later)
                if (dynamic_cast<eng::Sprite*>(drawn[later]) && !dynamic_cast<eng::Label*>(drawn[later]) &&
                    !clipped(drawn[later]) && worldBox(drawn[later]).containsPoint(cx, cy))
                    return true;
            return false;
        };
        for (size_t k = 0; k < drawn.size(); ++k)
            if (auto* l = dynamic_cast<eng::Label*>(drawn[k]))
                if (!l->getString().empty() && !clipped(l) && l->getOutlineWidth() == 0 &&
                    l->getNumberOfRunningActions() == 0 && !covered(k, worldBox(l)))
                    texts.push_back({l, worldBox(l)});
        const fs::path withText = fs::path(driver().dataDir()) / "with.png";
        const fs::path under = fs::path(driver().dataDir()) / "under.png";
        ASSERT_TRUE(driver().saveScreenshot(withText.string()));
        for (const Text& t : texts) t.label->setVisible(false);
        ASSERT_TRUE(driver().saveScreenshot(under.string()));
        for (const Text& t : texts) t.label->setVisible(true);
        const Rgba a(withText.string()), b(under.string());
        ASSERT_TRUE(a.s && b.s && a.s->w == b.s->w && a.s->h == b.s->h);
        const eng::Size win = eng::Director::getInstance()->getWinSize();
        const float px = float(a.s->w) / win.width, py = float(a.s->h) / win.height;
        for (const Text& t : texts) {
            const eng::Color4B c = t.label->getTextColor();
            const double text = luminance(c.r, c.g, c.b);
            std::vector<double> ratios;
            const int x0 = std::max(0, int(t.box.x0 * px)), x1 = std::min(a.s->w, int(t.box.x1 * px));
            const int y0 = std::max(0, int((win.height - t.box.y1) * py));
            const int y1 = std::min(a.s->h, int((win.height - t.box.y0) * py));
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x) {
                    const uint8_t *p = a.at(x, y), *q = b.at(x, y);
                    const int change = std::max({std::abs(p[0] - q[0]), std::abs(p[1] - q[1]), std::abs(p[2] - q[2])});
                    if (change > 48) ratios.push_back(contrast(text, luminance(q[0], q[1], q[2])));
                }
            if (ratios.empty()) continue;
            std::sort(ratios.begin(), ratios.end());
            const double low = ratios[ratios.size() / 20];
            if (low < kMinContrast)
                ADD_FAILURE() << name << " (" << lang << "): \"" << t.label->getString() << "\" stands at " << low
                              << ":1 against the art under it";
        }
    }
    unsetenv("PLUMTALLY_LANG");
}

INSTANTIATE_TEST_SUITE_P(EveryScreen, ScreenLooks, ::testing::ValuesIn(allLooks()),
                         [](const ::testing::TestParamInfo<Look>& info) { return std::string(info.param.name); });

// Every picture in a folder of references is the reference of a row of that folder. A
// picture left behind when its row moved to a game's folder or was renamed is read by
// nothing, and `make update-screenshots` writes a new one beside the row without a word.
TEST(ScreenLooksPictures, EachIsTheReferenceOfARowOfItsFolder) {
    const fs::path root = PLUMTALLY_SOURCE_DIR;
    std::set<std::string> wanted;
    for (const Look& look : allLooks()) wanted.insert(look.folder + "/" + look.name + ".png");
    for (const DenseLook& look : allDenseLooks()) wanted.insert(look.folder + "/2x/" + look.name + ".png");

    std::vector<fs::path> folders = {root / kSharedLooksFolder};
    for (const auto& game : fs::directory_iterator(root / "src" / "games"))
        if (fs::is_directory(game.path() / "tests" / "looks")) folders.push_back(game.path() / "tests" / "looks");
    int pictures = 0;
    for (const fs::path& folder : folders)
        for (const fs::path& dir : {folder, folder / "2x"}) {
            if (!fs::is_directory(dir)) continue;
            for (const auto& e : fs::directory_iterator(dir)) {
                if (!e.is_regular_file() || e.path().extension() != ".png") continue;
                ++pictures;
                const std::string rel = fs::relative(e.path(), root).generic_string();
                EXPECT_TRUE(wanted.count(rel)) << rel << " is the reference of no row of its folder";
            }
        }
    EXPECT_GT(pictures, 0) << "no pictures found under " << root;
}

}  // namespace

const std::vector<Look>& allLooks() {
    static const std::vector<Look> rows = [] {
        std::vector<Look> out(std::begin(kLooks), std::end(kLooks));
        std::vector<Look> games = gameLookRows();
        std::sort(games.begin(), games.end(),
                  [](const Look& a, const Look& b) { return std::string(a.name) < std::string(b.name); });
        out.insert(out.end(), games.begin(), games.end());
        return out;
    }();
    return rows;
}
