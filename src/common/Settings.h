// Build settings (CMake cache values of the same names) with run-time overrides from
// the environment: PLUMTALLY_SERVICE_ENDPOINT, PLUMTALLY_DOC_HOST, PLUMTALLY_ICP_LOOKUP,
// PLUMTALLY_HOST_ACTIVITY, PLUMTALLY_CA_BUNDLE. Tests point them at local servers.
#pragma once
#include <string>

struct Settings {
    std::string serviceEndpoint;  // forms post to serviceEndpoint + path
    std::string docHost;          // privacy documents and the SDK list
    std::string icpLookup;        // the national ICP filing lookup page
    std::string hostActivity;     // class path of the host activity
    std::string caBundle;         // CA bundle for TLS verification ("" = system)
    static Settings& get();       // read once from defaults and the environment
    static void reload();         // re-read the environment (tests)
};
