# The Windows program folder: korvel-meter.exe (and korvel-meter.com) with
# every DLL it loads and the Qt plugins beside it, so that it starts from that
# folder. The build folder is
# laid out that way (the tests run there too), and so are the zip and the
# installer, which CPack makes from the install rules below.

set(KORVEL_VERSIE 0.1.0)

# Files past MAX_PATH: the log opens its file by the long form of its path.
target_sources(korvel_kern PRIVATE src/bestand/windows_lang_pad.cpp)

# korvel-meter.com beside it, a console program: the command line's way in to
# the window program (src/app/windows_doorgeefluik.cpp).
add_library(korvel_doorgeven STATIC src/app/windows_doorgeven.cpp)
target_compile_options(korvel_doorgeven PRIVATE ${KORVEL_WAARSCHUWINGEN})
korvel_insluitwortel(korvel_doorgeven app)
add_executable(korvel-meter-com src/app/windows_doorgeefluik.cpp)
target_compile_options(korvel-meter-com PRIVATE ${KORVEL_WAARSCHUWINGEN})
target_link_libraries(korvel-meter-com PRIVATE korvel_doorgeven)
set_target_properties(korvel_doorgeven korvel-meter-com PROPERTIES AUTOMOC OFF)
set_target_properties(korvel-meter-com PROPERTIES OUTPUT_NAME korvel-meter SUFFIX .com)

include(${CMAKE_CURRENT_LIST_DIR}/windows/bronnen.cmake)

# MinGW's own runtime, which Qt's DLLs load as well.
set(KORVEL_RUNTIME_DLLS)
if(MINGW)
  foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
      OUTPUT_VARIABLE pad OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT IS_ABSOLUTE "${pad}")
      find_file(pad_${dll} ${dll} PATHS /usr/${KORVEL_MINGW}/lib NO_CMAKE_FIND_ROOT_PATH NO_DEFAULT_PATH REQUIRED)
      set(pad ${pad_${dll}})
    endif()
    list(APPEND KORVEL_RUNTIME_DLLS ${pad})
  endforeach()
endif()

set(KORVEL_DLLS ${KORVEL_RUNTIME_DLLS}
  $<TARGET_FILE:Qt6::Core> $<TARGET_FILE:Qt6::Gui> $<TARGET_FILE:Qt6::Widgets>
  $<TARGET_FILE:PortAudio::portaudio> $<TARGET_FILE:SndFile::sndfile>)
# libebur128 only for the tests, which measure against it: its DLL lies beside
# its import library's folder, in bin/.
get_filename_component(KORVEL_EBUR128_MAP ${KORVEL_EBUR128_BIB} DIRECTORY)
file(GLOB KORVEL_TEST_DLLS ${KORVEL_EBUR128_MAP}/../bin/libebur128*.dll)

# Qt's plugins: the Windows platform, the native widget style, and for the
# tests the offscreen platform.
set(KORVEL_PLUGINS platforms:QWindowsIntegrationPlugin styles:QWindowsVistaStylePlugin)
set(KORVEL_TESTPLUGINS platforms:QOffscreenIntegrationPlugin)

add_custom_target(korvel_programmamap ALL
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${KORVEL_DLLS} ${KORVEL_TEST_DLLS} ${CMAKE_BINARY_DIR}
  COMMAND_EXPAND_LISTS VERBATIM)
foreach(paar ${KORVEL_PLUGINS} ${KORVEL_TESTPLUGINS})
  string(REPLACE ":" ";" paar ${paar})
  list(GET paar 0 map)
  list(GET paar 1 plugin)
  add_custom_command(TARGET korvel_programmamap POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/${map}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:Qt6::${plugin}> ${CMAKE_BINARY_DIR}/${map}
    VERBATIM)
endforeach()

# The installed program folder: the program, its DLLs and the two plugins it uses.
install(TARGETS korvel-meter korvel-meter-com RUNTIME DESTINATION .)
install(FILES ${KORVEL_DLLS} DESTINATION .)
foreach(paar ${KORVEL_PLUGINS})
  string(REPLACE ":" ";" paar ${paar})
  list(GET paar 0 map)
  list(GET paar 1 plugin)
  install(FILES $<TARGET_FILE:Qt6::${plugin}> DESTINATION ${map})
endforeach()

include(${CMAKE_CURRENT_LIST_DIR}/windows/licenties.cmake)
install(FILES ${KORVEL_LICENTIES} ${KORVEL_QT_WIJZIGINGEN} ${KORVEL_BOUWVLAGGEN} DESTINATION .)

set(CPACK_GENERATOR ZIP NSIS)
set(CPACK_PACKAGE_NAME korvel-meter)
set(CPACK_PACKAGE_VENDOR Korvel)
set(CPACK_PACKAGE_VERSION ${KORVEL_VERSIE})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Korvel-meter: digitale audioniveaumeter (PPM, VU, piek) met correlatiebalk")
set(CPACK_PACKAGE_FILE_NAME korvel-meter-${CPACK_PACKAGE_VERSION}-windows-x64)
set(CPACK_PACKAGE_INSTALL_DIRECTORY Korvel-meter)
# The installer is our own script (windows/NSIS.template.in): per user
# without administrator rights by default. CPack hands it only CPACK_ values.
list(PREPEND CMAKE_MODULE_PATH ${CMAKE_CURRENT_LIST_DIR}/windows)
set(CPACK_KORVEL_ICO ${KORVEL_ICO})
set(CPACK_KORVEL_LICENTIES ${KORVEL_LICENTIES})
set(CPACK_KORVEL_VERSIE_PUNT ${KORVEL_VERSIE_PUNT})
include(CPack)
