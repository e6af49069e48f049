# The metrics endpoint against Prometheus and Alertmanager from Debian's
# packages, and the shipped configuration checked by their own tools.
find_program(KORVEL_PROMTOOL promtool REQUIRED)
find_program(KORVEL_AMTOOL amtool REQUIRED)

# A stand-in for a meter that feeds the endpoint a sine and then silence.
add_executable(metriek_voeder ${CMAKE_CURRENT_SOURCE_DIR}/prometheus/metriek_voeder.cpp)
target_link_libraries(metriek_voeder PRIVATE korvel_metriek)
target_compile_options(metriek_voeder PRIVATE ${KORVEL_WAARSCHUWINGEN})
set_target_properties(metriek_voeder PROPERTIES AUTOMOC OFF)

set(KORVEL_PROM_DOCS ${PROJECT_SOURCE_DIR}/docs/prometheus)
add_test(NAME prometheus_documenten COMMAND sh -c
  "'${KORVEL_PROMTOOL}' check config '${KORVEL_PROM_DOCS}/prometheus.yml' && '${KORVEL_PROMTOOL}' check rules '${KORVEL_PROM_DOCS}/korvel-regels.yml' && '${KORVEL_AMTOOL}' check-config '${KORVEL_PROM_DOCS}/alertmanager.yml' && '${KORVEL_PYTHON}' -m json.tool '${KORVEL_PROM_DOCS}/grafana-dashboard.json' >/dev/null")
set_tests_properties(prometheus_documenten PROPERTIES LABELS prometheus TIMEOUT 60)

# Only the command that starts the meter is the stand-in's: "{poort}" is the
# port the test gives it.
add_test(NAME prometheus_stiltealarm COMMAND ${KORVEL_PYTHON} ${CMAKE_CURRENT_SOURCE_DIR}/prometheus/test_prometheus.py
  ${KORVEL_PROM_DOCS} -- $<TARGET_FILE:metriek_voeder> --metrics 127.0.0.1:{poort} --toon 15 --silence 3)
set_tests_properties(prometheus_stiltealarm PROPERTIES LABELS prometheus TIMEOUT 300)
