// Writes a generated rules file of a given number of megabytes, for whole-process measurements.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

#include "bench/generated_rules.h"

int main(int argc, char** argv) {
  using klvr::bench::TRulesShape;
  // Without a third argument the option stays empty, which selects Dense.
  const std::string option = argc == 4 ? argv[3] : "";
  const TRulesShape shape = option == "--each-unit-once" ? TRulesShape::EachUnitOnce
                            : option == "--short-lines"  ? TRulesShape::ShortLines
                                                         : TRulesShape::Dense;
  // No option names Dense, so Dense with three arguments means an unknown option, and the usage is
  // shown.
  if ((argc != 3 && argc != 4) || (argc == 4 && shape == TRulesShape::Dense)) {
    std::cerr << "usage: make_rules_file MEGABYTES FILE [--each-unit-once | --short-lines]\n";
    return 2;
  }
  // The shift turns megabytes into bytes: 3 becomes 3145728. Text that starts with no number
  // counts as 0.
  const std::string text = klvr::bench::GenerateRules(std::strtoull(argv[1], nullptr, 10) << 20, shape);
  std::ofstream out(argv[2], std::ios::binary);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  return out ? 0 : 1;
}
