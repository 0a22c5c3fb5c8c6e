# Installs the build into PREFIX and runs the installed program on the
# sample in INPUTS; its JSON summary names the library it loaded.
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX} COMMAND_ERROR_IS_FATAL ANY
                OUTPUT_QUIET)
execute_process(COMMAND ${PREFIX}/bin/strandloom ${INPUTS}/scalp.obj ${INPUTS}/hairs_open.obj -o ${INPUTS}/installed.glb
                        --json --quiet
                RESULT_VARIABLE code OUTPUT_VARIABLE summary ERROR_VARIABLE errors)
message("${summary}${errors}")
if(NOT code EQUAL 0)
  message(FATAL_ERROR "the installed strandloom failed (${code})")
endif()
