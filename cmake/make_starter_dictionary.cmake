# Makes the starter lp.spl from a system word list.
#   cmake -DWORDS=<word list> -DOUT=<lp.spl> -P make_starter_dictionary.cmake
# Only plain lower-case words are kept: a capitalised line is a proper noun
# and would let misspellings such as TEH pass, and the possessive lines are
# not needed because the check strips 'S itself. The words are upper-cased,
# made unique, sorted (all upper case, so byte order is the list's
# case-insensitive order) and written with CR LF.
cmake_policy(SET CMP0007 NEW)
if(NOT WORDS OR NOT OUT)
  message(FATAL_ERROR "usage: cmake -DWORDS=<list> -DOUT=<lp.spl> -P make_starter_dictionary.cmake")
endif()
file(STRINGS "${WORDS}" lines)
list(FILTER lines INCLUDE REGEX "^[a-z']+$")
list(FILTER lines EXCLUDE REGEX "'s$")
# Words of the trade the list lacks.
list(APPEND lines larkpost qwk tagline tearline ansi fidonet echomail netmail)
string(TOUPPER "${lines}" lines)
list(REMOVE_DUPLICATES lines)
list(SORT lines)
list(JOIN lines "\r\n" text)
file(WRITE "${OUT}.tmp" "${text}\r\n")
file(RENAME "${OUT}.tmp" "${OUT}")
