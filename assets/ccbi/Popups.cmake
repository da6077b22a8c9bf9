# The layouts of the match popups (written by tools/gen_popup_layouts.py), copied as is:
# assets/ccbi/Popups/<Name>.ccbi -> common/ccbi/<Name>.ccbi.
include_guard(GLOBAL)
set(_popup_layouts
  AlertPopUp_Artifice AlertPopUp_ArtificeDegradeCastle AlertPopUp_ArtificeSwapCastle
  AlertPopUp_ArtificeTakeCastle AlertPopUp_ExhaustedAll AlertPopUp_GardenResult AlertPopUp_LibraryResult
  AlertPopUp_MapWarp AlertPopUp_Upgrade BattleDefensePopUp BattleManToManPopUp BattleOffensePopUp
  BattleResultPopUp BattleSelectPopUp BattleSiegePopUp CasinoPopUp DecideTurnItem DecideTurnPopUp
  FortressInformationPopUp FortressManagementPopUp FortressPayPopUp InGameUiDefeatPopup RSPPopUp
  UserBettingPopUp UserInformationPopUp WinningConditionItem WinningConditionPopUp
  Z_IngameUiSelArtificeTarget)
list(TRANSFORM _popup_layouts PREPEND ccbi/Popups/)
list(TRANSFORM _popup_layouts APPEND .ccbi)
morvel_copy_assets(NAME morvel_assets_popups DEST common/ccbi FILES ${_popup_layouts})
