# Every folder under src/ is one library target, named after its path
# (src/core/base is quorvane_core_base), that links the folders below it it
# may use. Qt's own headers are held back by linking alone (a target without
# Qt6::Widgets cannot include a widget), and our own headers by the check
# below, because every target shares the include root src/: a file may
# include the headers of its own folder and of the folders its target
# links, directly or through them, and nothing else.

# quorvane_folder([EXECUTABLE <name>] LINKS <targets...>): the current
# folder's target, made of every source in it.
function(quorvane_folder)
    cmake_parse_arguments(ARG "" "EXECUTABLE" "LINKS" ${ARGN})
    file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR})
    file(GLOB sources CONFIGURE_DEPENDS *.cpp *.h *.qrc)
    if(ARG_EXECUTABLE)
        set(name ${ARG_EXECUTABLE})
        add_executable(${name} ${sources})
        target_link_libraries(${name} PRIVATE ${ARG_LINKS})
    else()
        string(REPLACE "/" "_" name "quorvane_${folder}")
        add_library(${name} STATIC ${sources})
        target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
        target_link_libraries(${name} PUBLIC ${ARG_LINKS})
    endif()
    set_property(TARGET ${name} PROPERTY QUORVANE_FOLDER ${folder})
    set_property(GLOBAL APPEND PROPERTY QUORVANE_FOLDER_TARGETS ${name})
endfunction()

# The folders a target may include: its own and those of every folder
# target it links, directly or through them.
function(quorvane_reachable_folders target out)
    set(seen "")
    set(queue ${target})
    set(folders "")
    while(queue)
        list(POP_FRONT queue current)
        if(current IN_LIST seen OR NOT TARGET ${current})
            continue()
        endif()
        list(APPEND seen ${current})
        get_target_property(folder ${current} QUORVANE_FOLDER)
        if(folder)
            list(APPEND folders ${folder})
        endif()
        get_target_property(links ${current} LINK_LIBRARIES)
        if(links)
            list(APPEND queue ${links})
        endif()
    endwhile()
    set(${out} ${folders} PARENT_SCOPE)
endfunction()

# Writes, for every folder, the folders it may include, and makes every
# folder target wait for the check, so an include of a folder the target
# does not link stops the build.
function(quorvane_check_layers)
    get_property(targets GLOBAL PROPERTY QUORVANE_FOLDER_TARGETS)
    set(lines "")
    set(deps "")
    foreach(target IN LISTS targets)
        get_target_property(folder ${target} QUORVANE_FOLDER)
        quorvane_reachable_folders(${target} allowed)
        string(REPLACE ";" "," allowed "${allowed}")
        string(APPEND lines "${folder}=${allowed}\n")
        file(GLOB files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${folder}/*.cpp ${CMAKE_SOURCE_DIR}/src/${folder}/*.h)
        list(APPEND deps ${files})
    endforeach()
    set(manifest ${CMAKE_BINARY_DIR}/layers.txt)
    file(WRITE ${manifest} "${lines}")
    set(stamp ${CMAKE_BINARY_DIR}/layers.checked)
    add_custom_command(
        OUTPUT ${stamp}
        COMMAND ${CMAKE_COMMAND} -DSRC=${CMAKE_SOURCE_DIR}/src -DMANIFEST=${manifest} -DSTAMP=${stamp}
                -P ${CMAKE_SOURCE_DIR}/cmake/CheckLayers.cmake
        DEPENDS ${deps} ${manifest} ${CMAKE_SOURCE_DIR}/cmake/CheckLayers.cmake
        COMMENT "Checking that every folder includes only the folders it links")
    add_custom_target(quorvane_layers DEPENDS ${stamp})
    foreach(target IN LISTS targets)
        add_dependencies(${target} quorvane_layers)
    endforeach()
endfunction()
