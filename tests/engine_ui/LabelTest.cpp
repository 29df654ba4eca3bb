// Labels: Chinese text is measured right at once with a font that covers it, boxes wrap
// and align every line, and malformed text never reaches the renderer.
#include "UiTestSupport.h"

using namespace eng;

namespace {

class LabelTest : public uitest::UiTest {};

// Columns that hold ink in a row band of the picture.
std::pair<int, int> inkSpan(const uitest::Picture& pic, int yFrom, int yTo) {
    int lo = pic.w, hi = -1;
    for (int y = yFrom; y < yTo; ++y)
        for (int x = 0; x < pic.w; ++x)
            if (pic.at(x, y).a > 128) {
                lo = std::min(lo, x);
                hi = std::max(hi, x);
            }
    return {lo, hi};
}

TEST_F(LabelTest, SystemFontCoversChineseAndSizesTheTextAtOnce) {
    int face = 0;
    EXPECT_FALSE(Label::resolveSystemFont("Arial", &face).empty());
    Label* label = Label::createWithSystemFont("汉字测试", "Arial", 60);
    ASSERT_NE(label, nullptr);
    // Chinese characters are one em wide each: 4 x 60.
    EXPECT_NEAR(label->getContentSize().width, 240, 12);
    EXPECT_GE(label->getContentSize().height, 60);
    EXPECT_NE(label->getTexture(), nullptr);
    label->setString("汉字");
    EXPECT_NEAR(label->getContentSize().width, 120, 6);
    // Both characters are drawn: ink spans most of the label's width.
    label->setPosition(Vec2(400, 240));
    layer()->addChild(label);
    const auto pic = draw(layer());
    const auto span = inkSpan(pic, 200, 280);
    EXPECT_GT(span.second - span.first, 90);
}

TEST_F(LabelTest, LineBreaksMakeLinesAndTheHeightFollows) {
    Label* one = Label::createWithSystemFont("第一行", "Arial", 40);
    Label* two = Label::createWithSystemFont("第一行\n第二行", "Arial", 40);
    EXPECT_EQ(two->getLines(), (std::vector<std::string>{"第一行", "第二行"}));
    EXPECT_NEAR(two->getContentSize().height, one->getContentSize().height + two->getLineHeight(), 1);
    EXPECT_NEAR(two->getContentSize().width, one->getContentSize().width, 1);
    Label* empty = Label::createWithSystemFont("", "Arial", 40);
    EXPECT_EQ(empty->getContentSize(), Size::ZERO);
}

TEST_F(LabelTest, BoxWrapsChineseBetweenCharactersAndLatinAtBlanks) {
    struct Case { const char* text; float width; std::vector<std::string> lines; };
    const Case cases[] = {
        {"一二三四五六七八九十", 130, {"一二三四", "五六七八", "九十"}},
        {"hello wide world", 110, {"hello", "wide", "world"}},
        {"一二三 四五六", 100, {"一二三", "四五六"}},
        {"检查Hello world", 110, {"检查", "Hello", "world"}},  // Latin words stay whole
        {"你好，世界", 65, {"你", "好，", "世界"}},             // no line starts with a comma
    };
    for (const Case& c : cases) {
        Label* label = Label::createWithSystemFont(c.text, "Arial", 30, Size(c.width, 0));
        EXPECT_EQ(label->getLines(), c.lines) << c.text;
        EXPECT_EQ(label->getContentSize().width, c.width) << c.text;
        const float h = label->getContentSize().height, lines = float(c.lines.size());
        EXPECT_GT(h, label->getLineHeight() * (lines - 1) + 30) << c.text;
        EXPECT_LE(h, label->getLineHeight() * lines) << c.text;
    }
}

TEST_F(LabelTest, EachLineIsAlignedOnItsOwnInTheBox) {
    // A long first line and a one-character second line in a 300 x 200 box.
    Label* centred = Label::createWithSystemFont("一二三四五六七\n一", "Arial", 30, Size(300, 200),
                                                 TextHAlignment::CENTER, TextVAlignment::CENTER);
    centred->setAnchorPoint(Vec2(0, 0));
    centred->setPosition(Vec2(100, 100));
    layer()->addChild(centred);
    EXPECT_EQ(centred->getContentSize(), Size(300, 200));
    auto pic = draw(layer());
    // Lower line: one character around the box's middle (x 250).
    const float lineH = centred->getLineHeight();
    const int midY = 100 + 100;
    auto second = inkSpan(pic, int(midY - lineH), midY - 2);
    EXPECT_NEAR((second.first + second.second) / 2.0, 250, 6);
    EXPECT_LT(second.second - second.first, 40);
    // Nothing drawn in the box's top and bottom bands: the text block is centred.
    EXPECT_EQ(inkSpan(pic, 100, 100 + 40).second, -1);
    EXPECT_EQ(inkSpan(pic, 300 - 40, 300).second, -1);

    centred->setAlignment(TextHAlignment::RIGHT, TextVAlignment::TOP);
    pic = draw(layer());
    const auto topLine = inkSpan(pic, int(300 - lineH), 300);
    EXPECT_NEAR(topLine.second, 400, 6);  // right edge of the box
}

TEST_F(LabelTest, ColourAndMissingFontFileFallBackSafely) {
    Label* label = Label::createWithTTF("一", "fonts/no_such_font.ttf", 40);
    ASSERT_NE(label, nullptr);
    EXPECT_GT(label->getContentSize().width, 20);
    label->setTextColor(Color4B(255, 0, 0, 255));
    label->setPosition(Vec2(400, 240));
    layer()->addChild(label);
    const auto pic = draw(layer());
    bool red = false;
    for (int x = 380; x < 420 && !red; ++x)
        for (int y = 220; y < 260 && !red; ++y) red = pic.at(x, y) == uitest::kRed;
    EXPECT_TRUE(red);
}

// An outline is a dark ring around light glyphs: the label grows by its width on each side
// (in a box too), the glyph keeps its own colour inside, and the ring lies just outside it.
TEST_F(LabelTest, OutlineRingsTheGlyphsAndGrowsTheLabel) {
    Label* plain = Label::createWithSystemFont("8", "Arial", 80);
    Label* ringed = Label::createWithSystemFont("8", "Arial", 80);
    ringed->enableOutline(Color4B(0, 0, 255, 255), 4);
    EXPECT_NEAR(ringed->getContentSize().width, plain->getContentSize().width + 8, 0.5);
    EXPECT_NEAR(ringed->getContentSize().height, plain->getContentSize().height + 8, 0.5);
    Label* boxed = Label::createWithSystemFont("8", "Arial", 80, Size(100, 120), TextHAlignment::CENTER);
    boxed->enableOutline(Color4B(0, 0, 255, 255), 4);
    EXPECT_EQ(boxed->getContentSize(), Size(108, 128));

    ringed->setPosition(Vec2(400, 240));
    layer()->addChild(ringed);
    const auto pic = draw(layer());
    // Along the middle row: transparent, then the blue ring, then white glyph ink.
    int firstInk = -1, firstWhite = -1;
    for (int x = 340; x < 400; ++x) {
        const uitest::Rgba c = pic.at(x, 240);
        if (firstInk < 0 && c.a > 200) firstInk = x;
        if (firstWhite < 0 && c.a > 200 && c.r > 200 && c.g > 200 && c.b > 200) firstWhite = x;
    }
    ASSERT_GE(firstInk, 0);
    ASSERT_GT(firstWhite, firstInk);
    EXPECT_LE(firstWhite - firstInk, 6);
    const uitest::Rgba ring = pic.at(firstInk + 1, 240);
    EXPECT_LT(ring.r, 80);
    EXPECT_GT(ring.b, 200);

    ringed->enableOutline(Color4B(0, 0, 255, 255), 0);
    EXPECT_NEAR(ringed->getContentSize().width, plain->getContentSize().width, 0.5);
}

TEST_F(LabelTest, Utf8HelpersAndMalformedText) {
    struct Case { std::string in, clean; size_t length; };
    const Case cases[] = {
        {"abc", "abc", 3},
        {"汉字a", "汉字a", 3},
        {"a\xFF" "b", "ab", 2},
        {"\xE6\xB1", "", 0},            // truncated sequence
        {"\xC0\xAF", "", 0},            // overlong slash
        {"\xED\xA0\x80x", "x", 1},      // surrogate
        {"😀", "😀", 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(utf8::sanitize(c.in), c.clean);
        EXPECT_EQ(utf8::length(c.clean), c.length);
    }
    EXPECT_EQ(utf8::prefix("汉字ab", 3), "汉字a");
    std::string s = "a字";
    utf8::popBack(s);
    EXPECT_EQ(s, "a");
    Label* label = Label::createWithSystemFont("o\xFFk", "Arial", 20);
    EXPECT_EQ(label->getString(), "ok");
}

}  // namespace

// A host without system fonts offers a wide font only when a text needs it (the browser
// downloads it then): asked for once, by the first text the font lacks; once there, the
// labels that need it are set with it, those already shown included, and no other.
TEST_F(LabelTest, WideFontIsAskedForOnceByTextTheFontLacksAndThenUsed) {
    int asked = 0;
    Label::setWideFontRequest([&] { ++asked; });
    const std::string missing = "a\xF0\x9F\x8D\x8E";  // an apple emoji: no Chinese font has it
    Label* covered = Label::createWithSystemFont("数水果", "Arial", 30);
    EXPECT_EQ(asked, 0);
    Label* lacking = Label::createWithSystemFont(missing, "Arial", 30);
    Label* again = Label::createWithSystemFont(missing, "Arial", 30);
    EXPECT_EQ(asked, 1);
    const std::string primary = covered->getResolvedFontPath();
    EXPECT_EQ(lacking->getResolvedFontPath(), primary);

    const std::string wide = std::string(PLUMTALLY_DEFAULT_ASSETS) + "/fonts/huawenyuanti.ttf";
    ASSERT_NE(wide, primary);
    Label::setWideFont(wide);
    for (Label* l : {covered, lacking, again}) layer()->addChild(l);
    draw(layer());
    EXPECT_EQ(lacking->getResolvedFontPath(), wide);
    EXPECT_EQ(again->getResolvedFontPath(), wide);
    EXPECT_EQ(covered->getResolvedFontPath(), primary);
    EXPECT_EQ(asked, 1);
    Label::setWideFontRequest(nullptr);
    Label::setWideFont("");
}
