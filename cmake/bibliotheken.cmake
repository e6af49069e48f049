# The libraries the program links. On Linux they come from Debian's packages
# through pkg-config; the Windows cross build finds them in its toolchain cache
# (scripts/windows_gereedschap.sh), where PortAudio brings a CMake package of
# its own and the header-only libraries are plain headers.
find_package(Qt6 REQUIRED COMPONENTS Widgets)

if(WIN32)
  find_package(PortAudio CONFIG REQUIRED)
  add_library(korvel::portaudio ALIAS PortAudio::portaudio)

  find_path(KORVEL_EBUR128_KOP ebur128.h REQUIRED)
  find_library(KORVEL_EBUR128_BIB ebur128 REQUIRED)
  add_library(korvel_ebur128 INTERFACE)
  target_include_directories(korvel_ebur128 INTERFACE ${KORVEL_EBUR128_KOP})
  target_link_libraries(korvel_ebur128 INTERFACE ${KORVEL_EBUR128_BIB})
  add_library(korvel::ebur128 ALIAS korvel_ebur128)

  # libsndfile, cross-built with its codecs (scripts/windows_sndfile.sh),
  # which its CMake package names for the static link, some through the find
  # modules beside it.
  list(APPEND CMAKE_MODULE_PATH ${KORVEL_WINDOWS_PREFIX}/lib/cmake/SndFile)
  find_package(SndFile CONFIG REQUIRED)
  add_library(korvel::sndfile ALIAS SndFile::sndfile)

  foreach(kop nlohmann/json.hpp CLI/CLI.hpp)
    find_path(KORVEL_KOP_${kop} ${kop} REQUIRED)
  endforeach()
  add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
  target_include_directories(nlohmann_json::nlohmann_json INTERFACE ${KORVEL_KOP_nlohmann/json.hpp})
  add_library(CLI11::CLI11 INTERFACE IMPORTED)
  target_include_directories(CLI11::CLI11 INTERFACE ${KORVEL_KOP_CLI/CLI.hpp})

  # The HTTP client the metrics endpoint's tests scrape with (the program has
  # a server of its own): cpp-httplib's single header, on Winsock.
  if(KORVEL_TESTS)
    find_path(KORVEL_HTTPLIB_KOP httplib.h REQUIRED)
    add_library(korvel_httplib INTERFACE)
    target_include_directories(korvel_httplib INTERFACE ${KORVEL_HTTPLIB_KOP})
    target_link_libraries(korvel_httplib INTERFACE ws2_32)
    add_library(korvel::httplib ALIAS korvel_httplib)
  endif()
else()
  find_package(nlohmann_json REQUIRED)
  find_package(CLI11 CONFIG REQUIRED)
  find_package(PkgConfig REQUIRED)
  set(modules EBUR128:libebur128 SNDFILE:sndfile ALSA:alsa JACK:jack PULSE:libpulse XCB:xcb WAYLAND:wayland-client
    AVFORMAT:libavformat AVCODEC:libavcodec SWRESAMPLE:libswresample AVUTIL:libavutil)
  # The HTTP client the metrics endpoint's tests scrape with; the program has a server of its own.
  if(KORVEL_TESTS)
    list(APPEND modules HTTPLIB:cpp-httplib)
  endif()
  foreach(naam_module ${modules})
    string(REPLACE ":" ";" paar ${naam_module})
    list(GET paar 0 naam)
    list(GET paar 1 module)
    pkg_check_modules(${naam} REQUIRED IMPORTED_TARGET ${module})
    string(TOLOWER ${naam} klein)
    add_library(korvel::${klein} ALIAS PkgConfig::${naam})
  endforeach()

  include(${CMAKE_CURRENT_LIST_DIR}/portaudio.cmake)
endif()
