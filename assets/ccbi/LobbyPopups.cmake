# The layouts of the lobby's popups and of the match loading page (written by
# tools/gen_lobby_popup_layouts.py), copied as is: assets/ccbi/LobbyPopups/<Name>.ccbi ->
# common/ccbi/<Name>.ccbi.
include_guard(GLOBAL)
set(_lobby_popup_layouts LoadingGame AttendancePopUpItem AttendancePopUp28 AttendancePopUp
  LobbyPopUpBuff LobbyPopUpEnergy LobbyVipPopUp LobbyVipPopUpItem CardChargePopUp
  LevelupPopUpUI CustomerServicePopup LobbyFriendInfo LobbyRankingRewardPopup
  CupPopupUpgradeResult)
list(TRANSFORM _lobby_popup_layouts PREPEND ccbi/LobbyPopups/)
list(TRANSFORM _lobby_popup_layouts APPEND .ccbi)
morvel_copy_assets(NAME morvel_assets_lobby_popups DEST common/ccbi FILES ${_lobby_popup_layouts})
