# Installing like any desktop program (cmake --install) and the Debian
# package (cpack -G DEB): the program, its desktop entry, its icon in every
# usual size, its AppStream metadata, its manual page, and the copyright file
# and changelog that every Debian package carries.
include(GNUInstallDirs)

set(KORVEL_ID nl.korvel.meter)
set(KORVEL_DATA ${PROJECT_SOURCE_DIR}/data)

install(TARGETS korvel-meter RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${KORVEL_DATA}/${KORVEL_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${KORVEL_DATA}/${KORVEL_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${KORVEL_DATA}/${KORVEL_ID}.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
# The run without a window as a systemd user service (lib/systemd/user, where
# the package's prefix /usr makes it /usr/lib/systemd/user).
install(FILES ${KORVEL_DATA}/korvel-meter.service DESTINATION lib/systemd/user)

# The bitmap sizes are drawn from the SVG at build time, so they never drift
# from it; menus and docks that do not draw SVG themselves take these.
find_program(KORVEL_RSVG rsvg-convert REQUIRED)
set(KORVEL_PICTOGRAMMEN)
foreach(maat 16 22 24 32 48 64 128 256)
  set(png ${CMAKE_CURRENT_BINARY_DIR}/pictogram/${maat}/${KORVEL_ID}.png)
  add_custom_command(
    OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/pictogram/${maat}
    COMMAND ${KORVEL_RSVG} -w ${maat} -h ${maat} -o ${png} ${KORVEL_DATA}/${KORVEL_ID}.svg
    DEPENDS ${KORVEL_DATA}/${KORVEL_ID}.svg
    VERBATIM)
  list(APPEND KORVEL_PICTOGRAMMEN ${png})
  install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${maat}x${maat}/apps)
endforeach()
add_custom_target(pictogrammen ALL DEPENDS ${KORVEL_PICTOGRAMMEN})

# The manual page and the changelog are installed compressed, as Debian's
# policy asks: at the highest level and without a time stamp (-n), so that
# every build of the same text gives the same bytes.
find_program(KORVEL_GZIP gzip REQUIRED)
set(KORVEL_DOC ${CMAKE_CURRENT_BINARY_DIR}/doc)
set(KORVEL_HANDLEIDING ${KORVEL_DOC}/korvel-meter.1.gz)
set(KORVEL_WIJZIGINGEN ${KORVEL_DOC}/changelog.gz)
foreach(bron korvel-meter.1 changelog)
  add_custom_command(
    OUTPUT ${KORVEL_DOC}/${bron}.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${KORVEL_DATA}/${bron} ${KORVEL_DOC}/${bron}
    COMMAND ${KORVEL_GZIP} -9nf ${KORVEL_DOC}/${bron}
    DEPENDS ${KORVEL_DATA}/${bron}
    VERBATIM)
endforeach()
add_custom_target(documentatie ALL DEPENDS ${KORVEL_HANDLEIDING} ${KORVEL_WIJZIGINGEN})
install(FILES ${KORVEL_HANDLEIDING} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# The copyright file carries PortAudio's licence, from the source it was built from.
set(KORVEL_COPYRIGHT ${KORVEL_DOC}/copyright)
add_custom_command(
  OUTPUT ${KORVEL_COPYRIGHT}
  COMMAND ${CMAKE_COMMAND} -DEIGEN=${KORVEL_DATA}/copyright -DPORTAUDIO_LICENTIE=${KORVEL_PORTAUDIO_BRONMAP}/LICENSE.txt
    -DUIT=${KORVEL_COPYRIGHT} -P ${PROJECT_SOURCE_DIR}/cmake/debian_copyright.cmake
  DEPENDS ${KORVEL_DATA}/copyright ${PROJECT_SOURCE_DIR}/cmake/debian_copyright.cmake portaudio_bouw
  VERBATIM)
add_custom_target(copyright ALL DEPENDS ${KORVEL_COPYRIGHT})
install(FILES ${KORVEL_COPYRIGHT} ${KORVEL_WIJZIGINGEN} DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_PACKAGE_NAME korvel-meter)
set(CPACK_PACKAGE_VERSION 0.1.0)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "digitale peakmeter voor twee kanalen")
# Each line of the long description is one line of the package's control
# file, which Debian keeps under 80 characters.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "Korvel-meter toont het niveau van links en rechts van een audio-ingang als\n"
  "twee balken op een dB-schaal, met PPM-, VU- of piekweergave, piekvasthouden,\n"
  "een oversturingslampje en een fasecorrelatiemeter.")
set(CPACK_PACKAGE_CONTACT "Korvel-meter-ontwikkelaars <ontwikkelaars@korvel.nl>")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
# The shared libraries it links (Qt 6, ALSA, JACK, PulseAudio, the C++
# runtime) come from dpkg-shlibdeps; the fonts its texts are measured
# against are no library, so they are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2")
# ALSA's "jack" device and the JACK server itself are optional: without them
# the meter takes the sound card's own inputs. Qt's Wayland platform plugin
# lets it run natively on a Wayland desktop; without it, it runs through Xwayland.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libasound2-plugins, qt6-wayland")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "jackd2")
include(CPack)
