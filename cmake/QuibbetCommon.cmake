# What the native and the web build share: the sources of the one library that holds the engine core and
# the game, and the warnings every target of ours compiles with.

# The engine core, its service interfaces, scripted runs, the stand-ins, the game and its composition:
# everything but the backends (sdl/, sqlite/, curl/, web/) and the hosts' entry points.
function(quibbet_core_sources out root)
    file(GLOB sources CONFIGURE_DEPENDS
         ${root}/src/platform/core/*.cpp ${root}/src/platform/services/*.cpp ${root}/src/platform/script/*.cpp
         ${root}/src/platform/standins/*.cpp ${root}/src/platform/standins/ads/*.cpp
         ${root}/src/match/*.cpp ${root}/src/shell/*.cpp ${root}/src/screens/*.cpp ${root}/src/publisher/*.cpp
         ${root}/src/ads/*.cpp ${root}/src/app/*.cpp)
    set(${out} ${sources} PARENT_SCOPE)
endfunction()

# An interface target `name` with the warnings; `werror` makes them errors.
function(quibbet_warnings_target name werror)
    add_library(${name} INTERFACE)
    target_compile_options(${name} INTERFACE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
                                             -Wold-style-cast -Wcast-align -Woverloaded-virtual)
    if(werror)
        target_compile_options(${name} INTERFACE -Werror)
    endif()
endfunction()
