/*
 * Shows the price of an energy refill and carries one purchase from the OK press to its reply by
 * polling. Load reads the layout, which binds labels and buttons through assignMember, and fills
 * in the texts after that. With enough cash, OK clears m_idle and sends the request; the scheduled
 * Update waits for the lobby service's done command, sets m_idle again, and then reports to the
 * target or shows a notice. So m_idle gates both sides: while it is false OK is ignored, while it
 * is true Update returns at once.
 */
#include "Common/Classes/Game/UI/PopUp/Lobby/LobbyPopUpEnergy.h"

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/Tables/CardTables.h"
#include "Common/Classes/Game/UI/NoticePopUp/NoticePopUpUI.h"
#include "Common/Classes/Manager/IndicatorManager.h"
#include "Common/Classes/Manager/SoundManager.h"
#include "Common/Classes/Manager/TextManager.h"
#include "Common/Classes/Network/ServiceSystem.h"
#include "Common/Classes/Util/Formatting.h"
#include "Common/Classes/Util/LabelHelpers.h"
#include "Engine/Base/Log.h"
#include "Engine/Controls/ControlButton.h"
#include "Engine/Layout/LayoutBinding.h"
#include "Engine/Scene/TouchDispatcher.h"
#include "Engine/Sprites/Label.h"

namespace {

constexpr int kSoundButton = 1;

const char* Text(const char* key) {
    return TextManager::Instance()->GetText(key);
}

void SetLabel(engine::Label* label, const std::string& text) {
    if (label != nullptr) label->setString(text);
}

}  // namespace

// Ties the layout's names to the fields. The names must match those in the layout file, otherwise
// the field stays null; the code below tests for that.
LobbyPopUpEnergy::LobbyPopUpEnergy() {
    m_members.Add("_tTitle_s", _tTitle_s);
    m_members.Add("_tTitle", _tTitle);
    m_members.Add("_tEnergy", _tEnergy);
    m_members.Add("_tCount", _tCount);
    m_members.Add("_btnCancel", _btnCancel);
    m_members.Add("_btnOK", _btnOK);
}

LobbyPopUpEnergy::~LobbyPopUpEnergy() = default;

// The popup comes back autoreleased, so a parent or a retain must take it before the pool is
// drained.
LobbyPopUpEnergy* LobbyPopUpEnergy::create() {
    auto* popup = new LobbyPopUpEnergy();
    if (!popup->init()) {
        delete popup;
        return nullptr;
    }
    popup->autorelease();
    return popup;
}

LobbyPopUpEnergy* LobbyPopUpEnergy::Load(engine::Node* parent) {
    engine::LayoutLoaderLibrary* library = engine::LayoutLoaderLibrary::create();
    library->registerClass<LobbyPopUpEnergy>(kLoaderName);
    engine::LayoutReader* reader = engine::LayoutReader::create(library);
    // The cast gives null both for a failed read and for a root node of another class.
    auto* popup = dynamic_cast<LobbyPopUpEnergy*>(reader->readNodeGraphFromFile(kLayoutFile, parent));
    if (popup == nullptr) {
        engine::logError("lobby: %s could not be read", kLayoutFile);
        return nullptr;
    }
    popup->SetPopUp();
    return popup;
}

bool LobbyPopUpEnergy::assignMember(engine::Ref* target, const std::string& name, engine::Node* node) {
    return target == this && m_members.Bind(name, node);
}

engine::Control::Handler LobbyPopUpEnergy::resolveControlHandler(engine::Ref* target,
                                                                 const std::string& name) {
    LAYOUT_BIND_HANDLER(this, "onBtn_ok", LobbyPopUpEnergy::onBtn_ok);
    LAYOUT_BIND_HANDLER(this, "onBtn_cancel", LobbyPopUpEnergy::onBtn_cancel);
    return {};
}

engine::Node* LobbyPopUpEnergy::GetMember(const std::string& name) const {
    for (const auto& member : m_members.Declared())
        if (member.first == name) return const_cast<engine::Node*>(member.second);
    return nullptr;
}

// The buttons are set to -128 against the popup's -127, so they get a touch before touchBegan
// swallows it.
void LobbyPopUpEnergy::onEnter() {
    schedule(&LobbyPopUpEnergy::Update);
    engine::Layer::onEnter();
    engine::TouchDispatcher::getInstance().addTargetedDelegate(this, kTouchPriority, true);
    for (engine::ControlButton* button : {_btnOK, _btnCancel})
        if (button != nullptr) button->setTouchPriority(kButtonTouchPriority);
}

void LobbyPopUpEnergy::onExit() {
    unschedule(&LobbyPopUpEnergy::Update);
    engine::TouchDispatcher::getInstance().removeDelegate(this);
    // Leaving with a reply outstanding: Update no longer runs to stop the spinner, so it is
    // stopped here.
    if (!m_idle) IndicatorManager::Instance()->Stop();
    engine::Layer::onExit();
}

// Both the label and the cash check take the price from here, so the player pays against the
// number shown: a price of 20 reads "x20".
int LobbyPopUpEnergy::Price() {
    const auto* table = DataManager::Instance()->GetTable<ChargeEnergyData>("charge_energy");
    const _CHARGE_ENERGY_DATA* row = table != nullptr ? table->GetData(1) : nullptr;
    return row != nullptr ? row->cashPrice : 0;
}

void LobbyPopUpEnergy::SetPopUp() {
    SetLabel(_tTitle, Text("artifice_gameroom_purchase"));
    SetLabel(_tTitle_s, Text("artifice_gameroom_purchase"));
    SetLabel(_tEnergy, Text("ui_lobby_charge_energy"));
    SetControlButtonLabel(_btnCancel, Text("ui_text_btncancel"));
    SetControlButtonLabel(_btnOK, Text("ui_text_btnok"));
    SetLabel(_tCount, "x" + IntToString(Price()));
}

void LobbyPopUpEnergy::Report(CallbackType code) {
    if (m_target != nullptr) m_target->Callback(code, this);
}

void LobbyPopUpEnergy::onBtn_ok(engine::Ref*, engine::ControlEvent) {
    if (!m_idle) return;  // the refill already sent is answered first
    SoundManager::Instance()->PlayEffectSound(kSoundButton);
    ServiceSystem* services = ServiceSystem::Instance();
    const int price = Price();
    // Compared as unsigned numbers, as the account holds its cash.
    if (static_cast<std::uint32_t>(services->GetAccount().userInfo.cash) >=
        static_cast<std::uint32_t>(price)) {
        // Cleared before the request goes out, so a second press returns at the top and Update
        // starts watching for the reply.
        m_idle = false;
        IndicatorManager::Instance()->Start(this);
        // Through the lobby service, so that its command waits for this reply and no earlier answer is
        // taken for it.
        services->GetLobby().ChargeEnergy();
        return;
    }
    // Nothing was sent and m_idle is still true, so OK can be pressed again after the notice.
    NoticePopUpUI::Load(static_cast<NOTICE_TYPE>(kNoticeNotEnoughCash), false, this);
}

void LobbyPopUpEnergy::onBtn_cancel(engine::Ref*, engine::ControlEvent) {
    SoundManager::Instance()->PlayEffectSound(kSoundButton);
    // The popup does not remove itself; if the target removes it during a refill, onExit stops the
    // spinner.
    Report(kCancelled);
}

void LobbyPopUpEnergy::Update(float) {
    if (m_idle) return;
    GameLobby& lobby = ServiceSystem::Instance()->GetLobby();
    if (lobby.command != GameLobbyType::kDoneCommand) return;
    // Set before the report: if the target removes the popup in its callback, onExit finds it idle
    // and does not stop the spinner a second time.
    m_idle = true;
    IndicatorManager::Instance()->Stop();
    if (lobby.status == GameLobby::kSucceeded) {
        retain();  // the report may take the popup off its owner
        Report(kBought);
        release();
        return;
    }
    NoticePopUpUI::Load(static_cast<NOTICE_TYPE>(kNoticePurchaseFailed), false, this);
}
