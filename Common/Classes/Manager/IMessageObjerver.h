// An observer of the message manager: the services and, during an online match, the server listener.
#pragma once

#include "Common/Classes/Network/NetworkDefinitions.h"

class IMessageObjerver {
public:
    // GL thread. What data points to depends on type:
    //   1 connected, 3 disconnected  the connection's name as a C string ("Lobby" or "Game Server")
    //   2 payload                    the received ServerProtocol::_payload (command id first)
    //   4 HTTP reply, 5 HTTP failure an _HTTPResponseData (on failure only its httpType is meaningful)
    // The data is valid during the call only.
    virtual void OnNotificed(ENetworkNoti::Type type, const void* data) = 0;

protected:
    virtual ~IMessageObjerver() = default;
};
