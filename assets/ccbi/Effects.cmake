# The board effects' and speech bubbles' layout files, copied as is:
# assets/ccbi/Effects/<Name>.ccbi -> common/ccbi/<Name>.ccbi.
include_guard(GLOBAL)
set(_effect_layouts InGameNumberCoin InGameNumberShield InGameNumberSoldier InGameNumberHorse
  InGameNumberLifedown InGameNumberLifeup InGameIconArriveLibrary InGameIconArriveArtifice InGameNumberLock
  InGameNumberLockCount InGameNumberWet InGameLightEffect MapCloseEffectIconW MapCloseEffectIconE
  MapCastleSoldierW MapCastleSoldierE InGameNumberSoldierMove InGameAvatarHorseEffect InGameNumberSoldierVolcano
  InGameTextBubble Z_InGameTextBubble)
set(_effect_outputs)
foreach(_layout IN LISTS _effect_layouts)
  set(_in ${CMAKE_CURRENT_SOURCE_DIR}/ccbi/Effects/${_layout}.ccbi)
  set(_out ${MORVEL_ASSET_ROOT}/common/ccbi/${_layout}.ccbi)
  add_custom_command(OUTPUT ${_out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${MORVEL_ASSET_ROOT}/common/ccbi
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${_in} ${_out}
    DEPENDS ${_in}
    COMMENT "layout ${_layout}.ccbi"
    VERBATIM)
  list(APPEND _effect_outputs ${_out})
endforeach()
add_custom_target(morvel_assets_effects DEPENDS ${_effect_outputs})
add_dependencies(morvel_assets morvel_assets_effects)
