# cmake -DSOURCE=keywords.inc -DOUTPUT=keyword_table.h -P keywords_to_cpp.cmake
# The firmware's keyword list turned into the C++ table the listing
# converter tokenises with. Each line `asc "WORD\0" ; $TT` gives a keyword
# and its token; the tokens must run on from 0x80 and their count must be
# the KWCOUNT the firmware compares with.
file(STRINGS ${SOURCE} lines)
set(count 0)
set(entries "")
set(declared -1)
foreach(line IN LISTS lines)
  if(line MATCHES "^KWCOUNT[ \t]*=[ \t]*([0-9]+)")
    set(declared ${CMAKE_MATCH_1})
  elseif(line MATCHES "asc \"([^\"]*)\\\\0\"[ \t]*;[ \t]*\\$([0-9A-F][0-9A-F])")
    set(word ${CMAKE_MATCH_1})
    math(EXPR token "0x${CMAKE_MATCH_2}")
    math(EXPR expected "0x80 + ${count}")
    if(NOT token EQUAL expected)
      message(FATAL_ERROR "${SOURCE}: ${word} has token ${token}, the list's order gives ${expected}")
    endif()
    string(APPEND entries "    \"${word}\",  // 0x${CMAKE_MATCH_2}\n")
    math(EXPR count "${count} + 1")
  endif()
endforeach()
if(NOT count EQUAL declared)
  message(FATAL_ERROR "${SOURCE}: ${count} keywords, but KWCOUNT = ${declared}")
endif()
file(WRITE ${OUTPUT}.new
"// Generated from rom/firmware/keywords.inc by keywords_to_cpp.cmake.
#pragma once

namespace korvane {

// The keyword list of the MC-10, Alice 4K and Alice 32 BASIC ROMs, in their
// order: token 0x80 + index.
constexpr int kKeywordCount = ${count};
inline constexpr const char* kKeywordTable[kKeywordCount] = {
${entries}};

}  // namespace korvane
")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)
