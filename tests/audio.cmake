# Tests against a real JACK server (dummy backend, paced in real time).
# The fixture starts a server (2 in, 2 out, 48000 Hz, 256 frames) before these
# tests and stops it after; the tests' PortAudio and JACK clients find it
# through JACK_DEFAULT_SERVER. It is named after this build folder, so that the
# test runs of two builds or checkouts on one machine never share, or stop,
# each other's server. A test that needs a server of another shape starts its
# own with steun/jack_server.sh under a name of its own.
string(MD5 KORVEL_JACK_HASH ${CMAKE_BINARY_DIR})
string(SUBSTRING ${KORVEL_JACK_HASH} 0 8 KORVEL_JACK_HASH)
set(KORVEL_JACK_SERVER korvel-test-${KORVEL_JACK_HASH})
set(KORVEL_JACK_SCRIPT ${CMAKE_CURRENT_SOURCE_DIR}/steun/jack_server.sh)

add_test(NAME jack_start COMMAND ${KORVEL_JACK_SCRIPT} start ${KORVEL_JACK_SERVER} 2)
add_test(NAME jack_stop COMMAND ${KORVEL_JACK_SCRIPT} stop ${KORVEL_JACK_SERVER})
set_tests_properties(jack_start PROPERTIES FIXTURES_SETUP jack)
set_tests_properties(jack_stop PROPERTIES FIXTURES_CLEANUP jack)

file(GLOB KORVEL_JACK_TESTS CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/jack/test_*.cpp)
foreach(t ${KORVEL_JACK_TESTS})
  korvel_test(${t})
  get_filename_component(naam ${t} NAME_WE)
  target_link_libraries(${naam} PRIVATE PkgConfig::JACK)
  target_compile_definitions(${naam} PRIVATE KORVEL_JACK_SCRIPT="${KORVEL_JACK_SCRIPT}")
  set_tests_properties(${naam} PROPERTIES
    FIXTURES_REQUIRED jack
    RESOURCE_LOCK jack_server
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;JACK_DEFAULT_SERVER=${KORVEL_JACK_SERVER};JACK_NO_AUDIO_RESERVATION=1")
endforeach()

# A JACK client of the tests' own for exact signals, linked into every JACK test.
add_library(korvel_jacksteun STATIC ${CMAKE_CURRENT_SOURCE_DIR}/steun/jack_klant.cpp)
target_link_libraries(korvel_jacksteun PUBLIC PkgConfig::JACK PRIVATE korvel_audio)
target_include_directories(korvel_jacksteun PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/steun)
target_compile_options(korvel_jacksteun PRIVATE ${KORVEL_WAARSCHUWINGEN})
foreach(t ${KORVEL_JACK_TESTS})
  get_filename_component(naam ${t} NAME_WE)
  target_link_libraries(${naam} PRIVATE korvel_jacksteun)
endforeach()

# The loudness panel read off a real X window (xvfb-run, Qt's X11 platform)
# while the tests' own JACK client plays into the capture stream. Labelled
# "e2e" like the other Xvfb tests, which the ThreadSanitizer run leaves out:
# the X11 platform starts a D-Bus thread whose hand-offs inside Qt (not built
# with ThreadSanitizer) it reports.
find_program(XVFB_RUN xvfb-run REQUIRED)
add_executable(xvfb_luidheid ${CMAKE_CURRENT_SOURCE_DIR}/jack/xvfb_luidheid.cpp)
target_link_libraries(xvfb_luidheid PRIVATE korvel_teststeun korvel_jacksteun)
target_compile_options(xvfb_luidheid PRIVATE ${KORVEL_WAARSCHUWINGEN})
add_test(NAME luidheid_xvfb COMMAND ${XVFB_RUN} -a -s "-screen 0 1600x900x24" $<TARGET_FILE:xvfb_luidheid>)
set_tests_properties(luidheid_xvfb PROPERTIES
  FIXTURES_REQUIRED jack
  RESOURCE_LOCK jack_server
  TIMEOUT 120
  LABELS e2e
  ENVIRONMENT "QT_QPA_PLATFORM=xcb;JACK_DEFAULT_SERVER=${KORVEL_JACK_SERVER};JACK_NO_AUDIO_RESERVATION=1")
