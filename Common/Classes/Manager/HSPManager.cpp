#include "Common/Classes/Manager/HSPManager.h"

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/Tables/LobbyTables.h"
#include "Common/Classes/Manager/IndicatorManager.h"
#include "Common/Classes/Platform/JavaCallbackTarget.h"
#include "Common/Classes/Platform/JavaCalls.h"
#include "Engine/Base/Log.h"
#include "Engine/Platform/UserDefault.h"

HSPManager::HSPManager() {
    JavaCallbacks::Target<HSPManager>::Publish(this);
}

HSPManager::~HSPManager() {
    JavaCallbacks::Target<HSPManager>::Publish(nullptr);
}

void HSPManager::Destroy() {
    SetProcessStatus(kIdle);
    SetPurchaseStatus(kPurchaseNone);
    SetHSPLoginType(_HSP_TYPE::None);
}

void HSPManager::TermsInitHSP() {
    SetProcessStatus(kRunning);
    CallJavaHSPTermInit();
}

void HSPManager::AutoLoginHSP() {
    if (m_remappingPending) {
        ManualLoginHSP();
        return;
    }
    SetProcessStatus(kRunning);
    CallJavaHSPLogin();
}

void HSPManager::ManualLoginHSP() {
    SetProcessStatus(kRunning);
    const int kind = GetRemappingType();
    if (m_remappingPending && kind == _HSP_TYPE::Google) {
        CallJavaHSPGoogleLogin();
    } else if (m_remappingPending && kind == _HSP_TYPE::Facebook) {
        CallJavaHSPFacebookLogin();
    } else {
        CallJavaHSPLogin();
    }
    SetRemappingType(_HSP_TYPE::None);
    m_remappingPending = false;
}

void HSPManager::SelectLoginHSP(int kind) {
    switch (kind) {
        case _HSP_TYPE::Guest:
            SetProcessStatus(kRunning);
            CallJavaHSPGuestLogin();
            break;
        case _HSP_TYPE::Google:
            SetProcessStatus(kRunning);
            CallJavaHSPGoogleLogin();
            break;
        case _HSP_TYPE::Facebook:
            SetProcessStatus(kRunning);
            CallJavaHSPFacebookLogin();
            break;
        default:
            engine::logWarning("HSP: no login of kind %d", kind);
            break;
    }
}

void HSPManager::LogoutHSP() {
    SetProcessStatus(kRunning);
    CallJavaHSPLogout();
}

void HSPManager::MappingHSP(int kind, bool value) {
    SetRemappingType(kind);
    switch (kind) {
        case _HSP_TYPE::Google:
            SetProcessStatus(kRunning);
            CallJavaHSPRemappingGoogle(value);
            break;
        case _HSP_TYPE::Facebook:
            SetProcessStatus(kRunning);
            CallJavaHSPRemappingFacebook(value);
            break;
        default:
            engine::logWarning("HSP: no re-mapping of kind %d", kind);
            break;
    }
}

void HSPManager::WithDrawHSP() {
    SetProcessStatus(kRunning);
    CallJavaHSPWithDraw();
}

void HSPManager::ChangeNickNameHSP(const std::string& name) {
    SetProcessStatus(kRunning);
    CallJavaHSPChangeNickname(name);
}

void HSPManager::FacebookInviteHSP() {
    SetProcessStatus(kRunning);
    CallJavaHSPFacebookInvite();
}

void HSPManager::PurchaseHSP(const std::string& productId, int value) {
    SetPurchaseStatus(kPurchaseRequested);
    m_purchaseValue = value;
    m_delivered = false;
    CallJavaHSPPurchase(productId);
}

void HSPManager::RequestProductInfoHSP() {
    CallJavaHSPRequestProductInfo();
}

ProductInfoList HSPManager::GetProductInfo() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_productList;
}

std::string HSPManager::GetSymbol() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_symbol;
}

void HSPManager::SetProductInfo(const ProductInfoList& list, const std::string& symbol) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_productList = list;
    m_symbol = symbol;
}

void HSPManager::RequestItemDeliveryHSP() {
    CallJavaHSPRequestItemDelivery();
}

bool HSPManager::GetPushStatusHSP() {
    return CallJavaHSPGetPushStatus();
}

void HSPManager::SetPushStatusHSP(bool on) {
    CallJavaHSPSetPushStatus(on);
}

void HSPManager::GetNoticeHSP() {
    CallJavaHSPGetNotice();
}

void HSPManager::GetForumHSP() {
    CallJavaHSPGetForum();
}

void HSPManager::CheckPromotionHSP() {
    CallJavaHSPCheckPromotion();
}

void HSPManager::GetCSCenterHSP(int language) {
    std::string text;
    if (const auto* countries = DataManager::Instance()->GetTable<CountryData>("countrycode")) {
        if (const _COUNTRY_DATA* row = countries->GetcsStr(language)) text = row->text2;
    }
    CallJavaHSPGetCSCenter(text);
}

void HSPManager::SetTerms(bool value) {
    engine::UserDefault::getInstance().setBoolForKey("CheckTerms", value);
}

std::string HSPManager::GetHSPID() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_hspId;
}

void HSPManager::SetHSPID(const std::string& id) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_hspId = id;
}

void HSPManager::UpdatePurchaseStatus(float dt) {
    switch (GetPurchaseStatus()) {
        case kPurchasePaid:
            SetPurchaseStatus(kPurchaseDelivering);
            m_delivered = false;
            if (m_delivery) {
                m_deliveryTicket = m_delivery->BuyHSPCashProduct(GetMemberNumber(), m_purchaseValue);
            } else {
                // Nothing could ever answer: the purchase ends undelivered instead of waiting for ever.
                engine::logWarning("HSP: no lobby service to deliver the purchase");
                SetPurchaseStatus(kPurchaseNone);
                IndicatorManager::Instance()->Stop();
            }
            break;
        case kPurchaseDelivering: {
            const int state =
                m_delivery ? m_delivery->GetDeliveryState(m_deliveryTicket) : IHSPPurchaseDelivery::Failed;
            if (state == IHSPPurchaseDelivery::Pending) break;
            m_delivered = state == IHSPPurchaseDelivery::Succeeded;
            SetPurchaseStatus(kPurchaseNone);
            IndicatorManager::Instance()->Stop();
            break;
        }
        case kPurchaseFailed:
            m_delivered = false;
            SetPurchaseStatus(kPurchaseNone);
            IndicatorManager::Instance()->Stop();
            break;
        default:  // none, requested: nothing to do
            break;
    }
}
