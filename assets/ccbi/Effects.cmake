# The board effects' and speech bubbles' layout files, copied as is:
# assets/ccbi/Effects/<Name>.ccbi -> common/ccbi/<Name>.ccbi.
include_guard(GLOBAL)
set(_effect_layouts InGameNumberCoin InGameNumberShield InGameNumberSoldier InGameNumberHorse
  InGameNumberLifedown InGameNumberLifeup InGameIconArriveLibrary InGameIconArriveArtifice InGameNumberLock
  InGameNumberLockCount InGameNumberWet InGameLightEffect MapCloseEffectIconW MapCloseEffectIconE
  MapCastleSoldierW MapCastleSoldierE InGameNumberSoldierMove InGameAvatarHorseEffect InGameNumberSoldierVolcano
  InGameTextBubble Z_InGameTextBubble)
list(TRANSFORM _effect_layouts PREPEND ccbi/Effects/)
list(TRANSFORM _effect_layouts APPEND .ccbi)
morvel_copy_assets(NAME morvel_assets_effects DEST common/ccbi FILES ${_effect_layouts})
