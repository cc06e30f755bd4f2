# strata_deliverable(NAME <name> [LINKS <deliverable>...] [DEPS <target>...])
#
# Declares one deliverable of the suite from the directory it is called in:
#  - a shared library <name>, file libstrata-<name>.so.<ABI version> (its SONAME) with the
#    full-version file and the libstrata-<name>.so development link beside it, from every
#    .cpp/.c file below the directory except tests/, linking `platform`, the deliverables named
#    in LINKS and the extra targets in DEPS; installed, it finds the suite's other libraries
#    through the RUNPATH $ORIGIN (the directory it is in), so an installed prefix can move;
#  - its headers installed under include/<name>/ with the same layout: every header-like file
#    (.hpp, .h, .inc, .ipp, .tpp) outside tests/ and cbits/ (the C shims, included only by the
#    library's own sources), so that whatever a public header includes is installed beside it;
#  - a pkg-config file strata-<name>.pc installed under <libdir>/pkgconfig (see
#    strata_pkgconfig_file below);
#  - when tests are on, one GoogleTest program <name>_tests from tests/*.cpp (those whose
#    paths match STRATA_TEST_FILTER, when it is set), each test registered with CTest and
#    given a 60-second timeout.

# The pkg-config form of one target named in DEPS: the modules it adds to Requires.private and
# the flags it adds to Libs.private. A dependency without a form here stops the configuration,
# so that no .pc file silently misses a library its target links.
function(strata_pkgconfig_dependency dep requires_var libs_var)
  set(requires "")
  set(libs "")
  if(dep STREQUAL "PkgConfig::GMP")
    set(requires "gmp gmpxx")
  elseif(dep STREQUAL "PkgConfig::ICU")
    set(requires "icu-uc")
  elseif(dep STREQUAL "ZLIB::ZLIB")
    set(requires "zlib")
  elseif(dep STREQUAL "Threads::Threads")
    set(libs "-pthread")
  elseif(dep MATCHES "^(.*/)?lib([^/]+)\\.(so|a)$")
    # A library file found with find_library (libtinfo): linked by name, as the build links it.
    set(libs "-l${CMAKE_MATCH_2}")
  else()
    message(FATAL_ERROR "strata_deliverable: no pkg-config form for the dependency ${dep}")
  endif()
  set(${requires_var} "${requires}" PARENT_SCOPE)
  set(${libs_var} "${libs}" PARENT_SCOPE)
endfunction()

# strata_pkgconfig_file(<name> LINKS <deliverable>... DEPS <target>...)
#
# Writes and installs strata-<name>.pc. Its prefix is found from the file's own place
# (${pcfiledir} and as many ".." as <libdir>/pkgconfig has components), so the file stays right
# whatever prefix the suite is installed into or moved to. A libdir or includedir given as an
# absolute path is written as it is (and an absolute libdir, which does not move with the
# prefix, fixes the prefix at the configured one). Requires names the suite's libraries the
# library builds on (strata-platform and its LINKS), whose headers its own include, at the
# suite's version; the system libraries of its DEPS go to Requires.private and Libs.private,
# since no public header includes theirs. Cflags ask for C++20, which the headers need.
function(strata_pkgconfig_file name)
  cmake_parse_arguments(P "" "" "LINKS;DEPS" ${ARGN})
  if(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}")
    set(pc_prefix "${CMAKE_INSTALL_PREFIX}")
    set(pc_libdir "${CMAKE_INSTALL_LIBDIR}")
  else()
    file(RELATIVE_PATH up "/strata/${CMAKE_INSTALL_LIBDIR}/pkgconfig" "/strata")
    string(REGEX REPLACE "/$" "" up "${up}")
    set(pc_prefix "\${pcfiledir}/${up}")
    set(pc_libdir "\${prefix}/${CMAKE_INSTALL_LIBDIR}")
  endif()
  if(IS_ABSOLUTE "${CMAKE_INSTALL_INCLUDEDIR}")
    set(pc_includedir "${CMAKE_INSTALL_INCLUDEDIR}")
  else()
    set(pc_includedir "\${prefix}/${CMAKE_INSTALL_INCLUDEDIR}")
  endif()
  # The suite's libraries are built and installed together: each requires the others at its
  # own version.
  set(requires "")
  if(NOT name STREQUAL "platform")
    list(APPEND requires "strata-platform = ${PROJECT_VERSION}")
  endif()
  foreach(lib IN LISTS P_LINKS)
    list(APPEND requires "strata-${lib} = ${PROJECT_VERSION}")
  endforeach()
  list(JOIN requires ", " requires)
  set(requires_private "")
  set(libs_private "")
  foreach(dep IN LISTS P_DEPS)
    strata_pkgconfig_dependency("${dep}" dep_requires dep_libs)
    list(APPEND requires_private ${dep_requires})
    list(APPEND libs_private ${dep_libs})
  endforeach()
  list(JOIN requires_private " " requires_private)
  list(JOIN libs_private " " libs_private)
  set(content "prefix=${pc_prefix}\nlibdir=${pc_libdir}\nincludedir=${pc_includedir}\n\n")
  string(APPEND content "Name: strata-${name}\n"
    "Description: The ${name} library of the Strata suite\n"
    "Version: ${PROJECT_VERSION}\n")
  if(requires)
    string(APPEND content "Requires: ${requires}\n")
  endif()
  if(requires_private)
    string(APPEND content "Requires.private: ${requires_private}\n")
  endif()
  string(APPEND content "Cflags: -I\${includedir} -std=c++20\n"
    "Libs: -L\${libdir} -lstrata-${name}\n")
  if(libs_private)
    string(APPEND content "Libs.private: ${libs_private}\n")
  endif()
  set(pc "${PROJECT_BINARY_DIR}/pkgconfig/strata-${name}.pc")
  file(CONFIGURE OUTPUT "${pc}" CONTENT "${content}" @ONLY)
  install(FILES "${pc}" DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
endfunction()

function(strata_deliverable)
  cmake_parse_arguments(D "" "NAME" "LINKS;DEPS" ${ARGN})
  if(D_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "strata_deliverable(${D_NAME}): unknown arguments ${D_UNPARSED_ARGUMENTS}")
  endif()
  set(dir ${CMAKE_CURRENT_SOURCE_DIR})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.c)
  list(FILTER sources EXCLUDE REGEX "^${dir}/tests/")
  add_library(${D_NAME} SHARED ${sources})
  add_library(Strata::${D_NAME} ALIAS ${D_NAME})
  # Every file carries the suite's prefix, so that no library clashes with a system one, and the
  # suite's version; the SONAME holds the ABI version (STRATA_ABI_VERSION, see the top level).
  set_target_properties(${D_NAME} PROPERTIES
    OUTPUT_NAME strata-${D_NAME}
    VERSION ${PROJECT_VERSION}
    SOVERSION ${STRATA_ABI_VERSION}
    INSTALL_RPATH "$ORIGIN")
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
  strata_pkgconfig_file(${D_NAME} LINKS ${D_LINKS} DEPS ${D_DEPS})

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
