/*
 * Runs the progress tool on the process's arguments, streams and default data folder; its result
 * becomes the exit code.
 */
#include <iostream>
#include <string>
#include <vector>

#include "platform/core/paths.hpp"
#include "progress_tool.hpp"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    return steelshift::runProgressTool(args, std::cout, std::cerr, steelshift::Paths::userDataFolder());
}
