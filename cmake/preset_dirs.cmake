# The build folder of each configure preset, as CMakePresets.json names it:
# the one place a build folder's name is written. The Makefile, the
# packaging and the checks take folders from here.
#
#   include(cmake/preset_dirs.cmake)
#   zeptor_preset_binary_dir(web dir)    # dir: the web build's folder
#
#   cmake -DPRESET=web -P cmake/preset_dirs.cmake   # prints its folder
#   cmake -P cmake/preset_dirs.cmake                # every preset's folder
get_filename_component(ZEPTOR_PRESETS_FILE
                       ${CMAKE_CURRENT_LIST_DIR}/../CMakePresets.json ABSOLUTE)

# Sets `out` to the JSON object of configure preset `name`.
function(zeptor_configure_preset json name out)
  string(JSON count LENGTH "${json}" configurePresets)
  math(EXPR last "${count} - 1")
  foreach(i RANGE ${last})
    string(JSON preset GET "${json}" configurePresets ${i})
    string(JSON preset_name GET "${preset}" name)
    if(preset_name STREQUAL name)
      set(${out} "${preset}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  message(FATAL_ERROR "CMakePresets.json has no configure preset ${name}")
endfunction()

# Sets `out` to the binaryDir of preset `name` or of the first preset it
# inherits one from, its macros not yet expanded.
function(zeptor_unexpanded_binary_dir json name out)
  zeptor_configure_preset("${json}" ${name} preset)
  string(JSON dir ERROR_VARIABLE none GET "${preset}" binaryDir)
  if(NOT none)
    set(${out} "${dir}" PARENT_SCOPE)
    return()
  endif()
  string(JSON parents ERROR_VARIABLE none GET "${preset}" inherits)
  if(none)
    message(FATAL_ERROR "configure preset ${name} has no binaryDir")
  endif()
  # One preset, or a list of them, tried in order.
  string(JSON kind TYPE "${preset}" inherits)
  if(kind STREQUAL STRING)
    set(parents_list "${parents}")
  else()
    string(JSON count LENGTH "${parents}")
    math(EXPR last "${count} - 1")
    set(parents_list "")
    foreach(i RANGE ${last})
      string(JSON parent GET "${parents}" ${i})
      list(APPEND parents_list ${parent})
    endforeach()
  endif()
  foreach(parent ${parents_list})
    zeptor_unexpanded_binary_dir("${json}" ${parent} dir)
    if(dir)
      set(${out} "${dir}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
endfunction()

# Sets `out` to the build folder of configure preset `name`, an absolute
# path; to nothing under a CMake older than 3.19, which reads no JSON.
function(zeptor_preset_binary_dir name out)
  if(CMAKE_VERSION VERSION_LESS 3.19)
    set(${out} "" PARENT_SCOPE)
    return()
  endif()
  file(READ ${ZEPTOR_PRESETS_FILE} json)
  zeptor_unexpanded_binary_dir("${json}" ${name} dir)
  get_filename_component(source_dir ${ZEPTOR_PRESETS_FILE} DIRECTORY)
  string(REPLACE "\${sourceDir}" "${source_dir}" dir "${dir}")
  string(REPLACE "\${presetName}" "${name}" dir "${dir}")
  set(${out} "${dir}" PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  if(PRESET)
    zeptor_preset_binary_dir(${PRESET} dir)
    execute_process(COMMAND ${CMAKE_COMMAND} -E echo "${dir}")
  else()
    file(READ ${ZEPTOR_PRESETS_FILE} json)
    string(JSON count LENGTH "${json}" configurePresets)
    math(EXPR last "${count} - 1")
    foreach(i RANGE ${last})
      string(JSON hidden ERROR_VARIABLE none GET "${json}" configurePresets
             ${i} hidden)
      if(hidden)
        continue()
      endif()
      string(JSON name GET "${json}" configurePresets ${i} name)
      zeptor_preset_binary_dir(${name} dir)
      execute_process(COMMAND ${CMAKE_COMMAND} -E echo "${dir}")
    endforeach()
  endif()
endif()
