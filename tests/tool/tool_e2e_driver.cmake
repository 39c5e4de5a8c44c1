# Runs one end-to-end scenario: cmake -DSCENARIO=file -DTOOL=... -DDATA=... -DWORK=... -P this
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
include("${CMAKE_CURRENT_LIST_DIR}/tool_e2e.cmake")
include("${SCENARIO}")
zu_finish()
