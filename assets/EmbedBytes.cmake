# Writes the bytes of the file IN into the C++ source OUT as the array NAME, in a section
# that the linker lays in a segment of its own, after the program's data (x86-64's section
# for large read-only data): the system maps a program's file into memory in large pieces
# of its page cache, as much as lies in the same segment, so bytes laid among those read at
# start would be mapped with them and count for the rest of the run.
file(READ "${IN}" hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
file(WRITE "${OUT}"
     "// Written at build time from a resource compiled by rcc; not to be edited.\n"
     "extern const unsigned char ${NAME}[];\n"
     "__attribute__((section(\".lrodata.${NAME}\"))) const unsigned char ${NAME}[] = {${bytes}};\n")
