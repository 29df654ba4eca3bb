// The two timed games: a bobbing ready prompt until the first touch, which only
// starts; a countdown in tenths that turns red near the end; a finish panel with
// play-again. The games add their own touches and their own end of a tick.
#pragma once
#include "games/game580/Game580Family.h"

struct Game580TimedRow {
    Game580Screen screen;
    int ticks = 100;            // time at the start, in ticks of 0.1 s
    eng::Vec2 prompt{50, 70};   // (x %, y %) while waiting
    eng::Vec2 started{4, 89};   // where the countdown stands
    const char* ask = "";
    bool askAlways = true;      // false: only with effects on
    bool playAgainUniform = false;  // window-width scale on both axes, else 0.8 of the window
    eng::Scene* (*createAgain)(int id) = nullptr;
};

class Game580TimedGame : public Game580Family {
public:
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void update(float dt) override;
    void keyback() override { backToSelection(gameId); }

    void addGameFinshSprite(const char* image);
    void gameWin();
    void gameFail();

    bool isStarted() const { return started; }
    bool isOver() const { return over; }
    bool isWon() const { return won; }
    int getRemainingTicks() const { return remaining; }
    eng::Label* getPromptLabel() const { return prompt; }
    eng::Sprite* getPlayAgainButton() const { return playAgain; }

protected:
    void buildTimedGame(const Game580TimedRow& row, int id);
    // A touch while running; the game's own rules.
    virtual void onPlayTouch(const eng::Vec2& point) = 0;
    // A tick while running, with t the time before this tick's decrement.
    virtual void onTick(int t) = 0;
    void showCountdown();

    int remaining = 100;

private:
    void start();

    const Game580TimedRow* timed = nullptr;
    int gameId = 1;
    bool started = false, over = false, won = false;
    eng::Label* prompt = nullptr;
    eng::Sprite* playAgain = nullptr;
};
