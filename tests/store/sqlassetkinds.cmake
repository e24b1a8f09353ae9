# No SQL text spells an asset kind as a bare number: statements name the kinds through
# kIsDetailAsset and kIsHeaderAsset (store/codetables.h, the one place that spells them).
# Run as: cmake -DSOURCE_DIR=<src> -P sqlassetkinds.cmake
execute_process(
    COMMAND grep -rnE --include=*.cpp --include=*.h "Asset_Asset_Type *= *(128|0)([^0-9]|$)" .
    WORKING_DIRECTORY "${SOURCE_DIR}"
    OUTPUT_VARIABLE hits
    RESULT_VARIABLE rc)
if(rc GREATER 1)
    message(FATAL_ERROR "grep failed in ${SOURCE_DIR}")
endif()
string(REGEX REPLACE "(^|\n)\\./store/codetables\\.h:[^\n]*" "" hits "${hits}")
string(STRIP "${hits}" hits)
if(hits)
    string(REGEX REPLACE "(^|\n)\\./" "\\1src/" hits "${hits}")
    message("${hits}")
    message(FATAL_ERROR "The lines above spell an asset kind as a number in SQL; use kIsDetailAsset or kIsHeaderAsset.")
endif()
message(STATUS "No SQL text spells an asset kind as a number")
