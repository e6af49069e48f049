# The licence texts of everything the Windows program folder ships, in one
# file: LICENTIES.txt beside the program (so in the zip too) and on the
# installer's licence page. Taken from the build machine: Debian's copyright
# files of the sources the libraries were built from, its copies of the GNU
# licences, and PortAudio's own from the snapshot it was built from.
set(KORVEL_LICENTIES ${CMAKE_BINARY_DIR}/LICENTIES.txt)
set(KORVEL_PORTAUDIO_TGZ ${PROJECT_SOURCE_DIR}/../shared/third-party/portaudio-375345a.tar.gz
  CACHE FILEPATH "The PortAudio snapshot the Windows build links, for its licence text")

set(tekst "Korvel-meter ${KORVEL_VERSIE}\r\n\r\nDeze map bevat naast Korvel-meter de volgende onderdelen van anderen, elk onder zijn eigen licentie.\r\n")
function(korvel_licentie kop)
  set(deel "")
  foreach(bestand ${ARGN})
    if(NOT EXISTS ${bestand})
      message(FATAL_ERROR "licentietekst ontbreekt: ${bestand}")
    endif()
    file(READ ${bestand} inhoud)
    string(APPEND deel "${inhoud}\n")
  endforeach()
  string(REPLACE "\r\n" "\n" deel "${deel}")
  string(REPLACE "\n" "\r\n" deel "${deel}")
  set(tekst "${tekst}\r\n\r\n==== ${kop} ====\r\n\r\n${deel}" PARENT_SCOPE)
endfunction()

set(doc /usr/share/doc)
set(gnu /usr/share/common-licenses)
if(EXISTS ${KORVEL_PORTAUDIO_TGZ})
  file(ARCHIVE_EXTRACT INPUT ${KORVEL_PORTAUDIO_TGZ} DESTINATION ${CMAKE_BINARY_DIR}/portaudio-licentie PATTERNS "*/LICENSE.txt")
  file(GLOB KORVEL_PORTAUDIO_LICENTIE ${CMAKE_BINARY_DIR}/portaudio-licentie/*/LICENSE.txt)
else()
  # A clone without the snapshot beside it: the toolchain cache keeps the
  # source that its PortAudio was built from.
  set(KORVEL_PORTAUDIO_LICENTIE ${KORVEL_WINDOWS_PREFIX}/../werk/portaudio/LICENSE.txt)
endif()

korvel_licentie("Qt 6 (Qt6Core, Qt6Gui, Qt6Widgets en de plugins): GNU Lesser General Public License versie 3, met de GNU General Public License versie 3 waarop zij steunt. Gebouwd uit de bron van Debians pakket qt6-base 6.4.2+dfsg-10 (op Debian 12: apt-get source qt6-base=6.4.2+dfsg-10; ook op https://snapshot.debian.org/package/qt6-base/6.4.2%2Bdfsg-10/), met de wijzigingen die qt6-base-zonder-tablet.sh in deze map aanbrengt: de tabletondersteuning is uit de Windows-platformplugins weggelaten, omdat Debians bron de Wintab-headers niet bevat. Verder is Qt ongewijzigd. De DLL's mogen door een eigen bouw worden vervangen."
  ${gnu}/LGPL-3 ${gnu}/GPL-3 ${doc}/qt6-base-dev/copyright)
korvel_licentie("PortAudio (libportaudio.dll)" ${KORVEL_PORTAUDIO_LICENTIE})
# The exact sources of the LGPL parts of libsndfile.dll: the Debian source
# packages that scripts/windows_sndfile.sh fetches, in the versions of the
# build machine's own packages of them.
set(KORVEL_SNDFILE_BRONNEN "")
foreach(paar libsndfile1:libsndfile libmpg123-0:mpg123 libmp3lame0:lame)
  string(REPLACE ":" ";" paar ${paar})
  list(GET paar 0 binair)
  list(GET paar 1 bron)
  execute_process(COMMAND dpkg-query -W -f=\${source:Version} ${binair}
    OUTPUT_VARIABLE versie OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE fout)
  if(fout OR versie STREQUAL "")
    message(FATAL_ERROR "de versie van ${bron} (pakket ${binair}) is onbekend")
  endif()
  string(REPLACE "+" "%2B" url_versie ${versie})
  string(APPEND KORVEL_SNDFILE_BRONNEN " ${bron} ${versie} (apt-get source ${bron}=${versie}; https://snapshot.debian.org/package/${bron}/${url_versie}/);")
endforeach()
korvel_licentie("libsndfile met zijn codecs (libsndfile.dll): libsndfile, mpg123 en LAME onder de GNU Lesser General Public License versie 2.1 (de tekst volgt hieronder), libogg, libvorbis, FLAC en Opus onder hun BSD-licenties. De codecs zijn in de DLL opgenomen; de DLL mag door een eigen bouw worden vervangen. De bron van de LGPL-delen is die van Debian 12, ongewijzigd:${KORVEL_SNDFILE_BRONNEN} gebouwd met de opties in windows-bouwvlaggen.txt in deze map."
  ${gnu}/LGPL-2.1 ${doc}/libsndfile1/copyright ${doc}/libmpg123-0/copyright ${doc}/libmp3lame0/copyright
  ${doc}/libogg0/copyright ${doc}/libvorbis0a/copyright ${doc}/libflac12/copyright ${doc}/libopus0/copyright)
korvel_licentie("nlohmann/json (in het programma opgenomen)" ${doc}/nlohmann-json3-dev/copyright)
korvel_licentie("CLI11 (in het programma opgenomen)" ${doc}/libcli11-dev/copyright)
korvel_licentie("De looptijdbibliotheken van GCC en MinGW-w64 (libstdc++-6.dll, libgcc_s_seh-1.dll, libwinpthread-1.dll)"
  ${doc}/gcc-mingw-w64-base/copyright ${doc}/mingw-w64-common/copyright)
# The edits to Qt's source go with its licence, and so do the options each
# LGPL part was built with: the stamps of the toolchain prefix name them.
set(KORVEL_QT_WIJZIGINGEN ${CMAKE_CURRENT_LIST_DIR}/qt6-base-zonder-tablet.sh)
configure_file(${KORVEL_QT_WIJZIGINGEN} ${CMAKE_BINARY_DIR}/qt6-base-zonder-tablet.sh COPYONLY)
set(KORVEL_BOUWVLAGGEN ${CMAKE_BINARY_DIR}/windows-bouwvlaggen.txt)
set(vlaggen "De opties waarmee de LGPL-onderdelen in deze map zijn gebouwd, met de MinGW-w64-compiler van Debian 12 (x86_64-w64-mingw32, posix-threads) en CMake met Ninja, of configure voor LAME:\r\n")
foreach(deel qt sndfile mpg123 lame)
  set(stempel ${KORVEL_WINDOWS_PREFIX}/.${deel})
  if(NOT EXISTS ${stempel})
    message(FATAL_ERROR "de bouwopties van ${deel} ontbreken: ${stempel}")
  endif()
  file(READ ${stempel} regel)
  string(STRIP "${regel}" regel)
  string(APPEND vlaggen "\r\n${regel}\r\n")
endforeach()
string(APPEND vlaggen "\r\nQt: cmake -S <bron> -G Ninja -DCMAKE_TOOLCHAIN_FILE=<MinGW-w64> -DQT_HOST_PATH=/usr, na qt6-base-zonder-tablet.sh <bron>.\r\n")
file(WRITE ${KORVEL_BOUWVLAGGEN} "${vlaggen}")
# UTF-8 with its byte order mark, which is how the installer's licence page
# and Notepad know it for UTF-8.
string(ASCII 239 187 191 bom)
file(WRITE ${KORVEL_LICENTIES} "${bom}${tekst}")
