# Writes the Debian package's copyright file: the project's own
# (data/copyright) and a paragraph for PortAudio, which the program links in,
# with the licence text of the very source it was built from.
#   cmake -DEIGEN=... -DPORTAUDIO_LICENTIE=... -DUIT=... -P debian_copyright.cmake
file(READ ${EIGEN} tekst)
if(NOT EXISTS ${PORTAUDIO_LICENTIE})
  message(FATAL_ERROR "licentietekst ontbreekt: ${PORTAUDIO_LICENTIE}")
endif()
file(STRINGS ${PORTAUDIO_LICENTIE} regels)
set(licentie "")
foreach(regel IN LISTS regels)
  string(STRIP "${regel}" kaal)
  if(kaal STREQUAL "")
    string(APPEND licentie " .\n")
  else()
    string(APPEND licentie " ${regel}\n")
  endif()
endforeach()
string(APPEND tekst "
Files: portaudio/*
Copyright: 1999-2011 Ross Bencina, Phil Burk and the PortAudio contributors
Comment: PortAudio, in het programma gelinkt: de bron van commit 375345a, met
 de reparaties van cmake/portaudio_reparaties.cmake.
License: PortAudio
${licentie}")
file(WRITE ${UIT} "${tekst}")
