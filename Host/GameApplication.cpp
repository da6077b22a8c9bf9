// The application the host runs: the game's application delegate.
#include "Common/Classes/App/AppDelegate.h"
#include "Host/ApplicationFactory.h"

std::unique_ptr<engine::Application> createApplication() {
    return std::make_unique<AppDelegate>();
}
