# Makes the 16-colour icon and compiles the resource script with windres;
# fails when windres does.
file(MAKE_DIRECTORY ${WORK})
get_filename_component(rc_dir ${RC} DIRECTORY)
execute_process(COMMAND ${ICOTOOL} -c --bit-depth=4 --palette-size=16 -o ${rc_dir}/quenvaro.ico ${ICON}
                RESULT_VARIABLE ico_result ERROR_VARIABLE ico_error)
if(NOT ico_result EQUAL 0)
    message(FATAL_ERROR "icotool: ${ico_error}")
endif()
execute_process(COMMAND ${WINDRES} --codepage=1252 -i ${RC} -o ${WORK}/quenvaro.res -O res
                WORKING_DIRECTORY ${rc_dir}
                RESULT_VARIABLE rc_result ERROR_VARIABLE rc_error)
if(NOT rc_result EQUAL 0)
    message(FATAL_ERROR "windres: ${rc_error}")
endif()
file(SIZE ${WORK}/quenvaro.res size)
message(STATUS "quenvaro.res: ${size} bytes")
