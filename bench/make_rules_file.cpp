// Writes a generated rules file of a given number of megabytes, for whole-process measurements.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

#include "bench/generated_rules.h"

int main(int argc, char** argv) {
  const bool eachUnitOnce = argc == 4 && std::string(argv[3]) == "--each-unit-once";
  if (argc != 3 && !eachUnitOnce) {
    std::cerr << "usage: make_rules_file MEGABYTES FILE [--each-unit-once]\n";
    return 2;
  }
  const std::string text = klvr::bench::GenerateRules(std::strtoull(argv[1], nullptr, 10) << 20, eachUnitOnce);
  std::ofstream out(argv[2], std::ios::binary);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  return out ? 0 : 1;
}
