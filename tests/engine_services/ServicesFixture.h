// A fresh temporary writable folder per test, a virtual engine clock, and helpers to
// write small files. The services read the folder through FileUtils like the app does.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Clock.h"

class ServicesTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    std::string dir() const { return dir_.string() + "/"; }
    std::string writeFile(const std::string& name, const std::string& content) const;
    // Advances the engine clock and runs the main-thread queue like a frame would.
    void advance(double seconds);

    std::filesystem::path dir_;
    std::shared_ptr<eng::VirtualClock> clock_;
};
