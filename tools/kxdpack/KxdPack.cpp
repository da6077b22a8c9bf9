#include "tools/kxdpack/KxdPack.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>

#include <rapidjson/document.h>

#include "Common/Classes/Util/DataCryptor.h"
#include "Common/Classes/Util/DeploymentConfig.h"
#include "Engine/Base/JsonReader.h"
#include "Engine/Platform/AtomicFile.h"

namespace {

constexpr const char* kUsage =
    "usage: kxdpack [--config FILE] [--check-json] pack IN OUT\n"
    "       kxdpack [--config FILE] unpack IN OUT\n"
    "  pack     writes the enciphered form of IN to OUT\n"
    "  unpack   writes the plaintext of the enciphered file IN to OUT\n"
    "  --config FILE   the deployment configuration holding \"dataFileKey\"\n"
    "                  (default: the file named by MORVEL_DEPLOYMENT_CONFIG)\n"
    "  --check-json    pack only: refuse an IN that is not valid JSON\n";

bool ReadAll(const std::string& path, std::vector<unsigned char>& out) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return false;
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    out.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return !file.bad();
}

// Why an enciphered buffer breaks the limits of its form; "" when it keeps them.
std::string FormFault(const std::vector<unsigned char>& data) {
    if (data.size() < DataCryptor::kHeaderSize) {
        return "shorter than the 4-byte length header (" + std::to_string(data.size()) + " bytes)";
    }
    const std::size_t body = data.size() - DataCryptor::kHeaderSize;
    if (body % DataCryptor::kBlockSize != 0) {
        return "the " + std::to_string(body) +
               " bytes after the header are not a whole number of 16-byte blocks";
    }
    const std::uint32_t length = std::uint32_t(data[0]) | std::uint32_t(data[1]) << 8 |
                                 std::uint32_t(data[2]) << 16 | std::uint32_t(data[3]) << 24;
    if (length > body) {
        return "the header's length " + std::to_string(length) + " exceeds the " + std::to_string(body) +
               " enciphered bytes";
    }
    return std::string();
}

}  // namespace

int RunKxdPack(const std::vector<std::string>& args, std::ostream& err) {
    std::string configPath;
    bool checkJson = false;
    std::vector<std::string> positional;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--config") {
            if (i + 1 >= args.size()) {
                err << "kxdpack: --config needs a file\n" << kUsage;
                return 2;
            }
            configPath = args[++i];
        } else if (args[i] == "--check-json") {
            checkJson = true;
        } else if (args[i] == "--help" || args[i] == "-h") {
            err << kUsage;
            return 0;
        } else if (!args[i].empty() && args[i][0] == '-') {
            err << "kxdpack: unknown option " << args[i] << "\n" << kUsage;
            return 2;
        } else {
            positional.push_back(args[i]);
        }
    }
    if (positional.size() != 3 || (positional[0] != "pack" && positional[0] != "unpack")) {
        err << kUsage;
        return 2;
    }
    const std::string& command = positional[0];
    const std::string& in = positional[1];
    const std::string& out = positional[2];

    if (configPath.empty()) {
        const char* fromEnvironment = std::getenv(DeploymentConfig::kEnvironmentVariable);
        if (fromEnvironment == nullptr || fromEnvironment[0] == '\0') {
            err << "kxdpack: no deployment configuration: pass --config FILE or set "
                << DeploymentConfig::kEnvironmentVariable << "\n";
            return 2;
        }
        configPath = fromEnvironment;
    }
    DeploymentConfig config;
    std::string error;
    if (!DeploymentConfig::LoadFile(configPath, config, &error)) {
        err << "kxdpack: " << error << "\n";
        return 1;
    }
    DataCryptor cryptor;
    cryptor.Initialize(config.dataFileKey);

    std::vector<unsigned char> input;
    if (!ReadAll(in, input)) {
        err << "kxdpack: cannot read " << in << "\n";
        return 1;
    }

    std::vector<unsigned char> output;
    if (command == "pack") {
        if (input.size() > std::numeric_limits<std::uint32_t>::max() - DataCryptor::kBlockSize) {
            err << "kxdpack: " << in << ": too large for the 32-bit length header\n";
            return 1;
        }
        if (checkJson) {
            rapidjson::Document doc;
            const engine::JsonResult parsed =
                engine::parseJson(doc, reinterpret_cast<const char*>(input.data()), input.size());
            if (!parsed) {
                err << "kxdpack: " << in << ": not valid JSON (" << parsed.message << ", at byte "
                    << parsed.offset << ")\n";
                return 1;
            }
        }
        output = cryptor.Encrypt(input.data(), input.size());
    } else {
        const std::string fault = FormFault(input);
        if (!fault.empty()) {
            err << "kxdpack: " << in << ": not an enciphered data file: " << fault << "\n";
            return 1;
        }
        if (!cryptor.Decrypt(input.data(), input.size(), output)) {
            err << "kxdpack: " << in << ": not an enciphered data file\n";
            return 1;
        }
    }
    // Checked through the close and synced before the rename: a full disk or a size limit keeps the old
    // file and fails the run instead of leaving an empty one behind.
    if (!engine::writeFileAtomically(out, output.data(), output.size(), engine::kSharedFileMode, &error)) {
        err << "kxdpack: cannot write " << out << ": " << error << "\n";
        return 1;
    }
    return 0;
}
