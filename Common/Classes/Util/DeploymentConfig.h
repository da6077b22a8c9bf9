// Deployment settings: the keys and addresses the deployer supplies (the data-file key now; the texture
// key, the game-server packet key table, the web parameter key and the web base URL for later users).
//
// One JSON file holds them (config/deployment.json in the source tree; the build copies it to
// "deployment.json" in the shipped asset folder). The environment variable MORVEL_DEPLOYMENT_CONFIG
// names another file and wins over the default. Values are never logged: errors name the member and
// the file, never the value.
//
// Members (all optional except "dataFileKey"):
//   "dataFileKey"      64 hex digits: the 32-byte key of the enciphered data files
//   "textureKey"       32 hex digits: four 32-bit words, most significant digit first
//   "packetKeyTable"   array of strings of 64 hex characters
//   "webParameterKey"  string
//   "webBaseUrl"       string: the web server's address ("https://host[:port]")
//   "webTrustedCertificates" string: a PEM file of the authorities the web client trusts ("" or absent:
//                      the system's store)
//   "storeUrls"        array of strings: the address prefixes a store page may have
//   "textureMemoryMiB" integer 1-4096: the most memory decoded textures may take (default 32)
//   "downloadLowSpeedBytes", "downloadLowSpeedSeconds"  whole numbers of at least 1: a download that
//                      moves fewer bytes a second than the first for as many seconds as the second is
//                      ended as stalled (defaults kDefaultLowSpeedBytes and kDefaultLowSpeedSeconds)
//   "development"      true when the values are the project's development values
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "Common/Classes/Util/DataCryptor.h"

struct DeploymentConfig {
    static constexpr const char* kEnvironmentVariable = "MORVEL_DEPLOYMENT_CONFIG";
    static constexpr const char* kFileName = "deployment.json";
    static constexpr int kDefaultLowSpeedBytes = 512;
    static constexpr int kDefaultLowSpeedSeconds = 30;
    static constexpr int kDefaultTextureMemoryMiB = 32;

    DataCryptor::Key dataFileKey{};
    bool hasTextureKey = false;
    std::array<std::uint32_t, 4> textureKey{};
    std::vector<std::string> packetKeyTable;
    std::string webParameterKey;
    std::string webBaseUrl;
    std::string webTrustedCertificates;
    std::vector<std::string> storeUrls;
    int textureMemoryMiB = kDefaultTextureMemoryMiB;
    int downloadLowSpeedBytes = kDefaultLowSpeedBytes;
    int downloadLowSpeedSeconds = kDefaultLowSpeedSeconds;
    bool development = false;

    // Parses the text of a configuration file. False with a message in *error on any fault.
    static bool Parse(const std::string& text, DeploymentConfig& out, std::string* error);
    // Reads and parses one file.
    static bool LoadFile(const std::string& path, DeploymentConfig& out, std::string* error);
    // The file to read: the environment variable's value when set and not empty, otherwise
    // folder + kFileName (folder may be empty or end in '/').
    static std::string ResolvePath(const std::string& folder);

    // Loads ResolvePath(folder), makes it the current configuration and installs the data-file key.
    static bool LoadAtStartup(const std::string& folder, std::string* error);
    // The configuration installed by LoadAtStartup / Install (empty before).
    static const DeploymentConfig& Current();
    static void Install(const DeploymentConfig& config);
};
