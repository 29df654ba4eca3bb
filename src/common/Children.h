// The children who share this device: up to six, each with a name the parent typed and
// a picture the child knows, kept in "children.xml" of the data folder (on the device
// only, never sent). The first child is the data the game has always kept in the data
// folder itself (folder 0); every later child keeps the same files, in the same formats,
// in "children/<n>/" of the data folder. Folders are named by a number, never by a name.
// A device that never names a child has no such file and behaves as it always did.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace eng {
class UserDefault;
}

struct Child {
    int folder = 0;  // 0: the data folder itself; n: "children/<n>/"
    std::string name;
    int picture = 0;  // 0 .. Children::kPictures - 1
};

namespace Children {

constexpr int kMaxChildren = 6;
constexpr int kMaxNameLength = 12;  // characters, not bytes: a Chinese name counts per character
constexpr int kPictures = 6;

enum class Refusal { None, Empty, TooLong, Unusable, Taken, Full, Unknown };
// The picture of a child's face in the asset pack ("child_face<n>.png").
std::string faceFile(int picture);
// The text key of the kind message for a refused name ("" for None).
const char* refusalTextKey(Refusal why);

// The named children, in the order they were added; empty on a device that never named one.
std::vector<Child> all();
std::optional<Child> find(int folder);
// The child of that name, ignoring case; -1 when none.
int folderOf(const std::string& name);
// The name as it is kept: spaces (also ideographic ones) trimmed at both ends.
std::string cleaned(const std::string& name);
// Why `name` cannot be given to a child (None when it can); `except` is the child being
// renamed, whose own name is not a clash.
Refusal check(const std::string& name, int except = -1);

// The first child named takes folder 0 (the data already there); the others a new folder.
// Returns the folder, or -1 with the reason in `why`.
int add(const std::string& name, int picture, Refusal* why = nullptr);
Refusal rename(int folder, const std::string& name);
bool setPicture(int folder, int picture);
// Forgets the child's profile only; its files are deleted by ChildData::remove.
bool forget(int folder);

// The child playing in this run. Without a choice: the first child on the list (folder 0
// on a device with none), and `isChosen` is false so the menu can ask who is playing.
int current();
bool isChosen();
void choose(int folder);
// `--child NAME`: that child, made when missing (the first name given names the existing
// data). False with a line on stderr when the name is refused or the device is full.
bool chooseByName(const std::string& name);
// Asked for on the command line before the app starts; applied at launch.
void askAtLaunch(const std::string& name);
// A new app instance: stores re-read, the choice forgotten, a `--child` asked for applied.
void startRun();

// "<data folder>/" for folder 0, "<data folder>/children/<n>/" otherwise (created; a file
// or anything else in a folder's place is set aside and the child starts fresh).
std::string folderPath(int folder);
std::string currentFolder();
// The same, relative to the data folder ("" or "children/<n>/"), for the engine's file names.
std::string relativeFolder(int folder);
// The current child's key-value store: the device's own store for folder 0.
eng::UserDefault* store();
eng::UserDefault* storeOf(int folder);

// Keys of a child's progress (levels, pages, items, the entry the list opens at); every
// other key belongs to the device.
bool isChildKey(const std::string& key);

}  // namespace Children
