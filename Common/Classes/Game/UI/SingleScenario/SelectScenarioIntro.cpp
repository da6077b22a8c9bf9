/*
 * Shows the intro of one scenario and starts its match when the player skips or continues. The
 * layout has to be loaded and the scenario id set before the layer enters the scene, because
 * onEnter fills the labels, picks the picture animation and runs the sequence once. The button and
 * the back key both end in StartMatch, which lets just the first of them through.
 */
#include "Common/Classes/Game/UI/SingleScenario/SelectScenarioIntro.h"

#include <cstdlib>
#include <string>

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/Tables/MatchTables.h"
#include "Common/Classes/Game/UI/NoticePopUp/NoticePopUpUI.h"
#include "Common/Classes/Game/UI/ScreenFlow.h"
#include "Common/Classes/Manager/SoundManager.h"
#include "Common/Classes/Manager/TextManager.h"
#include "Engine/Controls/ControlButton.h"
#include "Engine/Layout/LayoutAnimationManager.h"
#include "Engine/Layout/LayoutBinding.h"
#include "Engine/Sprites/Label.h"

namespace {

// Values handed to the screen flow: a scenario match as the game type and the play scene as the
// next scene.
constexpr int kScenarioGame = 1;
constexpr int kPlayScene = 2;
constexpr int kCloseSound = 2;

// Searches by the id of each row and returns the first match, or null when the table or the id is
// missing. The table keeps ownership of the row.
const _SINGLESCENARIO_DATA* Stage(int id) {
    const auto* stages = DataManager::Instance()->GetTable<SingleScenarioData>("singlescenario");
    if (stages == nullptr) return nullptr;
    for (const auto& row : stages->GetContainer())
        if (row->id == id) return row.get();
    return nullptr;
}

// A label that the layout did not supply is passed over.
void SetText(engine::Label* label, const std::string& text) {
    if (label != nullptr) label->setString(text);
}

}  // namespace

SelectScenarioIntro* SelectScenarioIntro::create() {
    auto* intro = new SelectScenarioIntro();
    if (!intro->init()) {
        delete intro;
        return nullptr;
    }
    intro->autorelease();
    return intro;
}

SelectScenarioIntro::~SelectScenarioIntro() {
    // The callback captures this object and writes to a label, so it is removed before the labels
    // are released.
    if (m_animations != nullptr) m_animations->clearCompletedCallback();
    engine::safeRelease(_tTitle);
    engine::safeRelease(_tDescription);
    engine::safeRelease(_tSkip);
    engine::safeRelease(_btnSkip);
    engine::safeRelease(_tScenarioNum);
    engine::safeRelease(_tScenarioTitle);
    engine::safeRelease(_tScenarioDescription);
    for (engine::Label*& line : _tText)
        engine::safeRelease(line);
    for (engine::Node*& node : _nAni)
        engine::safeRelease(node);
}

bool SelectScenarioIntro::init() {
    if (!engine::Layer::init()) return false;
    // Needed for keyBackClicked to be called.
    setKeypadEnabled(true);
    return true;
}

void SelectScenarioIntro::onEnter() {
    engine::Layer::onEnter();
    SoundManager::Instance()->SetBGM(SOUND_BGM_INTRO, true);
    TextManager* texts = TextManager::Instance();
    // Null for an unknown scenario: the title and description are then left empty and no animation
    // node is shown.
    const _SINGLESCENARIO_DATA* row = Stage(m_scenarioId);
    SetText(_tTitle, texts->GetText("ui_select_scenario_title"));
    SetText(_tDescription, texts->GetText("ui_select_scenario_description"));
    SetText(_tScenarioNum, std::string(texts->GetText("ui_scenario_text")) + std::to_string(m_scenarioId));
    SetText(_tScenarioTitle, row != nullptr ? row->title : std::string());
    SetText(_tScenarioDescription, row != nullptr ? "\"" + row->description + "\"" : std::string());
    SetText(_tSkip, texts->GetText("ui_text_btnskip"));
    for (int n = 1; n <= kStoryLines; ++n) {
        const std::string key = "scenario_" + std::to_string(m_scenarioId) + "_text_" + std::to_string(n);
        const char* line = texts->CheckExistText(key.c_str());
        SetText(_tText[n - 1], line != nullptr ? line : "");
    }
    // Column 42 of the row: the intro animation (0-3; any other index shows none).
    const int animation = row != nullptr ? std::atoi(row->text42.c_str()) : -1;
    for (int k = 0; k < kAnimations; ++k)
        if (_nAni[k] != nullptr) _nAni[k]->setVisible(k == animation);
    if (_btnSkip != nullptr) _btnSkip->setScale(0.7f);
    if (m_animations != nullptr) {
        // Set before the sequence starts so that its end is not missed. Once the story has played,
        // the skip label changes to the start text; the button itself does the same thing before
        // and after.
        m_animations->setCompletedCallback([this](const std::string& name) {
            if (name == "Scenario_Animation")
                SetText(_tSkip, TextManager::Instance()->GetText("ui_text_btnstart"));
        });
        m_animations->runSequence("Scenario_Animation");
    }
}

// Removes the callback while the layer is off the scene. onEnter sets it again if the layer comes
// back.
void SelectScenarioIntro::onExit() {
    if (m_animations != nullptr) m_animations->clearCompletedCallback();
    engine::Layer::onExit();
}

void SelectScenarioIntro::StartMatch() {
    // The flag is never cleared, so a double press, or the button followed by the back key, cannot
    // ready the game and change the scene twice.
    if (m_started) return;
    m_started = true;
    SoundManager::Instance()->PlayEffectSound(kCloseSound);
    IScreenFlow* flow = ScreenFlow::Get();
    // The match is readied first, then the change to the play scene is requested.
    flow->ReadyGame(kScenarioGame, m_scenarioId, -1);
    flow->ChangeScene(kPlayScene, true);
}

void SelectScenarioIntro::onBtn_skip(engine::Ref*, engine::ControlEvent) {
    StartMatch();
}

// The back key acts only when the button could: it is ignored while a system message is up and
// while the button is missing or disabled.
void SelectScenarioIntro::keyBackClicked() {
    if (NoticePopUpUI::isExistSystemMessage) return;
    if (_btnSkip == nullptr || !_btnSkip->isEnabled()) return;
    StartMatch();
}

bool SelectScenarioIntro::assignMember(engine::Ref* target, const std::string& name, engine::Node* node) {
    LAYOUT_BIND_MEMBER(this, "_tTitle", _tTitle);
    LAYOUT_BIND_MEMBER(this, "_tDescription", _tDescription);
    LAYOUT_BIND_MEMBER(this, "_tSkip", _tSkip);
    LAYOUT_BIND_MEMBER(this, "_btnSkip", _btnSkip);
    LAYOUT_BIND_MEMBER(this, "_tScenarioNum", _tScenarioNum);
    LAYOUT_BIND_MEMBER(this, "_tScenarioTitle", _tScenarioTitle);
    LAYOUT_BIND_MEMBER(this, "_tScenarioDescription", _tScenarioDescription);
    // The story labels are numbered from 1 in the layout, so each goes to the index one lower. The
    // animation nodes further down are numbered from 0 and keep their index.
    LAYOUT_BIND_MEMBER(this, "_tText_1", _tText[0]);
    LAYOUT_BIND_MEMBER(this, "_tText_2", _tText[1]);
    LAYOUT_BIND_MEMBER(this, "_tText_3", _tText[2]);
    LAYOUT_BIND_MEMBER(this, "_tText_4", _tText[3]);
    LAYOUT_BIND_MEMBER(this, "_tText_5", _tText[4]);
    LAYOUT_BIND_MEMBER(this, "_nScenario_Ani_0", _nAni[0]);
    LAYOUT_BIND_MEMBER(this, "_nScenario_Ani_1", _nAni[1]);
    LAYOUT_BIND_MEMBER(this, "_nScenario_Ani_2", _nAni[2]);
    LAYOUT_BIND_MEMBER(this, "_nScenario_Ani_3", _nAni[3]);
    // False reports that none of the names above took the node.
    return false;
}

engine::Control::Handler SelectScenarioIntro::resolveControlHandler(engine::Ref* target,
                                                                    const std::string& name) {
    // The one handler the layout can ask for; any other name gets an empty handler.
    LAYOUT_BIND_HANDLER(this, "onBtn_skip", SelectScenarioIntro::onBtn_skip);
    return {};
}

void SelectScenarioIntro::onLayoutLoaded(engine::Node* node, engine::LayoutAnimationManager* animations) {
    // Keeps only the animation manager that belongs to this layer, so the one of another node
    // cannot replace it.
    if (node == this) m_animations = animations;
}

// Gives the pointers as they are at the time of the call, null for members not yet bound. A name
// added to assignMember has to be added here as well to appear in the list.
IBoundMemberList::Members SelectScenarioIntro::GetDeclaredMembers() const {
    return {{"_tTitle", _tTitle},
            {"_tDescription", _tDescription},
            {"_tSkip", _tSkip},
            {"_btnSkip", _btnSkip},
            {"_tScenarioNum", _tScenarioNum},
            {"_tScenarioTitle", _tScenarioTitle},
            {"_tScenarioDescription", _tScenarioDescription},
            {"_tText_1", _tText[0]},
            {"_tText_2", _tText[1]},
            {"_tText_3", _tText[2]},
            {"_tText_4", _tText[3]},
            {"_tText_5", _tText[4]},
            {"_nScenario_Ani_0", _nAni[0]},
            {"_nScenario_Ani_1", _nAni[1]},
            {"_nScenario_Ani_2", _nAni[2]},
            {"_nScenario_Ani_3", _nAni[3]}};
}
