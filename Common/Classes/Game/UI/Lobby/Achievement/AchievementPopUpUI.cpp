/*
 * Fills a reward banner from one achievement row and shows it for the length of one timeline. The
 * layout reader binds the nodes through assignMember and hands over the animation manager in
 * onLayoutLoaded; after that Set writes the texts and reward, and Play shows the banner. The
 * completion callback ends the run through AnimationCallBack, which hides the banner and turns
 * IsPlaying false. Play has to follow onEnter, because onEnter hides the banner.
 */
#include "Common/Classes/Game/UI/Lobby/Achievement/AchievementPopUpUI.h"

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/Tables/LobbyTables.h"
#include "Common/Classes/Game/UI/Lobby/Friend/SocialTexts.h"
#include "Common/Classes/Game/UI/Lobby/LobbyServices.h"
#include "Common/Classes/Game/UI/Login/ScreenLoad.h"
#include "Common/Classes/Util/Formatting.h"
#include "Common/Classes/Util/SpriteImage.h"
#include "Engine/Layout/LayoutAnimationManager.h"
#include "Engine/Layout/LayoutBinding.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/Sprite.h"

namespace {

// Values of a row's rewardType; Set uses them to choose which of the three reward nodes is shown.
constexpr int kRewardCoin = 2;
constexpr int kRewardCash = 3;
constexpr int kRewardCube = 7;

const _ACHIEVEMENT_DATA* AchievementRow(int id) {
    if (!DataManager::HasInstance()) return nullptr;
    const auto* rows = DataManager::Instance()->GetTable<AchievementData>("achievement");
    if (rows == nullptr) return nullptr;
    // The id comes from the server: only a row the table has (its ids are its positions).
    const _ACHIEVEMENT_DATA* row = rows->GetData(id);
    return row != nullptr && row->id == id ? row : nullptr;
}

}  // namespace

// The names are the keys under which assignMember looks up a node's slot, so each must match the
// member name used in the layout.
AchievementPopUpUI::AchievementPopUpUI() {
    m_members.Add("_tAchievementTitle", _tAchievementTitle);
    m_members.Add("_tAchievementDesc", _tAchievementDesc);
    m_members.Add("_vRewardCashCount", _vRewardCashCount);
    m_members.Add("_vRewardCoinCount", _vRewardCoinCount);
    m_members.Add("_sRewardCube", _sRewardCube);
    m_members.Add("_nodeRewardCube", _nodeRewardCube);
    m_members.Add("_nodeRewardCash", _nodeRewardCash);
    m_members.Add("_nodeRewardCoin", _nodeRewardCoin);
}

AchievementPopUpUI* AchievementPopUpUI::create() {
    return CreateScreen(new AchievementPopUpUI());
}

AchievementPopUpUI* AchievementPopUpUI::Load(engine::Node* parent) {
    return ReadScreen<AchievementPopUpUI>(kLoaderName, kLayoutFile, parent);
}

AchievementPopUpUI::~AchievementPopUpUI() {
    // The callback set by Play captures this, so it is removed before the banner goes; a manager
    // that lived longer would otherwise call into a destroyed object.
    if (m_animations != nullptr) m_animations->clearCompletedCallback();
    m_members.ReleaseAll();
}

bool AchievementPopUpUI::init() {
    return engine::Layer::init();
}

void AchievementPopUpUI::onLayoutLoaded(engine::Node* node, engine::LayoutAnimationManager* animations) {
    // Keeps only the manager reported for the banner's own root, not one reported for another
    // node.
    if (node == this) m_animations = animations;
}

void AchievementPopUpUI::onEnter() {
    engine::Layer::onEnter();
    setVisible(false);
}

void AchievementPopUpUI::Set(int achievementId) {
    const _ACHIEVEMENT_DATA* row = AchievementRow(achievementId);
    if (row == nullptr) {
        engine::logWarning("achievement banner: no achievement %d", achievementId);
        return;
    }
    SocialTexts::SetLabel(_tAchievementTitle, row->name);
    // The target is formatted in only for rows flagged as having a format, so other descriptions
    // are shown literally.
    SocialTexts::SetLabel(_tAchievementDesc,
                          row->hasFormat ? FormatString(row->description, row->target) : row->description);
    // Each known reward sets all three nodes, so a second Set leaves nothing of the previous
    // reward visible. A cash row with amount 50 shows the cash node with "x50"; an unknown type
    // leaves the nodes as they were.
    switch (row->rewardType) {
        case kRewardCash:
            SocialTexts::SetVisible(_nodeRewardCash, true);
            SocialTexts::SetVisible(_nodeRewardCube, false);
            SocialTexts::SetVisible(_nodeRewardCoin, false);
            SocialTexts::SetLabel(_vRewardCashCount, IntToString("x%d", row->rewardAmount));
            break;
        case kRewardCube:
            SocialTexts::SetVisible(_nodeRewardCash, false);
            SocialTexts::SetVisible(_nodeRewardCube, true);
            SocialTexts::SetVisible(_nodeRewardCoin, false);
            SetCubeImage(_sRewardCube, row->rewardId);
            break;
        case kRewardCoin:
            SocialTexts::SetVisible(_nodeRewardCash, false);
            SocialTexts::SetVisible(_nodeRewardCube, false);
            SocialTexts::SetVisible(_nodeRewardCoin, true);
            SocialTexts::SetLabel(_vRewardCoinCount, IntToString("x%d", row->rewardAmount));
            break;
        default:
            break;
    }
    if (row->platformId != kNoPlatformId) LobbyServices::Get()->UnlockGoogleAchievement(row->platformId);
}

void AchievementPopUpUI::Play() {
    // Without a manager no end would ever be reported, so the banner stays hidden and IsPlaying
    // stays false.
    if (m_animations == nullptr) return;
    setVisible(true);
    m_playing = true;
    m_animations->setCompletedCallback([this](const std::string& name) {
        if (name == kPlayTimeline) AnimationCallBack();
    });
    m_animations->runSequence(kPlayTimeline);
}

void AchievementPopUpUI::AnimationCallBack() {
    m_playing = false;
    setVisible(false);
}

// Null stands both for a name that was not registered and for a registered member with no node
// bound.
engine::Node* AchievementPopUpUI::GetMember(const std::string& name) const {
    for (const auto& member : m_members.Declared())
        if (member.first == name) return const_cast<engine::Node*>(member.second);
    return nullptr;
}

bool AchievementPopUpUI::assignMember(engine::Ref* target, const std::string& name, engine::Node* node) {
    return target == this && m_members.Bind(name, node);
}
