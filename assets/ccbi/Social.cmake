# The layouts of the lobby's friend screens, the mailbox and the achievement banner (written by tools/gen_social_layouts.py), copied as is:
# assets/ccbi/Social/<Name>.ccbi -> common/ccbi/<Name>.ccbi.
include_guard(GLOBAL)
set(_social_layouts LobbyUIFriend LobbyPlayerListItem FindFriendUI FindFriendItem MailBoxUI MailBoxItemUI
  AchievementPopUpUI LobbyAchievementUI LobbyAchievementItem LobbyRankingUI LobbyRankingTopRankItem
  LobbyRankingCutlineItem LobbyRankingRewardItem)
list(TRANSFORM _social_layouts PREPEND ccbi/Social/)
list(TRANSFORM _social_layouts APPEND .ccbi)
morvel_copy_assets(NAME morvel_assets_social DEST common/ccbi FILES ${_social_layouts})
