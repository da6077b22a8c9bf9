# The layouts of the lobby's item screens (written by tools/gen_item_layouts.py), copied as they are:
# assets/ccbi/Items/<Name>.ccbi -> common/ccbi/<Name>.ccbi.
include_guard(GLOBAL)
set(_item_layouts ItemMenuUI LobbyCubeUI LobbyCubeItem ShopMenuUI ShopListUI ShopButton CupPopupUI CupPopupItem DiceCupPreview)
list(APPEND _item_layouts DicePopupUI DicePopupItem EventPopUp)
list(TRANSFORM _item_layouts PREPEND ccbi/Items/)
list(TRANSFORM _item_layouts APPEND .ccbi)
morvel_copy_assets(NAME morvel_assets_items DEST common/ccbi FILES ${_item_layouts})

# The promotion packs' pictures (made by tools/gen_login_pictures.py), at the root of the shipped assets.
morvel_copy_assets(NAME morvel_assets_promotion_pictures DEST . FILES pictures/promo_1.png pictures/promo_2.png
  pictures/promo_3.png)
