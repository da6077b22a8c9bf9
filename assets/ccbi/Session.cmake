# The layouts of the UI framework and the scene change (notice dialog, generic alerts, transition
# picture), copied as is: assets/ccbi/Session/<Name>.ccbi -> common/ccbi/<Name>.ccbi.
include_guard(GLOBAL)
set(_session_layouts NoticePopUpUI AlertPopUp_Text AlertPopUp_Image TwoButtonPopUp IngamePopUpMessage
  AlertPopUp_Input LoadingStatus)
list(TRANSFORM _session_layouts PREPEND ccbi/Session/)
list(TRANSFORM _session_layouts APPEND .ccbi)
morvel_copy_assets(NAME morvel_assets_session DEST common/ccbi FILES ${_session_layouts})

# The loading pictures the "loadingimage" table names and the loading tip's board (made by
# tools/gen_login_pictures.py), at the root of the shipped assets.
set(_loading_pictures loading_01 loading_02 loading_03 loading_04 loading_05 UI_loading_tip_board)
list(TRANSFORM _loading_pictures PREPEND pictures/)
list(TRANSFORM _loading_pictures APPEND .png)
morvel_copy_assets(NAME morvel_assets_loading_pictures DEST . FILES ${_loading_pictures})
