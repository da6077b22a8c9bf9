// The application object: the game derives from it and the host drives it.
//
// The host constructs the application, calls run() once (which launches it), then drives the director
// with a HostRunner, and calls enterBackground()/enterForeground() when the platform says so.
// GL thread only.
#pragma once

namespace engine {

class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The application currently constructed, or nullptr.
    static Application* getInstance();

    // Sets up the director and runs the first scene. Returns false when launching failed.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;

    // Marks the calling thread as the GL thread and launches. Returns 0 on success, 1 on failure.
    int run();
    // Forward to the virtuals once per change of state (a repeated call is ignored).
    void enterBackground();
    void enterForeground();
    bool isInBackground() const { return inBackground_; }
    bool isLaunched() const { return launched_; }

private:
    bool launched_ = false;
    bool inBackground_ = false;
};

}  // namespace engine
