/*
 * Gives each test its own folder under /tmp and points the engine's singletons at it. The paths
 * are set before the store reloads, so the store starts from the new empty folder and not from the
 * previous test's values. Afterwards the folder is deleted, and the singletons keep its path until
 * the next SetUp.
 */
#include "ServicesFixture.h"

#include <cstdlib>
#include <fstream>

#include "engine/core/Director.h"
#include "engine/core/EventLog.h"
#include "engine/core/Scheduler.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/UserDefault.h"

void ServicesTest::SetUp() {
    char tmpl[] = "/tmp/plumtally-services-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    eng::FileUtils::getInstance()->setWritablePath(dir_.string());
    eng::FileUtils::getInstance()->setSearchPaths({dir_.string()});
    eng::UserDefault::getInstance()->reload();
    clock_ = std::make_shared<eng::VirtualClock>(1735689600.0);
    eng::Director::getInstance()->setClock(clock_);
    eng::EventLog::instance().clear();
}

void ServicesTest::TearDown() {
    std::error_code ec;
    // A test may have taken away write permission, which would stop the removal; the error code
    // keeps failures from throwing.
    std::filesystem::permissions(dir_, std::filesystem::perms::owner_all, ec);
    std::filesystem::remove_all(dir_, ec);
}

std::string ServicesTest::writeFile(const std::string& name, const std::string& content) const {
    const std::string path = dir() + name;
    std::ofstream(path, std::ios::binary) << content;
    return path;
}

void ServicesTest::advance(double seconds) {
    clock_->advance(seconds);
    eng::Director::getInstance()->getScheduler()->runFunctionsInMainThread();
}
