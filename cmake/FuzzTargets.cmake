# The fuzz targets and the code they test, for native clang builds: copies
# of the plug-in's core and the host model compiled with libFuzzer's
# coverage, so that libFuzzer is guided by the branches of the code under
# test and not by the harness alone. The native tests keep the plain
# libraries. Included by the top CMakeLists.txt, in its folder, after the
# libraries it copies: their sources' own properties (the host's scene
# reader's sanitizer exception) hold for the copies too.

# A copy of `library` named `library`_fuzz: the same sources, options,
# include folders and links, with the coverage on top.
function(vossimer_add_fuzz_copy library)
  set(copy ${library}_fuzz)
  get_target_property(sources ${library} SOURCES)
  add_library(${copy} STATIC ${sources})
  foreach(property COMPILE_OPTIONS COMPILE_DEFINITIONS INCLUDE_DIRECTORIES LINK_LIBRARIES
          INTERFACE_COMPILE_OPTIONS INTERFACE_COMPILE_DEFINITIONS INTERFACE_INCLUDE_DIRECTORIES
          INTERFACE_LINK_LIBRARIES)
    get_target_property(value ${library} ${property})
    if(value)
      set_property(TARGET ${copy} PROPERTY ${property} ${value})
    endif()
  endforeach()
  target_compile_options(${copy} PRIVATE -fsanitize=fuzzer-no-link)
endfunction()

if(NOT WIN32 AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  vossimer_add_fuzz_copy(vossimer_core)
  vossimer_add_fuzz_copy(vossimer_host_model)
  # What every fuzz target links: the instrumented copies, and the English
  # edition's texts, which hold no code.
  set(VOSSIMER_FUZZ_LIBRARIES vossimer_core_fuzz vossimer_edition_en vossimer_host_model_fuzz)
  # For harnesses that drive the native tests' scripted stand-ins, which
  # report a malformed script as a test failure.
  find_package(GTest REQUIRED)
endif()

# A fuzz target `name` from its SOURCES (harness and test helpers, compiled
# with libFuzzer) linked with VOSSIMER_FUZZ_LIBRARIES and LIBRARIES, and its
# bounded run `name`-bounded of RUNS inputs from the seed corpus in the
# calling folder's corpus/. libFuzzer writes new inputs into its first
# folder: a scratch one in the build tree, so the seed corpus stays as
# committed. Nothing where the copies aren't built (Windows, other compilers).
function(vossimer_add_fuzz_target name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "RUNS" "SOURCES;LIBRARIES")
  if(NOT VOSSIMER_FUZZ_LIBRARIES)
    return()
  endif()
  add_executable(${name} ${arg_SOURCES})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${name} PRIVATE ${VOSSIMER_FUZZ_LIBRARIES} ${arg_LIBRARIES})
  file(MAKE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/corpus-found)
  add_test(NAME ${name}-bounded
    COMMAND ${name} -runs=${arg_RUNS} -seed=1 -timeout=10
            ${CMAKE_CURRENT_BINARY_DIR}/corpus-found ${CMAKE_CURRENT_SOURCE_DIR}/corpus)
endfunction()
