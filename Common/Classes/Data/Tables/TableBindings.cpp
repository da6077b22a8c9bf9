#include "Common/Classes/Data/TableBindings.h"

#include <memory>

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/Tables/CardTables.h"
#include "Common/Classes/Data/Tables/LobbyTables.h"
#include "Common/Classes/Data/Tables/MatchTables.h"
#include "Common/Classes/Data/Tables/TableCatalog.h"

namespace {

template <typename Table>
std::shared_ptr<IDataConstructor> Make() {
    return std::make_shared<Table>();
}

struct Binding {
    const char* name;
    std::shared_ptr<IDataConstructor> (*make)();
};

// In binding order. "systemtutorial" and "composecost" are bound twice: the second binding builds a
// fresh object from the same raw table and replaces the first.
const Binding kBindings[] = {
    {"game_config", &Make<GameConfigData>},
    {"general", &Make<GeneralData>},
    {"fortress", &Make<FortressData>},
    {"artifice", &Make<ArtificeData>},
    {"goodfortune", &Make<GoodFortuneData>},
    {"misfortune", &Make<MisfortuneData>},
    {"fortunedice", &Make<FortuneDiceData>},
    {"battlepattern", &Make<BattlePatternSiegeData>},
    {"battlepattern_mantoman", &Make<BattlePatternManToManData>},
    {"lord", &Make<LordData>},
    {"lord_stat_up", &Make<LordStatUpData>},
    {"shop", &Make<ShopData>},
    {"exp_user", &Make<ExpUserData>},
    {"exp_lord", &Make<ExpLordData>},
    {"loadingtip", &Make<LoadingTipData>},
    {"treasurechest", &Make<TreasureChestData>},
    {"recommenditem", &Make<RecommendItemData>},
    {"singlescenario", &Make<SingleScenarioData>},
    {"guide", &Make<GuideData>},
    {"systemtutorial", &Make<SystemTutorialData>},
    {"composecost", &Make<ComposeCostData>},
    {"systemtutorial", &Make<SystemTutorialData>},
    {"composecost", &Make<ComposeCostData>},
    {"scenario_artificechance", &Make<ScenarioArtificeChanceData>},
    {"scenario_third_dicechance", &Make<ScenarioThirdDiceChanceData>},
    {"emblem", &Make<EmblemData>},
    {"rank_reward", &Make<RankRewardData>},
    {"general_charge", &Make<GeneralChargeData>},
    {"cube", &Make<CubeData>},
    {"cup", &Make<CupData>},
    {"mixcost", &Make<MixCostData>},
    {"attendancereward", &Make<AttendanceRewardData>},
    {"cup_level", &Make<CupLevelData>},
    {"promotionpopup", &Make<PromotionPopUpData>},
    {"promotion_terms", &Make<PromotionPopUpTermsData>},
    {"tutorialquiz", &Make<TutorialQuizData>},
    {"countrycode", &Make<CountryData>},
    {"achievement", &Make<AchievementData>},
    {"item_color", &Make<ItemColorData>},
    {"general_train", &Make<GeneralTrainData>},
    {"genral_train_max", &Make<GeneralTrainMaxData>},
    {"general_train_new", &Make<GeneralTrainNewData>},
    {"general_promotion", &Make<GeneralPromotionData>},
    {"help", &Make<HelpData>},
    {"room_emoticon", &Make<RoomEmoticonData>},
    {"vip", &Make<VipData>},
    {"conquest", &Make<ConquestData>},
    {"conquest_complete", &Make<ConquestCompleteData>},
    {"cup_upgrade", &Make<CupUpgradeData>},
    {"loadingimage", &Make<LoadingImageData>},
    {"terms", &Make<TermsData>},
    {"shelf_lord", &Make<ShelfLordData>},
    {"shelf_general", &Make<ShelfGeneralData>},
    {"bg_image", &Make<BGImageData>},
    {"attendance_special", &Make<Attendance_specialData>},
    {"attendance28", &Make<Attendance28Data>},
    {"conquest_new_world", &Make<StoryWorldData>},
    {"conquest_new_stage", &Make<StoryAreaData>},
    {"promotion_bonus", &Make<PromotionBonusData>},
    {"voice_type", &Make<VoiceTypeData>},
    {"national_buff", &Make<NationalbuffData>},
    {"evenodd_price", &Make<EvenOddPriceData>},
    {"battle_vars", &Make<BattleVarsData>},
    {"charge_energy", &Make<ChargeEnergyData>},
    {"vip_list", &Make<VipListData>},
};

}  // namespace

void BindGameTables(DataManager& dm) {
    for (const Binding& binding : kBindings)
        dm.BindData(binding.name, binding.make());
}

const std::vector<std::string>& GameTableNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> list;
        for (const Binding& binding : kBindings) {
            bool seen = false;
            for (const std::string& name : list)
                seen = seen || name == binding.name;
            if (!seen) list.emplace_back(binding.name);
        }
        return list;
    }();
    return names;
}

int GameTableBindingCount() {
    return static_cast<int>(sizeof(kBindings) / sizeof(kBindings[0]));
}
