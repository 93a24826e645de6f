# Warning flags for our own targets only (Qt's and the C libraries' headers are system headers).
function(quorvex_warnings target)
  if(MSVC)
    target_compile_options(${target} PRIVATE /W4 /WX /utf-8)
  else()
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror
      # designated initialisers leave the other fields at their defaults on purpose
      -Wno-missing-field-initializers)
  endif()
endfunction()

# Adds every CMakeLists.txt found below `dir` (one per area) in a stable order, so a new area
# needs no edit of a shared list.
function(quorvex_add_area_dirs dir)
  file(GLOB_RECURSE lists RELATIVE "${dir}" CONFIGURE_DEPENDS "${dir}/*/CMakeLists.txt")
  list(SORT lists)
  foreach(l IN LISTS lists)
    get_filename_component(d "${l}" DIRECTORY)
    add_subdirectory("${dir}/${d}")
  endforeach()
endfunction()

# Links the libraries the program opens on first use (see src/CMakeLists.txt) into a test or tool
# so that they are loaded from its start, even where it names none of their symbols.
function(quorvex_test_links_feature_libraries target)
  target_link_libraries(${target} PRIVATE ${ARGN})
  if(NOT WIN32 AND NOT APPLE)
    target_link_options(${target} PRIVATE "LINKER:--no-as-needed")
  endif()
endfunction()

# quorvex_add_test(NAME tst_x SOURCES a.cpp [UI] [LIBS ...])
# One Qt Test executable registered with CTest, run offscreen. Core tests link quorvex_core
# only; UI tests (flag UI) link quorvex_ui too.
function(quorvex_add_test)
  cmake_parse_arguments(T "UI" "NAME;TIMEOUT" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  quorvex_warnings(${T_NAME})
  target_link_libraries(${T_NAME} PRIVATE quorvex_testsupport quorvex_testsupport_xls Qt6::Test ${T_LIBS})
  if(T_UI)
    target_link_libraries(${T_NAME} PRIVATE quorvex_ui quorvex_testsupport_ui)
    # The libraries the program opens on a feature's first use (charts, printing, network) are
    # linked outright, kept even where the test names none of their symbols, so the pages under
    # test find them already loaded wherever the test runs from. tst_bibliotecas_diferidas opens
    # them the program's way.
    quorvex_test_links_feature_libraries(${T_NAME} quorvex_graficas quorvex_impresion quorvex_red)
  endif()
  add_test(NAME ${T_NAME} COMMAND ${T_NAME})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 600)
  endif()
  set(env "QT_QPA_PLATFORM=offscreen;QUORVEX_TEST_DATA=${PROJECT_SOURCE_DIR}/tests/data;LC_ALL=C.UTF-8")
  if(QUORVEX_SANITIZE)
    # Instrumented code runs many times slower (a damaged .xls file makes FreeXL allocate hundreds
    # of megabytes, which the sanitizer maps and poisons): longer limits for the test and for
    # each of its functions (Qt Test's own is 300 s).
    math(EXPR T_TIMEOUT "${T_TIMEOUT} * 4")
    list(APPEND env "QTEST_FUNCTION_TIMEOUT=1800000")
  endif()
  set_tests_properties(${T_NAME} PROPERTIES ENVIRONMENT "${env}" TIMEOUT ${T_TIMEOUT})
endfunction()
