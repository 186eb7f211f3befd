# Run by `cmake --install` after the content is copied: stores the installed pictures as palette PNGs,
# which at this quality look the same and take half the room (the sources in content/ stay as they are).
# QUIBBET_PICTURES_DIR: the installed content folder. Without pngquant the pictures are left as they are.
find_program(QUIBBET_PNGQUANT pngquant)
if(NOT QUIBBET_PNGQUANT)
    message(STATUS "pngquant is not installed: the pictures are installed as they are (apt-get install pngquant)")
    return()
endif()
file(GLOB_RECURSE pictures "${QUIBBET_PICTURES_DIR}/*.png")
if(NOT pictures)
    return()
endif()
# A picture that would come out larger, or below the lower quality bound, keeps its own form (pngquant
# exits 98 or 99 for it); anything else is a failure of the install.
execute_process(COMMAND ${QUIBBET_PNGQUANT} --quality 85-100 --speed 1 --strip --skip-if-larger --force
                        --ext .png -- ${pictures}
                RESULT_VARIABLE result ERROR_VARIABLE errors)
if(NOT result EQUAL 0 AND NOT result EQUAL 98 AND NOT result EQUAL 99)
    message(FATAL_ERROR "pngquant failed on the installed pictures (${result}): ${errors}")
endif()
list(LENGTH pictures count)
message(STATUS "Stored ${count} installed pictures as palette PNGs")
