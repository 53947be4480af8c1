# One place for the warning flags every target of the project gets.
function(shapes_warnings target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wcast-align
    -Wunused -Woverloaded-virtual
    -Wimplicit-fallthrough)
endfunction()

# Declares a library of the project: explicit sources, project include root, warnings.
function(shapes_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  shapes_warnings(${name})
endfunction()

# Declares a GoogleTest executable registered with CTest. ENV changes the environment of
# its tests (one NAME=set:VALUE entry, as CTest's ENVIRONMENT_MODIFICATION takes it).
function(shapes_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;ENV" ${ARGN})
  find_package(GTest REQUIRED)
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  shapes_warnings(${name})
  include(GoogleTest)
  set(extra)
  if(ARG_ENV)
    set(extra ENVIRONMENT_MODIFICATION "${ARG_ENV}")
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "SHAPES_SOURCE_DIR=${PROJECT_SOURCE_DIR}" ${extra})
endfunction()
