# End-to-end tests: the built program under Xvfb, driven like a user would.
# Each tests/e2e/test_*.py gets the program's path as its first argument and
# runs with its own X display (xvfb-run -a).
find_program(XVFB_RUN xvfb-run REQUIRED)
# The system's Python, which has python3-xlib; a Python of the user's own
# (pyenv and the like) found first on PATH would lack it.
find_program(KORVEL_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(NOT KORVEL_PYTHON)
  find_program(KORVEL_PYTHON python3 REQUIRED)
endif()

file(GLOB KORVEL_E2E_TESTS CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/e2e/test_*.py)
foreach(t ${KORVEL_E2E_TESTS})
  get_filename_component(naam ${t} NAME_WE)
  add_test(NAME e2e_${naam}
    COMMAND ${XVFB_RUN} -a -s "-screen 0 1600x900x24" ${KORVEL_PYTHON} ${t} $<TARGET_FILE:korvel-meter>)
  # Label "e2e", so that a build can leave them out (ctest -LE e2e).
  set_tests_properties(e2e_${naam} PROPERTIES TIMEOUT 120 SKIP_RETURN_CODE 77 LABELS e2e)
endforeach()
