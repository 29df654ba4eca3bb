// The number board and the counting quiz: the cards at the ends of 1..9, a question
// that only the right card ends, the next question without the spoken task, and the
// effects switch silencing every voice but no bounce.
#include <gtest/gtest.h>

#include <cstdlib>

#include "Game580Support.h"
#include "games/game580/GameSence580.h"
#include "games/game580/GameSence580_2.h"

// Opens a scene, taps its sprites through the driver and checks which sound files were asked for,
// which sprites still run actions and which layer is on top. A call of effects() hands over the
// sounds gathered since the call before, so its place between taps decides what a check covers.
// The quiz ends with a scene change, after which the new layer has to be fetched with layer().
// firstCard() ties the quiz tests together: it turns the count and the place drawn for the answer
// into the number on the left card.
class NumberBoardAndQuiz : public Game580Test {};

// The left card is count - position + 1, held within 1..7 so that three rising cards fit into
// 1..9. For count 8 at position 1 that gives 8, held to 7, so the cards are 7, 8, 9; for count 2
// at position 3 it gives 0, raised to 1.
TEST_F(NumberBoardAndQuiz, CardsStayInsideOneToNineWhereverTheAnswerWasDrawn) {
    struct Case { int count, position, left; };
    const Case cases[] = {
        {1, 1, 1}, {1, 2, 1}, {1, 3, 1},  // 1 always on the left
        {2, 1, 2}, {2, 2, 1}, {2, 3, 1},
        {8, 1, 7}, {8, 2, 7}, {8, 3, 6},
        {9, 1, 7}, {9, 2, 7}, {9, 3, 7},  // 9 always on the right
        {5, 1, 5}, {5, 2, 4}, {5, 3, 3},  // inside the range the answer stands where drawn
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "count " << c.count << " position " << c.position);
        EXPECT_EQ(GameSence580_2::firstCard(c.count, c.position), c.left);
    }
}

TEST_F(NumberBoardAndQuiz, AQuestionShowsItsCountAndThreeRisingCards) {
    // Several drawn questions, each built at another second of the clock.
    for (int round = 0; round < 6; ++round) {
        // Names the round in a failure message, as count and kind are drawn anew each time.
        SCOPED_TRACE(round);
        driver().advance(1.0);
        GameSence580_2* quiz = open<GameSence580_2>(GameSence580_2::createScene(2, true));
        // ASSERT leaves the test at once, which keeps the lines below from using a null layer.
        ASSERT_NE(quiz, nullptr);
        const int n = quiz->getCount();
        ASSERT_EQ(quiz->getFruits().size(), size_t(n));
        ASSERT_EQ(quiz->getCards().size(), 3u);
        // Works the left card out again from the drawn count and position, so the check holds for
        // whatever question came up.
        const int first = GameSence580_2::firstCard(n, quiz->getAnswerPosition());
        for (int i = 0; i < 3; ++i) {
            const eng::Sprite* card = quiz->getCards()[size_t(i)];
            EXPECT_EQ(card->getTag(), first + i);
            // Picture names run one ahead of the numbers: the card tagged 5 shows
            // game580_obj6.png. The sound of a number follows the same shift.
            EXPECT_NE(card->getTexture()->getKey().find("game580_obj" + std::to_string(first + i + 1) + ".png"),
                      std::string::npos);
        }
        // Only the first picture is compared with the drawn kind; 40 characters hold the name with
        // room to spare.
        char kind[40];
        std::snprintf(kind, sizeof kind, "game580_ballon%d.png", quiz->getKind());
        EXPECT_NE(quiz->getFruits()[0]->getTexture()->getKey().find(kind), std::string::npos);
    }
}

TEST_F(NumberBoardAndQuiz, OnlyTheRightCardEndsTheQuestionAndTheNextComesWithoutTheTask) {
    GameSence580_2* quiz = open<GameSence580_2>(GameSence580_2::createScene(2, true));
    ASSERT_NE(quiz, nullptr);
    const int n = quiz->getCount();
    const eng::Sprite* right = nullptr;
    for (const eng::Sprite* card : quiz->getCards()) {
        // The tag is the card's number, so the card with tag n is the answer. It is kept for
        // later, since tapping it now would end the question before the other wrong card is tried.
        if (card->getTag() == n) {
            right = card;
            continue;
        }
        tapNode(card);
        // Comparing the whole list also shows that one tap makes exactly one sound.
        EXPECT_EQ(effects(), std::vector<std::string>{"game580_dongdongnaojingo.mp3"});
        EXPECT_FALSE(quiz->isAnswered());
    }
    // Longer than the wait after a right answer, so a change wrongly begun by a wrong card would
    // show up here.
    driver().advance(3.0);
    EXPECT_EQ(layer<GameSence580_2>(), quiz) << "wrong cards never end the question";

    // Touching a picture says its count.
    tapNode(quiz->getFruits().back());
    EXPECT_EQ(effects(), std::vector<std::string>{"game580_obj" + std::to_string(n + 1) + ".mp3"});

    ASSERT_NE(right, nullptr);
    tapNode(right);
    EXPECT_EQ(effects(), std::vector<std::string>{"game580_zhenbangdaduile.mp3"});
    // Lets the bounce of the right card run out; otherwise the check for zero running actions
    // below could not tell it from a new one.
    driver().advance(0.2);
    for (const eng::Sprite* card : quiz->getCards()) tapNode(card);
    tapNode(quiz->getFruits().front());
    EXPECT_TRUE(effects().empty()) << "after the right card nothing reacts";
    for (const eng::Sprite* card : quiz->getCards()) EXPECT_EQ(card->getNumberOfRunningActions(), 0u);

    driver().advance(1.0);
    EXPECT_EQ(layer<GameSence580_2>(), quiz) << "still 1.3 s after the answer";
    // The question must hold through the 1.0 s before this line and be on its way out after 0.2 s
    // more, which pins the delay from both sides.
    driver().advance(0.2);
    settle();
    GameSence580_2* next = layer<GameSence580_2>();
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next, quiz);
    // The flag is static and so outlives the scene; this is how the next question knows to leave
    // out the spoken task.
    EXPECT_FALSE(GameSence580_2::isAskPlay);
    EXPECT_FALSE(contains(effects(), "game580_ask2.mp3"));
}

TEST_F(NumberBoardAndQuiz, TheBoardSaysEachNumber) {
    GameSence580* board = open<GameSence580>(GameSence580::createScene(1));
    ASSERT_NE(board, nullptr);
    ASSERT_EQ(board->getPictures().size(), 10u);
    // Both ends and the middle of the board. Pictures count from 0 and their sounds from 1, so
    // picture 0 says game580_obj1.mp3.
    for (int k : {1, 5, 10}) {
        tapNode(board->getPictures()[size_t(k - 1)]);
        EXPECT_EQ(effects(), std::vector<std::string>{"game580_obj" + std::to_string(k) + ".mp3"});
        driver().advance(0.2);
    }
}

TEST_F(NumberBoardAndQuiz, WithEffectsOffNothingIsVoicedButEveryBouncePlays) {
    // Set before a scene is built, so that it already holds while the scene is set up. The fixture
    // turns it on again in TearDown.
    GameUtil::isEffectOpen = false;
    GameSence580* board = open<GameSence580>(GameSence580::createScene(1));
    ASSERT_NE(board, nullptr);
    driver().advance(0.1);
    tapNode(board->getPictures()[3]);
    // Asked straight after the tap, while the bounce is still running.
    EXPECT_GT(board->getPictures()[3]->getNumberOfRunningActions(), 0u);
    driver().advance(0.2);
    driver().back();
    settle();

    GameSence580_2* quiz = open<GameSence580_2>(GameSence580_2::createScene(2, true));
    ASSERT_NE(quiz, nullptr);
    tapNode(quiz->getFruits()[0]);
    EXPECT_GT(quiz->getFruits()[0]->getNumberOfRunningActions(), 0u);
    driver().advance(0.2);
    // Wrong cards first: the right one ends the question and the rest would not bounce.
    std::vector<const eng::Sprite*> cards(quiz->getCards().begin(), quiz->getCards().end());
    // Reorders the copy, not the quiz's own list, and keeps the wrong cards in their order: with
    // count 5 and cards 4, 5, 6 the taps go 4, 6, 5.
    std::stable_partition(cards.begin(), cards.end(), [&](const eng::Sprite* c) { return c->getTag() != quiz->getCount(); });
    for (const eng::Sprite* card : cards) {
        tapNode(card);
        EXPECT_GT(card->getNumberOfRunningActions(), 0u);
        driver().advance(0.2);
    }
    EXPECT_TRUE(quiz->isAnswered());
    driver().back();
    settle();

    std::vector<std::string> heard = effects();
    // The spoken tasks are looked for by name first, so that a failure says which one was heard;
    // the check below then covers every other sound.
    for (const char* file : {"game580_ask1.mp3", "game580_ask2.mp3"}) EXPECT_FALSE(contains(heard, file));
    EXPECT_TRUE(heard.empty()) << heard.size() << " sounds, first " << (heard.empty() ? "" : heard.front());
}
