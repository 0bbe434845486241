# The sample course's tour played headless under Valgrind's memcheck, with its screens and trace:
# no invalid read or write, no use of an undefined value, no leak.
#   cmake -DVALGRIND=... -DTUTOR=... -DCOURSE=... -DWORK=... -P tour_memcheck.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(GLOB files ${COURSE}/*.dat ${COURSE}/*.que ${COURSE}/*.pic ${COURSE}/*.keys)
file(COPY ${files} DESTINATION ${WORK})
execute_process(
  COMMAND ${VALGRIND} --error-exitcode=1 --leak-check=full --errors-for-leak-kinds=definite,indirect,possible
          --track-origins=yes ${TUTOR} -C ${WORK} --headless --keys tour.keys --screens shots --trace trace
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE report)
if(NOT status EQUAL 0 OR NOT report MATCHES "ERROR SUMMARY: 0 errors")
  message(FATAL_ERROR "memcheck: exit status ${status}\n${report}")
endif()
file(GLOB screens ${WORK}/shots/*.png)
list(LENGTH screens count)
if(count LESS 10)
  message(FATAL_ERROR "memcheck: the tour wrote only ${count} screens")
endif()
string(REGEX MATCH "total heap usage: [^\n]*" usage "${report}")
message(STATUS "memcheck: the tour ran clean, ${count} screens; ${usage}")
