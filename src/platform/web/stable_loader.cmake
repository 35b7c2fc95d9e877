# Makes zorp.js the same for the same game: the packager's absolute path of zorp.data becomes
# the file's name (the page fetches it by name beside itself anyway), and its random package id
# one made from the data's own hash. Run after each link with -D JS and DATA.
file(READ ${JS} js)
string(REPLACE "${DATA}" "zorp.data" js "${js}")
file(SHA256 ${DATA} digest)
string(UUID id NAMESPACE 6ba7b811-9dad-11d1-80b4-00c04fd430c8 NAME ${digest} TYPE SHA1)
string(REGEX REPLACE "\"package_uuid\":\"[0-9a-f-]+\"" "\"package_uuid\":\"${id}\"" js "${js}")
get_filename_component(dir ${DATA} DIRECTORY)
string(FIND "${js}" "${dir}" left)
if(NOT left EQUAL -1)
  message(FATAL_ERROR "${JS} still names the build folder ${dir}")
endif()
file(WRITE ${JS} "${js}")
