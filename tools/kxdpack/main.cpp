#include <iostream>
#include <string>
#include <vector>

#include "tools/kxdpack/KxdPack.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return RunKxdPack(args, std::cerr);
}
