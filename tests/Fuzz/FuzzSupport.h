// Shared pieces of the fuzz targets: a scratch folder for targets that read through files, the shipped
// data-file key, and the built assets.
//
// A fuzz target defines LLVMFuzzerTestOneInput (and, when it needs set-up, LLVMFuzzerInitialize). Built with
// libFuzzer it is a fuzzer; built with FuzzReplayMain.cpp it replays a corpus, as CTest does in every
// build. Targets must stay deterministic and keep no state from one input to the next.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "Common/Classes/Util/DataCryptor.h"
#include "Common/Classes/Util/DeploymentConfig.h"
#include "Engine/Base/Log.h"
#include "Engine/Platform/AtomicFile.h"

namespace fuzz {

// A folder of its own for the process, removed at exit; in memory (/dev/shm) when there is one, so the
// targets that go through files stay fast.
inline const std::string& scratchFolder() {
    static const std::string folder = [] {
        std::string base = "/dev/shm";
        if (::access(base.c_str(), W_OK) != 0) base = std::filesystem::temp_directory_path().string();
        std::string pattern = base + "/morvel-fuzz-XXXXXX";
        if (!::mkdtemp(pattern.data())) {
            std::fprintf(stderr, "fuzz: cannot create a scratch folder under %s\n", base.c_str());
            std::abort();
        }
        static const std::string made = pattern;
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(made, ignored);
        });
        return pattern + "/";
    }();
    return folder;
}

// Writes bytes at scratch/relative, creating its folder; aborts when that fails (a broken set-up, not
// a finding).
inline void writeScratch(const std::string& relative, const void* data, std::size_t size) {
    const std::filesystem::path path = scratchFolder() + relative;
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file || (size > 0 && std::fwrite(data, 1, size, file) != size) || std::fclose(file) != 0) {
        std::fprintf(stderr, "fuzz: cannot write %s\n", path.c_str());
        std::abort();
    }
}

// The data-file key of the shipped deployment configuration (the one the seed files are enciphered
// with), installed as the user key. Aborts when the configuration cannot be read.
inline DataCryptor::Key installShippedKey() {
    DeploymentConfig config;
    std::string error;
    if (!DeploymentConfig::LoadFile(MORVEL_FUZZ_DEPLOYMENT_CONFIG, config, &error)) {
        std::fprintf(stderr, "fuzz: %s\n", error.c_str());
        std::abort();
    }
    DataCryptor::SetUserKey(config.dataFileKey);
    return config.dataFileKey;
}

// The enciphered form of bytes under the shipped key.
inline std::vector<unsigned char> encipher(const DataCryptor::Key& key, const std::uint8_t* data,
                                           std::size_t size) {
    DataCryptor cryptor;
    cryptor.Initialize(key);
    return cryptor.Encrypt(data, size);
}

// Log lines would drown the fuzzer's own output: they are dropped.
inline void quietLogs() {
    engine::setLogHook([](engine::LogLevel, const std::string&) {}, true);
}

}  // namespace fuzz
