# The layout files of the match HUD (written by tools/gen_hud_layouts.py), copied as is:
# assets/ccbi/Hud/<Name>.ccbi -> common/ccbi/<Name>.ccbi.
include_guard(GLOBAL)
set(_hud_layouts Z_InGameUI Z_IngameUiMain1 Z_IngameUiMain2 Z_IngameUiMain3 Z_IngameUiMain4 Dice
  Z_ingameUiCountdown InGameEmoticon Z_InGameUiItemUse InGameIndicator InGameSoldierCount
  Z_IngameUiMainPlayerTurn AlertGuide)
list(TRANSFORM _hud_layouts PREPEND ccbi/Hud/)
list(TRANSFORM _hud_layouts APPEND .ccbi)
morvel_copy_assets(NAME morvel_assets_hud DEST common/ccbi FILES ${_hud_layouts})
