# The layouts of the lord cards, their pages, the lord card-draw reveal and the collection toast
# (written by tools/gen_card_lord_layouts.py), copied as is: assets/ccbi/CardLord/<Name>.ccbi ->
# common/ccbi/<Name>.ccbi.
include_guard(GLOBAL)
set(_card_lord_layouts CardLord CardLordSell CardLordAni LobbyBookShelfAchievementPopup CardLordChange
  LordSkillPopUp CardLordCompose CardGeneralAni LobbyBookShelf LobbyBookShelfItem LobbyBookShelfItemLord
  LobbyBookShelfItemGeneral)
list(TRANSFORM _card_lord_layouts PREPEND ccbi/CardLord/)
list(TRANSFORM _card_lord_layouts APPEND .ccbi)
morvel_copy_assets(NAME morvel_assets_card_lord DEST common/ccbi FILES ${_card_lord_layouts})
