#include "Common/Classes/Manager/UserInfoManager.h"

void UserInfoManager::Enable() {
    if (m_bar != nullptr) m_bar->SetEnableButton(true);
}

void UserInfoManager::Disable() {
    if (m_bar != nullptr) m_bar->SetEnableButton(false);
}

void UserInfoManager::DisableWithoutBack() {
    if (m_bar == nullptr) return;
    m_bar->SetEnableButton(false);
    m_bar->SetEnableBack(true);
}

void UserInfoManager::SetEnableBack(bool enable) {
    if (m_bar != nullptr) m_bar->SetEnableBack(enable);
}
