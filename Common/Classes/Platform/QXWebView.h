// A web page shown over the game screen by the activity, and removed again.
//
// Each operation gets the activity from the static "getJavaActivity()Ljava/lang/Object;" of
// com/zelto/morvel/MainActivity through the engine's JNI helper and calls its web-view method; it takes
// no Java monitor. Rectangles are in screen pixels, truncated to whole numbers (toward zero, clamped to
// the int range). A method the activity does not have is logged and skipped, and the operation goes on
// with its next step; without an activity nothing is called.
// The help-page and terms screens create one and keep it while their page shows.
//
// A host without a Java layer (the Linux host) installs a view of its own (SetHostView): the operations
// then go to it instead of the activity, with the same rectangles in pixels. GL thread.
#pragma once

#include <string>

#include "Engine/Base/Ref.h"

class IHostWebView {
public:
    virtual ~IHostWebView() = default;
    // flag: the page's own flag (the second displayWebView form; false for the first).
    virtual void Show(const std::string& url, int x, int y, int width, int height, int frameWidth,
                      int frameHeight, bool flag) = 0;
    virtual void Update(const std::string& url) = 0;
    virtual void Remove() = 0;
};

class QXWebView : public engine::Ref {
public:
    // Not owned; null: the activity's web view. Returns the previous one.
    static IHostWebView* SetHostView(IHostWebView* view);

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
