# Windows tests beyond the unit and widget tests, all under Wine: a private
# prefix made anew for each run, the program end to end under Xvfb, and the
# meter on real audio through WASAPI from the tests' headless PipeWire.
set(KORVEL_WINEPREFIX ${CMAKE_BINARY_DIR}/wine-prefix)
set(KORVEL_WINE_SCRIPT ${CMAKE_CURRENT_SOURCE_DIR}/windows/wine.sh)
add_test(NAME wine_start COMMAND ${KORVEL_WINE_SCRIPT} start ${KORVEL_WINEPREFIX})
add_test(NAME wine_stop COMMAND ${KORVEL_WINE_SCRIPT} stop ${KORVEL_WINEPREFIX})
set_tests_properties(wine_start PROPERTIES FIXTURES_SETUP wine TIMEOUT 120)
set_tests_properties(wine_stop PROPERTIES FIXTURES_CLEANUP wine)

# The session's end is asked of the application through Qt's own session path.
target_link_libraries(test_scherm PRIVATE Qt6::GuiPrivate)

# The window at Windows' 125, 150 and 200 %: Wine hands the program Qt's
# scale factor as WINEQT_SCALE_FACTOR.
foreach(schaal 1.25 1.5 2)
  add_test(NAME test_scherm_${schaal} COMMAND test_scherm)
  set_tests_properties(test_scherm_${schaal} PROPERTIES TIMEOUT 300
    ENVIRONMENT "WINEQT_QPA_FONTDIR=Z:${KORVEL_LIBERATION};WINEQT_SCALE_FACTOR=${schaal}")
endforeach()

# What korvel-meter.com does with the exe's output, rule by rule.
add_executable(test_doorgeven ${CMAKE_CURRENT_SOURCE_DIR}/windows/test_doorgeven.cpp)
target_link_libraries(test_doorgeven PRIVATE korvel_doorgeven korvel_kernsteun)
target_compile_options(test_doorgeven PRIVATE ${KORVEL_WAARSCHUWINGEN})
set_target_properties(test_doorgeven PROPERTIES AUTOMOC OFF)
add_test(NAME test_doorgeven COMMAND test_doorgeven)

# A WASAPI stream's channel layout, from its mix format's speaker mask.
add_executable(test_windows_kanaalindeling ${CMAKE_CURRENT_SOURCE_DIR}/windows/test_windows_kanaalindeling.cpp)
target_link_libraries(test_windows_kanaalindeling PRIVATE korvel_audiosteun)
target_compile_options(test_windows_kanaalindeling PRIVATE ${KORVEL_WAARSCHUWINGEN})
set_target_properties(test_windows_kanaalindeling PROPERTIES AUTOMOC OFF)
add_test(NAME test_windows_kanaalindeling COMMAND test_windows_kanaalindeling)

# The long form of a path past MAX_PATH.
add_executable(test_lang_pad ${CMAKE_CURRENT_SOURCE_DIR}/windows/test_lang_pad.cpp)
target_link_libraries(test_lang_pad PRIVATE korvel_kernsteun)
target_compile_options(test_lang_pad PRIVATE ${KORVEL_WAARSCHUWINGEN})
set_target_properties(test_lang_pad PROPERTIES AUTOMOC OFF)
add_test(NAME test_lang_pad COMMAND test_lang_pad)

# One Wine server per prefix: the tests take turns.
get_property(KORVEL_WINDOWS_TESTS DIRECTORY PROPERTY TESTS)
list(REMOVE_ITEM KORVEL_WINDOWS_TESTS wine_start wine_stop)
set(KORVEL_WINE_OMGEVING "WINEPREFIX=${KORVEL_WINEPREFIX};WINEDEBUG=-all;WINEDLLOVERRIDES=mscoree,mshtml=")
set_tests_properties(${KORVEL_WINDOWS_TESTS} PROPERTIES FIXTURES_REQUIRED wine RESOURCE_LOCK wine)
foreach(t ${KORVEL_WINDOWS_TESTS})
  set_property(TEST ${t} APPEND PROPERTY ENVIRONMENT ${KORVEL_WINE_OMGEVING})
endforeach()

find_program(XVFB_RUN xvfb-run REQUIRED)
find_program(KORVEL_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
add_test(NAME wine_venster
  COMMAND ${XVFB_RUN} -a -s "-screen 0 1600x900x24" ${KORVEL_PYTHON}
    ${CMAKE_CURRENT_SOURCE_DIR}/windows/test_wine_venster.py ${CMAKE_BINARY_DIR} ${CMAKE_BINARY_DIR}/wine_venster.ppm)
set_tests_properties(wine_venster PROPERTIES
  FIXTURES_REQUIRED wine RESOURCE_LOCK wine TIMEOUT 180 ENVIRONMENT "${KORVEL_WINE_OMGEVING}")

# Real audio: Wine's PulseAudio driver finds the tests' PipeWire through XDG_RUNTIME_DIR.
string(MD5 KORVEL_PW_HASH ${CMAKE_BINARY_DIR})
string(SUBSTRING ${KORVEL_PW_HASH} 0 8 KORVEL_PW_HASH)
set(KORVEL_PW_MAP /tmp/korvel-pw-${KORVEL_PW_HASH})
add_test(NAME pipewire_start COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/steun/pipewire.sh start ${KORVEL_PW_MAP})
add_test(NAME pipewire_stop COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/steun/pipewire.sh stop ${KORVEL_PW_MAP})
set_tests_properties(pipewire_start PROPERTIES FIXTURES_SETUP pipewire)
set_tests_properties(pipewire_stop PROPERTIES FIXTURES_CLEANUP pipewire)

add_executable(test_wasapi ${CMAKE_CURRENT_SOURCE_DIR}/windows/test_wasapi.cpp)
target_link_libraries(test_wasapi PRIVATE korvel_teststeun)
target_compile_options(test_wasapi PRIVATE ${KORVEL_WAARSCHUWINGEN})
add_test(NAME wine_wasapi
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/windows/wasapi.sh ${KORVEL_PW_MAP}
    $<TARGET_FILE:korvel-meter> $<TARGET_FILE:test_wasapi>)
set_tests_properties(wine_wasapi PROPERTIES
  FIXTURES_REQUIRED "wine;pipewire" RESOURCE_LOCK wine TIMEOUT 180
  ENVIRONMENT "${KORVEL_WINE_OMGEVING};QT_QPA_PLATFORM=offscreen")

# The executable's resources, read on the build machine: no Wine needed.
add_test(NAME windows_bronnen
  COMMAND ${KORVEL_PYTHON} ${CMAKE_CURRENT_SOURCE_DIR}/windows/test_bronnen.py $<TARGET_FILE:korvel-meter> ${KORVEL_VERSIE}
    $<TARGET_FILE:korvel-meter-com>)

# The command line: exit statuses, and a device name in UTF-8 from the tests' PipeWire.
add_test(NAME wine_opdrachtregel
  COMMAND ${KORVEL_PYTHON} ${CMAKE_CURRENT_SOURCE_DIR}/windows/test_wine_opdrachtregel.py ${CMAKE_BINARY_DIR} ${KORVEL_PW_MAP})
set_tests_properties(wine_opdrachtregel PROPERTIES
  FIXTURES_REQUIRED "wine;pipewire" RESOURCE_LOCK wine TIMEOUT 240 ENVIRONMENT "${KORVEL_WINE_OMGEVING}")

# Started from a console and ended by the session's end: no console held, the settings kept.
add_executable(test_sessie_einde ${CMAKE_CURRENT_SOURCE_DIR}/windows/test_sessie_einde.cpp)
target_link_libraries(test_sessie_einde PRIVATE korvel_teststeun)
target_compile_options(test_sessie_einde PRIVATE ${KORVEL_WAARSCHUWINGEN})
# A Wine that an earlier test left running keeps its desktop on the display
# it started with: this test waits for it to end, so that its Wine starts on
# this test's display.
get_filename_component(KORVEL_WINE_MAP ${CMAKE_CROSSCOMPILING_EMULATOR} DIRECTORY)
add_test(NAME wine_sessie_einde
  COMMAND sh -c "\"$0\" -w && exec \"$1\" -a -s '-screen 0 640x480x24' \"$2\" \"$3\""
    ${KORVEL_WINE_MAP}/wineserver ${XVFB_RUN} ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:test_sessie_einde>)
set_tests_properties(wine_sessie_einde PROPERTIES
  FIXTURES_REQUIRED wine RESOURCE_LOCK wine TIMEOUT 120 ENVIRONMENT "${KORVEL_WINE_OMGEVING}")

add_executable(sessie_einde ${CMAKE_CURRENT_SOURCE_DIR}/windows/sessie_einde.cpp)
target_compile_options(sessie_einde PRIVATE ${KORVEL_WAARSCHUWINGEN})
add_test(NAME wine_sessie
  COMMAND ${XVFB_RUN} -a -s "-screen 0 1600x900x24" ${KORVEL_PYTHON}
    ${CMAKE_CURRENT_SOURCE_DIR}/windows/test_wine_sessie.py ${CMAKE_BINARY_DIR} $<TARGET_FILE:sessie_einde>)
set_tests_properties(wine_sessie PROPERTIES
  FIXTURES_REQUIRED wine RESOURCE_LOCK wine TIMEOUT 180 ENVIRONMENT "${KORVEL_WINE_OMGEVING}")

# The installer, made by CPack for the test: install, run, reinstall and uninstall.
add_executable(draaiteken ${CMAKE_CURRENT_SOURCE_DIR}/windows/draaiteken.cpp)
target_link_libraries(draaiteken PRIVATE korvel)
target_compile_options(draaiteken PRIVATE ${KORVEL_WAARSCHUWINGEN})
add_test(NAME wine_installatie
  COMMAND ${XVFB_RUN} -a -s "-screen 0 1600x900x24" ${KORVEL_PYTHON}
    ${CMAKE_CURRENT_SOURCE_DIR}/windows/test_wine_installatie.py ${CMAKE_BINARY_DIR} $<TARGET_FILE:draaiteken>)
set_tests_properties(wine_installatie PROPERTIES
  FIXTURES_REQUIRED wine RESOURCE_LOCK wine TIMEOUT 600 ENVIRONMENT "${KORVEL_WINE_OMGEVING}")

# The display cycle's rate under Wine, measured by hand (not a test: a rate
# depends on the machine's load): wine64 cyclus_tempo.exe
add_executable(cyclus_tempo ${PROJECT_SOURCE_DIR}/bench/cyclus_tempo.cpp)
target_link_libraries(cyclus_tempo PRIVATE korvel)
target_compile_options(cyclus_tempo PRIVATE ${KORVEL_WAARSCHUWINGEN})

# The device watch: a listener the system calls, and the default output that
# --loopback follows, changed as Wine's driver takes it (a second output is added).
add_executable(test_apparatenwacht ${CMAKE_CURRENT_SOURCE_DIR}/windows/test_apparatenwacht.cpp)
target_link_libraries(test_apparatenwacht PRIVATE korvel_teststeun)
target_compile_options(test_apparatenwacht PRIVATE ${KORVEL_WAARSCHUWINGEN})
add_test(NAME wine_apparatenwacht
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/windows/apparatenwacht.sh ${KORVEL_PW_MAP} $<TARGET_FILE:test_apparatenwacht>)
set_tests_properties(wine_apparatenwacht PROPERTIES
  FIXTURES_REQUIRED "wine;pipewire" RESOURCE_LOCK wine TIMEOUT 180
  ENVIRONMENT "${KORVEL_WINE_OMGEVING};QT_QPA_PLATFORM=offscreen")

# The silence beside a loopback capture, seen from the tests' PipeWire.
add_executable(stille_uitgang_proef ${CMAKE_CURRENT_SOURCE_DIR}/windows/stille_uitgang_proef.cpp)
target_link_libraries(stille_uitgang_proef PRIVATE korvel)
target_compile_options(stille_uitgang_proef PRIVATE ${KORVEL_WAARSCHUWINGEN})
add_test(NAME wine_stille_uitgang
  COMMAND ${KORVEL_PYTHON} ${CMAKE_CURRENT_SOURCE_DIR}/windows/test_wine_stille_uitgang.py
    $<TARGET_FILE:stille_uitgang_proef> ${KORVEL_PW_MAP})
set_tests_properties(wine_stille_uitgang PROPERTIES
  FIXTURES_REQUIRED "wine;pipewire" RESOURCE_LOCK wine TIMEOUT 180 ENVIRONMENT "${KORVEL_WINE_OMGEVING}")

# --analyse on a FLAC and an MP3 that ffmpeg on the build machine makes.
find_program(KORVEL_FFMPEG ffmpeg REQUIRED)
add_test(NAME wine_analyse
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/windows/analyse.sh ${KORVEL_FFMPEG} $<TARGET_FILE:korvel-meter>)
set_tests_properties(wine_analyse PROPERTIES
  FIXTURES_REQUIRED wine RESOURCE_LOCK wine TIMEOUT 180 ENVIRONMENT "${KORVEL_WINE_OMGEVING}")

# korvel-meter.com as cmd finds it: the exe's status and output handed over,
# the bytes of redirected output, and taskkill ending a run without a window.
# Under Xvfb: Wine makes the hidden window that hears taskkill only with its display driver.
add_test(NAME wine_com
  COMMAND ${XVFB_RUN} -a -s "-screen 0 640x480x24" ${KORVEL_PYTHON}
    ${CMAKE_CURRENT_SOURCE_DIR}/windows/test_wine_com.py ${CMAKE_BINARY_DIR} ${KORVEL_PW_MAP} ${KORVEL_FFMPEG})
set_tests_properties(wine_com PROPERTIES
  FIXTURES_REQUIRED "wine;pipewire" RESOURCE_LOCK wine TIMEOUT 300 ENVIRONMENT "${KORVEL_WINE_OMGEVING}")
