// The language the game speaks and writes. The first of these that names one decides:
// --lang on the command line, the PLUMTALLY_LANG variable, the parent's choice on the
// parent's page (stored as "app_language"), the system's language (LC_ALL, LC_MESSAGES,
// LANG: a Chinese locale gives Chinese, an English one English, any other Chinese, the
// game's own language). An unknown --lang stops the program before it starts; an unknown
// PLUMTALLY_LANG is one line on stderr and is passed over.
//
// A language other than Chinese is a folder of the asset pack ("en/") searched before
// the pack itself, so its text table, voices and worded pictures replace the Chinese
// files of the same names while every other file stays shared; a screen asks for a file
// by its one name and gets the chosen language's.
#pragma once
#include <string>
#include <vector>

namespace Language {

const char* const kChinese = "zh";
const char* const kEnglish = "en";
// The environment variable that names a language.
const char* const kVariable = "PLUMTALLY_LANG";

std::string current();
bool isSupported(const std::string& lang);
// Every language of the game, Chinese first.
const std::vector<std::string>& all();

// What the choice is made from; an empty field is one that says nothing.
struct Sources {
    std::string commandLine = {};  // --lang, already checked by the program's entry
    std::string variable = {};     // PLUMTALLY_LANG
    std::string stored = {};       // "app_language"
    std::string lcAll = {}, lcMessages = {}, lang = {};  // the system's locale variables
};
struct Choice {
    std::string lang;
    std::string warning;  // one line for stderr when a source named an unknown language
};
Choice decide(const Sources& sources);
// The language a locale name (e.g. "en_GB.UTF-8", "zh_TW", "C") stands for.
std::string ofLocale(const std::string& locale);

// At every launch, before the text table is read: the sources above, from this process.
void applyAtLaunch();
// The form of a word a game speaks on its own (a picture touched, a puzzle solved): the
// English one in English, the Chinese one otherwise. A card that shows one language keeps
// speaking its own.
const char* ownWord(const char* chinese, const char* english);
// A parent's choice: stored, and in force at once for files and texts read from now on
// (the caller rebuilds the screen on show).
void choose(const std::string& lang);

}  // namespace Language
