# strata_deliverable(NAME <name> [LINKS <deliverable>...] [DEPS <target>...])
#
# Declares one deliverable of the suite from the directory it is called in:
#  - a shared library <name> (output lib<OUTPUT>.so) from every .cpp/.c file below the
#    directory except tests/, linking `platform`, the deliverables named in LINKS and the
#    extra targets in DEPS;
#  - its headers installed under include/<name>/ with the same layout: every header-like file
#    (.hpp, .h, .inc, .ipp, .tpp) outside tests/ and cbits/ (the C shims, included only by the
#    library's own sources), so that whatever a public header includes is installed beside it;
#  - when tests are on, one GoogleTest program <name>_tests from tests/*.cpp (those whose
#    paths match STRATA_TEST_FILTER, when it is set), each test registered with CTest and
#    given a 60-second timeout.
function(strata_deliverable)
  cmake_parse_arguments(D "" "NAME;OUTPUT" "LINKS;DEPS" ${ARGN})
  set(dir ${CMAKE_CURRENT_SOURCE_DIR})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.c)
  list(FILTER sources EXCLUDE REGEX "^${dir}/tests/")
  add_library(${D_NAME} SHARED ${sources})
  add_library(Strata::${D_NAME} ALIAS ${D_NAME})
  if(D_OUTPUT)
    set_target_properties(${D_NAME} PROPERTIES OUTPUT_NAME ${D_OUTPUT})
  endif()
  # The headers are C++20: a program using a library gets at least that standard from the
  # target itself, whatever its own project sets.
  target_compile_features(${D_NAME} PUBLIC cxx_std_20)
  target_include_directories(${D_NAME} PUBLIC
    $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}>
    $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
  if(NOT D_NAME STREQUAL "platform")
    target_link_libraries(${D_NAME} PUBLIC platform)
  endif()
  foreach(lib IN LISTS D_LINKS D_DEPS)
    target_link_libraries(${D_NAME} PUBLIC ${lib})
  endforeach()
  install(TARGETS ${D_NAME} EXPORT StrataTargets
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
    INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
  install(DIRECTORY ${dir}/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/${D_NAME}
    FILES_MATCHING
      PATTERN "*.hpp" PATTERN "*.h" PATTERN "*.inc" PATTERN "*.ipp" PATTERN "*.tpp"
      PATTERN "tests" EXCLUDE PATTERN "cbits" EXCLUDE)

  if(STRATA_TESTS)
    file(GLOB test_sources CONFIGURE_DEPENDS ${dir}/tests/*.cpp)
    if(STRATA_TEST_FILTER)
      list(FILTER test_sources INCLUDE REGEX "${STRATA_TEST_FILTER}")
    endif()
    if(test_sources)
      add_executable(${D_NAME}_tests ${test_sources})
      target_link_libraries(${D_NAME}_tests PRIVATE ${D_NAME} GTest::gtest GTest::gtest_main GTest::gmock Threads::Threads)
      target_include_directories(${D_NAME}_tests PRIVATE ${dir}/tests)
      gtest_discover_tests(${D_NAME}_tests
        PROPERTIES TIMEOUT 60
        DISCOVERY_TIMEOUT 120)
    endif()
  endif()
endfunction()
