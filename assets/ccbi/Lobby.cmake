# The layouts of the lobby hub, its top bar, the card containers and the lobby's stand-in screens
# (written by tools/gen_lobby_layouts.py), copied as is: assets/ccbi/Lobby/<Name>.ccbi ->
# common/ccbi/<Name>.ccbi; and the hub's loading picture, common/image/ingame_loading_01.png.
include_guard(GLOBAL)
set(_lobby_layouts LobbyUI UserInfoUI GeneralMenuUI LordMenuUI LobbyEmptyPage LobbyEmptyCardPage LobbyEmptyPopUp)
list(TRANSFORM _lobby_layouts PREPEND ccbi/Lobby/)
list(TRANSFORM _lobby_layouts APPEND .ccbi)
morvel_copy_assets(NAME morvel_assets_lobby DEST common/ccbi FILES ${_lobby_layouts})
morvel_copy_assets(NAME morvel_assets_lobby_pictures DEST common/image FILES pictures/ingame_loading_01.png)
