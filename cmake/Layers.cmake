# The program is built in layers; each is a library that links only the
# layers below it. Qt's own headers are held back by linking alone (a target
# without Qt6::Widgets cannot include a widget), and our own headers by the
# check below, because every target shares the include root src/.
#
#   1 base      text rules, code page, whole-file save, settings, clock, formats, program folder
#   2 engines   record files, spreadsheet, report engine
#   3 logic     the subsystems' rules, selections and list lines
#   4 kit       shared window helpers, messages, help window, report preview and printing
#   5 windows   the subsystems' windows
#   6 program   start-up, login, start menu

set_property(GLOBAL PROPERTY QUORVANE_LAYER_MAP "")

# quorvane_layer(<target> <level> <sources...>): adds sources to a layer target
# and records the level of every file, for the include check.
function(quorvane_layer target level)
    target_sources(${target} PRIVATE ${ARGN})
    foreach(file IN LISTS ARGN)
        get_filename_component(abs ${file} ABSOLUTE)
        get_filename_component(ext ${abs} EXT)
        if(ext STREQUAL ".qrc")
            continue()
        endif()
        file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/src ${abs})
        set_property(GLOBAL APPEND PROPERTY QUORVANE_LAYER_MAP "${rel}=${level}")
        string(REGEX REPLACE "\\.cpp$" ".h" header ${abs})
        if(NOT header STREQUAL abs AND EXISTS ${header})
            file(RELATIVE_PATH relh ${CMAKE_SOURCE_DIR}/src ${header})
            set_property(GLOBAL APPEND PROPERTY QUORVANE_LAYER_MAP "${relh}=${level}")
        endif()
    endforeach()
endfunction()

# A header without a .cpp of the same name.
function(quorvane_layer_header level)
    foreach(file IN LISTS ARGN)
        get_filename_component(abs ${file} ABSOLUTE)
        file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/src ${abs})
        set_property(GLOBAL APPEND PROPERTY QUORVANE_LAYER_MAP "${rel}=${level}")
    endforeach()
endfunction()

# Writes the map and makes every layer target wait for the check, so a file
# that includes a header of a layer above its own stops the build.
function(quorvane_check_layers)
    get_property(map GLOBAL PROPERTY QUORVANE_LAYER_MAP)
    string(REPLACE ";" "\n" lines "${map}")
    set(manifest ${CMAKE_BINARY_DIR}/layers.txt)
    file(WRITE ${manifest} "${lines}\n")
    set(stamp ${CMAKE_BINARY_DIR}/layers.checked)
    set(deps "")
    foreach(entry IN LISTS map)
        string(REGEX REPLACE "=.*$" "" rel ${entry})
        list(APPEND deps ${CMAKE_SOURCE_DIR}/src/${rel})
    endforeach()
    add_custom_command(
        OUTPUT ${stamp}
        COMMAND ${CMAKE_COMMAND} -DSRC=${CMAKE_SOURCE_DIR}/src -DMANIFEST=${manifest} -DSTAMP=${stamp}
                -P ${CMAKE_SOURCE_DIR}/cmake/CheckLayers.cmake
        DEPENDS ${deps} ${manifest} ${CMAKE_SOURCE_DIR}/cmake/CheckLayers.cmake
        COMMENT "Checking that no layer includes a layer above it")
    add_custom_target(quorvane_layers DEPENDS ${stamp})
    foreach(target IN LISTS ARGN)
        add_dependencies(${target} quorvane_layers)
    endforeach()
endfunction()
