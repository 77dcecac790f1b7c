# Writes the bytes of the file IN into the C++ source OUT as the array NAME.
file(READ "${IN}" hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
file(WRITE "${OUT}"
     "// Written at build time from a resource compiled by rcc; not to be edited.\n"
     "extern const unsigned char ${NAME}[];\n"
     "const unsigned char ${NAME}[] = {${bytes}};\n")
