// Types shared by the network layer and the message manager above it.
#pragma once

#include <string>

#include "Common/Classes/Network/ServerProtocol.h"

// What the network layer reports upward. 1 and 3 carry the connection's name ("Lobby" or
// "Game Server") as a C string at the start of a payload; 2 the deciphered payload; 4 and 5 an
// _HTTPResponseData.
struct ENetworkNoti {
    enum Type {
        Connected = 1,
        Payload = 2,
        Disconnected = 3,
        HttpReply = 4,
        HttpFailure = 5,
        NetworkNotAvailable = 6,
        ReachableViaWiFi = 7,
        ReachableViaWWAN = 8,
    };
};

// The six web requests, by the index of their path in the message manager's protocol table.
struct HTTPProtocol {
    enum Type {
        LobbyServerInfo = 0,        // "lb/lb.php"
        PlatformLogin = 1,          // "platform/plogin.php"
        PlatformJoin = 2,           // "platform/pjoin.php"
        PlatformMapping = 3,        // "platform/pmapping.php"
        PlatformMappingSelect = 4,  // "platform/pmapping_select.php"
        CustomerCenter = 5,         // "cscenter/cs_submit.php"
        Count = 6,
    };
};

// The data of notifications 4 (reply: the body) and 5 (failure: the HTTP client's error text).
struct _HTTPResponseData {
    int httpType = 0;  // the HTTPProtocol::Type of the request
    std::string text;
};

// The receiver of everything the network layer reports (the message manager).
class INetworkDelegate {
public:
    // Connected, payload and disconnected notifications. Called on the receive thread of the connection
    // concerned, or on the GL thread for a connection that could not even be attempted. The payload is
    // valid during the call only. The receiver must not wait for the GL thread here (the GL thread may
    // be joining this very thread).
    virtual void OnReceive(ENetworkNoti::Type type, const ServerProtocol::_payload* payload) = 0;
    // The same with the name of the connection it came on ("Lobby", "Game Server"); the network layer
    // reports through this one. By default it forgets the name and calls OnReceive.
    virtual void OnReceiveFrom(const std::string& connection, ENetworkNoti::Type type,
                               const ServerProtocol::_payload* payload) {
        (void)connection;
        OnReceive(type, payload);
    }
    // The reply (failed false) or failure (failed true) of a web request; GL thread.
    virtual void OnHttpResponse(int httpType, std::string text, bool failed) = 0;

protected:
    virtual ~INetworkDelegate() = default;
};
