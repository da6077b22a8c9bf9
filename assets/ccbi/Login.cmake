# The layouts and pictures of the start-up layer, copied as they are:
# assets/ccbi/Login/<Name>.ccbi -> common/ccbi/<Name>.ccbi.
include_guard(GLOBAL)
set(_login_layouts PatchGuide)
list(TRANSFORM _login_layouts PREPEND ccbi/Login/)
list(TRANSFORM _login_layouts APPEND .ccbi)
morvel_copy_assets(NAME morvel_assets_login DEST common/ccbi FILES ${_login_layouts})

# The logo and the start pictures (made by tools/gen_login_pictures.py), at the root of the shipped assets.
set(_login_pictures U8SDKLogo UI_game_start UI_game_start_ch UI_game_start_twn UI_game_start_en UI_game_start_jp)
list(TRANSFORM _login_pictures PREPEND pictures/)
list(TRANSFORM _login_pictures APPEND .png)
morvel_copy_assets(NAME morvel_assets_login_pictures DEST . FILES ${_login_pictures})
