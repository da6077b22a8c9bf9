# The layouts of the options popups, the web pages' title bar, the help icon and the guide overlay
# (written by tools/gen_login_layouts.py), copied as they are: assets/ccbi/Options/<Name>.ccbi ->
# common/ccbi/<Name>.ccbi.
include_guard(GLOBAL)
set(_option_layouts OptionUIU8 OptionUI HtmlTop HelpIcon GuideUi)
list(TRANSFORM _option_layouts PREPEND ccbi/Options/)
list(TRANSFORM _option_layouts APPEND .ccbi)
morvel_copy_assets(NAME morvel_assets_options DEST common/ccbi FILES ${_option_layouts})
