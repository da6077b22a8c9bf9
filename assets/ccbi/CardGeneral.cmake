# The layouts of the general-card screens, the lord card information popup and the two-price choice
# popup (written by tools/gen_card_general_layouts.py), copied as is: assets/ccbi/CardGeneral/<Name>.ccbi ->
# common/ccbi/<Name>.ccbi.
include_guard(GLOBAL)
set(_card_general_layouts CardGeneral CardGeneralChange CardGeneralCompose CardGeneralSell CardThumbnail
  CardGeneralClassUp CardChargePopUp)
list(TRANSFORM _card_general_layouts PREPEND ccbi/CardGeneral/)
list(TRANSFORM _card_general_layouts APPEND .ccbi)
morvel_copy_assets(NAME morvel_assets_card_general DEST common/ccbi FILES ${_card_general_layouts})
