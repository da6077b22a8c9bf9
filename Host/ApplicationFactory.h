// The application the host runs. The host links exactly one definition of createApplication().
#pragma once

#include <memory>

#include "Engine/Host/Application.h"

std::unique_ptr<engine::Application> createApplication();
