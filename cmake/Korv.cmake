# Project-wide compile options and helpers.

add_compile_options(-Wall -Wextra -Wno-unused-parameter)
# The chart engine relies on strict IEEE arithmetic: never -ffast-math.
add_compile_options(-fno-fast-math)

if(KORV_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# The fuzz build (tests/fuzz) instruments every library for the fuzzer's
# coverage and the sanitizers; only the fuzz targets link libFuzzer itself.
if(KORV_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "the fuzz build needs clang (CC=clang CXX=clang++)")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
    -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

find_package(PkgConfig REQUIRED)

# korv_add_test(<name> SOURCES <files...> LIBS <targets...> [LABELS <labels...>])
# One GoogleTest executable, registered with CTest. Tests carry the label "unit"
# unless told otherwise; the sanitizer pass runs the "unit" label.
function(korv_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  find_package(GTest REQUIRED)
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  if(NOT T_LABELS)
    set(T_LABELS unit)
  endif()
  include(GoogleTest)
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES LABELS "${T_LABELS}"
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
endfunction()

# korv_include_view(<target> <part>...)
# Gives the target an include root of its own that holds only the listed parts
# of the source tree (folders, files, or globs of files, relative to the
# source root), as links into the tree. Sources include headers by their path
# from the project root, so including anything outside the parts a target may
# use fails to compile. A folder listed whole must not also be listed by its
# contents.
function(korv_include_view target)
  set(view ${CMAKE_BINARY_DIR}/include-views/${target})
  file(REMOVE_RECURSE ${view})
  set(parts)
  foreach(p ${ARGN})
    if(p MATCHES "[*]")
      file(GLOB found CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/${p})
      list(APPEND parts ${found})
    else()
      list(APPEND parts ${p})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES parts)
  foreach(p ${parts})
    if(NOT EXISTS ${CMAKE_SOURCE_DIR}/${p})
      message(FATAL_ERROR "include view of ${target}: no ${p} in the tree")
    endif()
    get_filename_component(dir ${view}/${p} DIRECTORY)
    file(MAKE_DIRECTORY ${dir})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${p} ${view}/${p} SYMBOLIC)
  endforeach()
  target_include_directories(${target} PRIVATE ${view})
endfunction()
