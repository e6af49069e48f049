# The metrics endpoint against Prometheus and Alertmanager from Debian's
# packages, and the shipped configuration checked by their own tools.
find_program(KORVEL_PROMTOOL promtool REQUIRED)
find_program(KORVEL_AMTOOL amtool REQUIRED)

set(KORVEL_PROM_DOCS ${PROJECT_SOURCE_DIR}/docs/prometheus)
add_test(NAME prometheus_documenten COMMAND sh -c
  "'${KORVEL_PROMTOOL}' check config '${KORVEL_PROM_DOCS}/prometheus.yml' && '${KORVEL_PROMTOOL}' check rules '${KORVEL_PROM_DOCS}/korvel-regels.yml' && '${KORVEL_AMTOOL}' check-config '${KORVEL_PROM_DOCS}/alertmanager.yml' && '${KORVEL_PYTHON}' -m json.tool '${KORVEL_PROM_DOCS}/grafana-dashboard.json' >/dev/null")
set_tests_properties(prometheus_documenten PROPERTIES LABELS prometheus TIMEOUT 60)

# The meter itself, headless on the private PipeWire: 15 s of a -14 dBFS sine,
# then silence. "{poort}" is the port the test gives it.
add_test(NAME prometheus_stiltealarm COMMAND ${KORVEL_PYTHON} ${CMAKE_CURRENT_SOURCE_DIR}/prometheus/test_prometheus.py
  ${KORVEL_PROM_DOCS} -- ${CMAKE_CURRENT_SOURCE_DIR}/prometheus/meter_op_pipewire.sh 15 $<TARGET_FILE:korvel-meter>
  --metrics 127.0.0.1:{poort} --loudness --silence 3)
set_tests_properties(prometheus_stiltealarm PROPERTIES LABELS prometheus TIMEOUT 300
  FIXTURES_REQUIRED pipewire
  RESOURCE_LOCK pipewire
  ENVIRONMENT "XDG_RUNTIME_DIR=${KORVEL_PW_MAP};DBUS_SESSION_BUS_ADDRESS=unix:path=${KORVEL_PW_MAP}/bus"
  ENVIRONMENT_MODIFICATION "PULSE_SERVER=unset:;PULSE_SOURCE=unset:;PULSE_SINK=unset:;PIPEWIRE_REMOTE=unset:;PIPEWIRE_PROPS=unset:;DISPLAY=unset:;WAYLAND_DISPLAY=unset:;QT_QPA_PLATFORM=unset:")
