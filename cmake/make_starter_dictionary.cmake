# Makes the starter lp.spl from a system word list.
#   cmake -DWORDS=<word list> -DOUT=<lp.spl> -P make_starter_dictionary.cmake
# Only plain lower-case words are kept: a capitalised line is a proper noun
# and would let misspellings such as TEH pass, and the possessive lines are
# not needed because the check strips 'S itself. A line holding anything but
# ASCII letters, or an apostrophe between two of them, is left out whole
# (an accented word would otherwise leave its pieces, such as CAF of cafe
# with an accent). The words are upper-cased, made unique, sorted (all upper
# case, so byte order is the list's case-insensitive order) and written with
# CR LF.
cmake_policy(SET CMP0007 NEW)
if(NOT WORDS OR NOT OUT)
  message(FATAL_ERROR "usage: cmake -DWORDS=<list> -DOUT=<lp.spl> -P make_starter_dictionary.cmake")
endif()
# The lines are read whole: file(STRINGS) would cut a line at every byte it
# takes for unprintable, a UTF-8 accent among them. The characters a CMake
# list treats as its own become a blank first, so no line splits or joins
# another, and a line holding one is dropped below like any other.
file(READ "${WORDS}" text)
foreach(special "\\" ";" "[" "]")
  string(REPLACE "${special}" " " text "${text}")
endforeach()
string(REPLACE "\r" "" text "${text}")
string(REPLACE "\n" ";" lines "${text}")
list(FILTER lines INCLUDE REGEX "^[a-z]+('[a-z]+)*$")
list(FILTER lines EXCLUDE REGEX "'s$")
# Words of the trade the list lacks.
list(APPEND lines larkpost qwk tagline tearline ansi fidonet echomail netmail)
string(TOUPPER "${lines}" lines)
list(REMOVE_DUPLICATES lines)
list(SORT lines)
list(JOIN lines "\r\n" text)
file(WRITE "${OUT}.tmp" "${text}\r\n")
file(RENAME "${OUT}.tmp" "${OUT}")
