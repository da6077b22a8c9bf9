# The layouts of the scenario selection page, its list row, its map icon and its reward (written by
# tools/gen_scenario_layouts.py), copied as is: assets/ccbi/Scenario/<Name>.ccbi -> common/ccbi/<Name>.ccbi.
include_guard(GLOBAL)
set(_scenario_layouts SelectScenarioUI SelectScenarioButton SelectScenarioIcon SelectScenarioUiItem)
list(TRANSFORM _scenario_layouts PREPEND ccbi/Scenario/)
list(TRANSFORM _scenario_layouts APPEND .ccbi)
morvel_copy_assets(NAME morvel_assets_scenario DEST common/ccbi FILES ${_scenario_layouts})
