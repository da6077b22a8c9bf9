/*
 * Plays a chain of panels as a small state machine that Update drives. Load stores the starting
 * position, onLayoutLoaded gathers the leaf nodes that can fade, and onEnter shows the first panel
 * and starts its fade-in. A touch moves m_currentGuide on and starts a fade-out; when that ends,
 * Update either shows the new panel or calls doClose. Both fades share m_timer, so they must not
 * overlap, and touchBegan keeps them apart by ignoring touches while one runs.
 */
#include "Common/Classes/Game/UI/Lobby/GuideUI.h"

#include <algorithm>

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/Tables/LobbyTables.h"
#include "Common/Classes/Game/UI/Login/ScreenLoad.h"
#include "Common/Classes/Manager/TextManager.h"
#include "Engine/Layout/LayoutBinding.h"
#include "Engine/Platform/UserDefault.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/Sprite.h"

namespace {

// The order is the SceneState order less one: index 0 is Lobby1 and index 8 is Scenario.
// refreshGuide and GetPanel rely on this.
const char* const kPanelNames[GuideUI::kPanels] = {
    "_nodeLobby1",     "_nodeLobby2",          "_nodeGameroom",      "_nodeCardCompose",
    "_nodeCardChange", "_nodeCardCombination", "_nodeCardPromotion", "_nodeCardChangeGeneral",
    "_nodeScenario"};
constexpr const char* kTextPrefix = "system_guide_";

// Positions count from 1, so a table of 9 rows accepts 1 to 9. Position 0 (None), a negative one
// or a missing table gives null, which callers take as the end of the chain or as no settings key.
const _GUIDE_DATA* Row(int position) {
    const auto* guides = DataManager::Instance()->GetTable<GuideData>("guide");
    if (guides == nullptr || position < 1 ||
        static_cast<std::size_t>(position) > guides->GetContainer().size())
        return nullptr;
    return guides->GetData(position);
}

}  // namespace

GuideUI::GuideUI() {
    for (int k = 0; k < kPanels; ++k)
        m_members.Add(kPanelNames[k], m_panels[k]);
}

GuideUI* GuideUI::create() {
    return CreateScreen(new GuideUI());
}

GuideUI* GuideUI::Load(int state, engine::Node* owner) {
    GuideUI* guide = ReadScreen<GuideUI>(kLoaderName, kLayoutFile, owner);
    if (guide != nullptr) {
        guide->m_firstGuide = state;
        guide->m_currentGuide = state;
    }
    return guide;
}

GuideUI::~GuideUI() {
    m_members.ReleaseAll();
}

bool GuideUI::init() {
    if (!engine::Layer::init()) return false;
    setTouchMode(engine::TouchMode::OneByOne);
    setTouchPriority(kTouchPriority);
    setSwallowsTouches(true);
    schedule(&GuideUI::Update);
    return true;
}

void GuideUI::onLayoutLoaded(engine::Node* node, engine::LayoutAnimationManager*) {
    if (node != this) return;
    setTouchEnabled(true);
    for (engine::Node* panel : m_panels)
        if (panel != nullptr) Collect(panel);
}

// Walks the tree depth first and keeps leaves only. A sprite or label that has children is not
// faded itself; only its leaf descendants are.
void GuideUI::Collect(engine::Node* node) {
    for (engine::Node* child : node->getChildren()) {
        if (!child->getChildren().empty()) {
            Collect(child);
        } else if (dynamic_cast<engine::LayerColor*>(child) != nullptr) {
            m_fadeLayers.push_back(child);
        } else if (dynamic_cast<engine::Sprite*>(child) != nullptr ||
                   dynamic_cast<engine::Label*>(child) != nullptr) {
            m_fadeNodes.push_back(child);
        }
    }
}

void GuideUI::onEnter() {
    engine::Layer::onEnter();
    refreshStaticText();
    refreshGuide(m_currentGuide);
    FadeIn();
}

void GuideUI::refreshStaticText() {
    TextManager* texts = TextManager::Instance();
    for (engine::Node* node : m_fadeNodes) {
        auto* label = dynamic_cast<engine::Label*>(node);
        // 13 is the length of "system_guide_" and must change with it. A shorter name simply
        // compares unequal.
        if (label != nullptr && label->getName().compare(0, 13, kTextPrefix) == 0)
            label->setString(texts->GetText(label->getName().c_str()));
    }
}

// A row that is missing or has no key counts as not completed, as does a key never written.
bool GuideUI::CheckGuide(int state) {
    const _GUIDE_DATA* row = Row(state);
    if (row == nullptr || row->key.empty()) return false;
    return engine::UserDefault::getInstance().getBoolForKey(row->key.c_str(), false);
}

void GuideUI::CompleteCurrentGuide() {
    // The key comes from the starting row, because m_currentGuide moves along the chain with each
    // accepted touch and is None at its end.
    const _GUIDE_DATA* row = Row(m_firstGuide);
    if (row == nullptr || row->key.empty()) return;
    engine::UserDefault& settings = engine::UserDefault::getInstance();
    settings.setBoolForKey(row->key.c_str(), true);
    settings.flush();
}

void GuideUI::doClose() {
    if (m_closed) return;
    m_closed = true;
    // No more touches from now on; the overlay leaves its parent on the next frame.
    setTouchEnabled(false);
}

void GuideUI::refreshGuide(int state) {
    // Panel k belongs to state k + 1, so state 3 shows m_panels[2] alone and state 0 hides every
    // panel.
    for (int k = 0; k < kPanels; ++k)
        if (m_panels[k] != nullptr) m_panels[k]->setVisible(k + 1 == state);
}

void GuideUI::setTransparent(float value) {
    // The clamp keeps the cast to unsigned char from wrapping round, and the fraction is dropped:
    // 127.5 becomes 127.
    m_opacity = static_cast<int>(std::clamp(value, 0.0f, 255.0f));
    for (engine::Node* node : m_fadeNodes)
        node->setOpacity(static_cast<unsigned char>(m_opacity));
    for (engine::Node* layer : m_fadeLayers)
        layer->setOpacity(static_cast<unsigned char>(m_opacity));
}

void GuideUI::FadeIn() {
    setTransparent(0.0f);
    m_fadingIn = true;
    m_timer = 0.0f;
}

void GuideUI::FadeOut() {
    setTransparent(255.0f);
    m_fadingOut = true;
    m_timer = 0.0f;
}

void GuideUI::Update(float dt) {
    // doClose can be called from within Update below, so the removal waits for the next call. It
    // may free this object, hence the immediate return.
    if (m_closed) {
        unschedule(&GuideUI::Update);
        removeFromParentAndCleanup(true);
        return;
    }
    if (m_fadingIn) {
        // The timer runs from 0 to 1 at twice real time. With dt = 0.1 the first step gives 0.2
        // and an opacity of 51.
        m_timer += 2.0f * dt;
        if (m_timer > 1.0f) {
            m_timer = 0.0f;
            m_fadingIn = false;
            setTransparent(255.0f);
        } else {
            setTransparent(m_timer * 255.0f);
        }
    }
    if (m_fadingOut) {
        m_timer += 2.0f * dt;
        if (m_timer > 1.0f) {
            m_timer = 0.0f;
            m_fadingOut = false;
            // The panels are swapped here, while the old one is faded out, so the change itself is
            // not seen. FadeIn resets the timer, and its first step comes with the next Update.
            if (m_currentGuide != None) {
                refreshGuide(m_currentGuide);
                FadeIn();
            } else {
                doClose();
            }
            if (!m_fadingIn) setTransparent(0.0f);
        } else {
            setTransparent((1.0f - m_timer) * 255.0f);
        }
    }
}

bool GuideUI::touchBegan(engine::Touch*) {
    if (!m_fadingIn && !m_fadingOut && !m_closed) {
        const _GUIDE_DATA* row = Row(m_currentGuide);
        // Only the position changes now; the old panel stays visible until its fade-out ends. A
        // missing row ends the chain just as a next of 0 does.
        m_currentGuide = row != nullptr ? row->next : None;
        FadeOut();
    }
    // The touch is claimed even during a fade, so that with swallowing on it does not reach the
    // screen below.
    return true;
}

bool GuideUI::assignMember(engine::Ref* target, const std::string& name, engine::Node* node) {
    return target == this && m_members.Bind(name, node);
}
