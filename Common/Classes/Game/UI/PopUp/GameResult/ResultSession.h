// What the result screens need of the game session: the play layer their follow-up popups open on, the
// result-pending flag, which keeps the end of the match waiting while a popup of the result (the cube
// reward) is still open, and the way back to the lobby for a result that ends the match itself.
//
// The default is the game session itself (GameManager); tests install their own. The installed object
// is not owned and must outlive its use (or be uninstalled with nullptr). GL thread only.
#pragma once

namespace engine {
class Node;
}

class IResultSession {
public:
    virtual ~IResultSession() = default;
    // Null outside a match.
    virtual engine::Node* GetPlayLayer() const = 0;
    virtual bool IsResultPending() const = 0;
    virtual void SetResultPending(bool pending) = 0;
    // Drops the game-server connection, ends the match and changes to the lobby scene (with its tip).
    virtual void LeaveMatch() = 0;
};

namespace ResultSession {

// The installed session, or the game session.
IResultSession* Get();
// nullptr restores the game session; returns the previous one (null when it was the default).
IResultSession* Install(IResultSession* session);

}  // namespace ResultSession
