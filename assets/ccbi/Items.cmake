# The layouts of the lobby's item screens (written by tools/gen_item_layouts.py), copied as they are:
# assets/ccbi/Items/<Name>.ccbi -> common/ccbi/<Name>.ccbi.
include_guard(GLOBAL)
set(_item_layouts ItemMenuUI LobbyCubeUI LobbyCubeItem ShopMenuUI ShopListUI ShopButton CupPopupUI CupPopupItem DiceCupPreview)
list(APPEND _item_layouts DicePopupUI DicePopupItem EventPopUp)
list(TRANSFORM _item_layouts PREPEND ccbi/Items/)
list(TRANSFORM _item_layouts APPEND .ccbi)
morvel_copy_assets(NAME morvel_assets_items DEST common/ccbi FILES ${_item_layouts})
