# The layouts of the story mode: the world screen and its map, the area map and its cells, the stage
# popup and the friends popup with its rows (written by tools/gen_story_layouts.py), copied as is:
# assets/ccbi/Story/<Name>.ccbi -> common/ccbi/<Name>.ccbi.
include_guard(GLOBAL)
set(_story_layouts StoryWorldUI StoryWorldMap StoryAreaMap StoryAreaMapItem StoryStagePopUp StoryFriendPopUp
  StoryFriendPopUpItem)
list(TRANSFORM _story_layouts PREPEND ccbi/Story/)
list(TRANSFORM _story_layouts APPEND .ccbi)
morvel_copy_assets(NAME morvel_assets_story DEST common/ccbi FILES ${_story_layouts})
