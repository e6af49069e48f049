# What the executable carries: the icon drawn from the program's SVG in the
# sizes Windows picks from (title bar, task bar, Explorer's views, at every
# scale), its version, and its manifest.
enable_language(RC)
find_program(KORVEL_RSVG rsvg-convert REQUIRED)
find_program(KORVEL_ICOTOOL icotool REQUIRED)
set(KORVEL_BRONNEN ${CMAKE_BINARY_DIR}/bronnen)
set(KORVEL_SVG ${PROJECT_SOURCE_DIR}/data/nl.korvel.meter.svg)
set(KORVEL_ICO ${KORVEL_BRONNEN}/korvel-meter.ico)
set(KORVEL_ICO_DELEN)
foreach(maat 16 20 24 32 40 48 64 256)
  set(png ${KORVEL_BRONNEN}/pictogram-${maat}.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${KORVEL_BRONNEN}
    COMMAND ${KORVEL_RSVG} -w ${maat} -h ${maat} -o ${png} ${KORVEL_SVG}
    DEPENDS ${KORVEL_SVG} VERBATIM)
  # The largest is kept as PNG inside the icon, as Windows expects it.
  if(maat EQUAL 256)
    list(APPEND KORVEL_ICO_DELEN --raw=${png})
  else()
    list(APPEND KORVEL_ICO_DELEN ${png})
  endif()
  list(APPEND KORVEL_ICO_PNGS ${png})
endforeach()
add_custom_command(OUTPUT ${KORVEL_ICO}
  COMMAND ${KORVEL_ICOTOOL} -c -o ${KORVEL_ICO} ${KORVEL_ICO_DELEN}
  DEPENDS ${KORVEL_ICO_PNGS} VERBATIM)
string(REPLACE "." "," KORVEL_VERSIE_KOMMA "${KORVEL_VERSIE},0")
set(KORVEL_VERSIE_PUNT "${KORVEL_VERSIE}.0")
set(KORVEL_MANIFEST ${KORVEL_BRONNEN}/korvel-meter.manifest)
configure_file(${PROJECT_SOURCE_DIR}/data/windows/korvel-meter.manifest.in ${KORVEL_MANIFEST} @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/data/windows/korvel-meter.rc.in ${KORVEL_BRONNEN}/korvel-meter.rc @ONLY)
target_sources(korvel-meter PRIVATE ${KORVEL_BRONNEN}/korvel-meter.rc)
set_source_files_properties(${KORVEL_BRONNEN}/korvel-meter.rc PROPERTIES
  OBJECT_DEPENDS "${KORVEL_ICO};${KORVEL_MANIFEST}")
