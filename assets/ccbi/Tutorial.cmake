# The layouts of the tutorial overlay, the tutorial match's popups and the scenario intro, copied as is:
# assets/ccbi/Tutorial/<Name>.ccbi -> common/ccbi/<Name>.ccbi.
include_guard(GLOBAL)
set(_tutorial_layouts TutorialText TutorialPopUp TutorialQuiz TutorialSummary TutorialAlertPopup
  LoadingDice SelectScenarioIntro)
list(TRANSFORM _tutorial_layouts PREPEND ccbi/Tutorial/)
list(TRANSFORM _tutorial_layouts APPEND .ccbi)
morvel_copy_assets(NAME morvel_assets_tutorial DEST common/ccbi FILES ${_tutorial_layouts})
