# The two plug-in DLLs, dist/en/Vossimer.dll and dist/ja/Vossimer.dll.
#
# They need another compiler than the host and the tests (the win32 thread
# model, see mingw-i686-win32.cmake), and CMake takes one compiler per
# build: the windows build builds them in a build of their own, the
# "plugins" preset in build/plugins, as one of its steps. That build reads
# this same source tree with VOSSIMER_PLUGIN_ONLY on and makes nothing else.
#
# Each DLL holds only what the plug-in's code uses: it starts at DllMain
# without the C runtime's start-up code, links no C++ runtime (a use of one
# fails the link) and keeps no unused function. Its debug information goes
# to Vossimer.dll.debug beside it, named in the DLL by a debug link; both
# come out byte for byte the same from a build in any folder.

if(NOT VOSSIMER_PLUGIN_ONLY)
  include(ExternalProject)
  ExternalProject_Add(vossimer_plugins
    SOURCE_DIR ${CMAKE_SOURCE_DIR}
    BINARY_DIR ${CMAKE_SOURCE_DIR}/build/plugins
    CONFIGURE_COMMAND ${CMAKE_COMMAND} -S ${CMAKE_SOURCE_DIR} --preset plugins
    BUILD_COMMAND ${CMAKE_COMMAND} --build ${CMAKE_SOURCE_DIR}/build/plugins
    INSTALL_COMMAND ""
    # The inner build knows what is out of date: ask it every time.
    BUILD_ALWAYS ON
    BUILD_BYPRODUCTS ${CMAKE_SOURCE_DIR}/dist/en/Vossimer.dll ${CMAKE_SOURCE_DIR}/dist/ja/Vossimer.dll)
  include(${CMAKE_CURRENT_LIST_DIR}/Package.cmake)
  return()
endif()

# Compiled with debug information (-g changes no code), each function in a
# section of its own so that the link can drop unused ones, and no unwind
# tables: nothing unwinds through the plug-in, and a debugger takes the
# frames from the debug information. Not -fdata-sections: with it this
# compiler stores zero-filled records in the file (the object name list's
# 128 KB). Paths in the debug information are relative to the source
# folder; the build folder (where the compiler runs, and the generated
# sources) is ".".
set(VOSSIMER_DLL_COMPILE_OPTIONS -g -ffunction-sections -fno-asynchronous-unwind-tables
  -ffile-prefix-map=${CMAKE_SOURCE_DIR}/= -ffile-prefix-map=${CMAKE_BINARY_DIR}=.)
target_compile_options(vossimer_core PRIVATE ${VOSSIMER_DLL_COMPILE_OPTIONS})
# Linked without the C runtime's start-up code, entered at DllMain itself,
# without unused functions or a time stamp. What would need the start-up
# code fails the link: a data import that needs its address fix-ups, a
# global object with a destructor (atexit) or a constructor (NoConstructors.ld).
set(VOSSIMER_DLL_LINK_OPTIONS -nostartfiles -Wl,--entry,_DllMain@12 -static-libgcc
  -Wl,--gc-sections -Wl,--no-insert-timestamp -Wl,--disable-runtime-pseudo-reloc
  ${CMAKE_SOURCE_DIR}/cmake/NoConstructors.ld)

# CMake would add the C++ runtime to a C link that takes C++ objects.
set(CMAKE_CXX_IMPLICIT_LINK_LIBRARIES "")

file(GLOB VOSSIMER_WIN32_SOURCES CONFIGURE_DEPENDS plugin/Win32*.cpp options/Win32*.cpp)
# windres records nothing of what a script includes: a changed picture,
# template or identifier must still rebuild both DLLs.
file(GLOB VOSSIMER_RESOURCE_INPUTS CONFIGURE_DEPENDS
  resources/*.rc resources/*.h resources/bitmaps/*.bmp)
foreach(edition En Ja)
  string(TOLOWER ${edition} ed)
  target_compile_options(vossimer_edition_${ed} PRIVATE ${VOSSIMER_DLL_COMPILE_OPTIONS})
  set_source_files_properties(resources/Vossimer${edition}.rc PROPERTIES
    OBJECT_DEPENDS "${VOSSIMER_RESOURCE_INPUTS}")
  add_library(Vossimer_${ed} SHARED ${VOSSIMER_WIN32_SOURCES}
    resources/Vossimer${edition}.rc resources/Vossimer.def)
  target_compile_options(Vossimer_${ed} PRIVATE -fno-exceptions ${VOSSIMER_DLL_COMPILE_OPTIONS})
  target_link_libraries(Vossimer_${ed} PRIVATE vossimer_core vossimer_edition_${ed} user32 gdi32)
  target_link_options(Vossimer_${ed} PRIVATE ${VOSSIMER_DLL_LINK_OPTIONS})
  # Linked by the C driver, so that no C++ runtime comes in; linked into a
  # folder of this build, with the same name as the shipped DLL (the linker
  # derives the DLL's preferred address from it). Its import library, which
  # nothing uses, is kept apart by name.
  set_target_properties(Vossimer_${ed} PROPERTIES LINKER_LANGUAGE C
    OUTPUT_NAME Vossimer PREFIX "" ARCHIVE_OUTPUT_NAME Vossimer_${ed}
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/${ed}
    LINK_DEPENDS ${CMAKE_SOURCE_DIR}/cmake/NoConstructors.ld)

  # The shipped DLL without debug information, the debug file and the DLL's
  # SHA-256, into dist/<ed>.
  set(shipped ${CMAKE_SOURCE_DIR}/dist/${ed}/Vossimer.dll)
  add_custom_command(OUTPUT ${shipped} ${shipped}.debug ${shipped}.sha256
    COMMAND ${CMAKE_COMMAND} -DOBJCOPY=${CMAKE_OBJCOPY} -DINPUT=$<TARGET_FILE:Vossimer_${ed}> -DOUTPUT=${shipped}
            -P ${CMAKE_SOURCE_DIR}/cmake/SplitDebugInfo.cmake
    DEPENDS Vossimer_${ed} ${CMAKE_SOURCE_DIR}/cmake/SplitDebugInfo.cmake
    COMMENT "Writing dist/${ed}/Vossimer.dll and its debug file")
  add_custom_target(vossimer_dist_${ed} ALL DEPENDS ${shipped})
endforeach()
