/*
 * Shows the account's nation with the bonus its deck earns, the steps of the "national_buff"
 * table, and the nation from nationValue as the next one. Load reads the layout and assignMember
 * binds its nodes; the first onEnter then fills them, SetText with the fixed lines and SetPopUp
 * with what depends on the account and tables. CountNationGenerals supplies the number that picks
 * the earned row and is printed beside its bonus. Later account changes do not show unless
 * SetPopUp is called again.
 */
#include "Common/Classes/Game/UI/PopUp/Lobby/LobbyPopUpBuff.h"

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/TableRows.h"
#include "Common/Classes/Data/Tables/CardTables.h"
#include "Common/Classes/Data/Tables/MatchTables.h"
#include "Common/Classes/Manager/TextManager.h"
#include "Common/Classes/Network/ServiceSystem.h"
#include "Common/Classes/Util/Formatting.h"
#include "Common/Classes/Util/SpriteImage.h"
#include "Engine/Base/Log.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/Sprite.h"

namespace {

const char* Text(const char* key) {
    return TextManager::Instance()->GetText(key);
}

void SetLabel(engine::Label* label, const std::string& text) {
    if (label != nullptr) label->setString(text);
}

// The row of that id, or null: a server id the table does not know is no row (rather than the first).
using TableRows::RowById;

// Nation 3 reads the text "nationalbuff_national_3".
std::string NationName(int nation) {
    const std::string key = "nationalbuff_national_" + std::to_string(nation);
    return Text(key.c_str());
}

}  // namespace

LobbyPopUpBuff::LobbyPopUpBuff() {
    m_members.Add("_tCurNational", _tCurNational);
    m_members.Add("_sCurNationalIcon", _sCurNationalIcon);
    m_members.Add("_tNationalBuff", _tNationalBuff);
    m_members.Add("_tBuff", _tBuff);
    // The step labels are named from 1: m_desc[0] is "_tDesc_1" and m_percent[0] is "_tPercent_1".
    for (int n = 0; n < kSteps; ++n) {
        m_members.Add("_tDesc_" + std::to_string(n + 1), m_desc[n]);
        m_members.Add("_tPercent_" + std::to_string(n + 1), m_percent[n]);
    }
    m_members.Add("_tNextNational", _tNextNational);
    m_members.Add("_sNextNationalIcon", _sNextNationalIcon);
    m_members.Add("_tNextDesc", _tNextDesc);
    m_members.Add("_tTitle_s", _tTitle_s);
    m_members.Add("_tTitle", _tTitle);
}

LobbyPopUpBuff::~LobbyPopUpBuff() = default;

LobbyPopUpBuff* LobbyPopUpBuff::create() {
    auto* popup = new LobbyPopUpBuff();
    // Autorelease comes after init, so a popup that fails to initialize is still owned here and
    // can be deleted.
    if (!popup->init()) {
        delete popup;
        return nullptr;
    }
    popup->autorelease();
    return popup;
}

// The parent is passed to the reader as owner; the caller still has to add the result, and its
// texts appear once it enters the scene.
LobbyPopUpBuff* LobbyPopUpBuff::Load(engine::Node* parent) {
    engine::LayoutLoaderLibrary* library = engine::LayoutLoaderLibrary::create();
    library->registerClass<LobbyPopUpBuff>(kLoaderName);
    engine::LayoutReader* reader = engine::LayoutReader::create(library);
    auto* popup = dynamic_cast<LobbyPopUpBuff*>(reader->readNodeGraphFromFile(kLayoutFile, parent));
    if (popup == nullptr) engine::logError("lobby: %s could not be read", kLayoutFile);
    return popup;
}

bool LobbyPopUpBuff::assignMember(engine::Ref* target, const std::string& name, engine::Node* node) {
    return target == this && m_members.Bind(name, node);
}

engine::Node* LobbyPopUpBuff::GetMember(const std::string& name) const {
    for (const auto& member : m_members.Declared())
        if (member.first == name) return const_cast<engine::Node*>(member.second);
    return nullptr;
}

// An unknown name, an unbound field and a node that is not a label all give an empty string.
std::string LobbyPopUpBuff::GetText(const std::string& member) const {
    auto* label = dynamic_cast<engine::Label*>(GetMember(member));
    return label != nullptr ? label->getString() : std::string();
}

// Filled as it first enters: the hub makes a new one each time it shows it.
void LobbyPopUpBuff::onEnter() {
    engine::Layer::onEnter();
    // The flag is not cleared on leaving, so a popup taken off and added again keeps its first
    // content.
    if (m_filled) return;
    m_filled = true;
    SetText();
    SetPopUp();
}

void LobbyPopUpBuff::SetText() {
    SetLabel(_tTitle, Text("nationalbuff_title"));
    SetLabel(_tTitle_s, Text("nationalbuff_title"));
    SetLabel(_tNationalBuff, Text("nationalbuff_current_desc"));
    SetLabel(_tNextDesc, Text("nationalbuff_next_desc"));
}

int LobbyPopUpBuff::CountNationGenerals(const Account& account) {
    const _UserInfoDetail& user = account.userInfo;
    // The deck holds card uids, not table ids: the uid finds the inventory card, and the card
    // names the row in "lord" or "general".
    std::shared_ptr<_InvenLordCardInfo> lordCard =
        account.GetLordCardInfo(static_cast<std::int32_t>(user.deck.lord));
    // A missing lord matters for empty slots alone; slots with a card are counted without it.
    const _LORD_DATA* lord = lordCard ? RowById<LordData, _LORD_DATA>("lord", lordCard->lordId) : nullptr;
    int count = 0;
    // The limit of 5 also bounds the index into defaultGeneral, which is read with the same slot
    // number.
    for (std::size_t slot = 0; slot < user.deck.generals.size() && slot < 5; ++slot) {
        int generalId = 0;
        // Uid 0 is an empty slot and counts as the lord's default general for it. For nation 2,
        // cards of nations 2, 1 and 2 plus two empty slots with defaults of nations 2 and 3 give a
        // count of 3.
        if (const std::uint32_t uid = user.deck.generals[slot]; uid != 0) {
            std::shared_ptr<_InvenGeneralCardInfo> card =
                account.GetGeneralCardInfo(static_cast<std::int32_t>(uid));
            // A uid without an inventory card does not fall back to the default general; its id
            // stays 0.
            generalId = card ? card->generalId : 0;
        } else if (lord != nullptr) {
            generalId = lord->defaultGeneral[slot];
        }
        const _GENERAL_DATA* general = RowById<GeneralData, _GENERAL_DATA>("general", generalId);
        // An id without a row in "general" adds nothing to the count.
        if (general != nullptr && general->nation == user.nationId) ++count;
    }
    return count;
}

void LobbyPopUpBuff::SetPopUp() {
    const Account& account = ServiceSystem::Instance()->GetAccount();
    const int nation = account.userInfo.nationId;
    const int next = account.userInfo.nationValue;
    SetCountryIcon(_sCurNationalIcon, nation);
    SetCountryIcon(_sNextNationalIcon, next);

    m_count = CountNationGenerals(account);
    const auto* buffs = DataManager::Instance()->GetTable<NationalbuffData>("national_buff");
    // With no table or no row for this count, the line shows a bonus of 0 and still prints the
    // count.
    const _NATIONALBUFF_DATA* earned = buffs != nullptr ? buffs->GetDataToGneralCount(m_count) : nullptr;
    SetLabel(_tBuff, FormatString(Text("nationalbuff_increase"), earned != nullptr ? earned->bonusPercent : 0,
                                  m_count));

    const std::string name = NationName(nation);
    SetLabel(_tCurNational, FormatString(Text("nationalbuff_current"), name));
    SetLabel(_tNextNational, FormatString(Text("nationalbuff_next"), NationName(next)));
    const std::size_t steps = buffs != nullptr ? buffs->GetContainer().size() : 0;
    for (int n = 0; n < kSteps; ++n) {
        // Labels follow the table by position. With two rows, n = 0 and n = 1 are filled and later
        // pairs are cleared, so no text from the layout stays in them; a missing table clears them
        // all.
        const bool has = static_cast<std::size_t>(n) < steps;
        const _NATIONALBUFF_DATA* step =
            has ? buffs->GetContainer()[static_cast<std::size_t>(n)].get() : nullptr;
        if (step == nullptr) {
            SetLabel(m_desc[n], std::string());
            SetLabel(m_percent[n], std::string());
            continue;
        }
        // The first step has its own wording, but both texts go through the same call, so both
        // must take the nation's name first and the number of generals second.
        const char* format = Text(n == 0 ? "nationalbuff_buff_desc_1" : "nationalbuff_buff_desc_2");
        SetLabel(m_desc[n], FormatString(format, name, step->generalCount));
        // A bonusPercent of 5 is shown as "+5".
        SetLabel(m_percent[n], "+" + IntToString(step->bonusPercent));
    }
}
