# The sample boards (written by tools/gen_boards.py) copied as is: assets/maps/<board>.tmx -> map/<board>.tmx,
# where the stage table's map names resolve, with their tile set picture (tools/gen_board_images.py), and
# the map objects' atlas description and texture -> common/Atlas/.
morvel_copy_assets(NAME morvel_assets_maps DEST map
  FILES maps/board_01.tmx maps/board_02.tmx maps/board_03.tmx maps/board_tutorial.tmx maps/board_tutorial_2.tmx maps/board_tutorial_3.tmx maps/board_tutorial_4.tmx
  maps/board_tiles.png)
morvel_copy_assets(NAME morvel_assets_map_atlas DEST common/Atlas FILES maps/map_set.plist maps/map_set.png)
