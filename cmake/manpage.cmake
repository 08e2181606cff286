cmake_minimum_required(VERSION 3.25)

# Writes a manual page from a template and a program's own help texts, so that the page always says
# what the program says. Run in script mode:
#   cmake -DPROGRAM=path -DTEMPLATE=page.1.in -DOUTPUT=page.1 [-DCOMMANDS=a;b] [-DVERSION=x.y.z] -P manpage.cmake
# The template's @HELP@ becomes the output of `PROGRAM --help`; @COMMANDS@ becomes one subsection per
# command with the output of `PROGRAM help COMMAND`; @VERSION@ the version.

# Help text as a roff no-fill block: backslashes and minus signs escaped, no line read as a request.
function(roff_block text out)
    string(REPLACE "\\" "\\e" text "${text}")
    string(REPLACE "-" "\\-" text "${text}")
    string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" text "${text}")
    string(REGEX REPLACE "\n+$" "" text "${text}")
    set(${out} ".nf\n${text}\n.fi" PARENT_SCOPE)
endfunction()

function(help_of out)
    execute_process(COMMAND ${PROGRAM} ${ARGN} OUTPUT_VARIABLE text RESULT_VARIABLE status
                    ERROR_VARIABLE errors)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${PROGRAM} ${ARGN} failed (${status}): ${errors}")
    endif()
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

help_of(help --help)
roff_block("${help}" HELP)

set(COMMANDS_TEXT "")
foreach(command IN LISTS COMMANDS)
    help_of(command_help help ${command})
    roff_block("${command_help}" block)
    string(APPEND COMMANDS_TEXT ".SS ${command}\n${block}\n")
endforeach()

file(READ ${TEMPLATE} page)
string(REPLACE "@HELP@" "${HELP}" page "${page}")
string(REPLACE "@COMMANDS@" "${COMMANDS_TEXT}" page "${page}")
string(REPLACE "@VERSION@" "${VERSION}" page "${page}")
file(WRITE ${OUTPUT} "${page}")
