# Runs one script against the real executable, headless, in its own data folder.
# A line "# options: ..." in the script adds command-line options (e.g. --screen 1080x2340).
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
file(STRINGS ${SCRIPT} option_lines REGEX "^# options:")
set(extra "")
foreach(line IN LISTS option_lines)
    string(REGEX REPLACE "^# options:[ ]*" "" opts "${line}")
    separate_arguments(opts UNIX_COMMAND "${opts}")
    list(APPEND extra ${opts})
endforeach()
execute_process(COMMAND ${EXE} --headless --data-dir ${OUT}/data --seed 7 ${extra} --script ${SCRIPT}
                WORKING_DIRECTORY ${OUT} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "script ${SCRIPT} failed (exit ${rc})")
endif()
