// Class-wide values of the screens (scene parameters such as `GateSence::itemNo`, the
// per-process switches of `GameUtil`) live as long as the process. The app can be
// launched again inside one process (the headless driver's restart), and a new launch
// must see every such value as a fresh process would. So each one is registered here by
// its own definition, with its start value, and a launch puts them all back:
//
//   int GateSence::itemNo = SceneStatics::keep(GateSence::itemNo, 1);
//
// A static defined this way cannot be forgotten in a separate reset list.
#pragma once
#include <functional>

namespace SceneStatics {

// Registers a reset of `value` to `initial`; returns `initial` for the definition.
void add(std::function<void()> reset);
template <class T>
T keep(T& value, T initial) {
    add([&value, initial] { value = initial; });
    return initial;
}

// Puts every registered value back to its start value (main thread, at launch).
void resetAll();

}  // namespace SceneStatics
