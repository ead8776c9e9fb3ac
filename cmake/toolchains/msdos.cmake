# Cross build for MS-DOS: the tool as a .COM program (tonetab.com), 16-bit
# real mode, for a 386 with a 387 or later and DOS 3.0 or later. Debian's
# clang (a target of its own, without the host's headers: not -m16, which
# means Linux) and ld.lld (package lld); the program runs under dosbox.
# The C library is the program's own small runtime in src/dos/; the CMake
# of the DOS program is cmake/TonetabMsDos.cmake.
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR i386)
set(CMAKE_C_COMPILER clang)
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_C_COMPILER_TARGET i386-unknown-none-code16)
set(CMAKE_CXX_COMPILER_TARGET i386-unknown-none-code16)
# Nothing can be linked before the program's own runtime is there.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
# Linked by ld.lld itself. The flags the DOS program cannot do without are
# its target's own (cmake/TonetabMsDos.cmake), so that CMAKE_CXX_FLAGS and
# CMAKE_EXE_LINKER_FLAGS stay the user's.
set(CMAKE_LINKER ld.lld)
set(CMAKE_CXX_LINK_EXECUTABLE "<CMAKE_LINKER> <CMAKE_CXX_LINK_FLAGS> <LINK_FLAGS> <OBJECTS> -o <TARGET> <LINK_LIBRARIES>")
set(CMAKE_EXECUTABLE_SUFFIX .com)
set(CMAKE_EXECUTABLE_SUFFIX_CXX .com)
set(TONETAB_MSDOS ON)
