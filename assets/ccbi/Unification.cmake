# The layouts of the unification campaign: the screen, the map, its region cell and the mission, reward, completion
# and ranking popups (written by tools/gen_unification_layouts.py), copied as is:
# assets/ccbi/Unification/<Name>.ccbi -> common/ccbi/<Name>.ccbi.
include_guard(GLOBAL)
set(_unification_layouts LobbyDadivEdUI LobbyDadivedMap LobbyDadivedItem LobbyDadivedPopup LobbyDadivedPopupAlert
  LobbyDadivedEventWin LobbyDadivedPopupRank LobbyDadivedPopupRankItem)
list(TRANSFORM _unification_layouts PREPEND ccbi/Unification/)
list(TRANSFORM _unification_layouts APPEND .ccbi)
morvel_copy_assets(NAME morvel_assets_unification DEST common/ccbi FILES ${_unification_layouts})
