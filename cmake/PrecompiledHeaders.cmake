# Parsing Qt's headers was most of a source's compile time, so every target
# shares one precompiled header (test targets one of their own). The compiler
# refuses a precompiled header built with other macros, so every target sees
# the same Qt module macros.
add_compile_definitions(QT_CORE_LIB QT_GUI_LIB QT_WIDGETS_LIB QT_SQL_LIB QT_PRINTSUPPORT_LIB)

function(nuv_targets_below dir out)
    get_property(targets DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
    get_property(subdirs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
    foreach(subdir IN LISTS subdirs)
        nuv_targets_below("${subdir}" below)
        list(APPEND targets ${below})
    endforeach()
    set(${out} ${targets} PARENT_SCOPE)
endfunction()

function(nuv_mark_test_code)
    set_target_properties(${ARGN} PROPERTIES NUV_TEST_CODE ON)
endfunction()

function(nuv_add_precompiled_target name header)
    add_library(${name} STATIC "${PROJECT_SOURCE_DIR}/cmake/Precompiled.cpp")
    target_link_libraries(${name} PRIVATE ${ARGN})
    target_precompile_headers(${name} PRIVATE "${header}")
endfunction()

# Called once every target exists. Targets built on the test frameworks carry
# the property NUV_TEST_CODE (nuv_mark_test_code).
function(nuv_share_precompiled_headers)
    nuv_add_precompiled_target(nuv_precompiled "${PROJECT_SOURCE_DIR}/cmake/QtPrecompiled.h"
                               Qt6::Widgets Qt6::Sql)
    if(NUV_BUILD_TESTS)
        nuv_add_precompiled_target(nuv_precompiled_tests
                                   "${PROJECT_SOURCE_DIR}/tests/support/TestPrecompiled.h"
                                   nuv_qttest GTest::gtest Qt6::Widgets Qt6::Sql)
    endif()
    nuv_targets_below("${PROJECT_SOURCE_DIR}" targets)
    foreach(target IN LISTS targets)
        get_target_property(type ${target} TYPE)
        if(NOT type MATCHES "^(STATIC_LIBRARY|EXECUTABLE)$" OR target MATCHES "^nuv_precompiled")
            continue()
        endif()
        get_target_property(test_code ${target} NUV_TEST_CODE)
        if(NUV_BUILD_TESTS AND test_code)
            target_precompile_headers(${target} REUSE_FROM nuv_precompiled_tests)
        else()
            target_precompile_headers(${target} REUSE_FROM nuv_precompiled)
        endif()
    endforeach()
endfunction()
