/*
 * Builds one row of the benefit list from its layout and fills it from the table entry with a
 * given id; Load has to come before Set, since the pointers Set writes through are bound while the
 * layout is read.
 */
#include "Common/Classes/Game/UI/Lobby/Vip/LobbyVipPopUpItem.h"

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/Tables/CardTables.h"
#include "Common/Classes/Util/SpriteImage.h"
#include "Engine/Base/Log.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/Scale9Sprite.h"
#include "Engine/Sprites/Sprite.h"

LobbyVipPopUpItem::LobbyVipPopUpItem() {
    m_members.Add("_sItemBG", _sItemBG);
    m_members.Add("_sItem", _sItem);
    m_members.Add("_vDescription", _vDescription);
}

LobbyVipPopUpItem::~LobbyVipPopUpItem() = default;

LobbyVipPopUpItem* LobbyVipPopUpItem::create() {
    auto* row = new LobbyVipPopUpItem();
    if (!row->init()) {
        delete row;
        return nullptr;
    }
    row->autorelease();
    return row;
}

LobbyVipPopUpItem* LobbyVipPopUpItem::Load(engine::Node* parent) {
    engine::LayoutLoaderLibrary* library = engine::LayoutLoaderLibrary::create();
    library->registerClass<LobbyVipPopUpItem>(kLoaderName);
    engine::LayoutReader* reader = engine::LayoutReader::create(library);
    auto* row = dynamic_cast<LobbyVipPopUpItem*>(reader->readNodeGraphFromFile(kLayoutFile, parent));
    // Only logged here; the popup stops adding rows when it gets null.
    if (row == nullptr) engine::logError("vip: %s could not be read", kLayoutFile);
    return row;
}

bool LobbyVipPopUpItem::assignMember(engine::Ref* target, const std::string& name, engine::Node* node) {
    return target == this && m_members.Bind(name, node);
}

void LobbyVipPopUpItem::Set(int vipListRowId) {
    const auto* table = DataManager::Instance()->GetTable<VipListData>("vip_list");
    const _VIP_LIST_DATA* row = table != nullptr ? table->GetData(vipListRowId) : nullptr;
    // A missing table or an unknown id leaves the text and icon as the layout made them.
    if (row == nullptr) return;
    if (_vDescription != nullptr) _vDescription->setString(row->description);
    SetVipRewardIcon(_sItem, row->icon);
}

engine::Size LobbyVipPopUpItem::GetRowSize() const {
    // The popup uses this height both to place the rows and to size the whole list, so it depends
    // on the background being bound.
    return _sItemBG != nullptr ? _sItemBG->getContentSize() : engine::Size();
}

std::string LobbyVipPopUpItem::GetDescription() const {
    return _vDescription != nullptr ? _vDescription->getString() : std::string();
}
