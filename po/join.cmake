# Joins the .po fragments of one folder into one catalogue.
#   cmake -DMSGCAT=... -DHEADER=header.po -DOUT=joined.po -DWORK=dir
#         -DFRAGMENTS="a.po|b.po" [-DSTRICT=ON] -P join.cmake
# Each fragment's own header (if any) is dropped and ours put in its place, so
# a fragment may be written with or without one (UTF-8 either way) and the
# headers never clash. STRICT keeps two different translations of one text
# as msgcat marks them (fuzzy, both shown) for the check to report; without
# it the first fragment's translation wins, so the build never stops on it.
file(READ "${HEADER}" header)
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
string(REPLACE "|" ";" FRAGMENTS "${FRAGMENTS}")
set(inputs "")
foreach(fragment IN LISTS FRAGMENTS)
  file(READ "${fragment}" text)
  # A header: comment lines, then msgid "" msgstr "" and its string lines.
  string(REGEX REPLACE "^[ \t\r\n]*(#[^\n]*\n)*msgid \"\"[ \t\r]*\nmsgstr \"\"[ \t\r]*\n(\"[^\n]*\"[ \t\r]*\n)*" ""
         text "${text}")
  get_filename_component(name "${fragment}" NAME)
  set(copy "${WORK}/${name}")
  file(WRITE "${copy}" "${header}\n${text}")
  list(APPEND inputs "${copy}")
endforeach()
if(NOT inputs)
  file(WRITE "${OUT}" "${header}")
  return()
endif()
set(mode --use-first)
if(STRICT)
  set(mode "")
endif()
execute_process(COMMAND "${MSGCAT}" ${mode} -o "${OUT}" ${inputs} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "msgcat could not join ${FRAGMENTS}")
endif()
