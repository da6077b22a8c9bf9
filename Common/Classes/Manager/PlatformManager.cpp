/*
 * Translates login kinds to and from their texts, and lets Login and GetAccessToken reach Java
 * only when the platform or linking kind is the U8 SDK.
 */
#include "Common/Classes/Manager/PlatformManager.h"

#include "Common/Classes/Platform/JavaCallbackTarget.h"
#include "Common/Classes/Platform/JavaCalls.h"

namespace EPlatformType {
namespace {
// The index is the EPlatformType value, so the order must follow the enum; kNamedKinds bounds both
// lookups and must match the entry count.
const char* const kLoginTypes[] = {"Guest", "Facebook", "Google", "GameCenter", "Kakao", "U8SDK"};
constexpr int kNamedKinds = 6;
}  // namespace

const char* ToLoginType(int kind) {
    return kind >= 0 && kind < kNamedKinds ? kLoginTypes[kind] : "";
}

int FromLoginType(const std::string& text) {
    for (int kind = 0; kind < kNamedKinds; ++kind) {
        if (text == kLoginTypes[kind]) return kind;
    }
    return None;
}
}  // namespace EPlatformType

PlatformManager::PlatformManager() {
    JavaCallbacks::Target<PlatformManager>::Publish(this);
}

PlatformManager::~PlatformManager() {
    // Withdraws the address published by the constructor, so that callbacks are not left with a
    // pointer to a destroyed manager.
    JavaCallbacks::Target<PlatformManager>::Publish(nullptr);
}

void PlatformManager::Destroy() {
    m_platformType = EPlatformType::None;
    SetLoginStatus(kLoginIdle);
    m_nickname.clear();
    m_linkingType = EPlatformType::None;
    m_linkingChoice = 0;
    m_linkingFlag = false;
    SetInviteStatus(kInviteIdle);
}

void PlatformManager::Login(bool linking) {
    if (KindInQuestion(linking) == EPlatformType::U8SDK) CallJavaU8Login();
}

std::string PlatformManager::GetAccessToken(bool linking) {
    if (KindInQuestion(linking) != EPlatformType::U8SDK) return std::string();
    return CallJavaGetU8AccessToken();
}

std::string PlatformManager::GetU8UserID() {
    return CallJavaGetU8UID();
}

std::string PlatformManager::GetU8Channel() {
    return CallJavaGetU8Channel();
}
