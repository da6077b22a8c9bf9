# The map objects' layout files (written by tools/gen_boards.py), copied as is:
# assets/ccbi/MapObjects/<Name>.ccbi -> common/ccbi/<Name>.ccbi.
include_guard(GLOBAL)
set(_map_object_layouts Z_MapCastle MapVolcano Z_MapRecruiting MapGarden InGameBox MapDiceCount MapBookIcon
  Z_MapArrowEffect MapArrowBottomEffect Z_MapCloseEffect Z_MapDankiEffect Z_MapDankiClick MapVolcanoGage)
list(TRANSFORM _map_object_layouts PREPEND ccbi/MapObjects/)
list(TRANSFORM _map_object_layouts APPEND .ccbi)
morvel_copy_assets(NAME morvel_assets_map_objects DEST common/ccbi FILES ${_map_object_layouts})
