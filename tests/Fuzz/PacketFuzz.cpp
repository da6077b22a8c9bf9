// Game-server packets as they arrive from the network: the framing checks and the decipher, then the
// payload read through the request layouts that carry counts and lists (the layouts the test servers
// decode with), so that a count or a length from outside can never lead a read past the payload.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "Common/Classes/Network/PacketCipher.h"
#include "Common/Classes/Network/Requests/AccountRequests.h"
#include "Common/Classes/Network/Requests/CardRequests.h"
#include "Common/Classes/Network/Requests/RoomRequests.h"
#include "FuzzSupport.h"

namespace {

// The shipped development key table, as the client and the test servers use it.
PacketKeyTable g_keys;

// Reads payload as Request, whatever command it names.
template <class Request>
void readAs(ServerProtocol::_payload payload) {
    payload.bytes[0] = static_cast<std::uint8_t>(Request::kCommand & 0xff);
    payload.bytes[1] = static_cast<std::uint8_t>(Request::kCommand >> 8);
    Request request;
    if (!DecodeRequest(payload, &request)) return;
    // What was read re-encodes within the payload.
    ServerProtocol::_payload again{};
    PayloadWriter writer(again, Request::kCommand);
    EncodeRequest(request, writer);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLogs();
    DeploymentConfig config;
    std::string error;
    if (!DeploymentConfig::LoadFile(MORVEL_FUZZ_DEPLOYMENT_CONFIG, config, &error) ||
        !g_keys.Fill(config.packetKeyTable, &error)) {
        std::fprintf(stderr, "fuzz: %s\n", error.c_str());
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ServerProtocol::_payload payload{};
    const PacketCodec::DecodeResult result = PacketCodec::DecodeReceivedPacket(g_keys, data, size, &payload);
    if (result != PacketCodec::DecodeResult::Accepted) {
        // Any input is also read as a payload of its own, so the layouts are reached without a key.
        std::memcpy(payload.bytes, data, size < sizeof(payload.bytes) ? size : sizeof(payload.bytes));
    }
    readAs<Requests::GetTutorialRewardList>(payload);
    readAs<Requests::ChangeMyGeneral>(payload);
    readAs<Requests::ClassUpGeneralCard>(payload);
    readAs<Requests::InviteGameFiend>(payload);
    return 0;
}
