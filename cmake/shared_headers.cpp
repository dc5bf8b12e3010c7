// The one source of a shared-headers group (ld_shared_headers in the top CMakeLists.txt): compiling
// it compiles the group's headers, which the group's programs then reuse.
