// A clean engine, a loopback HTTPS web server trusted through the deployment settings, and frame
// pumping in real time for the web tests.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "Common/Classes/Network/HttpDownloader.h"
#include "Common/Classes/Util/DeploymentConfig.h"
#include "Engine/Network/HttpClient.h"
#include "Engine/Testing/EngineHarness.h"
#include "Support/Web/WebTestServer.h"

namespace morvel::test {

// The development value's length; the tests' own key.
inline const std::string kTestParameterKey = "T3stKey-web-20-chars";

class WebTest : public ::testing::Test {
protected:
    void SetUp() override {
        harness = std::make_unique<engine::testing::EngineHarness>();
        authority = std::make_unique<TestAuthority>();
        server = std::make_unique<WebTestServer>(*authority, kTestParameterKey);
        saved = DeploymentConfig::Current();
        DeploymentConfig config = saved;
        config.webBaseUrl = server->address() + "/";
        config.webParameterKey = kTestParameterKey;
        config.webTrustedCertificates = authority->certificateFile();
        DeploymentConfig::Install(config);
    }

    void TearDown() override {
        engine::HttpClient::destroyInstance();
        HttpDownloader::DestroyInstance();
        server.reset();
        DeploymentConfig::Install(saved);
        harness.reset();
    }

    // Steps frames in real time until the predicate holds or the limit passes; whether it held.
    bool PumpUntil(const std::function<bool()>& predicate,
                   std::chrono::milliseconds limit = std::chrono::milliseconds(8000)) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!predicate()) {
            if (std::chrono::steady_clock::now() >= deadline) return false;
            harness->step();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    // Steps frames in real time for a while.
    void PumpFor(std::chrono::milliseconds duration) {
        PumpUntil([] { return false; }, duration);
    }

    std::unique_ptr<engine::testing::EngineHarness> harness;
    std::unique_ptr<TestAuthority> authority;
    std::unique_ptr<WebTestServer> server;
    DeploymentConfig saved;
};

}  // namespace morvel::test
