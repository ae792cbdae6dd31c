// korvane-cli: the headless runner.
#include <cstdio>

int main(int argc, char** argv) {
  (void)argc;
  (void)argv;
  std::fprintf(stderr, "korvane-cli: not built yet\n");
  return 2;
}
