# The layouts of the UI framework and the scene change (notice dialog, generic alerts, transition
# picture), copied as is: assets/ccbi/Session/<Name>.ccbi -> common/ccbi/<Name>.ccbi.
include_guard(GLOBAL)
set(_session_layouts NoticePopUpUI AlertPopUp_Text AlertPopUp_Image TwoButtonPopUp IngamePopUpMessage
  AlertPopUp_Input LoadingStatus)
list(TRANSFORM _session_layouts PREPEND ccbi/Session/)
list(TRANSFORM _session_layouts APPEND .ccbi)
morvel_copy_assets(NAME morvel_assets_session DEST common/ccbi FILES ${_session_layouts})
