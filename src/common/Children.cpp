/*
 * Keeps the list of children in one key-value file and opens a separate store of progress for
 * each. all() rebuilds the list from that file on each call, and lookups, name checks and adding
 * go through it. state() holds the open profile file, the opened stores and the choice made in
 * this run. Calls for the playing child pass through current(), which takes the first on the list
 * until choose() has set one.
 */
#include "common/Children.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>

#include "engine/storage/FileUtils.h"
#include "engine/storage/UserDefault.h"

namespace fs = std::filesystem;
using eng::UserDefault;

namespace Children {

namespace {

constexpr const char* kProfilesFile = "children.xml";
constexpr const char* kChildrenFolder = "children";

// Per data folder: tests and a new app instance change it.
struct State {
    // The folder that the other fields were read from.
    std::string dataFolder;
    std::unique_ptr<UserDefault> profiles;
    // Filled by storeOf() and owned here. A pointer it handed out dies with forget() of that
    // child, startRun() or a change of data folder. Folder 0 has no entry.
    std::map<int, std::unique_ptr<UserDefault>> stores;
    // -1 means not chosen; 0 cannot, being a real folder.
    int chosen = -1;
};
State& state() {
    static State s;
    const std::string folder = eng::FileUtils::getInstance()->getWritablePath();
    // The path is asked for on each call, so a new data folder is noticed at the next use and
    // nothing opened in the old one is carried over.
    if (s.dataFolder != folder) {
        s.dataFolder = folder;
        s.profiles.reset();
        s.stores.clear();
        s.chosen = -1;
    }
    return s;
}
// Kept outside State so that neither startRun() nor a change of folder loses the name.
std::string& askedName() {
    static std::string name;
    return name;
}

UserDefault* profiles() {
    State& s = state();
    if (!s.profiles) s.profiles = std::make_unique<UserDefault>(s.dataFolder, kProfilesFile);
    return s.profiles.get();
}
// The name key decides whether a child exists: all() ignores a picture or an order that has no
// name beside it.
std::string nameKey(int folder) { return "child" + std::to_string(folder) + "_name"; }
std::string pictureKey(int folder) { return "child" + std::to_string(folder) + "_picture"; }
std::string orderKey(int folder) { return "child" + std::to_string(folder) + "_order"; }

// ASCII letters fold; Chinese has no case and its bytes pass unchanged.
std::string folded(const std::string& s) {
    std::string out = s;
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return out;
}

// Characters of valid UTF-8 text without control characters; -1 for anything else.
int characters(const std::string& s) {
    int count = 0;
    for (size_t i = 0; i < s.size(); ++count) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte gives the length: 0xE4 >> 4 is 14, so three bytes. A stray continuation
        // byte such as 0x80 fits no case and gives 0.
        const int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (len == 0 || i + size_t(len) > s.size()) return -1;
        if (len == 1 && (c < 0x20 || c == 0x7f)) return -1;
        for (int k = 1; k < len; ++k)
            if ((static_cast<unsigned char>(s[i + size_t(k)]) & 0xC0) != 0x80) return -1;
        i += size_t(len);
    }
    return count;
}

// Something else at a child's folder (a file, a link) is moved aside, never deleted.
bool ensureFolder(const fs::path& dir) {
    std::error_code ec;
    // symlink_status does not follow links, so even a link to a real folder counts as something
    // else and is moved aside.
    const fs::file_status st = fs::symlink_status(dir, ec);
    if (fs::is_directory(st)) return true;
    if (fs::exists(st)) {
        const std::string aside = dir.string() + ".damaged-" + std::to_string(long(std::time(nullptr)));
        fs::rename(dir, aside, ec);
        std::fprintf(stderr, "children: %s was not a folder; %s, the child starts afresh\n", dir.c_str(),
                     ec ? "it could not be moved aside" : ("kept as " + aside).c_str());
        if (ec) return false;
    }
    fs::create_directories(dir, ec);
    return !ec;
}

// Gives one past the highest number found in the list or on disk, starting at 1 because 0 is the
// data folder. The disk matters because forget() leaves the files behind, and a reused number
// would hand them to a new child. With children 0 and 1 listed and a folder 4 left over, the
// result is 5.
int nextFolder() {
    int next = 1;
    for (const Child& c : all()) next = std::max(next, c.folder + 1);
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(fs::path(state().dataFolder) / kChildrenFolder, ec)) {
        const std::string name = entry.path().filename().string();
        // At most five digits pass, so stoi cannot overflow, and names of folders moved aside fail
        // the digit test.
        if (!name.empty() && name.size() < 6 && std::all_of(name.begin(), name.end(), ::isdigit))
            next = std::max(next, std::stoi(name) + 1);
    }
    return next;
}

}  // namespace

std::string faceFile(int picture) {
    return "child_face" + std::to_string(std::clamp(picture, 0, kPictures - 1)) + ".png";
}

const char* refusalTextKey(Refusal why) {
    switch (why) {
        case Refusal::None: return "";
        case Refusal::Empty: return "child_name_empty";
        case Refusal::TooLong: return "child_name_too_long";
        case Refusal::Unusable: return "child_name_unusable";
        case Refusal::Taken: return "child_name_taken";
        case Refusal::Full: return "child_too_many";
        case Refusal::Unknown: return "child_unknown";
    }
    return "";
}

std::vector<Child> all() {
    std::vector<std::pair<int, Child>> found;
    for (const auto& [key, value] : profiles()->dumpAsText()) {
        int folder = -1;
        char tail[16] = {};
        // The width of 15 leaves room for the terminator in tail.
        if (std::sscanf(key.c_str(), "child%d_%15s", &folder, tail) != 2 || std::string(tail) != "name") continue;
        // sscanf is looser than nameKey(): "child01_name" reads as folder 1. Comparing with the
        // rebuilt key drops such entries, which would otherwise list a child twice.
        if (folder < 0 || key != nameKey(folder) || value.empty()) continue;
        const int picture = std::clamp(profiles()->getIntegerForKey(pictureKey(folder), 0), 0, kPictures - 1);
        // A child without a stored order is sorted by its folder number.
        found.push_back({profiles()->getIntegerForKey(orderKey(folder), folder), Child{folder, value, picture}});
    }
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first < b.first : a.second.folder < b.second.folder;
    });
    std::vector<Child> out;
    for (auto& [order, child] : found) out.push_back(std::move(child));
    return out;
}

std::optional<Child> find(int folder) {
    for (const Child& c : all())
        if (c.folder == folder) return c;
    return std::nullopt;
}

// An empty name finds nobody, because all() leaves out empty values.
int folderOf(const std::string& name) {
    const std::string wanted = folded(cleaned(name));
    for (const Child& c : all())
        if (folded(c.name) == wanted) return c.folder;
    return -1;
}

std::string cleaned(const std::string& name) {
    static const std::string ideographicSpace = "\xE3\x80\x80";
    std::string s = name;
    // Repeats until a pass removes nothing, since the two kinds of space can alternate: a space,
    // an ideographic space and a space before a name take two passes to remove.
    for (bool trimmed = true; trimmed;) {
        trimmed = false;
        while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.erase(0, 1), trimmed = true;
        while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back(), trimmed = true;
        if (s.rfind(ideographicSpace, 0) == 0) s.erase(0, 3), trimmed = true;
        if (s.size() >= 3 && s.compare(s.size() - 3, 3, ideographicSpace) == 0) s.resize(s.size() - 3), trimmed = true;
    }
    return s;
}

Refusal check(const std::string& name, int except) {
    const std::string s = cleaned(name);
    if (s.empty()) return Refusal::Empty;
    const int n = characters(s);
    if (n < 0) return Refusal::Unusable;
    if (n > kMaxNameLength) return Refusal::TooLong;
    const int owner = folderOf(s);
    // Renaming "Bo" to "bo" finds the same child as owner, and except lets it through. The default
    // of -1 matches no owner.
    if (owner >= 0 && owner != except) return Refusal::Taken;
    return Refusal::None;
}

int add(const std::string& name, int picture, Refusal* why) {
    Refusal r = check(name);
    const std::vector<Child> children = all();
    // A fault in the name is reported ahead of a full device.
    if (r == Refusal::None && int(children.size()) >= kMaxChildren) r = Refusal::Full;
    if (why) *why = r;
    if (r != Refusal::None) return -1;
    // An empty list gives folder 0, also when earlier children have all been forgotten.
    const int folder = children.empty() ? 0 : nextFolder();
    // folderPath() creates the folder, so a failure here ends the call before any key is written.
    if (folder > 0 && folderPath(folder).empty()) {
        if (why) *why = Refusal::Unknown;
        return -1;
    }
    int order = 0;
    // One past the highest order in use, so the new child comes last: orders 0, 1 and 3 give 4.
    for (const Child& c : children) order = std::max(order, profiles()->getIntegerForKey(orderKey(c.folder), c.folder) + 1);
    profiles()->setIntegerForKey(orderKey(folder), order);
    profiles()->setIntegerForKey(pictureKey(folder), std::clamp(picture, 0, kPictures - 1));
    // Written last, because the name is what makes all() list the child; its order and picture are
    // in place by then.
    profiles()->setStringForKey(nameKey(folder), cleaned(name));
    return folder;
}

Refusal rename(int folder, const std::string& name) {
    if (!find(folder)) return Refusal::Unknown;
    const Refusal r = check(name, folder);
    // Only the name changes. The folder goes by number, so the progress stays where it is.
    if (r == Refusal::None) profiles()->setStringForKey(nameKey(folder), cleaned(name));
    return r;
}

bool setPicture(int folder, int picture) {
    // An out-of-range picture is refused here, while add() clamps it.
    if (!find(folder) || picture < 0 || picture >= kPictures) return false;
    profiles()->setIntegerForKey(pictureKey(folder), picture);
    return true;
}

bool forget(int folder) {
    if (!find(folder)) return false;
    for (const std::string& key : {nameKey(folder), pictureKey(folder), orderKey(folder)})
        profiles()->deleteValueForKey(key);
    State& s = state();
    s.stores.erase(folder);
    // Without this, current() would go on returning a folder that is no longer listed.
    if (s.chosen == folder) s.chosen = -1;
    return true;
}

int current() {
    State& s = state();
    if (s.chosen >= 0) return s.chosen;
    const std::vector<Child> children = all();
    return children.empty() ? 0 : children.front().folder;
}

bool isChosen() { return state().chosen >= 0; }

void choose(int folder) {
    // Folder 0 may be chosen even with no child named. An unknown folder leaves the earlier choice
    // standing.
    if (folder != 0 && !find(folder)) return;
    state().chosen = folder;
}

bool chooseByName(const std::string& name) {
    int folder = folderOf(name);
    if (folder < 0) {
        Refusal why = Refusal::None;
        // The picture follows the number of children, so the third child gets picture 2.
        folder = add(name, int(all().size()) % kPictures, &why);
        if (folder < 0) {
            std::fprintf(stderr, "children: cannot start as \"%s\": %s\n", name.c_str(),
                         why == Refusal::Full      ? "the device already has six children"
                         : why == Refusal::TooLong ? "the name is too long"
                         : why == Refusal::Empty   ? "the name is empty"
                                                   : "the name cannot be used");
            return false;
        }
    }
    choose(folder);
    return true;
}

void askAtLaunch(const std::string& name) { askedName() = name; }

void startRun() {
    State& s = state();
    s.profiles.reset();
    s.stores.clear();
    s.chosen = -1;
    // Comes after the resets, so the name is looked up in freshly read profiles and the choice is
    // not wiped. The asked name is kept and applies again at the next start.
    if (!askedName().empty()) chooseByName(askedName());
}

std::string relativeFolder(int folder) {
    return folder == 0 ? std::string() : std::string(kChildrenFolder) + "/" + std::to_string(folder) + "/";
}

std::string folderPath(int folder) {
    const std::string base = state().dataFolder;
    if (folder == 0) return base;
    // The parent is checked by itself, since ensureFolder() moves aside only what stands at the
    // exact path it is given.
    if (!ensureFolder(fs::path(base) / kChildrenFolder)) return "";
    const fs::path dir = fs::path(base) / kChildrenFolder / std::to_string(folder);
    return ensureFolder(dir) ? dir.string() + "/" : "";
}

std::string currentFolder() {
    const std::string path = folderPath(current());
    return path.empty() ? state().dataFolder : path;
}

UserDefault* storeOf(int folder) {
    // Folder 0 uses the engine's shared instance, which is not owned here.
    if (folder == 0) return UserDefault::getInstance();
    State& s = state();
    auto& store = s.stores[folder];
    if (!store) {
        std::string path = folderPath(folder);
        // Without a folder of its own the values last for this run, in a folder that holds none.
        if (path.empty()) path = s.dataFolder + kChildrenFolder + "/" + std::to_string(folder) + "/";
        store = std::make_unique<UserDefault>(path);
    }
    return store.get();
}

UserDefault* store() { return storeOf(current()); }

bool isChildKey(const std::string& key) {
    auto starts = [&](const char* p) { return key.rfind(p, 0) == 0; };
    auto ends = [&](const std::string& p) {
        return key.size() >= p.size() && key.compare(key.size() - p.size(), p.size(), p) == 0;
    };
    // The "game" prefix counts only together with its ending, which is why "game580_3_itemNo" is
    // listed whole.
    return key == "savedItemNo" || key == "game580_3_itemNo" || starts("finishGateId_") || starts("pageNo_") ||
           starts("itemId_") || (starts("game") && ends("_need_visit_gateid"));
}

}  // namespace Children
