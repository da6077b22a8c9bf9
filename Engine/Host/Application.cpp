#include "Engine/Host/Application.h"
#include "Engine/Base/Context.h"

#include "Engine/Base/Log.h"
#include "Engine/Base/Thread.h"

namespace engine {

namespace {
// The application of each context.
ContextLocal<Application*> g_applications;
Application*& currentApplication() {
    return g_applications.get();
}
}  // namespace

Application::Application() {
    if (currentApplication()) logWarning("Application: a second application replaces the first");
    currentApplication() = this;
}

Application::~Application() {
    if (currentApplication() == this) currentApplication() = nullptr;
}

Application* Application::getInstance() {
    return currentApplication();
}

int Application::run() {
    markGLThread();
    ENGINE_ASSERT_GL_THREAD();
    if (launched_) {
        logWarning("Application::run: already launched");
        return 0;
    }
    launched_ = applicationDidFinishLaunching();
    if (!launched_) logError("Application: launching failed");
    return launched_ ? 0 : 1;
}

void Application::enterBackground() {
    ENGINE_ASSERT_GL_THREAD();
    if (!launched_ || inBackground_) return;
    inBackground_ = true;
    applicationDidEnterBackground();
}

void Application::enterForeground() {
    ENGINE_ASSERT_GL_THREAD();
    if (!launched_ || !inBackground_) return;
    inBackground_ = false;
    applicationWillEnterForeground();
}

}  // namespace engine
