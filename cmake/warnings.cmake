# Compiler guards shared by the program's project and the fuzzing project.
#
# tallyrate_strict_warnings(target...): shadowed names are errors-in-waiting in the code these targets
# compile (the common -Wall -Wextra -Wpedantic are set for the whole project).
function(tallyrate_strict_warnings)
    foreach(target ${ARGN})
        target_compile_options(${target} PRIVATE -Wshadow)
    endforeach()
endfunction()

# tallyrate_qt_strict(target...): for targets that use Qt. Engine text is Windows-1252 bytes; an
# implicit const char* <-> QString conversion would read or write it as UTF-8, so every conversion
# is spelled out.
function(tallyrate_qt_strict)
    foreach(target ${ARGN})
        tallyrate_strict_warnings(${target})
        target_compile_definitions(${target} PRIVATE QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII)
    endforeach()
endfunction()
