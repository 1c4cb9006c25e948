# One library per subsystem folder. A library sees the headers of its own folder and
# of the layers it names, nothing else: each folder is offered through a directory of
# its own in the build tree, so an include against the layering does not build.
#   klav_schicht(PRAEFIX ORDNER [NUTZT SCHICHT ...])  makes PRAEFIX_ORDNER from ORDNER/*.cpp
function(klav_schicht praefix ordner)
    cmake_parse_arguments(PARSE_ARGV 2 A "" "" "NUTZT")
    set(ziel ${praefix}_${ordner})
    file(GLOB quellen CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${ordner}/*.cpp
         ${CMAKE_CURRENT_SOURCE_DIR}/${ordner}/*.h)
    add_library(${ziel} STATIC ${quellen})
    set(sicht ${CMAKE_CURRENT_BINARY_DIR}/schichten/${ordner})
    file(MAKE_DIRECTORY ${sicht})
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR}/${ordner} ${sicht}/${ordner} SYMBOLIC)
    target_include_directories(${ziel} PUBLIC ${sicht})
    target_link_libraries(${ziel} PUBLIC klav_warnungen)
    foreach(schicht ${A_NUTZT})
        target_link_libraries(${ziel} PUBLIC ${praefix}_${schicht})
    endforeach()
endfunction()
