# The local pages the terms popup and the help pages show (written by tools/gen_login_layouts.py), one per
# language: assets/pages/terms/<name>_<lang>.html -> terms/, assets/pages/help/<name>_<lang>.html -> help/.
include_guard(GLOBAL)
set(_page_languages kor chn twn eng jpn)
set(_terms_pages terms_of_service privacy_policy)
set(_help_pages lordinfo changelord composelord combinelord changegeneral upgradegeneral changedice changecup
  changelordinshop changediceinshop changecupinshop lordupgrade lordchangeupgrade vip unification option_cs general)
set(_terms_files)
set(_help_files)
foreach(lang IN LISTS _page_languages)
  foreach(name IN LISTS _terms_pages)
    list(APPEND _terms_files pages/terms/${name}_${lang}.html)
  endforeach()
  foreach(name IN LISTS _help_pages)
    list(APPEND _help_files pages/help/help_${name}_${lang}.html)
  endforeach()
endforeach()
morvel_copy_assets(NAME morvel_assets_terms_pages DEST terms FILES ${_terms_files})
morvel_copy_assets(NAME morvel_assets_help_pages DEST help FILES ${_help_files})
