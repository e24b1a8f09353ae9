# Shared build helpers: one library per subsystem folder, Qt Test executables run by CTest.

set(FX_WARNINGS -Wall -Wextra -Wpedantic -Wno-unused-parameter)

# fx_add_library(<name> SOURCES ... [PUBLIC_LINKS ...] [PRIVATE_LINKS ...])
function(fx_add_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC_LINKS;PRIVATE_LINKS" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_compile_options(${name} PRIVATE ${FX_WARNINGS})
    target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_LINKS} PRIVATE ${ARG_PRIVATE_LINKS})
endfunction()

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
    add_test(NAME ${name} COMMAND ${name})
    set(home ${CMAKE_BINARY_DIR}/tests/home/${name})
    file(MAKE_DIRECTORY ${home})
    set_tests_properties(${name} PROPERTIES
        TIMEOUT ${ARG_TIMEOUT}
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;HOME=${home};XDG_CONFIG_HOME=${home}/.config;XDG_DATA_HOME=${home}/.local/share;FIXARIUM_HOME=${FX_BIN_DIR};FX_SHARED_DATA=${PROJECT_SOURCE_DIR}/../shared/data")
endfunction()
