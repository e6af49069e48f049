# Run by the PortAudio build as its patch step, in PortAudio's source folder:
# faults of the snapshot that the meter meets on Linux desktops.
#
# 1. PortAudio's PulseAudio host API fails all of Pa_Initialize when no
# PulseAudio server answers, and with it every other host API: on a desktop
# with ALSA or JACK alone the meter would find no audio at all. PortAudio's
# own rule for a host API that cannot be used (the JACK host API follows it)
# is to give no interface and no error; this makes the PulseAudio host API do
# the same when it cannot reach a server.
#
# 2. Stopping, aborting or closing a stream of the JACK host API whose server
# has gone away waits ten minutes for a process callback that will never come
# (the server's shutdown notice has already been and gone); so does
# Pa_Terminate, which closes it, and without Pa_Terminate a restarted JACK
# server stays out of reach. The host API knows the server is down; then
# there is nothing to wait for.
#
# 3. Pa_Terminate then still deactivates and closes the dead JACK client and
# unregisters its ports: libjack crashes in there when the server was killed
# rather than stopped, above all while a new server of the same name starts.
# A client whose server is down is left alone instead (its memory stays until
# the process ends).

# Idempotent: a source folder patched before is left as it is.
function(vervang oud nieuw)
  string(FIND "${tekst}" "${nieuw}" plek)
  if(NOT plek EQUAL -1)
    return()
  endif()
  string(FIND "${tekst}" "${oud}" plek)
  if(plek EQUAL -1)
    message(FATAL_ERROR "${bestand}: niet gevonden:\n${oud}")
  endif()
  string(REPLACE "${oud}" "${nieuw}" tekst "${tekst}")
  set(tekst "${tekst}" PARENT_SCOPE)
endfunction()

set(bestand src/hostapi/pulseaudio/pa_linux_pulseaudio.c)
file(READ ${bestand} tekst)
vervang("                                           \"PulseAudio_Initialize: Can't connect to server\");
        result = paUnanticipatedHostError;
        goto error;"
"                                           \"PulseAudio_Initialize: Can't connect to server\");
        result = paNoError;
        goto error;")
vervang("        if( result > PA_OK )
        {
            goto error;
        }"
"        if( result > PA_OK )
        {
            result = paNoError;
            goto error;
        }")
vervang("        PaPulseAudio_Free( pulseaudioHostApi );
        pulseaudioHostApi = NULL;
    }"
"        PaPulseAudio_Free( pulseaudioHostApi );
        pulseaudioHostApi = NULL;
    }
    *hostApi = NULL;")
file(WRITE ${bestand} "${tekst}")

set(bestand src/hostapi/jack/pa_jack.c)
file(READ ${bestand} tekst)
vervang("    /* Wait for stream to be stopped */
    result = WaitCondition( stream->hostApi );"
"    /* Wait for stream to be stopped */
    if( !stream->hostApi->jackIsDown )
        result = WaitCondition( stream->hostApi );")
vervang("    for( int i = 0; i < stream->num_incoming_connections; ++i )
    {
        if( stream->local_input_ports[i] )"
"    for( int i = 0; i < stream->num_incoming_connections && !stream->hostApi->jackIsDown; ++i )
    {
        if( stream->local_input_ports[i] )")
vervang("    for( int i = 0; i < stream->num_outgoing_connections; ++i )
    {
        if( stream->local_output_ports[i] )"
"    for( int i = 0; i < stream->num_outgoing_connections && !stream->hostApi->jackIsDown; ++i )
    {
        if( stream->local_output_ports[i] )")
vervang("    ASSERT_CALL( jack_deactivate( jackHostApi->jack_client ), 0 );

    ASSERT_CALL( pthread_mutex_destroy( &jackHostApi->mtx ), 0 );
    ASSERT_CALL( pthread_cond_destroy( &jackHostApi->cond ), 0 );

    ASSERT_CALL( jack_client_close( jackHostApi->jack_client ), 0 );"
"    const int down = jackHostApi->jackIsDown;
    if( !down )
        ASSERT_CALL( jack_deactivate( jackHostApi->jack_client ), 0 );

    ASSERT_CALL( pthread_mutex_destroy( &jackHostApi->mtx ), 0 );
    ASSERT_CALL( pthread_cond_destroy( &jackHostApi->cond ), 0 );

    if( !down )
        ASSERT_CALL( jack_client_close( jackHostApi->jack_client ), 0 );")
file(WRITE ${bestand} "${tekst}")
