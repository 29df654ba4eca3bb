// Process-wide switches and counters shared by the screens (not persisted).
#pragma once

class GameUtil {
public:
    static bool isSoundOpen;       // background music on (menu's sound button)
    static bool isEffectOpen;      // sound effects on (read by some games)
    static int fcmMinute;          // play-time limit in minutes, set when the timer starts
    static bool isFcmThreadStart;  // the play-time timer runs in this process
    static int gateShowTime;       // how many times the game list has been built

    // Counts app instances run inside one process (the headless driver can restart the
    // app without a new process). Main thread only. Work handed over by a worker of an
    // earlier instance compares it and does nothing, as if that process had ended.
    static int processGeneration;
    // Puts every class-wide value registered with SceneStatics (these switches and the
    // screens' statics) back to its process-start value and starts a new
    // generation; called when a new app instance launches.
    static void resetProcessState();
};
