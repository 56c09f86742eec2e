/*
 * Runs the configuration tool on the process's arguments, standard streams and environment. The
 * lookup keeps an unset variable (nullopt) apart from one set to nothing (an empty string),
 * because the tool reports the two differently.
 */
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "config_tool.hpp"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    return steelshift::runConfigTool(args, std::cout, std::cerr,
                                     [](const std::string& name) -> std::optional<std::string> {
                                         const char* value = std::getenv(name.c_str());
                                         if (!value) return std::nullopt;
                                         return std::string(value);
                                     });
}
