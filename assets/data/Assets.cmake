# The shipped data: the table list, one file per table it names and the texts of every language folder,
# enciphered by kxdpack under the deployment configuration's key, plus that configuration itself.
#
#   assets/data/tablelist.json          -> common/data/tablelist.kxd
#   assets/data/<table>.json            -> common/data/<file named in the list>   (<table> = up to the last '.')
#   assets/strings/<lang>/systext.json  -> strings/<lang>/systext.kxd and common/data/<lang>/systext.kxd
#                                          (the latter from assets/data/<lang>/systext.json when present)
#   MORVEL_DEPLOYMENT_CONFIG_FILE       -> deployment.json
#
# The list is read here, at configure time; editing it re-runs the configuration, so adding a table
# needs no change in this file.
set(MORVEL_DEPLOYMENT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/config/deployment.json CACHE FILEPATH
  "Deployment configuration (keys and addresses) used to build and run the shipped assets")

set(_data_dir ${CMAKE_CURRENT_SOURCE_DIR}/data)
set(_strings_dir ${CMAKE_CURRENT_SOURCE_DIR}/strings)
set(_list ${_data_dir}/tablelist.json)
set(_data_outputs)

# kxdpack IN -> OUT, re-run when the source, the key or the tool changes.
function(_morvel_pack in out)
  get_filename_component(_dir ${out} DIRECTORY)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${_dir}
    COMMAND $<TARGET_FILE:kxdpack> --config ${MORVEL_DEPLOYMENT_CONFIG_FILE} --check-json pack ${in} ${out}
    DEPENDS kxdpack ${in} ${MORVEL_DEPLOYMENT_CONFIG_FILE}
    COMMENT "kxdpack ${out}"
    VERBATIM)
  set(_data_outputs ${_data_outputs} ${out} PARENT_SCOPE)
endfunction()

if(EXISTS ${_list})
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_list})
  file(READ ${_list} _list_json)
  string(JSON _count ERROR_VARIABLE _error LENGTH "${_list_json}")
  if(_error)
    message(FATAL_ERROR "assets/data/tablelist.json: not a JSON array: ${_error}")
  endif()
  _morvel_pack(${_list} ${MORVEL_ASSET_ROOT}/common/data/tablelist.kxd)
  if(_count GREATER 0)
    math(EXPR _last "${_count} - 1")
    foreach(_i RANGE ${_last})
      string(JSON _file ERROR_VARIABLE _error GET "${_list_json}" ${_i} table)
      # The loader skips entries without a string "table"; so does the build.
      if(_error OR _file STREQUAL "")
        continue()
      endif()
      if(_file MATCHES "[/\\\\]" OR _file MATCHES "^\\.")
        message(FATAL_ERROR "assets/data/tablelist.json: entry ${_i}: \"${_file}\" is not a plain file name")
      endif()
      string(FIND "${_file}" "." _dot REVERSE)
      if(_dot EQUAL -1)
        set(_table ${_file})
      else()
        string(SUBSTRING "${_file}" 0 ${_dot} _table)
      endif()
      set(_source ${_data_dir}/${_table}.json)
      if(NOT EXISTS ${_source})
        message(FATAL_ERROR "assets/data/tablelist.json names \"${_file}\" but assets/data/${_table}.json does not exist")
      endif()
      _morvel_pack(${_source} ${MORVEL_ASSET_ROOT}/common/data/${_file})
    endforeach()
  endif()
endif()

# The language folders the game reads, one per language code.
set(_languages kor chn twn eng jpn)
foreach(_lang IN LISTS _languages)
  set(_lang_dir ${_strings_dir}/${_lang})
  if(NOT EXISTS ${_lang_dir}/systext.json)
    message(FATAL_ERROR "assets/strings/${_lang}/systext.json does not exist")
  else()
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_lang_dir}/systext.json)
    _morvel_pack(${_lang_dir}/systext.json ${MORVEL_ASSET_ROOT}/strings/${_lang}/systext.kxd)
    # The texts loaded with the tables: their own source when the data folder has one.
    set(_data_texts ${_lang_dir}/systext.json)
    if(EXISTS ${_data_dir}/${_lang}/systext.json)
      set(_data_texts ${_data_dir}/${_lang}/systext.json)
      set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_data_texts})
    endif()
    _morvel_pack(${_data_texts} ${MORVEL_ASSET_ROOT}/common/data/${_lang}/systext.kxd)
  endif()
endforeach()

add_custom_command(OUTPUT ${MORVEL_ASSET_ROOT}/deployment.json
  COMMAND ${CMAKE_COMMAND} -E copy ${MORVEL_DEPLOYMENT_CONFIG_FILE} ${MORVEL_ASSET_ROOT}/deployment.json
  DEPENDS ${MORVEL_DEPLOYMENT_CONFIG_FILE}
  COMMENT "deployment configuration"
  VERBATIM)
list(APPEND _data_outputs ${MORVEL_ASSET_ROOT}/deployment.json)

add_custom_target(morvel_assets_data DEPENDS ${_data_outputs})
add_dependencies(morvel_assets morvel_assets_data)
