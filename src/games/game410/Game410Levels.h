// The platformer's number of levels, shared by its level list and its game screen without
// either including the other.
#pragma once

inline constexpr int kGame410Levels = 9;
