# The benchmarks' own tools. The plugin is loaded into qemu, which runs no sanitizer runtime.
if(NOT BATTMON_SANITIZE)
  add_test(NAME bench_insncount_test COMMAND ${CMAKE_CURRENT_LIST_DIR}/bench_insncount_test.sh
    $<TARGET_FILE:bench-insncount>)
  set_tests_properties(bench_insncount_test PROPERTIES LABELS e2e TIMEOUT 60 SKIP_RETURN_CODE 77)
  # scripts/bench's reading of those counts, on a miniature of the monitor's loop.
  add_test(NAME bench_measure_test COMMAND python3 ${CMAKE_CURRENT_LIST_DIR}/bench_measure_test.py
    $<TARGET_FILE:bench-insncount>)
  set_tests_properties(bench_measure_test PROPERTIES LABELS e2e TIMEOUT 60 SKIP_RETURN_CODE 77)
endif()
