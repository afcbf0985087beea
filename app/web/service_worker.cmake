# Writes the service worker from its template: the list of the site's files
# (left out: sw.js itself, robots.txt, which is for crawlers and not the
# page, and the compressed copies, which a host sends in place of their
# files and the browser never asks for by name) and a name for its store
# from the contents of the files it lists.
file(GLOB_RECURSE files RELATIVE ${SITE} ${SITE}/*)
list(REMOVE_ITEM files sw.js robots.txt)
list(FILTER files EXCLUDE REGEX "\\.(gz|br)$")
list(SORT files)
set(listed "'./'")
set(contents "")
foreach(file IN LISTS files)
    string(APPEND listed ", '${file}'")
    file(SHA256 ${SITE}/${file} sum)
    string(APPEND contents "${file} ${sum}\n")
endforeach()
string(SHA256 QUENVARO_SITE_HASH "${contents}")
string(SUBSTRING ${QUENVARO_SITE_HASH} 0 16 QUENVARO_SITE_HASH)
set(QUENVARO_SITE_FILES "${listed}")
configure_file(${TEMPLATE} ${SITE}/sw.js @ONLY)
