// The empty program each library is linked into whole, so that a symbol it uses from a library it
// does not declare stops the build (see ld_check_links in the top CMakeLists.txt).
int main() { return 0; }
