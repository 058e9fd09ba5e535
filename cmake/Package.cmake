# The release packages: `cmake --build --preset windows --target package`
# writes dist/Vossimer-<version>-en.zip and dist/Vossimer-<version>-ja.zip,
# each holding its edition's DLL, the DLL's SHA-256 and the install note.
#
# The version is the one both editions show in their display name
# ("... ver.3.12 ..."), read from the English edition's texts.
file(STRINGS ${CMAKE_SOURCE_DIR}/resources/EditionEn.cpp VOSSIMER_NAME_LINE ENCODING UTF-8
  REGEX "ver\\.[0-9]+\\.[0-9]+" LIMIT_COUNT 1)
string(REGEX REPLACE ".*ver\\.([0-9]+\\.[0-9]+).*" "\\1" VOSSIMER_VERSION "${VOSSIMER_NAME_LINE}")
if(NOT VOSSIMER_VERSION MATCHES "^[0-9]+\\.[0-9]+$")
  message(FATAL_ERROR "No \"ver.N.N\" in the display name in resources/EditionEn.cpp")
endif()
string(REPLACE "." "\\." VOSSIMER_VERSION_PATTERN ${VOSSIMER_VERSION})
file(STRINGS ${CMAKE_SOURCE_DIR}/resources/EditionJa.cpp VOSSIMER_JA_NAME_LINE ENCODING UTF-8
  REGEX "ver\\.${VOSSIMER_VERSION_PATTERN}[^0-9]")
if(NOT VOSSIMER_JA_NAME_LINE)
  message(FATAL_ERROR "The Japanese edition's display name does not show ver.${VOSSIMER_VERSION} as the English one does")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/resources/EditionEn.cpp ${CMAKE_SOURCE_DIR}/resources/EditionJa.cpp)

foreach(edition en ja)
  if(edition STREQUAL "en")
    set(VOSSIMER_EDITION_NAME English)
  else()
    set(VOSSIMER_EDITION_NAME Japanese)
  endif()
  configure_file(${CMAKE_SOURCE_DIR}/docs/install.txt.in ${CMAKE_BINARY_DIR}/package/${edition}/INSTALL.txt @ONLY)
  install(FILES ${CMAKE_SOURCE_DIR}/dist/${edition}/Vossimer.dll ${CMAKE_SOURCE_DIR}/dist/${edition}/Vossimer.dll.sha256
    ${CMAKE_BINARY_DIR}/package/${edition}/INSTALL.txt DESTINATION . COMPONENT ${edition})
  string(TOUPPER ${edition} component)
  set(CPACK_ARCHIVE_${component}_FILE_NAME Vossimer-${VOSSIMER_VERSION}-${edition})
endforeach()

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME Vossimer)
set(CPACK_PACKAGE_VERSION ${VOSSIMER_VERSION})
set(CPACK_ARCHIVE_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL en ja)
set(CPACK_OUTPUT_FILE_PREFIX ${CMAKE_SOURCE_DIR}/dist)
include(CPack)
