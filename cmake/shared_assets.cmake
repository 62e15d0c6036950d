# Copies the generated images, sounds and music from another build's dat/
# (SRC) into this build's (DST): the folders tools/assetgen writes, and
# nothing of the hand-written content or of a player's settings and records.
foreach(dir bgm en img se)
  if(NOT IS_DIRECTORY ${SRC}/${dir})
    message(FATAL_ERROR "${SRC}/${dir}: no generated assets there; build that tree first")
  endif()
  file(REMOVE_RECURSE ${DST}/${dir})
  file(COPY ${SRC}/${dir} DESTINATION ${DST})
endforeach()
