# The layouts of the general-card screens and the lord card information popup (written by
# tools/gen_card_general_layouts.py), copied as is: assets/ccbi/CardGeneral/<Name>.ccbi ->
# common/ccbi/<Name>.ccbi.
include_guard(GLOBAL)
set(_card_general_layouts CardGeneral CardGeneralChange CardGeneralCompose CardGeneralSell CardThumbnail
  CardGeneralClassUp)
list(TRANSFORM _card_general_layouts PREPEND ccbi/CardGeneral/)
list(TRANSFORM _card_general_layouts APPEND .ccbi)
morvel_copy_assets(NAME morvel_assets_card_general DEST common/ccbi FILES ${_card_general_layouts})
