// The application as the host runs it, for the tests of whole matches: the shipped texts and tables
// loaded the way the host loads them, the application delegate launched (its managers, the session and
// the parts of a match), and the delegate's teardown at the end.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "Common/Classes/App/AppDelegate.h"
#include "Common/Classes/App/DataReport.h"
#include "Engine/Testing/EngineHarness.h"

namespace match_test {

class MatchAppTest : public ::testing::Test {
protected:
    void SetUp() override {
        AppDelegate::ResetManagers();
        std::ostringstream report;
        ASSERT_EQ(RunDataReport(harness_.resourceRoot(), report, 3), 0) << report.str();
        app_ = std::make_unique<AppDelegate>();
        ASSERT_EQ(app_->run(), 0);
    }
    void TearDown() override { app_.reset(); }

    engine::testing::EngineHarness harness_;
    std::unique_ptr<AppDelegate> app_;
};

}  // namespace match_test
