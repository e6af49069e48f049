# Tests against a private, headless PipeWire (with its PulseAudio server and
# WirePlumber). The fixture starts it in a runtime folder of this build's own
# before these tests and stops it after; the folder name stays short because
# the servers' sockets live in it.
string(MD5 KORVEL_PW_HASH ${CMAKE_BINARY_DIR})
string(SUBSTRING ${KORVEL_PW_HASH} 0 8 KORVEL_PW_HASH)
set(KORVEL_PW_MAP /tmp/korvel-pw-${KORVEL_PW_HASH})
set(KORVEL_PW_SCRIPT ${CMAKE_CURRENT_SOURCE_DIR}/steun/pipewire.sh)

add_test(NAME pipewire_start COMMAND ${KORVEL_PW_SCRIPT} start ${KORVEL_PW_MAP})
add_test(NAME pipewire_stop COMMAND ${KORVEL_PW_SCRIPT} stop ${KORVEL_PW_MAP})
set_tests_properties(pipewire_start PROPERTIES FIXTURES_SETUP pipewire)
set_tests_properties(pipewire_stop PROPERTIES FIXTURES_CLEANUP pipewire)

file(GLOB KORVEL_PW_TESTS CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/pipewire/test_*.cpp)
foreach(t ${KORVEL_PW_TESTS})
  korvel_test(${t})
  get_filename_component(naam ${t} NAME_WE)
  target_compile_definitions(${naam} PRIVATE KORVEL_PW_SCRIPT="${KORVEL_PW_SCRIPT}"
    KORVEL_PROGRAMMA="$<TARGET_FILE:korvel-meter>")
  add_dependencies(${naam} korvel-meter)
  # The tests change the server's default output and input.
  set_tests_properties(${naam} PROPERTIES
    FIXTURES_REQUIRED pipewire
    RESOURCE_LOCK pipewire
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;XDG_RUNTIME_DIR=${KORVEL_PW_MAP};DBUS_SESSION_BUS_ADDRESS=unix:path=${KORVEL_PW_MAP}/bus"
    ENVIRONMENT_MODIFICATION "PULSE_SERVER=unset:;PULSE_SOURCE=unset:;PULSE_SINK=unset:;PIPEWIRE_REMOTE=unset:;PIPEWIRE_PROPS=unset:")
endforeach()
