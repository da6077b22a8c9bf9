// The game server's replies of a running match, as the match listener decodes them. An input is a run of
// payloads of 543 bytes (the last one may be shorter and is zero-filled); the seeds are one reply of each
// id the listener reads, made from the reply layouts (MakeMatchReplySeeds.cpp). Each payload comes on the
// game server's connection to an active listener of a two-seat match, and every record it hands on is
// delivered.
//
// Oracles: nothing reads past the payload (the sanitizers), a throw's path has no more cells than its
// slots, a map warp's path no more than its pages can hold, a match end no more players than its blocks.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Common/Classes/Game/Communication/GameCommunicator.h"
#include "Common/Classes/Game/State/GamePlayingData.h"
#include "Common/Classes/Manager/MessageManager.h"
#include "Common/Classes/Network/Replies/MatchReplies.h"
#include "Common/Classes/Network/ServerListener.h"
#include "Engine/Base/Thread.h"
#include "FuzzSupport.h"

namespace {

using ServerProtocol::_payload;

[[noreturn]] void fault(const char* what) {
    std::fprintf(stderr, "fuzz match replies: %s\n", what);
    std::abort();
}

class Checker : public GameCommunicator::ICommunicatinoObserver {
public:
    void OnReplied(EReply::Type kind, std::shared_ptr<IReplyData> data) override {
        if (data == nullptr) fault("a record handed on empty");
        switch (kind) {
            case EReply::DiceNumber:
                if (static_cast<const DiceNumberReplyData&>(*data).path.size() > 18) fault("a throw's path");
                break;
            case EReply::MapWarp:
                if (static_cast<const MapWarpReplyData&>(*data).path.size() > 255 * 12)
                    fault("a warp's path");
                break;
            case EReply::GameFinish:
                if (static_cast<const GameFinishData&>(*data).ranking.size() > 4)
                    fault("a match end's players");
                break;
            default:
                break;
        }
    }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::markGLThread();
    fuzz::quietLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    MessageManager::DestroyInstance();
    GamePlayingData match;
    match.SetLocalUserId(501);
    match.GetPlayerDataMap()[501].SetType(EPlayerType::Local);
    match.GetPlayerDataMap()[502].SetType(EPlayerType::Remote);
    GameCommunicator communicator;
    Checker checker;
    communicator.RegisterObserver(&checker);
    ServerListenerContext context;
    context.match = [&match] { return &match; };
    context.roomNumber = [] { return 77; };
    context.userId = [] { return 501; };
    {
        ServerListener listener(&communicator, context);
        listener.Activate();
        for (std::size_t offset = 0; offset < size; offset += ServerProtocol::kPayloadSize) {
            _payload payload{};
            std::memcpy(payload.bytes, data + offset, std::min(size - offset, ServerProtocol::kPayloadSize));
            MessageManager::Instance()->Notify(ENetworkNoti::Payload, payload.bytes,
                                               MessageManager::GAME_SERVER);
            communicator.Procceed();
        }
        listener.Deactivate();
    }
    communicator.UnregisterObserver(&checker);
    MessageManager::DestroyInstance();
    return 0;
}
