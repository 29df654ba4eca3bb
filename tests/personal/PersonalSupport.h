// What the personal-centre tests share: a real HTTPS server on 127.0.0.1 that
// the app's endpoint and CA-bundle settings point at, and typing into the forms.
#pragma once
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/Settings.h"
#include "engine/Engine.h"
#include "engine/net/HttpClient.h"
#include "personal/FormSence.h"
#include "tests/support/AppFixture.h"
#include "tests/support/HttpsTestServer.h"

class PersonalFixture : public AppFixture {
protected:
    PersonalFixture() { pointAt(server.baseUrl(), server.caFile()); }
    ~PersonalFixture() override {
        eng::network::HttpClient::getInstance()->waitIdle(10);
        driver().frame();  // completions run on the main thread
        unsetenv("PLUMTALLY_SERVICE_ENDPOINT");
        unsetenv("PLUMTALLY_CA_BUNDLE");
        unsetenv("PLUMTALLY_DOC_HOST");
        Settings::reload();
    }
    static void pointAt(const std::string& endpoint, const std::string& caFile) {
        setenv("PLUMTALLY_SERVICE_ENDPOINT", endpoint.c_str(), 1);
        setenv("PLUMTALLY_CA_BUNDLE", caFile.c_str(), 1);
        Settings::reload();
    }
    // The menu once (consent given, a user id made), then `scene`, settled.
    // Scenes are built only once the app runs, so the factory is called here.
    void open(const std::function<eng::Scene*()>& make) {
        if (!atMenuOnce) startToMenu();
        atMenuOnce = true;
        ASSERT_TRUE(show(make()));
        driver().advance(0.1);
    }
    void tapNode(const eng::Node* node) { driver().tapAt(driver().worldCenterOf(node)); }
    FormSence* form() { return layer<FormSence>(); }
    void typeInto(eng::ui::EditBox* box, const std::string& text) {
        tapNode(box);
        driver().type(text);
    }
    // The requests the server received once the client's worker is idle.
    std::vector<testsupport::RecordedRequest> received(size_t atLeast) {
        server.waitForRequests(atLeast, 10);
        eng::network::HttpClient::getInstance()->waitIdle(10);
        return server.requests();
    }
    std::vector<std::string> labelsUnder(const eng::Node* node) {
        std::vector<std::string> out;
        collect(node, out);
        return out;
    }

    testsupport::HttpsTestServer server;
    bool atMenuOnce = false;

private:
    static void collect(const eng::Node* node, std::vector<std::string>& out) {
        for (eng::Node* child : node->getChildren()) {
            if (auto* label = dynamic_cast<eng::Label*>(child)) out.push_back(label->getString());
            collect(child, out);
        }
    }
};
