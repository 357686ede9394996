# Lays out the setup medium (cmake -P): the data folder of the sample data
# set at its root, the setup programs and the licence beside it, the install
# list in data/, and every file the list names, from the texts made for the
# medium or else from the program folder. A listed file found in neither
# fails the build.
#   MEDIUM   the folder to make (emptied first)
#   DISC     the data folder of the sample data set
#   PROGRAM  the program folder (the built programs, their libraries and data)
#   TEXTS    the medium's own texts, already stored as the program reads them
#   INSTALL, UNINST  the setup programs
foreach(v MEDIUM DISC PROGRAM TEXTS INSTALL UNINST)
  if(NOT DEFINED ${v})
    message(FATAL_ERROR "layout.cmake: ${v} is not set")
  endif()
endforeach()

file(REMOVE_RECURSE ${MEDIUM})
file(MAKE_DIRECTORY ${MEDIUM}/data)
file(COPY ${DISC}/ DESTINATION ${MEDIUM})
file(COPY ${TEXTS}/license.txt ${TEXTS}/leiame.txt DESTINATION ${MEDIUM})
file(COPY ${TEXTS}/install.lst DESTINATION ${MEDIUM}/data)
file(COPY ${INSTALL} ${UNINST} DESTINATION ${MEDIUM})

# The listed paths: the lines of the files and system files sections (the
# paths hold no ';', which would split a CMake list; the CRs of the line ends
# are stripped from each).
file(READ ${MEDIUM}/data/install.lst text)
string(FIND "${text}" "\n++FILES;" start)
string(FIND "${text}" "\n++END;" end)
if(start LESS 0 OR end LESS start)
  message(FATAL_ERROR "layout.cmake: the install list has no files section ended by ++END;")
endif()
math(EXPR start "${start} + 9")
math(EXPR length "${end} - ${start}")
string(SUBSTRING "${text}" ${start} ${length} files)
string(REPLACE "\\" "/" files "${files}")
string(REPLACE "\n" ";" lines "${files}")
set(listed)
foreach(line IN LISTS lines)
  string(STRIP "${line}" line)
  if(NOT line STREQUAL "" AND NOT line MATCHES "^\\+\\+SYSFILES")
    list(APPEND listed ${line})
  endif()
endforeach()

foreach(path IN LISTS listed)
  get_filename_component(folder ${MEDIUM}/${path} DIRECTORY)
  if(EXISTS ${TEXTS}/${path})
    file(COPY ${TEXTS}/${path} DESTINATION ${folder})
  elseif(EXISTS ${PROGRAM}/${path})
    file(COPY ${PROGRAM}/${path} DESTINATION ${folder})
  elseif(NOT EXISTS ${MEDIUM}/${path})
    message(FATAL_ERROR "layout.cmake: ${path} of the install list is in neither ${TEXTS} nor ${PROGRAM}")
  endif()
endforeach()
