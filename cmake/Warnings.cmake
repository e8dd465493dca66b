# Warnings are errors on both toolchains.
set(VARNOKE_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wcast-align
    -Woverloaded-virtual -Wformat=2 -Wimplicit-fallthrough -Werror)

# How the installer's code is built for Windows. varnoke.exe runs on the i486:
# no CMOV, FCOMI or anything later.
# Arguments are pushed, not stored into room reserved on entry: some 10 KB
# less code. Pushing rules the stack probe out; none is needed while no
# frame passes 4000 bytes, and so none can step over the guard page.
# The stack is kept 4-byte aligned only, as Windows itself keeps it: no
# padding around every call (another 10 KB); no code here needs more.
# No frame pointer: the toolchain keeps one by default, a push, a move
# and a pop in most functions (650 bytes).
# Tables and texts aligned as the ABI asks, not to 32 bytes for the
# vector unit the i486 lacks: 780 bytes of padding less.
# Inlining kept to what -Os's own size model picks: a function called
# once stays a call (its caller's frame then stays small enough for
# short displacements), nothing is inlined in part nor where it would
# swell the caller's frame; and no tail merging, which here only grew the
# code. varnoke.exe is optimised as one program at link time, where early
# inlining and splitting aggregate parameters make it smaller (450 bytes);
# compiled one object at a time, both grew it.
# Values live across a call stay on the stack rather than being saved and
# restored around it (160 bytes).
# Constructors not folded into one "unified" body: on PE that body is
# kept once for every object that emits it (RegistryKey's seven
# times); 600 bytes less.
set(VARNOKE_STUB_CODE -Os -fomit-frame-pointer -ffunction-sections
    -fno-threadsafe-statics -fno-asynchronous-unwind-tables -fno-unwind-tables
    -march=i486 -mtune=generic -mno-accumulate-outgoing-args -mno-stack-arg-probe
    -Wframe-larger-than=4000 -mpreferred-stack-boundary=2 -malign-data=abi
    -fno-inline-functions-called-once -fno-partial-inlining
    -fno-tree-tail-merge -fconserve-stack -fno-caller-saves
    -fno-declone-ctor-dtor)

# Portable and installer code: no exceptions, no RTTI, as the installer is built.
# For Windows also built for size, single-threaded: guarded statics would drag
# the threads library and the verbose terminate handler into varnoke.exe.
function(varnoke_strict target)
    target_compile_options(${target} PRIVATE ${VARNOKE_WARNINGS} -fno-exceptions -fno-rtti)
    if(WIN32)
        target_compile_options(${target} PRIVATE ${VARNOKE_STUB_CODE})
    endif()
endfunction()

# Test and tool code: warnings as errors, but exceptions and RTTI as the libraries expect.
function(varnoke_warnings target)
    target_compile_options(${target} PRIVATE ${VARNOKE_WARNINGS})
endfunction()

# A library that goes into varnoke.exe. The Win32 test programs link the very
# same library, so that what they test is the code that ships: compiled for
# the link-time step (-flto), as varnoke.exe is linked, with line information
# (-g1) that goes into varnoke.symbols.exe for scripts/size-table.py and is
# stripped from varnoke.exe; the code is the same with or without it. Every
# call passes its arguments on the stack, as GoogleTest and the toolchain's
# own libraries expect: register arguments would save 2 KB in varnoke.exe but
# could not be linked with them, and the tests would run other code.
function(varnoke_stub_library target)
    varnoke_strict(${target})
    if(WIN32)
        # Fat objects: keld.exe, which is no stub, links their plain code.
        target_compile_options(${target} PRIVATE -flto -ffat-lto-objects -g1)
        # Loop invariants are computed where they are used, not hoisted into
        # registers before the loop (170 bytes), but for the decoder's loops.
        if(NOT target STREQUAL varnoke_format)
            target_compile_options(${target} PRIVATE -fno-tree-loop-im)
        endif()
    endif()
endfunction()

# How a program that links those libraries generates their code at link time,
# for the whole program at once (one partition: nothing kept twice), with the
# options they were compiled with; 7 KB less than object by object. In one
# code section, not one per function: the link-time step has already dropped
# what is never called, and functions in sections of their own are each padded
# to 4 bytes. varnoke.exe and the Win32 test programs link alike.
set(VARNOKE_STUB_LINK -flto -flto-partition=one ${VARNOKE_STUB_CODE} -fno-function-sections
    -fno-data-sections -g1)

# The stub's runtime: plain objects, not compiled for the link-time step, since
# it defines what the code generated at link time calls (memcpy, memset, the
# 64-bit division); and not an archive, which the linker would have to scan
# again for those calls after that step (ld 2.40 crashes doing so on PE).
function(varnoke_stub_runtime target)
    get_target_property(sources ${target} SOURCES)
    add_library(${target}_stub OBJECT EXCLUDE_FROM_ALL ${sources})
    target_include_directories(${target}_stub PRIVATE ${PROJECT_SOURCE_DIR})
    varnoke_strict(${target}_stub)
    target_compile_options(${target}_stub PRIVATE -g1)
endfunction()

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
