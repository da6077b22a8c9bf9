// The kill test's child: installs one resource version exactly as the updater does (an interrupted
// installation finished or dropped first, then every archive staged, then the version put in place and
// "res_ver" stored), and is killed by its parent at some moment of it.
//
//   patch_commit_child ROOT VERSION (RELATIVE-PATH ARCHIVE-FILE MD5)...
//
// Exit status: 0 installed; 1 bad arguments; 2 an archive could not be staged; 3 the version could not be
// put in place.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "Common/Classes/Network/PatchInstaller.h"
#include "Engine/Platform/FileUtils.h"
#include "Engine/Platform/UserDefault.h"

namespace {

bool Store(int version) {
    engine::UserDefault& settings = engine::UserDefault::getInstance();
    settings.setIntegerForKey("res_ver", version);
    return settings.flush();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || (argc - 3) % 3 != 0) {
        std::fprintf(stderr, "usage: patch_commit_child ROOT VERSION (RELATIVE ARCHIVE MD5)...\n");
        return 1;
    }
    const std::string root = argv[1];
    const int version = std::atoi(argv[2]);
    engine::FileUtils::getInstance().setWritablePath(root);
    PatchInstaller::Recover(root, &Store);
    PatchInstaller::Discard(root);
    std::uint64_t budget = 1u << 30;
    for (int i = 3; i < argc; i += 3) {
        std::ifstream in(argv[i + 1], std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::string error;
        if (!PatchInstaller::StageArchive(root, argv[i], bytes.data(), bytes.size(), argv[i + 2], &budget,
                                          &error)) {
            std::fprintf(stderr, "patch_commit_child: %s\n", error.c_str());
            return 2;
        }
    }
    std::string error;
    if (!PatchInstaller::CommitVersion(root, version, &Store, &error)) {
        std::fprintf(stderr, "patch_commit_child: %s\n", error.c_str());
        return 3;
    }
    return 0;
}
