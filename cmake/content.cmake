# Copies the hand-written content into dat/.
#  - story scripts content/adv/*.txt (UTF-8) become dat/adv/*.str in
#    Shift-JIS (CP932) with CR LF line ends, which is what the game reads;
#    their English texts content/adv_en/*.txt become dat/adv_en/*.str with
#    CR LF line ends, kept in UTF-8 (they are only drawn, never typed out);
#  - configuration and record files are copied only when dat/ has none yet,
#    so that a rebuild never overwrites the player's settings or endings;
#  - everything else is copied as it is.
file(GLOB_RECURSE files RELATIVE ${SRC} ${SRC}/*)
find_program(ICONV iconv REQUIRED)
foreach(rel ${files})
  if(rel MATCHES "\\.md$")
    continue()  # notes for the developers, not game content
  endif()
  set(src ${SRC}/${rel})
  get_filename_component(dir ${rel} DIRECTORY)
  file(MAKE_DIRECTORY ${DST}/${dir})
  if(rel MATCHES "^adv(_en)?/.*\\.txt$")
    string(REGEX REPLACE "\\.txt$" ".str" out ${rel})
    file(READ ${src} text)
    string(REPLACE "\r\n" "\n" text "${text}")
    string(REPLACE "\n" "\r\n" text "${text}")
    if(rel MATCHES "^adv_en/")
      file(WRITE ${DST}/${out} "${text}")
      continue()
    endif()
    file(WRITE ${DST}/${out}.utf8 "${text}")
    execute_process(COMMAND ${ICONV} -f UTF-8 -t CP932 ${DST}/${out}.utf8
                    OUTPUT_FILE ${DST}/${out} RESULT_VARIABLE rc)
    file(REMOVE ${DST}/${out}.utf8)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "cannot convert ${rel} to Shift-JIS")
    endif()
  elseif(rel MATCHES "^(config|control)/")
    if(NOT EXISTS ${DST}/${rel})
      file(COPY_FILE ${src} ${DST}/${rel})
    endif()
  else()
    file(COPY_FILE ${src} ${DST}/${rel} ONLY_IF_DIFFERENT)
  endif()
endforeach()
