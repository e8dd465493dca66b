# One library per folder of the installer: the folder's portable files at its
# root as <name>, its Win32 files in win32/ as <name>_win32 (Windows only).
# LINKS are the folders below that the portable half uses, WIN32_LINKS those
# the Win32 half uses besides its own portable half; PROGRAM_ONLY are Win32
# files that only varnoke.exe links (the tests bring their own).
function(varnoke_folder_library name)
    cmake_parse_arguments(ARG "" "" "LINKS;WIN32_LINKS;PROGRAM_ONLY" ${ARGN})
    file(GLOB portable CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    add_library(${name} STATIC ${portable})
    target_link_libraries(${name} PUBLIC ${ARG_LINKS})
    varnoke_stub_library(${name})
    if(WIN32)
        file(GLOB win32 CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/win32/*.cpp)
        foreach(file ${ARG_PROGRAM_ONLY})
            list(REMOVE_ITEM win32 ${CMAKE_CURRENT_SOURCE_DIR}/win32/${file})
        endforeach()
        if(win32)
            add_library(${name}_win32 STATIC ${win32})
            target_link_libraries(${name}_win32 PUBLIC ${name} ${ARG_WIN32_LINKS})
            varnoke_stub_library(${name}_win32)
        endif()
    endif()
endfunction()
