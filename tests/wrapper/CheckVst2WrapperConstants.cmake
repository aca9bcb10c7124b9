# Compiles the framework's VST 2 wrapper (syntax only) and fails when it uses a constant that fst
# marks as unknown, other than the speaker and SMPTE ones that a stereo instrument never reaches.
cmake_minimum_required (VERSION 3.22)

include ("${SETTINGS}")

list (REMOVE_ITEM DEFINITIONS "")
list (TRANSFORM DEFINITIONS PREPEND "-D")
list (TRANSFORM INCLUDES PREPEND "-I")

execute_process (
    COMMAND "${CMAKE_COMMAND}" -E env LC_ALL=C
        "${COMPILER}" ${FLAGS} ${OPTIONS} ${DEFINITIONS} ${INCLUDES} "-std=c++${STANDARD}"
        -fsyntax-only -Wdeprecated-declarations "${SOURCE}"
    RESULT_VARIABLE result
    OUTPUT_VARIABLE output
    ERROR_VARIABLE diagnostics)

if (NOT result EQUAL 0)
    message (FATAL_ERROR "The wrapper does not compile:\n${diagnostics}")
endif()

string (REGEX MATCHALL "'(Vst2::)?(eff|audioMaster|kVst|kSpeaker|kPlugCateg|fst_)[A-Za-z0-9_]*' is deprecated"
        notices "${diagnostics}")

set (unknownNames)
set (leftNames)

foreach (notice IN LISTS notices)
    string (REGEX REPLACE "^'(Vst2::)?([A-Za-z0-9_]+)'.*" "\\2" name "${notice}")

    if (name MATCHES "^(kSpeaker|kVstSmpte)")
        list (APPEND leftNames "${name}")
    else()
        list (APPEND unknownNames "${name}")
    endif()
endforeach()

list (REMOVE_DUPLICATES unknownNames)
list (REMOVE_DUPLICATES leftNames)

# The speaker constants are always among the notices; without them the notices are not shown and
# the check would prove nothing.
if (NOT leftNames)
    message (FATAL_ERROR "The compiler showed no notice of fst's unknown constants:\n${diagnostics}")
endif()

list (LENGTH leftNames leftCount)
message (STATUS "Unknown speaker and SMPTE constants used, left as fst has them: ${leftCount}")

if (unknownNames)
    list (JOIN unknownNames "\n  " nameList)
    message (FATAL_ERROR "The wrapper uses constants that fst leaves unknown; give them their ABI "
                         "values in targets/vst2/pluginterfaces/vst2.x/aeffect.h:\n  ${nameList}")
endif()
