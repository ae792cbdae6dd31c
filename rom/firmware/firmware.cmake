# Built-in firmware: the 6803 sources of the monitor and of Korvane BASIC
# are assembled with crasm at build time and the S-records turned into the
# eight ROM tables.
set(KORVANE_FIRMWARE_DIR ${CMAKE_CURRENT_LIST_DIR})
set(KORVANE_FIRMWARE_BUILD ${CMAKE_BINARY_DIR}/firmware)
set(KORVANE_FIRMWARE_OUTPUT ${KORVANE_GENERATED_DIR}/builtin_firmware_images.cpp)
file(MAKE_DIRECTORY ${KORVANE_FIRMWARE_BUILD})

find_program(KORVANE_CRASM crasm REQUIRED)
korvane_build_tool(korvane-srec-to-cpp ${KORVANE_FIRMWARE_DIR}/srec_to_cpp.cpp)

file(GLOB KORVANE_FIRMWARE_SOURCES CONFIGURE_DEPENDS
  ${KORVANE_FIRMWARE_DIR}/*.asm ${KORVANE_FIRMWARE_DIR}/*.inc
  ${KORVANE_FIRMWARE_DIR}/../basic/*.asm ${KORVANE_FIRMWARE_DIR}/../basic/*.inc)

# One assembly per main file; each INCLUDEs the shared code, so every
# source is a dependency of every image.
set(KORVANE_FIRMWARE_RECORDS "")
foreach(image mc10 mc10-disk-ext mc10-disk-basic alice4k alice4k-disk-ext
              alice4k-disk-basic alice32 alice-disk-ext alice-disk-basic)
  set(records ${KORVANE_FIRMWARE_BUILD}/${image}.s19)
  add_custom_command(
    OUTPUT ${records}
    COMMAND sh ${KORVANE_FIRMWARE_DIR}/assemble.sh ${KORVANE_FIRMWARE_DIR}/${image}.asm
            ${records} ${KORVANE_FIRMWARE_BUILD}/${image}.lst
    DEPENDS ${KORVANE_FIRMWARE_SOURCES} ${KORVANE_FIRMWARE_DIR}/assemble.sh
    COMMENT "Assembling the ${image} firmware"
    VERBATIM)
  list(APPEND KORVANE_FIRMWARE_RECORDS ${records})
  set(KORVANE_FW_${image} ${records})
endforeach()

# In RomId order. The MC-10 and Alice 4K BASIC and disk BASIC images are
# Korvane BASIC, 16 KB from 0xC000. The Alice disk ROM joins the extension
# (0x0000) and the disk BASIC (0xE000, upper half).
add_custom_command(
  OUTPUT ${KORVANE_FIRMWARE_OUTPUT}
  COMMAND korvane-srec-to-cpp ${KORVANE_FIRMWARE_OUTPUT}
          Mc10Basic:16384:C000=${KORVANE_FW_mc10}
          Mc10DiskExtension:8192:0000=${KORVANE_FW_mc10-disk-ext}
          Mc10DiskBasic:16384:C000=${KORVANE_FW_mc10-disk-basic}
          AliceBasic:16384:C000=${KORVANE_FW_alice4k}
          Alice4KDiskExtension:8192:0000=${KORVANE_FW_alice4k-disk-ext}
          Alice4KDiskBasic:16384:C000=${KORVANE_FW_alice4k-disk-basic}
          Alice32:16384:C000=${KORVANE_FW_alice32}
          AliceDisk:16384:0000=${KORVANE_FW_alice-disk-ext},C000=${KORVANE_FW_alice-disk-basic}
  DEPENDS korvane-srec-to-cpp ${KORVANE_FIRMWARE_RECORDS}
  COMMENT "Embedding the built-in firmware"
  VERBATIM)

list(APPEND KORVANE_GENERATED_SOURCES ${KORVANE_FIRMWARE_OUTPUT})

# The listing converter's keyword table, from the firmware's list.
set(KORVANE_KEYWORD_TABLE ${KORVANE_GENERATED_DIR}/keyword_table.h)
add_custom_command(
  OUTPUT ${KORVANE_KEYWORD_TABLE}
  COMMAND ${CMAKE_COMMAND} -DSOURCE=${KORVANE_FIRMWARE_DIR}/keywords.inc -DOUTPUT=${KORVANE_KEYWORD_TABLE}
          -P ${KORVANE_FIRMWARE_DIR}/keywords_to_cpp.cmake
  DEPENDS ${KORVANE_FIRMWARE_DIR}/keywords.inc ${KORVANE_FIRMWARE_DIR}/keywords_to_cpp.cmake
  COMMENT "Generating the keyword table"
  VERBATIM)
list(APPEND KORVANE_GENERATED_SOURCES ${KORVANE_KEYWORD_TABLE})
