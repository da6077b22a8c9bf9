# The atlases (descriptions and textures, written by tools/gen_atlases.py), copied as is to common/Atlas/.
set(_atlas_files)
foreach(_atlas battle_set card_set dice_set icon_set indicator_set ingame_set lobby_set popup_set InGameUI)
  list(APPEND _atlas_files Atlas/${_atlas}.plist Atlas/${_atlas}.png)
endforeach()
morvel_copy_assets(NAME morvel_assets_atlas DEST common/Atlas FILES ${_atlas_files})
