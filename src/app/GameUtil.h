// Process-wide switches and counters shared by the screens (not persisted).
#pragma once

class GameUtil {
public:
    static bool isSoundOpen;       // background music on (menu's sound button)
    static bool isEffectOpen;      // sound effects on (read by some games)
    static int fcmMinute;          // play-time limit in minutes, set when the timer starts
    static bool isFcmThreadStart;  // the play-time timer runs in this process
    static int gateShowTime;       // how many times the game list has been built
};
