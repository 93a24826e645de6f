# The modules of src/app/modules, and the first-run pages of src/app/onboarding, as libraries of
# their own, each naming the modules it uses.
#
# quorvex_module(<name> [PAGES_ONLY] [USES <module>...])
#   quorvex_<name>_datos: the module's records, services and state holders (no widgets), whose
#     objects go into quorvex_core (left out with PAGES_ONLY: a module of pages alone);
#   quorvex_<name>: its pages and widgets, whose objects go into quorvex_ui.
# They are object libraries: the program, the tests and the tools still link quorvex_core and
# quorvex_ui, as the floors below the modules (the data layer, the page kit, the shell) declare
# what the floors above define (the holders' lookup, the pages' registration) and the linker
# finds both in one archive.
#
# A module may include another only if it names it under USES: a step of the build reads every
# #include of the module's files and fails on one into a module it does not name, into the
# first-run pages (a module of their own, that no other includes) or into the composition
# (quorvex_module_includes.cmake); the same step keeps every module, the first-run pages and the
# composition out of the shell (quorvex_shell_includes). The configuration fails when the USES run
# round a circle (quorvex_check_module_circles, called once every module is declared).

set(QUORVEX_MODULE_INCLUDES_SCRIPT "${CMAKE_CURRENT_LIST_DIR}/quorvex_module_includes.cmake")
cmake_path(SET QUORVEX_APP_DIR NORMALIZE "${CMAKE_CURRENT_LIST_DIR}/../src/app")

# The build step that judges what the files below `dir` include (see the script), named
# quorvex_<name>_includes, on which the `targets` wait.
function(_quorvex_include_check name dir uses targets)
  file(GLOB_RECURSE files CONFIGURE_DEPENDS "${dir}/*.h" "${dir}/*.cpp")
  string(REPLACE ";" "," uses "${uses}")
  set(stamp "${CMAKE_CURRENT_BINARY_DIR}/quorvex_${name}_includes.ok")
  add_custom_command(OUTPUT "${stamp}"
    COMMAND "${CMAKE_COMMAND}" "-DMODULE=${name}" "-DUSES=${uses}" "-DDIR=${dir}" "-DROOT=${QUORVEX_APP_DIR}"
            "-DSTAMP=${stamp}" -P "${QUORVEX_MODULE_INCLUDES_SCRIPT}"
    DEPENDS ${files} "${QUORVEX_MODULE_INCLUDES_SCRIPT}"
    COMMENT "What ${name} includes"
    VERBATIM)
  add_custom_target(quorvex_${name}_includes DEPENDS "${stamp}")
  foreach(t IN LISTS targets)
    add_dependencies(${t} quorvex_${name}_includes)
  endforeach()
endfunction()

# The shell's files, built into `target`, include no module, first-run page or composition.
function(quorvex_shell_includes target)
  _quorvex_include_check(shell "${QUORVEX_APP_DIR}/shell" "" ${target})
endfunction()

# Records what a module uses, for the circle check (works in script mode too, for the tests).
function(quorvex_declare_module_uses name)
  set_property(GLOBAL APPEND PROPERTY QUORVEX_MODULES ${name})
  set_property(GLOBAL PROPERTY QUORVEX_MODULE_USES_${name} ${ARGN})
endfunction()

function(quorvex_module name)
  cmake_parse_arguments(M "PAGES_ONLY" "" "USES" ${ARGN})
  quorvex_declare_module_uses(${name} ${M_USES})

  add_library(quorvex_${name} OBJECT)
  quorvex_warnings(quorvex_${name})
  target_link_libraries(quorvex_${name} PUBLIC quorvex_base_ui)
  target_sources(quorvex_ui PRIVATE $<TARGET_OBJECTS:quorvex_${name}>)
  set(targets quorvex_${name})
  if(NOT M_PAGES_ONLY)
    add_library(quorvex_${name}_datos OBJECT)
    quorvex_warnings(quorvex_${name}_datos)
    target_link_libraries(quorvex_${name}_datos PUBLIC quorvex_base)
    target_link_libraries(quorvex_${name} PUBLIC quorvex_${name}_datos)
    target_sources(quorvex_core PRIVATE $<TARGET_OBJECTS:quorvex_${name}_datos>)
    list(APPEND targets quorvex_${name}_datos)
  endif()
  foreach(u IN LISTS M_USES)
    target_link_libraries(quorvex_${name} PUBLIC quorvex_${u})
    if(NOT M_PAGES_ONLY)
      # A module of pages alone has no data part to use.
      target_link_libraries(quorvex_${name}_datos PUBLIC $<TARGET_NAME_IF_EXISTS:quorvex_${u}_datos>)
    endif()
  endforeach()

  _quorvex_include_check(${name} "${CMAKE_CURRENT_SOURCE_DIR}" "${M_USES}" "${targets}")
endfunction()

# Fails when a module names an unknown one or the modules' USES run round a circle, naming it.
function(quorvex_check_module_circles)
  get_property(modules GLOBAL PROPERTY QUORVEX_MODULES)
  foreach(m IN LISTS modules)
    get_property(uses GLOBAL PROPERTY QUORVEX_MODULE_USES_${m})
    foreach(u IN LISTS uses)
      if(NOT u IN_LIST modules)
        message(FATAL_ERROR "Module ${m} uses ${u}, which is no module")
      endif()
    endforeach()
  endforeach()
  foreach(m IN LISTS modules)
    _quorvex_module_back_to(${m} ${m} "${m}")
  endforeach()
endfunction()

# Follows the USES from `at` along `path`; reaching `start` again closes a circle.
function(_quorvex_module_back_to start at path)
  get_property(uses GLOBAL PROPERTY QUORVEX_MODULE_USES_${at})
  foreach(u IN LISTS uses)
    if(u STREQUAL start)
      string(REPLACE ";" " -> " shown "${path};${u}")
      message(FATAL_ERROR "The modules use each other round a circle: ${shown}")
    endif()
    if(NOT u IN_LIST path)
      _quorvex_module_back_to(${start} ${u} "${path};${u}")
    endif()
  endforeach()
endfunction()
