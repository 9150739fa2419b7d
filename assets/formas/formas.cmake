# Blank PDF form templates, generated from their field lists (*.campos) by
# generar.sh. The program's own go to ${CMAKE_BINARY_DIR}/formas, which
# scripts/run copies into the working folder when the folder has no file of
# that name, so a template an installation put there is kept.

# vesko_formas(TARGET OUTPUT_DIR LIST...): a target that writes one
# template per field list into OUTPUT_DIR, named after the list.
function(vesko_formas target outdir)
  set(outputs)
  foreach(lista ${ARGN})
    get_filename_component(nombre ${lista} NAME_WE)
    set(pdf ${outdir}/${nombre}.pdf)
    add_custom_command(
      OUTPUT ${pdf}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${outdir}
      COMMAND ${CMAKE_SOURCE_DIR}/assets/formas/generar.sh ${lista} ${pdf}
      DEPENDS ${lista} ${CMAKE_SOURCE_DIR}/assets/formas/generar.sh
      COMMENT "Generando la plantilla ${nombre}.pdf"
      VERBATIM)
    list(APPEND outputs ${pdf})
  endforeach()
  add_custom_target(${target} ALL DEPENDS ${outputs})
endfunction()

file(GLOB VESKO_FORMAS_LISTAS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/formas/*.campos)
vesko_formas(formas ${CMAKE_BINARY_DIR}/formas ${VESKO_FORMAS_LISTAS})
