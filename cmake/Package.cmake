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

# Each edition's install note is in its language. The English one is ASCII;
# the Japanese one is written in UTF-8 and packed in code page 932 with CRLF
# line ends, which every text editor of a Japanese Windows reads as it is:
# it is the system's own code page there, as in the plug-in's own texts, and
# Notepad before Windows 10 breaks no line at a bare LF.
set(VOSSIMER_NOTE_DIR ${CMAKE_BINARY_DIR}/package)
configure_file(${CMAKE_SOURCE_DIR}/docs/install-en.txt.in ${VOSSIMER_NOTE_DIR}/en/INSTALL.txt @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/docs/install-ja.txt.in ${VOSSIMER_NOTE_DIR}/ja/INSTALL-utf8.txt @ONLY)
execute_process(COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/scripts/encode-note-cp932.py
                        ${VOSSIMER_NOTE_DIR}/ja/INSTALL-utf8.txt ${VOSSIMER_NOTE_DIR}/ja/INSTALL.txt
                COMMAND_ERROR_IS_FATAL ANY)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/scripts/encode-note-cp932.py)

foreach(edition en ja)
  install(FILES ${CMAKE_SOURCE_DIR}/dist/${edition}/Vossimer.dll ${CMAKE_SOURCE_DIR}/dist/${edition}/Vossimer.dll.sha256
    ${VOSSIMER_NOTE_DIR}/${edition}/INSTALL.txt DESTINATION . COMPONENT ${edition})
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
