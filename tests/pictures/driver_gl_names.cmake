# The driver needs no gl* symbol: it reaches the platform's OpenGL under the zp_gl* names only,
# which no library a tracer preloads can answer. -DNM=nm -DDRIVER=ZEVA.hdi
execute_process(COMMAND ${NM} -D --undefined-only ${DRIVER} OUTPUT_VARIABLE undefined
                RESULT_VARIABLE listed)
if(NOT listed EQUAL 0)
  message(FATAL_ERROR "${NM} cannot list ${DRIVER}")
endif()
string(REGEX MATCHALL "[ \t]gl[A-Z][A-Za-z0-9_]*" plain "${undefined}")
if(plain)
  message(FATAL_ERROR "${DRIVER} calls OpenGL by the plain names${plain}")
endif()
if(NOT undefined MATCHES "zp_glBegin")
  message(FATAL_ERROR "${DRIVER} does not call the platform's zp_gl* entry points")
endif()
