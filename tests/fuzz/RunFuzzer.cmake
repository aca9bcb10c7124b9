# Runs the state fuzz target for a bounded number of inputs (and 50 seconds at most) from a copy
# of the seed corpus; a crash, a broken invariant, a leak or an input slower than 10 seconds
# fails the test, and the input that did it is left in WORK_DIR.
file (REMOVE_RECURSE "${WORK_DIR}")
file (MAKE_DIRECTORY "${WORK_DIR}")
file (COPY "${CORPUS}" DESTINATION "${WORK_DIR}")

execute_process (
    COMMAND "${FUZZER}"
        -runs=2000000
        -max_total_time=50
        -timeout=10
        -max_len=4096
        "-dict=${DICTIONARY}"
        "-artifact_prefix=${WORK_DIR}/"
        -print_final_stats=1
        "${WORK_DIR}/corpus"
    RESULT_VARIABLE result)

if (NOT result EQUAL 0)
    message (FATAL_ERROR "The state fuzz target failed (${result}); the input is in ${WORK_DIR}")
endif()
