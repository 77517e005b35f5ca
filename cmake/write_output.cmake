# Writes what a program prints into a file, for build steps that keep a
# command's output:
#   cmake -DPROGRAM=... -DARGUMENTS="a;b" -DOUTPUT=file -P write_output.cmake
# The file is written whole or not at all.
execute_process(COMMAND ${PROGRAM} ${ARGUMENTS} OUTPUT_FILE ${OUTPUT}.tmp RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  file(REMOVE ${OUTPUT}.tmp)
  message(FATAL_ERROR "${PROGRAM} ${ARGUMENTS} failed (${status})")
endif()
file(RENAME ${OUTPUT}.tmp ${OUTPUT})
