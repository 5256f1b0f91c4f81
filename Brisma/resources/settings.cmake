# The settings screen's documents: typeset at build time from their Markdown sources by a small
# Qt program, in the bundled Inter font, as ":/documents/<name>.pdf".
add_executable(brisma_documentpdfs tools/DocumentPdfGenerator.cpp)
target_link_libraries(brisma_documentpdfs PRIVATE Qt6::Gui)

set(BRISMA_DOCUMENT_FONTS
    ${BRISMA_GENERATED_DIR}/fonts/Inter-Regular.otf
    ${BRISMA_GENERATED_DIR}/fonts/Inter-Bold.otf
    ${BRISMA_GENERATED_DIR}/fonts/Inter-Italic.otf)
foreach(document PRIVACYNOTICE_AIAPP END_USER_LICENSE_AGREEMENT HowToCreateThePerfectPrompt)
    set(source ${CMAKE_CURRENT_SOURCE_DIR}/tools/documents/${document}.md)
    set(target ${BRISMA_GENERATED_DIR}/documents/${document}.pdf)
    add_custom_command(OUTPUT ${target}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${BRISMA_GENERATED_DIR}/documents
        COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
            $<TARGET_FILE:brisma_documentpdfs> ${target} ${source} ${BRISMA_DOCUMENT_FONTS}
        DEPENDS brisma_documentpdfs ${source} ${BRISMA_DOCUMENT_FONTS}
        COMMENT "Typesetting ${document}.pdf"
        VERBATIM)
    list(APPEND BRISMA_GENERATED_FILES ${target})
endforeach()

# The welcome video and the still picture it ends on are committed (small files); this target,
# outside the default build, draws them again and encodes the video with ffmpeg.
add_executable(brisma_welcomevideoframes EXCLUDE_FROM_ALL tools/WelcomeVideoGenerator.cpp)
target_link_libraries(brisma_welcomevideoframes PRIVATE Qt6::Gui)
find_program(BRISMA_FFMPEG ffmpeg)
set(BRISMA_WELCOME_FRAMES ${CMAKE_CURRENT_BINARY_DIR}/welcome-frames)
add_custom_target(brisma_welcome_video
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${BRISMA_WELCOME_FRAMES}
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
        $<TARGET_FILE:brisma_welcomevideoframes> ${BRISMA_WELCOME_FRAMES}
        ${CMAKE_CURRENT_SOURCE_DIR}/images/settings/welcomeStill.jpg
    COMMAND ${BRISMA_FFMPEG} -loglevel error -y -framerate 24 -i ${BRISMA_WELCOME_FRAMES}/frame_%04d.png
        -c:v libx264 -preset slow -crf 22 -pix_fmt yuv420p -movflags +faststart -an
        "${CMAKE_CURRENT_SOURCE_DIR}/video/Comap 1_2.mp4"
    DEPENDS brisma_welcomevideoframes
    COMMENT "Drawing and encoding the welcome video"
    VERBATIM)
