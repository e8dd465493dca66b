# How varnoke.exe's code is generated: for the i486 (no CMOV, FCOMI or
# anything later) and for size, one option a line with what it buys.
set(VARNOKE_STUB_CODE
    # Optimised for size.
    -Os
    # No frame pointer: the toolchain keeps one by default, a push, a move and
    # a pop in most functions (650 bytes).
    -fomit-frame-pointer
    # Each function in its own section, so that the link drops what is never
    # called.
    -ffunction-sections
    # Single-threaded: guarded statics would drag the threads library and the
    # verbose terminate handler into varnoke.exe.
    -fno-threadsafe-statics
    # No unwind tables: the code has no exceptions.
    -fno-asynchronous-unwind-tables
    -fno-unwind-tables
    # The i486 and nothing later.
    -march=i486
    -mtune=generic
    # Arguments are pushed, not stored into room reserved on entry: some 10 KB
    # less code.
    -mno-accumulate-outgoing-args
    # Pushing rules the stack probe out; none is needed while no frame passes
    # 4000 bytes, and so none can step over the guard page (the next option
    # makes that an error).
    -mno-stack-arg-probe
    -Wframe-larger-than=4000
    # The stack is kept 4-byte aligned only, as Windows itself keeps it: no
    # padding around every call (another 10 KB); no code here needs more.
    -mpreferred-stack-boundary=2
    # Tables and texts aligned as the ABI asks, not to 32 bytes for the vector
    # unit the i486 lacks: 780 bytes of padding less.
    -malign-data=abi
    # Inlining kept to what -Os's own size model picks: a function called once
    # stays a call (its caller's frame then stays small enough for short
    # displacements), nothing is inlined in part.
    -fno-inline-functions-called-once
    -fno-partial-inlining
    # No tail merging, which here only grew the code.
    -fno-tree-tail-merge
    # Nothing inlined where it would swell the caller's frame.
    -fconserve-stack
    # Values live across a call stay on the stack rather than being saved and
    # restored around it (160 bytes).
    -fno-caller-saves
    # Constructors not folded into one "unified" body: on PE that body is kept
    # once for every object that emits it (RegistryKey's seven times); 600
    # bytes less.
    -fno-declone-ctor-dtor)
# varnoke.exe is optimised as one program at link time, where early inlining
# and splitting aggregate parameters make it smaller (450 bytes); compiled one
# object at a time, both grew it.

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

# How a program that links those libraries generates their code at link time:
# for the whole program at once, in one partition, so that nothing is kept
# twice (7 KB less than object by object), with the options above.
set(VARNOKE_STUB_LINK
    -flto
    -flto-partition=one
    ${VARNOKE_STUB_CODE}
    # In one code section, not one per function: the link-time step has
    # already dropped what is never called, and functions in sections of
    # their own are each padded to 4 bytes.
    -fno-function-sections
    -fno-data-sections
    -g1
    # No link time in the header: two builds of one commit are the same
    # bytes, and the checksum over them the same too, so that a publisher can
    # check a release's setup.exe against the source.
    -Wl,--no-insert-timestamp)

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
