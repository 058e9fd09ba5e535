# Splits a linked DLL into the shipped DLL and its debug file:
#   cmake -DOBJCOPY=... -DINPUT=linked.dll -DOUTPUT=dist/xx/Vossimer.dll -P SplitDebugInfo.cmake
# writes OUTPUT without symbols or debug information but with a debug link
# to OUTPUT.debug (its name and checksum), OUTPUT.debug with the debug
# information, and OUTPUT.sha256 in the form that sha256sum -c reads.
foreach(variable OBJCOPY INPUT OUTPUT)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "SplitDebugInfo.cmake needs -D${variable}=...")
  endif()
endforeach()

get_filename_component(folder ${OUTPUT} DIRECTORY)
get_filename_component(name ${OUTPUT} NAME)
file(MAKE_DIRECTORY ${folder})

# objcopy stamps a PE file with the time it writes it unless this says
# otherwise; 0, as the linker leaves it.
set(ENV{SOURCE_DATE_EPOCH} 0)
execute_process(COMMAND ${OBJCOPY} --only-keep-debug ${INPUT} ${OUTPUT}.debug COMMAND_ERROR_IS_FATAL ANY)
# The link is made from the folder of the debug file, so that it records
# the bare name, as a debugger looks for it beside the DLL.
execute_process(COMMAND ${OBJCOPY} --strip-all --add-gnu-debuglink=${name}.debug ${INPUT} ${OUTPUT}
  WORKING_DIRECTORY ${folder} COMMAND_ERROR_IS_FATAL ANY)

file(SHA256 ${OUTPUT} digest)
file(WRITE ${OUTPUT}.sha256 "${digest}  ${name}\n")
