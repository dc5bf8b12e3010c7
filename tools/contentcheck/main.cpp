// contentcheck: checks a content folder's integrity and prints one line per fault.
//   contentcheck [--full-set] <content dir>     exit status 0 when all is well, 1 otherwise
#include <cstdio>
#include <cstring>

#include "tools/contentcheck/check.h"

int main(int argc, char** argv) {
  ld::contentcheck::Options opt;
  const char* dir = nullptr;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--full-set") == 0) opt.fullSet = true;
    else dir = argv[i];
  }
  if (!dir) {
    std::fprintf(stderr, "usage: contentcheck [--full-set] <content dir>\n");
    return 2;
  }
  auto faults = ld::contentcheck::CheckContent(dir, opt);
  for (auto& f : faults) std::printf("contentcheck: %s\n", f.c_str());
  std::printf("contentcheck: %zu fault(s) in %s\n", faults.size(), dir);
  return faults.empty() ? 0 : 1;
}
