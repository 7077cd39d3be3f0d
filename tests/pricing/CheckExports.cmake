# SPDX-License-Identifier: MIT
# A shared library exports exactly NAMES (comma-separated) and links no Qt.
# cmake -DNM=<nm> -DOBJDUMP=<objdump> -DLIBRARY=<file> -DNAMES=<a,b,...> -P CheckExports.cmake
execute_process(COMMAND ${NM} -D --defined-only ${LIBRARY}
                OUTPUT_VARIABLE symbols RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "nm failed on ${LIBRARY}")
endif()
string(REGEX MATCHALL "[^\n]+" lines "${symbols}")
set(found "")
foreach(line IN LISTS lines)
    string(REGEX REPLACE "^.* " "" name "${line}")
    list(APPEND found "${name}")
endforeach()
string(REPLACE "," ";" expected "${NAMES}")
list(SORT found)
list(SORT expected)
if(NOT found STREQUAL expected)
    message(FATAL_ERROR "${LIBRARY} exports\n  ${found}\ninstead of\n  ${expected}")
endif()

execute_process(COMMAND ${OBJDUMP} -p ${LIBRARY} OUTPUT_VARIABLE headers)
if(headers MATCHES "NEEDED[ \t]+libQt")
    message(FATAL_ERROR "${LIBRARY} links Qt")
endif()
message(STATUS "${LIBRARY}: exactly ${expected}; no Qt")
