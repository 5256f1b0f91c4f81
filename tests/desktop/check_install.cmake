# Installs the build into a scratch prefix and checks what a desktop needs of it: the programs
# (the launcher and the backend on the path, the window's and the command line's in a folder of
# their own) and the media plug-in, found by the installed window, the desktop entry (offering to open PNG pictures), the icon in
# every size and as SVG, and AppStream metainfo, the last two passing their validators. Nothing goes off the
# machine: the metainfo is validated without the network.
#
# cmake -DBUILD_DIR=... -DPREFIX=... -P check_install.cmake

file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${PREFIX}"
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cmake --install failed:\n${output}")
endif()

set(id ai.tolvane.Tolvane)
set(share "${PREFIX}/share")
set(expected
    "${PREFIX}/bin/brisma"
    "${PREFIX}/bin/brisma-backend"
    "${PREFIX}/libexec/brisma/brisma-cli"
    "${PREFIX}/libexec/brisma/brisma-window"
    "${share}/applications/${id}.desktop"
    "${share}/metainfo/${id}.metainfo.xml"
    "${share}/icons/hicolor/scalable/apps/${id}.svg")
foreach(side 16 24 32 48 64 128 256 512)
    list(APPEND expected "${share}/icons/hicolor/${side}x${side}/apps/${id}.png")
endforeach()
foreach(path IN LISTS expected)
    if(NOT EXISTS "${path}")
        message(FATAL_ERROR "Not installed: ${path}")
    endif()
endforeach()

# The media plug-in (video, documents, camera) lies in a folder of its own under the libraries.
file(GLOB_RECURSE plugin "${PREFIX}/lib*/brisma/libbrisma_media.so")
if(NOT plugin)
    message(FATAL_ERROR "Not installed: the media plug-in under ${PREFIX}/lib*/brisma")
endif()

# Each PNG really is a picture of the size its folder names (the PNG header holds it).
foreach(side 16 24 32 48 64 128 256 512)
    file(READ "${share}/icons/hicolor/${side}x${side}/apps/${id}.png" header LIMIT 24 HEX)
    string(SUBSTRING "${header}" 32 8 width)
    string(SUBSTRING "${header}" 40 8 height)
    math(EXPR width "0x${width}")
    math(EXPR height "0x${height}")
    if(NOT width EQUAL side OR NOT height EQUAL side)
        message(FATAL_ERROR "The ${side}x${side} icon is ${width}x${height}.")
    endif()
endforeach()

file(READ "${share}/applications/${id}.desktop" entry)
foreach(line "MimeType=image/png;" "Exec=brisma %f" "Icon=${id}")
    string(FIND "${entry}" "${line}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "The desktop entry lacks \"${line}\".")
    endif()
endforeach()

execute_process(COMMAND desktop-file-validate "${share}/applications/${id}.desktop"
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0 OR output MATCHES "error")
    message(FATAL_ERROR "desktop-file-validate: ${output}")
endif()

execute_process(COMMAND appstreamcli validate --no-net "${share}/metainfo/${id}.metainfo.xml"
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "appstreamcli validate: ${output}")
endif()

# The installed program runs on its own (its resources are built in).
execute_process(COMMAND "${PREFIX}/bin/brisma" --help
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0 OR NOT output MATCHES "Usage: brisma")
    message(FATAL_ERROR "The installed brisma --help failed (${result}): ${output}")
endif()

# The installed window, started through the launcher, finds the media plug-in where it was
# installed: a first start plays the welcome video, which loads it. The dynamic loader names the
# file it loads (LD_DEBUG=files, on standard error).
list(GET plugin 0 plugin)
string(CONCAT watch
    "data=$(mktemp -d); trap 'rm -rf \"$data\"' EXIT; "
    "BRISMA_DATA_DIR=\"$data/app\" LD_DEBUG=files \"$0\" >/dev/null 2>\"$data/trace\" & program=$!; found=1; "
    "for _ in $(seq 1 600); do "
    "  if grep -qF \"file=$1 \" \"$data/trace\"; then found=0; break; fi; "
    "  kill -0 $program 2>/dev/null || break; sleep 0.1; "
    "done; "
    "kill $program 2>/dev/null; wait $program 2>/dev/null; "
    "[ $found -eq 0 ] || tail -n 20 \"$data/trace\"; exit $found")
set(nowhere http://127.0.0.1:9/)
execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=BRISMA_PLUGIN_DIR
        QT_QPA_PLATFORM=offscreen BRISMA_CONFIG=${PREFIX}/no-such.conf
        BRISMA_BACKEND_URL=${nowhere} BRISMA_ASYNC_SERVICE_URL=${nowhere} BRISMA_LINK_SHORTENER_URL=${nowhere}
        bash -c "${watch}" "${PREFIX}/bin/brisma" "${plugin}"
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "The installed window did not load the media plug-in ${plugin}:\n${output}")
endif()
