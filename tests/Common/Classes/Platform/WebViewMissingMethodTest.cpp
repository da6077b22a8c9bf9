// The web view against an activity that has no displayWebView (a second VM, whose activity class lacks
// the method): the failure is logged, no exception is left, and the address is still sent.
#include <jni.h>

#include "BridgeFixture.h"
#include "Common/Classes/Platform/QXWebView.h"
#include "Engine/Base/Ref.h"

namespace bridge {
namespace {

TEST_F(WebViewTest, WithoutDisplayWebViewBothFormsStillSendTheAddress) {
    QXWebView* view = QXWebView::create();
    {
        LogCapture errors;
        view->showWebView("https://example.test/help", 1, 2, 3, 4);
        EXPECT_TRUE(errors.Has("jni:displayWebView Failed"));
        EXPECT_FALSE(env_->ExceptionCheck());
        EXPECT_EQ(calls::Log(), "MainActivity.updateURL(\"https://example.test/help\")");
    }
    calls::Reset();
    {
        LogCapture errors;
        view->showWebView("https://example.test/terms", 1, 2, 3, 4, 800, 480, true);
        EXPECT_TRUE(errors.Has("jni:displayWebView Failed"));
        EXPECT_EQ(calls::Log(), "MainActivity.updateURL(\"https://example.test/terms\")");
    }
    calls::Reset();
    view->removeWebView();
    EXPECT_EQ(calls::Log(), "MainActivity.removeWebView()");
}

}  // namespace
}  // namespace bridge
