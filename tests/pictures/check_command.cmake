# One run of zeva-render's command line: its exit status and what it says.
# -DRENDER=zeva-render -DARGS=arguments apart by spaces -DSTATUS=expected exit status
# -DSTREAM=out or err -DSAYS=regex that stream must match
# [-DABSENT=file that must not exist afterwards]
if(ABSENT)
  file(REMOVE ${ABSENT})
endif()
separate_arguments(ARGS UNIX_COMMAND "${ARGS}")
execute_process(COMMAND ${RENDER} ${ARGS} RESULT_VARIABLE status OUTPUT_VARIABLE out
                ERROR_VARIABLE err)
set(said "${${STREAM}}")
if(NOT status STREQUAL STATUS)
  message(FATAL_ERROR "zeva-render ${ARGS}: exit ${status}, expected ${STATUS}; it said:\n${said}")
endif()
if(NOT said MATCHES "${SAYS}")
  message(FATAL_ERROR "zeva-render ${ARGS} said on std${STREAM}:\n${said}\nwhich lacks: ${SAYS}")
endif()
if(ABSENT AND EXISTS ${ABSENT})
  message(FATAL_ERROR "zeva-render ${ARGS} wrote ${ABSENT}")
endif()
