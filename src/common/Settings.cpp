/*
 * Holds one process-wide settings object, built on first use from environment variables with the
 * build's values as fallback.
 */
#include "common/Settings.h"

#include <cstdlib>

namespace {
std::string fromEnv(const char* name, const char* fallback) {
    const char* value = std::getenv(name);
    // A variable that is set but empty still wins over the fallback.
    return value ? std::string(value) : std::string(fallback);
}

Settings load() {
    Settings s;
    s.serviceEndpoint = fromEnv("PLUMTALLY_SERVICE_ENDPOINT", PLUMTALLY_SERVICE_ENDPOINT);
    s.docHost = fromEnv("PLUMTALLY_DOC_HOST", PLUMTALLY_DOC_HOST);
    s.icpLookup = fromEnv("PLUMTALLY_ICP_LOOKUP", PLUMTALLY_ICP_LOOKUP);
    s.hostActivity = fromEnv("PLUMTALLY_HOST_ACTIVITY", PLUMTALLY_HOST_ACTIVITY);
    s.caBundle = fromEnv("PLUMTALLY_CA_BUNDLE", PLUMTALLY_CA_BUNDLE);
    return s;
}

Settings& instance() {
    static Settings settings = load();
    return settings;
}
}  // namespace

Settings& Settings::get() { return instance(); }

// Assigns into the same object, so references already taken from get() see the new values.
void Settings::reload() { instance() = load(); }
