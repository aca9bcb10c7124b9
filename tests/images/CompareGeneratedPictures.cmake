# Runs the picture generator into OUTPUT_DIR and checks that every picture it draws is byte for
# byte the one committed in COMMITTED_DIR, so that the committed pictures never drift from
# the code that draws them.
#
#   cmake -D GENERATOR=<program> -D OUTPUT_DIR=<dir> -D COMMITTED_DIR=<dir> -P CompareGeneratedPictures.cmake

file (REMOVE_RECURSE "${OUTPUT_DIR}")

execute_process (COMMAND "${GENERATOR}" "${OUTPUT_DIR}" RESULT_VARIABLE result)

if (NOT result EQUAL 0)
    message (FATAL_ERROR "the picture generator failed: ${result}")
endif()

file (GLOB generated RELATIVE "${OUTPUT_DIR}" "${OUTPUT_DIR}/*.png")
file (GLOB committed RELATIVE "${COMMITTED_DIR}" "${COMMITTED_DIR}/*.png")

if (NOT generated STREQUAL committed)
    message (FATAL_ERROR "the generator draws [${generated}] but [${committed}] are committed")
endif()

set (differing)

foreach (name IN LISTS generated)
    execute_process (COMMAND "${CMAKE_COMMAND}" -E compare_files "${OUTPUT_DIR}/${name}" "${COMMITTED_DIR}/${name}"
                     RESULT_VARIABLE same)

    if (NOT same EQUAL 0)
        list (APPEND differing "${name}")
    endif()
endforeach()

if (differing)
    message (FATAL_ERROR "generated pictures differ from the committed ones: ${differing}; "
                        "run TikkoImageGenerator with images/ as its output folder and commit the result")
endif()
