#include "common/SceneStatics.h"

#include <vector>

namespace SceneStatics {
namespace {
// Built on first use: registrations run during static initialisation, in no fixed
// order between files.
std::vector<std::function<void()>>& registry() {
    static std::vector<std::function<void()>> resets;
    return resets;
}
}  // namespace

void add(std::function<void()> reset) { registry().push_back(std::move(reset)); }

void resetAll() {
    for (const auto& reset : registry()) reset();
}

}  // namespace SceneStatics
