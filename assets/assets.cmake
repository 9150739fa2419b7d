# The program's pictures and its help book.
#
# Pictures the program always needs (the splash, the about picture, the
# window icon and the tool images) are compiled into it; fondo.png,
# splash.png and vesko.png are also copied to the working folder by
# scripts/run, where the program and the report logo read them.
# The help book ayuda.zip is zipped from assets/ayuda at build time.
set(VESKO_IMAGENES_INCRUSTADAS
    ${CMAKE_SOURCE_DIR}/assets/splash.png
    ${CMAKE_SOURCE_DIR}/assets/acerca.png
    ${CMAKE_SOURCE_DIR}/assets/vesko.png
    ${CMAKE_SOURCE_DIR}/assets/tool_sesion.png
    ${CMAKE_SOURCE_DIR}/assets/tool_preferencias.png
    ${CMAKE_SOURCE_DIR}/assets/tool_guardar.png)
set(VESKO_IMAGENES_CPP ${CMAKE_BINARY_DIR}/generated/imagenes_incrustadas.cpp)
add_custom_command(
  OUTPUT ${VESKO_IMAGENES_CPP}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
  COMMAND ${CMAKE_COMMAND} -D SALIDA=${VESKO_IMAGENES_CPP}
          "-DENTRADAS=${VESKO_IMAGENES_INCRUSTADAS}"
          -P ${CMAKE_SOURCE_DIR}/assets/incrustar.cmake
  DEPENDS ${VESKO_IMAGENES_INCRUSTADAS} ${CMAKE_SOURCE_DIR}/assets/incrustar.cmake
  COMMENT "Incrustando imagenes"
  VERBATIM)
target_sources(veskocore PRIVATE ${VESKO_IMAGENES_CPP})

file(GLOB VESKO_AYUDA_FUENTES CONFIGURE_DEPENDS
     ${CMAKE_SOURCE_DIR}/assets/ayuda/*.html ${CMAKE_SOURCE_DIR}/assets/ayuda/*.hh?)
set(VESKO_AYUDA_ZIP ${CMAKE_BINARY_DIR}/ayuda.zip)
add_custom_command(
  OUTPUT ${VESKO_AYUDA_ZIP}
  COMMAND ${CMAKE_COMMAND} -E rm -f ${VESKO_AYUDA_ZIP}
  COMMAND zip -q -X -j ${VESKO_AYUDA_ZIP} ${VESKO_AYUDA_FUENTES}
  DEPENDS ${VESKO_AYUDA_FUENTES}
  COMMENT "Armando ayuda.zip"
  VERBATIM)
add_custom_target(ayuda ALL DEPENDS ${VESKO_AYUDA_ZIP})
include(${CMAKE_SOURCE_DIR}/assets/formas/formas.cmake)
