# The layout files of the players' pieces (figure, destination flag) and of the dice on the board,
# copied as is: assets/ccbi/Pieces/<Name>.ccbi -> common/ccbi/<Name>.ccbi.
include_guard(GLOBAL)
set(_piece_layouts Z_IngameAvatar IngameTargetFlag Z_DiceGame)
list(TRANSFORM _piece_layouts PREPEND ccbi/Pieces/)
list(TRANSFORM _piece_layouts APPEND .ccbi)
morvel_copy_assets(NAME morvel_assets_pieces DEST common/ccbi FILES ${_piece_layouts})
