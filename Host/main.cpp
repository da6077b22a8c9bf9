// The Linux host of the application.
#include <cstdio>

int main() {
    std::printf("morvel: host not wired yet\n");
    return 0;
}
