// The kxdpack command: kxdpack [--config FILE] [--check-json] pack|unpack IN OUT.
#pragma once

#include <ostream>
#include <string>
#include <vector>

// Runs the command with its arguments (without the program name). Messages go to err.
// Returns 0 on success, 1 when an input is unreadable or malformed, 2 on a usage error.
int RunKxdPack(const std::vector<std::string>& args, std::ostream& err);
