# Cross build of the plug-in DLLs: as mingw-i686.cmake, but with the win32
# thread model, whose runtime brings no thread library into the host's
# process.
include(${CMAKE_CURRENT_LIST_DIR}/mingw-i686.cmake)
set(CMAKE_C_COMPILER i686-w64-mingw32-gcc-win32)
set(CMAKE_CXX_COMPILER i686-w64-mingw32-g++-win32)
