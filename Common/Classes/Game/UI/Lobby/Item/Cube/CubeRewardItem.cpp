/*
 * Builds one row of a cube's reward list from a layout file and fills it from a single reward
 * record. Load reads the layout, which hands the labels and sprites over through assignMember, and
 * only then lets Init write into them. Init shows either the item picture or the lord's card, by
 * the reward's kind, and one of the two amount labels. The choices by kind sit in the static
 * IconOf and ColourOf: an empty icon name sends Init on to the kinds drawn in a special way, and a
 * colour of -1 hides the amount.
 */
#include "Common/Classes/Game/UI/Lobby/Item/Cube/CubeRewardItem.h"

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Util/Formatting.h"
#include "Common/Classes/Util/SpriteImage.h"
#include "Engine/Base/Log.h"
#include "Engine/Layout/LayoutBinding.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/Sprite.h"
#include "Engine/Sprites/SpriteFrame.h"

namespace {

constexpr float kIconScale = 0.45f;
constexpr float kLordScale = 0.3f;

// The numbers found in a reward's kind. One without a name here, such as 7, gets neither picture
// nor colour, so Init shows its description alone.
enum RewardKind {
    kCoin = 0,
    kCash = 1,
    kEnergy = 2,
    kLord = 3,
    kLordPack = 4,
    kCube = 5,
    kPeach = 9,
    kElixir = 10,
    kFlag = 11,
    kGlaze = 12,
    kJade = 13,
};

// A frame name the cache does not know leaves the sprite with the picture it already had.
void PutFrame(engine::Sprite* sprite, const std::string& name) {
    if (sprite == nullptr) return;
    engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance().getSpriteFrameByName(name);
    if (frame != nullptr) sprite->setSpriteFrame(frame);
}

void Show(engine::Node* node, bool on) {
    if (node != nullptr) node->setVisible(on);
}

}  // namespace

CubeRewardItem* CubeRewardItem::create() {
    auto* item = new CubeRewardItem();
    if (!item->init()) {
        delete item;
        return nullptr;
    }
    item->autorelease();
    return item;
}

// The bound members are held by reference count, so a member added to assignMember needs its
// release here too.
CubeRewardItem::~CubeRewardItem() {
    engine::safeRelease(_layerSize);
    engine::safeRelease(_tDescription);
    engine::safeRelease(_vAmount);
    engine::safeRelease(_vAmountLong);
    engine::safeRelease(_nItem);
    engine::safeRelease(_sItem);
    engine::safeRelease(_nLord);
    engine::safeRelease(_sBack);
    engine::safeRelease(_sFace);
    engine::safeRelease(_sFrame);
    engine::safeRelease(_tName);
    engine::safeRelease(_tLevelBack);
    engine::safeRelease(_tLevel);
}

bool CubeRewardItem::init() {
    if (!engine::Layer::init()) return false;
    setTouchEnabled(true);
    return true;
}

CubeRewardItem* CubeRewardItem::Load(const _CUBE_REWARD& reward) {
    engine::LayoutLoaderLibrary* library = engine::LayoutLoaderLibrary::create();
    library->registerClass<CubeRewardItem>(kLoaderName);
    engine::LayoutReader* reader = engine::LayoutReader::create(library);
    // A failed read gives a null node, which the cast passes on as null, so one test covers both a
    // missing file and a root of the wrong class.
    auto* item = dynamic_cast<CubeRewardItem*>(reader->readNodeGraphFromFile(kLayoutFile, nullptr));
    if (item == nullptr) {
        engine::logError("CubeRewardItem: %s could not be read", kLayoutFile);
        return nullptr;
    }
    item->Init(reward);
    return item;
}

const char* CubeRewardItem::IconOf(int kind) {
    switch (kind) {
        case kCoin:
            return "icon_reward_coin.png";
        case kCash:
            return "icon_reward_cash.png";
        case kEnergy:
            return "icon_reward_mandu.png";
        case kPeach:
            return "icon_reward_peach.png";
        case kElixir:
            return "icon_reward_pill.png";
        case kFlag:
            return "icon_reward_flag.png";
        case kGlaze:
            return "icon_reward_glaze.png";
        case kJade:
            return "icon_reward_jade.png";
        default:
            return "";
    }
}

// Only a cube's colour depends on the id: 1 to 5 give 21 to 25, so id 3 gives 23, and an id
// outside that range gives -1.
int CubeRewardItem::ColourOf(int kind, int id) {
    switch (kind) {
        case kCoin:
            return 1;
        case kCash:
            return 0;
        case kEnergy:
            return 2;
        case kLord:
        case kLordPack:
            return 19;
        case kCube:
            return id >= 1 && id <= 5 ? 20 + id : -1;
        case kPeach:
            return 4;
        case kElixir:
            return 5;
        case kFlag:
            return 20;
        case kGlaze:
            return 18;
        case kJade:
            return 3;
        default:
            return -1;
    }
}

void CubeRewardItem::Init(const _CUBE_REWARD& reward) {
    // Both nodes start hidden, so a kind that matches no branch below shows neither, and filling a
    // row again leaves nothing of the former kind in view.
    Show(_nItem, false);
    Show(_nLord, false);
    const std::string icon = IconOf(reward.kind);
    if (!icon.empty()) {
        PutFrame(_sItem, icon);
        // Only the pictures named by IconOf are scaled here; the lord pack and cube branches leave
        // the scale as it is.
        if (_sItem != nullptr) _sItem->setScale(kIconScale);
        Show(_nItem, true);
    } else if (reward.kind == kLord) {
        const auto* lords = DataManager::Instance()->GetTable<LordData>("lord");
        const _LORD_DATA* lord = lords != nullptr ? lords->GetData(reward.id) : nullptr;
        if (_nLord != nullptr) _nLord->setScale(kLordScale);
        Show(_nLord, true);
        // With no table row for the lord the card still appears, with the layout's own picture and
        // name; only the level is written then.
        if (lord != nullptr) {
            SetLordDeckImage(_sFace, _sBack, _sFrame, lord->resourceName, lord->grade);
            if (_tName != nullptr) _tName->setString(lord->name);
            if (_tLevelBack != nullptr) _tLevelBack->setColor(GetGradeColor(lord->grade));
        }
        if (_tLevel != nullptr) _tLevel->setString("1");
        if (_tLevelBack != nullptr) _tLevelBack->setString("1");
    } else if (reward.kind == kLordPack) {
        // The id is part of the frame name: pack 2 uses "icon_reward_card_2.png".
        PutFrame(_sItem, "icon_reward_card_" + std::to_string(reward.id) + ".png");
        Show(_nItem, true);
    } else if (reward.kind == kCube) {
        const auto* cubes = DataManager::Instance()->GetTable<CubeData>("cube");
        const _CUBE_DATA* cube = cubes != nullptr ? cubes->GetData(reward.id) : nullptr;
        if (cube != nullptr) PutFrame(_sItem, cube->image + ".png");
        Show(_nItem, true);
    }
    if (_tDescription != nullptr) _tDescription->setString(reward.text);
    const std::string amount = IntToAmountString(reward.amount);
    // Coins go to the long label and other kinds to the short one; the label not used is hidden so
    // that two amounts do not show at once.
    engine::Label* shown = reward.kind == kCoin ? _vAmountLong : _vAmount;
    engine::Label* other = reward.kind == kCoin ? _vAmount : _vAmountLong;
    Show(other, false);
    m_colour = ColourOf(reward.kind, reward.id);
    if (shown != nullptr) {
        shown->setString(amount);
        // A colour of -1 hides the label and also skips the font colour call, which therefore gets
        // no negative colour.
        shown->setVisible(m_colour >= 0);
        if (m_colour >= 0) SetItemBMFontColor(shown, m_colour);
    }
}

engine::Size CubeRewardItem::GetSize() const {
    // Without a bound layer the size is 0 x 0. The 2 extra points end up as the gap between rows,
    // since the reward list stacks rows by this height: a 60-point layer gives steps of 62.
    if (_layerSize == nullptr) return engine::Size();
    engine::Size size = _layerSize->getContentSize();
    size.height += 2.0f;
    return size;
}

// The strings must equal the names in the layout file, and the same pairs are listed again in
// GetDeclaredMembers.
bool CubeRewardItem::assignMember(engine::Ref* target, const std::string& name, engine::Node* node) {
    LAYOUT_BIND_MEMBER(this, "_layerSize", _layerSize);
    LAYOUT_BIND_MEMBER(this, "_tDescription", _tDescription);
    LAYOUT_BIND_MEMBER(this, "_vAmount", _vAmount);
    LAYOUT_BIND_MEMBER(this, "_vAmountLong", _vAmountLong);
    LAYOUT_BIND_MEMBER(this, "_nItem", _nItem);
    LAYOUT_BIND_MEMBER(this, "_sItem", _sItem);
    LAYOUT_BIND_MEMBER(this, "_nLord", _nLord);
    LAYOUT_BIND_MEMBER(this, "_sBack", _sBack);
    LAYOUT_BIND_MEMBER(this, "_sFace", _sFace);
    LAYOUT_BIND_MEMBER(this, "_sFrame", _sFrame);
    LAYOUT_BIND_MEMBER(this, "_tName", _tName);
    LAYOUT_BIND_MEMBER(this, "_tLevelBack", _tLevelBack);
    LAYOUT_BIND_MEMBER(this, "_tLevel", _tLevel);
    return false;
}

IBoundMemberList::Members CubeRewardItem::GetDeclaredMembers() const {
    return {{"_layerSize", _layerSize}, {"_tDescription", _tDescription},
            {"_vAmount", _vAmount},     {"_vAmountLong", _vAmountLong},
            {"_nItem", _nItem},         {"_sItem", _sItem},
            {"_nLord", _nLord},         {"_sBack", _sBack},
            {"_sFace", _sFace},         {"_sFrame", _sFrame},
            {"_tName", _tName},         {"_tLevelBack", _tLevelBack},
            {"_tLevel", _tLevel}};
}
