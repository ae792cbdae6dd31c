# Character generators: Korvane's own glyph drawings (mc6847.txt and
# ef9345.txt) become byte tables at build time through a small host tool.
set(KORVANE_FONT_DIR ${CMAKE_CURRENT_LIST_DIR})
set(KORVANE_FONT_OUTPUT ${KORVANE_GENERATED_DIR}/builtin_fonts.cpp)

korvane_build_tool(korvane-make-fonts ${KORVANE_FONT_DIR}/make_fonts.cpp)

add_custom_command(
  OUTPUT ${KORVANE_FONT_OUTPUT}
  COMMAND korvane-make-fonts ${KORVANE_FONT_DIR}/mc6847.txt ${KORVANE_FONT_DIR}/ef9345.txt
          ${KORVANE_FONT_OUTPUT}
  DEPENDS korvane-make-fonts ${KORVANE_FONT_DIR}/mc6847.txt ${KORVANE_FONT_DIR}/ef9345.txt
  COMMENT "Drawing the built-in character generators"
  VERBATIM)

list(APPEND KORVANE_GENERATED_SOURCES ${KORVANE_FONT_OUTPUT})
