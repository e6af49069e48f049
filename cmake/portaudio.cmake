# PortAudio on Linux: the project's main-line snapshot, built as a static
# library with its ALSA, JACK and PulseAudio host APIs, so that the sound
# server's sources and the monitors of its sinks are devices of their own.
# The same snapshot as the Windows build. It comes, checked against one
# SHA-256, from the first of:
#   - the file that KORVEL_PORTAUDIO_TGZ names (environment or CMake variable);
#   - ../shared/third-party/ beside the checkout;
#   - PortAudio's public repository, as the archive of that commit.
include(ExternalProject)

set(KORVEL_PORTAUDIO_SHA256 e47c86eeecd67b47c5b801b8a14cb1ee437369c92f577d173468fb8f762cd245)
if(NOT KORVEL_PORTAUDIO_TGZ AND DEFINED ENV{KORVEL_PORTAUDIO_TGZ})
  set(KORVEL_PORTAUDIO_TGZ $ENV{KORVEL_PORTAUDIO_TGZ})
endif()
set(KORVEL_PORTAUDIO_NAAST ${CMAKE_SOURCE_DIR}/../shared/third-party/portaudio-375345a.tar.gz)
if(KORVEL_PORTAUDIO_TGZ)
  get_filename_component(KORVEL_PORTAUDIO_BRON ${KORVEL_PORTAUDIO_TGZ} ABSOLUTE)
  if(NOT EXISTS ${KORVEL_PORTAUDIO_BRON})
    message(FATAL_ERROR "KORVEL_PORTAUDIO_TGZ: ${KORVEL_PORTAUDIO_BRON} bestaat niet")
  endif()
elseif(EXISTS ${KORVEL_PORTAUDIO_NAAST})
  get_filename_component(KORVEL_PORTAUDIO_BRON ${KORVEL_PORTAUDIO_NAAST} ABSOLUTE)
else()
  set(KORVEL_PORTAUDIO_BRON https://github.com/PortAudio/portaudio/archive/375345a.tar.gz)
endif()
message(STATUS "PortAudio uit ${KORVEL_PORTAUDIO_BRON}")

set(KORVEL_PORTAUDIO_PREFIX ${CMAKE_BINARY_DIR}/portaudio)
# The unpacked source, whose LICENSE.txt the Debian package's copyright file takes.
set(KORVEL_PORTAUDIO_BRONMAP ${CMAKE_BINARY_DIR}/portaudio-bouw/src/portaudio_bouw)
set(KORVEL_PORTAUDIO_BIB ${KORVEL_PORTAUDIO_PREFIX}/lib/${CMAKE_STATIC_LIBRARY_PREFIX}portaudio${CMAKE_STATIC_LIBRARY_SUFFIX})
set(KORVEL_PORTAUDIO_LAUNCHER "")
if(CMAKE_C_COMPILER_LAUNCHER)
  set(KORVEL_PORTAUDIO_LAUNCHER -DCMAKE_C_COMPILER_LAUNCHER=${CMAKE_C_COMPILER_LAUNCHER})
endif()
ExternalProject_Add(portaudio_bouw
  URL ${KORVEL_PORTAUDIO_BRON}
  URL_HASH SHA256=${KORVEL_PORTAUDIO_SHA256}
  DOWNLOAD_EXTRACT_TIMESTAMP OFF
  PATCH_COMMAND ${CMAKE_COMMAND} -P ${CMAKE_CURRENT_LIST_DIR}/portaudio_reparaties.cmake
  PREFIX ${CMAKE_BINARY_DIR}/portaudio-bouw
  INSTALL_DIR ${KORVEL_PORTAUDIO_PREFIX}
  CMAKE_ARGS -G ${CMAKE_GENERATOR} -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=<INSTALL_DIR>
    -DCMAKE_INSTALL_LIBDIR=lib -DCMAKE_POSITION_INDEPENDENT_CODE=ON
    ${KORVEL_PORTAUDIO_LAUNCHER} -DPA_BUILD_SHARED_LIBS=OFF -DPA_USE_ALSA=ON -DPA_USE_JACK=ON
    -DPA_USE_PULSEAUDIO=ON -DPA_BUILD_TESTS=OFF -DPA_BUILD_EXAMPLES=OFF
  BUILD_BYPRODUCTS ${KORVEL_PORTAUDIO_BIB})

# A change of the mends applies them again (they leave what they did before).
ExternalProject_Add_StepDependencies(portaudio_bouw patch ${CMAKE_CURRENT_LIST_DIR}/portaudio_reparaties.cmake
  ${CMAKE_CURRENT_LIST_DIR}/portaudio/jack_klant_bij_stream.patch)

# The headers appear at build time; the folder must exist when the build is
# generated.
file(MAKE_DIRECTORY ${KORVEL_PORTAUDIO_PREFIX}/include)
add_library(korvel_portaudio STATIC IMPORTED GLOBAL)
set_target_properties(korvel_portaudio PROPERTIES IMPORTED_LOCATION ${KORVEL_PORTAUDIO_BIB}
  INTERFACE_INCLUDE_DIRECTORIES ${KORVEL_PORTAUDIO_PREFIX}/include)
find_package(Threads REQUIRED)
target_link_libraries(korvel_portaudio INTERFACE korvel::alsa korvel::jack korvel::pulse Threads::Threads m)
add_dependencies(korvel_portaudio portaudio_bouw)
add_library(korvel::portaudio ALIAS korvel_portaudio)
