// A web page shown over the game screen by the activity, and removed again.
//
// Each operation gets the activity from the static "getJavaActivity()Ljava/lang/Object;" of
// com/zelto/morvel/MainActivity through the engine's JNI helper and calls its web-view method; it takes
// no Java monitor. Rectangles are in screen pixels, truncated to whole numbers (toward zero, clamped to
// the int range). A method the activity does not have is logged and skipped, and the operation goes on
// with its next step; without an activity nothing is called.
// The help-page and terms screens create one and keep it while their page shows. GL thread.
#pragma once

#include "Engine/Base/Ref.h"

class QXWebView : public engine::Ref {
public:
    static QXWebView* create();
    bool init() { return true; }

    // displayWebView(x, y, width, height) "(IIII)V", then updateURL(url).
    void showWebView(const char* url, float x, float y, float width, float height);
    // displayWebView(x, y, width, height, a, b, flag) "(IIIIIIZ)V", then updateURL(url). The help page
    // passes the GL view's frame width and height as a and b.
    void showWebView(const char* url, float x, float y, float width, float height, float a, float b,
                     bool flag);
    // updateURL "(Ljava/lang/String;)V".
    void updateURL(const char* url);
    // removeWebView "()V".
    void removeWebView();

    // A pixel value as the activity takes it: truncated toward zero, NaN as 0, clamped to the int range.
    static int ToPixels(float value);
};
