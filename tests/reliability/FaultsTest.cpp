// Rules that a plausible slip would break without any other test noticing: the peer's
// host name, plain decimal integers in the store, every flag bit of a tile id, and both
// ends of the play-time limit.
#include <filesystem>
#include <fstream>

#include "TempFolder.h"
#include "common/GameUtil.h"
#include "engine/tilemap/TMXMap.h"
#include "personal/CommentSence.h"
#include "tests/personal/PersonalSupport.h"

namespace fs = std::filesystem;

namespace {

class HostNameTest : public PersonalFixture {};

// A CA we trust, a certificate it issued, but for another name than the one dialled.
TEST_F(HostNameTest, ACertificateForAnotherNameReceivesNothing) {
    testsupport::HttpsTestServer elsewhere("DNS:elsewhere.example");
    ASSERT_TRUE(elsewhere.isRunning());
    pointAt(elsewhere.baseUrl(), elsewhere.caFile());
    open(CommentSence::createScene);
    typeInto(form()->getContentBox(), "for the right host only");
    tapNode(form()->getCommitButton());
    eng::network::HttpClient::getInstance()->waitIdle(15);
    EXPECT_FALSE(elsewhere.waitForRequests(1, 1.0));
    EXPECT_TRUE(elsewhere.requests().empty());
}

class StoredIntegerTest : public ::testing::Test {
protected:
    void SetUp() override { eng::FileUtils::getInstance()->setWritablePath(dir.string()); }
    void TearDown() override { eng::UserDefault::getInstance()->reload(); }
    TempFolder temp{"plumtally-int"};
    fs::path dir = temp.path;
};

// Raw texts as they may sit in a damaged or hand-edited file.
TEST_F(StoredIntegerTest, OnlyPlainDecimalTextReadsAsANumber) {
    const std::pair<const char*, int> cases[] = {
        {"12abc", 42}, {"99999999999", 42}, {" 7", 42}, {"7 ", 42}, {"", 42}, {"+7", 42}, {"0x10", 42},
        {"7", 7},      {"-3", -3},          {"2147483647", 2147483647},
    };
    for (const auto& [raw, expected] : cases) {
        SCOPED_TRACE(std::string("\"") + raw + "\"");
        std::ofstream(dir / "UserDefault.xml", std::ios::trunc)
            << "<?xml version=\"1.0\"?>\n<userDefault><int key=\"n\">" << raw << "</int></userDefault>\n";
        eng::UserDefault::getInstance()->reload();
        EXPECT_EQ(eng::UserDefault::getInstance()->getIntegerForKey("n", 42), expected);
    }
}

// Tiled keeps the horizontal, vertical and diagonal flip flags in the top bits of a cell.
TEST(TileFlags, EveryFlipFlagAloneAndCombinedReadsAsThePlainTile) {
    const uint32_t h = 0x80000000u, v = 0x40000000u, d = 0x20000000u;
    const uint32_t cells[] = {5, 5 | h, 5 | v, 5 | d, 5 | h | v, 5 | v | d, 5 | h | d, 5 | h | v | d};
    std::string csv;
    for (uint32_t c : cells) csv += (csv.empty() ? "" : ",") + std::to_string(c);
    const std::string xml =
        "<map orientation=\"orthogonal\" width=\"8\" height=\"1\" tilewidth=\"15\" tileheight=\"15\">"
        "<layer name=\"eats\" width=\"8\" height=\"1\"><data encoding=\"csv\">" +
        csv + "</data></layer></map>";
    eng::TMXTiledMap map = eng::TMXTiledMap::parse(xml, "flags.tmx");
    ASSERT_TRUE(map.isValid()) << map.getError();
    const eng::TMXLayer* layer = map.getLayer("eats");
    ASSERT_NE(layer, nullptr);
    for (int col = 0; col < 8; ++col) EXPECT_EQ(layer->gidAt(col, 0), 5u) << "cell " << std::hex << cells[col];
}

class PlayTimeLimitTest : public AppFixture {};

// The settings slider stores 0..170 (10..180 minutes); a stored value outside it is held
// at the nearer end, below as well as above.
TEST_F(PlayTimeLimitTest, AStoredSettingOutsideTheSliderIsHeldAtTheNearerEnd) {
    const std::pair<int, int> cases[] = {{-50, 10}, {500, 180}, {0, 10}, {170, 180}};
    bool first = true;
    for (const auto& [stored, minutes] : cases) {
        SCOPED_TRACE(stored);
        if (first) startToMenu();
        else restartApp();
        first = false;
        setInt("user_selectedd_percent", stored);
        driver().tap(50, 42);
        ASSERT_TRUE(runUntilScreen("GateSence", 3.0));
        EXPECT_EQ(GameUtil::fcmMinute, minutes);
    }
}

}  // namespace
