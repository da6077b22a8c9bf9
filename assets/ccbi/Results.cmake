# The layouts of the match results (written by tools/gen_result_layouts.py), copied as is:
# assets/ccbi/Results/<Name>.ccbi -> common/ccbi/<Name>.ccbi.
include_guard(GLOBAL)
set(_result_layouts GameResultPopUpMulti GameResultPopUpCasino GameResultPopUpCasinoItem GameResultRankUp
  GameResultPopUpSingle GameResultEvent LobbyCubePopUp GameResultPopUp)
list(TRANSFORM _result_layouts PREPEND ccbi/Results/)
list(TRANSFORM _result_layouts APPEND .ccbi)
morvel_copy_assets(NAME morvel_assets_results DEST common/ccbi FILES ${_result_layouts})
