# The program folder, build/bin: everything a player needs, each file found beside the programs.
#   Kvelor, launcher                 the game and its start screen
#   Media.dll                        the game's pictures and sounds, a 32-bit PE resource library
#   comic.ttf                        the game's face
#   arrow.cur, hand.cur, clock.cur   the game's cursors
#   start_screen.bmp                 the launcher's picture
#   Data/                            the eight topics' question and answer files
# Included after every folder that defines a program or a generator, and before the tests that use the
# files.

set_target_properties(Kvelor launcher PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${KVELOR_BIN_DIR})

# The start screen, drawn with the launcher's button glyphs; the launcher library compiles the glyphs'
# source from build/launcher/art.
set(art ${CMAKE_BINARY_DIR}/launcher/art)
add_custom_command(
    OUTPUT ${KVELOR_BIN_DIR}/start_screen.bmp ${art}/launcher_glyphs.cpp ${art}/exit_glyph.bmp ${art}/start_glyph.bmp
    COMMAND ${CMAKE_COMMAND} -E make_directory ${art}
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen $<TARGET_FILE:kvelor_launcher_artgen> ${KVELOR_BIN_DIR}
            ${art} ${KVELOR_FONT} ${KVELOR_BOLD_FONT}
    DEPENDS kvelor_launcher_artgen ${KVELOR_FONT} ${KVELOR_BOLD_FONT}
    COMMENT "Drawing the launcher's start screen and glyphs"
    VERBATIM)
add_custom_target(kvelor_launcher_art ALL DEPENDS ${KVELOR_BIN_DIR}/start_screen.bmp ${art}/launcher_glyphs.cpp)

add_custom_command(OUTPUT ${KVELOR_BIN_DIR}/comic.ttf
    COMMAND ${CMAKE_COMMAND} -E copy ${KVELOR_FONT} ${KVELOR_BIN_DIR}/comic.ttf
    DEPENDS ${KVELOR_FONT}
    COMMENT "Copying comic.ttf")
add_custom_target(kvelor_comic_ttf ALL DEPENDS ${KVELOR_BIN_DIR}/comic.ttf)

# The topic files (Windows-1251, CR LF) are copied byte for byte.
set(topic_files)
foreach(n RANGE 1 8)
    foreach(kind q a)
        set(name ${n}${kind}.dat)
        add_custom_command(
            OUTPUT ${KVELOR_BIN_DIR}/Data/${name}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${KVELOR_BIN_DIR}/Data
            COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/data/${name} ${KVELOR_BIN_DIR}/Data/${name}
            DEPENDS ${PROJECT_SOURCE_DIR}/data/${name}
            COMMENT "Copying Data/${name}"
            VERBATIM)
        list(APPEND topic_files ${KVELOR_BIN_DIR}/Data/${name})
    endforeach()
endforeach()
add_custom_target(kvelor_data ALL DEPENDS ${topic_files})

# The fuzzing build has no media or cursor generators (see tools/CMakeLists.txt).
if(KVELOR_FUZZ)
    return()
endif()

set(cursor_files ${KVELOR_BIN_DIR}/arrow.cur ${KVELOR_BIN_DIR}/hand.cur ${KVELOR_BIN_DIR}/clock.cur)
add_custom_command(OUTPUT ${cursor_files}
    COMMAND kvelor_cursor_generator ${KVELOR_BIN_DIR}
    DEPENDS kvelor_cursor_generator
    COMMENT "Drawing the cursor files")
add_custom_target(kvelor_cursor_files ALL DEPENDS ${cursor_files})

# Media.dll: the generated pictures and sounds, compiled by media/Media.rc into a genuine PE resource
# library.
find_program(KVELOR_WINDRES i686-w64-mingw32-windres REQUIRED)
find_program(KVELOR_MINGW_LD i686-w64-mingw32-ld REQUIRED)
set(media ${CMAKE_BINARY_DIR}/media)
set(gen ${media}/generated)

set(pictures pic_background.jpg pic_intro.jpg pic_about_logo.jpg)
foreach(topic RANGE 1 8)
    foreach(state RANGE 1 3)
        list(APPEND pictures pic_image${topic}${state}.jpg)
    endforeach()
endforeach()
foreach(name fsarrow1 fsarrow2 fsarrow3 fsarrow4 exitb1 exitb2 aboutb1 dialogbackground arrow arrow2 checkbox
             trueanswer falseanswer)
    list(APPEND pictures bmp_${name}.bmp)
endforeach()
list(TRANSFORM pictures PREPEND ${gen}/)

set(sounds snd_click.wav snd_over.wav snd_signal.wav snd_true.wav snd_false.wav)
list(TRANSFORM sounds PREPEND ${gen}/)

add_custom_command(
    OUTPUT ${pictures}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${gen}
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen $<TARGET_FILE:kvelor_picturegen> ${gen}
            ${KVELOR_FONT} ${KVELOR_BOLD_FONT}
    DEPENDS kvelor_picturegen ${KVELOR_FONT} ${KVELOR_BOLD_FONT}
    COMMENT "Drawing the pictures of Media.dll"
    VERBATIM)

add_custom_command(
    OUTPUT ${sounds}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${gen}
    COMMAND kvelor_soundgen ${gen}
    DEPENDS kvelor_soundgen
    COMMENT "Synthesising the sounds of Media.dll"
    VERBATIM)

# The two steps' commands, less their output, also serve the test that builds Media.dll again. The linker
# writes no time stamp into the header, so every build of a commit gives the same bytes, checksum and all.
set(KVELOR_MEDIA_COMPILE ${KVELOR_WINDRES} --preprocessor=cpp --include-dir ${gen} ${PROJECT_SOURCE_DIR}/media/Media.rc
    -O coff)
set(KVELOR_MEDIA_LINK ${KVELOR_MINGW_LD} --dll -e 0 -s --no-insert-timestamp)

add_custom_command(
    OUTPUT ${media}/media.o
    COMMAND ${KVELOR_MEDIA_COMPILE} -o ${media}/media.o
    DEPENDS ${PROJECT_SOURCE_DIR}/media/Media.rc ${pictures} ${sounds}
    COMMENT "Compiling the resources of Media.dll"
    VERBATIM)

add_custom_command(
    OUTPUT ${KVELOR_BIN_DIR}/Media.dll
    COMMAND ${KVELOR_MEDIA_LINK} -o ${KVELOR_BIN_DIR}/Media.dll ${media}/media.o
    DEPENDS ${media}/media.o
    COMMENT "Linking Media.dll"
    VERBATIM)

add_custom_target(kvelor_media ALL DEPENDS ${KVELOR_BIN_DIR}/Media.dll)
