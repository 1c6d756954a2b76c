// Runs the engine on one network with a chosen solver path, for timing:
//   kamir_bench_run {dense|sparse|auto} CONTROL REPORT [COORDS]
// Exit code: the engine's status.
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include "run/driver.h"

int main(int argc, char** argv)
{
    if (argc < 4 || argc > 5) {
        std::fprintf(stderr, "usage: kamir_bench_run {dense|sparse|auto} CONTROL REPORT [COORDS]\n");
        return 64;
    }
    kamir::RunOptions opt;
    if (std::strcmp(argv[1], "dense") == 0) opt.solver = kamir::SolverPath::dense;
    else if (std::strcmp(argv[1], "sparse") == 0) opt.solver = kamir::SolverPath::sparse;
    std::string text = std::string(argv[2]) + "," + argv[3] + "," + (argc == 5 ? argv[4] : "") + ",";
    text.resize(806, ' ');
    kamir::Console con{std::cin, std::cout};
    const kamir::RunOutcome out = kamir::run_computation(text.c_str(), con, opt);
    if (out.status != 0) std::fprintf(stderr, "%s\n", out.message.c_str());
    return out.status;
}
