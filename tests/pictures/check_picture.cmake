# One scene of the main job, rendered and compared with its committed reference.
# -DRENDER=zeva-render -DDIFF=picture_diff -DSCENE=name -DREFERENCE=file -DOUT=file
#  -DTOLERANCE=channel -DSHARE=fraction [-DBOARD=plain|emulated]
if(NOT BOARD)
  set(BOARD plain)
endif()
if(NOT EXISTS ${REFERENCE})
  message(FATAL_ERROR "scene ${SCENE} has no reference picture: scripts/update-references.sh makes it")
endif()
execute_process(COMMAND ${RENDER} --scene ${SCENE} --board ${BOARD} --out ${OUT}
                RESULT_VARIABLE rendered)
if(NOT rendered EQUAL 0)
  message(FATAL_ERROR "zeva-render --scene ${SCENE} --board ${BOARD} failed: ${rendered}")
endif()
execute_process(COMMAND ${DIFF} ${REFERENCE} ${OUT} ${TOLERANCE} ${SHARE} RESULT_VARIABLE same)
if(NOT same EQUAL 0)
  message(FATAL_ERROR "scene ${SCENE} on the ${BOARD} board differs from ${REFERENCE}; if the change is meant, "
                      "scripts/update-references.sh renews the references and the gallery")
endif()
