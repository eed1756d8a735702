# Runs a benchmark with --benchmark_format=json and parses what it printed on standard output:
# the game's log lines (stage 11's split enemies log some) go to standard error, never into it.
execute_process(COMMAND ${BENCH} --benchmark_format=json ${FILTER}
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${BENCH} failed (${rc}):\n${err}")
endif()
string(JSON count ERROR_VARIABLE json_error LENGTH "${out}" benchmarks)
if(json_error)
  message(FATAL_ERROR "the benchmark's standard output is not JSON (${json_error}):\n${out}")
endif()
if(count LESS 1)
  message(FATAL_ERROR "no benchmark in the JSON:\n${out}")
endif()
message(STATUS "${count} benchmark(s) in valid JSON; standard error held ${err}")
