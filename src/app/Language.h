// The language the game speaks and writes: Chinese, unless a parent chose English on the
// parent's page (stored as "app_language") or the desktop asks for one with --lang or
// PLUMTALLY_LANG. The system locale is never consulted: a family that chooses nothing
// keeps the Chinese game.
//
// A language other than Chinese is a folder of the asset pack ("en/") searched before
// the pack itself, so its text table, voices and worded pictures replace the Chinese
// files of the same names while every other file stays shared; a screen asks for a file
// by its one name and gets the chosen language's.
#pragma once
#include <string>

namespace Language {

const char* const kChinese = "zh";
const char* const kEnglish = "en";

std::string current();
bool isSupported(const std::string& lang);
// At every launch, before the text table is read: the setting, else the stored choice.
void applyAtLaunch();
// The form of a word a game speaks on its own (a picture touched, a puzzle solved): the
// English one in English, the Chinese one otherwise. A card that shows one language keeps
// speaking its own.
const char* ownWord(const char* chinese, const char* english);
// A parent's choice: stored, and in force at once for files and texts read from now on
// (the caller rebuilds the screen on show).
void choose(const std::string& lang);

}  // namespace Language
