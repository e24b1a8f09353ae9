# No SQL text spells an asset kind as a bare number: statements name the kinds through
# kIsDetailAsset and kIsHeaderAsset (store/codetables.h, the one place that spells them), and
# the report sources through @DetailAssetKind@ and @HeaderAssetKind@.
# Run as: cmake -DSOURCE_DIR=<src> [-DREPORTS_DIR=<resources/reports>] -P sqlassetkinds.cmake
execute_process(
    COMMAND grep -rnE --include=*.cpp --include=*.h "Asset_Asset_Type *= *(128|0)([^0-9]|$)" .
    WORKING_DIRECTORY "${SOURCE_DIR}"
    OUTPUT_VARIABLE hits
    RESULT_VARIABLE rc)
if(rc GREATER 1)
    message(FATAL_ERROR "grep failed in ${SOURCE_DIR}")
endif()
string(REGEX REPLACE "(^|\n)\\./store/codetables\\.h:[^\n]*" "" hits "${hits}")
if(REPORTS_DIR)
    execute_process(
        COMMAND grep -rnE --include=*.report "Asset_Asset_Type *= *(128|0)([^0-9]|$)" .
        WORKING_DIRECTORY "${REPORTS_DIR}"
        OUTPUT_VARIABLE reportHits
        RESULT_VARIABLE reportRc)
    if(reportRc GREATER 1)
        message(FATAL_ERROR "grep failed in ${REPORTS_DIR}")
    endif()
    string(REGEX REPLACE "(^|\n)\\./" "\\1resources/reports/" reportHits "${reportHits}")
    string(APPEND hits "\n${reportHits}")
endif()
string(STRIP "${hits}" hits)
if(hits)
    string(REGEX REPLACE "(^|\n)\\./" "\\1src/" hits "${hits}")
    message("${hits}")
    message(FATAL_ERROR "The lines above spell an asset kind as a number in SQL; use kIsDetailAsset or kIsHeaderAsset (@DetailAssetKind@ or @HeaderAssetKind@ in a report source).")
endif()
message(STATUS "No SQL text spells an asset kind as a number")
