# Shared build helpers: one library per subsystem folder, Qt Test executables run by CTest.

set(FX_WARNINGS -Wall -Wextra -Wpedantic -Wno-unused-parameter)

# Precompiled headers. The standard and Qt headers nearly every file includes are compiled once
# per tier (core, widgets) by a target of their own and reused by every library and test of that
# tier; parsing them was most of the build's time. The owner of each tier carries only the
# definitions and flags every user of it shares (Qt's own, the warnings), so the compiler
# accepts it for targets that add their own definitions. A file still includes what it uses:
# builds without them (FX_PCH=OFF, the fuzz build) compile every file on its own.
option(FX_PCH "Precompile the common standard and Qt headers" ON)
if(FX_FUZZ)
    set(FX_PCH OFF)
endif()
if(FX_PCH)
    foreach(tier core widgets)
        add_library(fx_pch_${tier} OBJECT ${PROJECT_SOURCE_DIR}/cmake/pch/pch.cpp)
        target_compile_options(fx_pch_${tier} PRIVATE ${FX_WARNINGS})
        target_precompile_headers(fx_pch_${tier} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/pch/${tier}.h)
    endforeach()
    target_link_libraries(fx_pch_core PRIVATE Qt6::Core)
    target_link_libraries(fx_pch_widgets PRIVATE Qt6::Widgets)
endif()

# fx_use_pch(<target>): the widgets tier for windows and their tests, the core tier otherwise.
function(fx_use_pch target)
    if(NOT FX_PCH)
        return()
    endif()
    if(CMAKE_CURRENT_SOURCE_DIR MATCHES "/(ui|app/desktop)(/|$)")
        target_precompile_headers(${target} REUSE_FROM fx_pch_widgets)
    else()
        target_precompile_headers(${target} REUSE_FROM fx_pch_core)
    endif()
endfunction()

# fx_add_library(<name> SOURCES ... [PUBLIC_LINKS ...] [PRIVATE_LINKS ...])
function(fx_add_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC_LINKS;PRIVATE_LINKS" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_compile_options(${name} PRIVATE ${FX_WARNINGS})
    target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_LINKS} PRIVATE ${ARG_PRIVATE_LINKS})
    fx_use_pch(${name})
endfunction()

# The reference Jet files (real Access files nobody here wrote) live beside the checkout on the
# project's machines, never inside it. Tests that read them skip when the folder is absent, and
# fail instead under CI (environment CI set), which must run them.
set(FX_JET_DATA "${PROJECT_SOURCE_DIR}/../shared/data/jet" CACHE PATH "Folder of the reference Jet files the legacy tests read")
# The exit code of a test program whose every failure-free run skipped for want of the Jet files.
set(FX_SKIPPED_EXIT_CODE 77)

# fx_add_test(<name> SOURCES ... LINKS ... [TIMEOUT seconds])
# Builds a Qt Test executable and registers it with CTest. Tests run offscreen, in
# QStandardPaths test mode, with a private HOME so they never touch the user's files.
function(fx_add_test name)
    cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;LINKS" ${ARGN})
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 120)
    endif()
    add_executable(${name} ${ARG_SOURCES})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/bin)
    target_compile_options(${name} PRIVATE ${FX_WARNINGS})
    target_link_libraries(${name} PRIVATE Qt6::Test fx_testsupport ${ARG_LINKS})
    fx_use_pch(${name})
    # A test includes its own moc output, so its moc collection is empty: loading the
    # precompiled header would cost more than compiling it.
    set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${name}_autogen/mocs_compilation.cpp
        PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
    add_test(NAME ${name} COMMAND ${name})
    set(home ${CMAKE_BINARY_DIR}/tests/home/${name})
    file(MAKE_DIRECTORY ${home})
    set_tests_properties(${name} PROPERTIES
        TIMEOUT ${ARG_TIMEOUT}
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;HOME=${home};XDG_CONFIG_HOME=${home}/.config;XDG_DATA_HOME=${home}/.local/share;FIXARIUM_HOME=${FX_BIN_DIR};FX_JET_DATA=${FX_JET_DATA}")
endfunction()

# fx_test_needs_jet_files(<test> ...): CTest lists the test as skipped when it skipped for want
# of the reference Jet files (FX_JET_DATA) and nothing failed.
function(fx_test_needs_jet_files)
    set_tests_properties(${ARGN} PROPERTIES SKIP_RETURN_CODE ${FX_SKIPPED_EXIT_CODE})
    foreach(test ${ARGN})
        target_compile_definitions(${test} PRIVATE FX_SKIPPED_EXIT_CODE=${FX_SKIPPED_EXIT_CODE})
    endforeach()
endfunction()
