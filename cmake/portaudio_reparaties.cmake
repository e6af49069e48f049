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

# 4. PortAudio's PulseAudio host API records without a channel map, so the
# server takes its default map for the channel count (AIFF's order: for six
# channels front left, front left of centre, centre, front right, front right
# of centre, rear centre) and remixes the source into it: a 5.1 source reaches
# the stream with its surround channels mixed together, and seven or eight
# channels have no default map, so such a stream cannot be made at all. A
# stream with all of a source's channels records in the source's own map
# instead, as the source delivers it.

# 5. PortAudio's JACK host API keeps an active JACK client from Pa_Initialize
# to Pa_Terminate: a node that the server wakes every period, in a meter that
# measures an ALSA or PulseAudio device as well. The host API joins the server
# only while a stream of its own is open. A patch of its own, with its reason:
# portaudio/jack_klant_bij_stream.patch (it takes up 2 and 3's close).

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

set(bestand src/hostapi/pulseaudio/pa_linux_pulseaudio.c)
file(READ ${bestand} tekst)
vervang("/* Called when iterating through sources */"
"/* The channel map of each source, by its device index; none elsewhere. */
static pa_channel_map korvelKanaalkaarten[PAPULSEAUDIO_MAX_DEVICECOUNT];

/* Called when iterating through sources */")
vervang("    if( _PaPulseAudio_AddAudioDevice( pulseaudioHostApi,
                                      l->name,
                                      pulseaudioDeviceDescription,
                                      l->sample_spec.channels,"
"    if( pulseaudioHostApi->deviceCount < PAPULSEAUDIO_MAX_DEVICECOUNT )
        korvelKanaalkaarten[pulseaudioHostApi->deviceCount] = l->channel_map;

    if( _PaPulseAudio_AddAudioDevice( pulseaudioHostApi,
                                      l->name,
                                      pulseaudioDeviceDescription,
                                      l->sample_spec.channels,")
vervang("    /* List PulseAudio sinks. If found callback: PaPulseAudio_SinkListCb */"
"    memset( korvelKanaalkaarten, 0, sizeof( korvelKanaalkaarten ) );

    /* List PulseAudio sinks. If found callback: PaPulseAudio_SinkListCb */")
vervang("            pa_stream_new( pulseaudioHostApi->context,
                           stream->inputStreamName,
                           &stream->inputSampleSpec,
                           NULL );"
"            pa_stream_new( pulseaudioHostApi->context,
                           stream->inputStreamName,
                           &stream->inputSampleSpec,
                           korvelKanaalkaarten[inputParameters->device].channels == inputChannelCount ?
                               &korvelKanaalkaarten[inputParameters->device] : NULL );")
file(WRITE ${bestand} "${tekst}")

# Mend 5 takes up the text of 3: a source with 5 in it has all of them.
set(bestand src/hostapi/jack/pa_jack.c)
file(READ ${bestand} tekst)
string(FIND "${tekst}" "static PaError OpenClient(" plek)
if(NOT plek EQUAL -1)
  return()
endif()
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

execute_process(COMMAND patch -p1 --forward --no-backup-if-mismatch -i
                        ${CMAKE_CURRENT_LIST_DIR}/portaudio/jack_klant_bij_stream.patch
                RESULT_VARIABLE uitkomst)
if(NOT uitkomst EQUAL 0)
  message(FATAL_ERROR "portaudio/jack_klant_bij_stream.patch past niet")
endif()
