# tembrix_add_test(<folder>/<name> LIBS <targets...> [SOURCES <extra sources...>])
# Builds tests/<folder>/<name>.cpp into one GoogleTest executable <name> and registers its
# tests with CTest.
function(tembrix_add_test path)
  cmake_parse_arguments(ARG "" "" "LIBS;SOURCES" ${ARGN})
  get_filename_component(name ${path} NAME)
  add_executable(${name} ${path}.cpp ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} tembrix::test_support GTest::gtest_main GTest::gmock)
  if(TARGET tembrix_sanitizer_options)
    target_link_libraries(${name} PRIVATE tembrix_sanitizer_options)
  endif()
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    DISCOVERY_TIMEOUT 120
    # A test that hangs fails after five minutes instead of holding up the whole run.
    # Fixture paths are compiled into test_support.
    PROPERTIES TIMEOUT 300)
endfunction()
