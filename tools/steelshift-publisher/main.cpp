// steelshift-publisher: serves the publisher's site (ad configuration, cross-promotion pictures) on
// 127.0.0.1, and paints the sibling apps' pictures for it (docs/publisher.md).

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "publisher.hpp"

namespace {

constexpr const char* kUsage =
    "usage: steelshift-publisher serve --root DIR [--port N] [--parent PID]\n"
    "       steelshift-publisher paint DIR PACKAGE...\n"
    "serve   serves DIR on 127.0.0.1 (port N, or a free one with 0, the default) until stopped (Ctrl+C,\n"
    "        SIGTERM) or until process PID has ended; the first line it prints is the address it serves at\n"
    "paint   writes the three pictures of each PACKAGE (N.png, N.1.png, N.2.png) into DIR\n";

// Shared between the signal handler and the loop in serve. volatile sig_atomic_t is a type the
// standard lets a handler write; cleanup is left to the loop, since little else may be done inside
// a handler.
volatile sig_atomic_t stopRequested = 0;

void onSignal(int) {
    stopRequested = 1;
}

int serve(const std::vector<std::string>& args) {
    std::string root;
    int port = 0;
    long parent = 0;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // A last option without its value fails all three tests and ends in the error branch,
        // hence "unknown or incomplete".
        const bool hasValue = i + 1 < args.size();
        if (args[i] == "--root" && hasValue) {
            root = args[++i];
        } else if (args[i] == "--port" && hasValue) {
            port = std::atoi(args[++i].c_str());
        } else if (args[i] == "--parent" && hasValue) {
            parent = std::atol(args[++i].c_str());
        } else {
            std::fprintf(stderr, "steelshift-publisher: unknown or incomplete argument '%s'\n%s",
                         args[i].c_str(), kUsage);
            return 2;
        }
    }
    if (root.empty() || port < 0 || port > 65535) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    // Installed before the server starts, so a signal during start-up is not lost: the flag is
    // already set when the loop first tests it.
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    try {
        steelshift::publisher::Server server(root, port);
        std::printf("%s\n", server.origin().c_str());
        // Output to a pipe is buffered; without the flush a program waiting for the address would
        // not see it while the server runs.
        std::fflush(stdout);
        // The flag is looked at about five times a second. Leaving the block destroys the server,
        // which ends its thread before the function returns.
        while (!stopRequested) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            // Left behind by a player whose game was killed: go too.
            if (parent > 0 && ::kill(static_cast<pid_t>(parent), 0) != 0) break;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "steelshift-publisher: %s\n", e.what());
        return 1;
    }
    return 0;
}

int paint(const std::vector<std::string>& args) {
    if (args.size() < 2) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    // args[0] is the folder, so packages start at 1. The first failure ends the run; pictures
    // written before it stay.
    for (std::size_t i = 1; i < args.size(); ++i) {
        std::string error;
        if (!steelshift::publisher::writePictures(args[0], args[i], &error)) {
            std::fprintf(stderr, "steelshift-publisher: %s\n", error.c_str());
            return 1;
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty() || args[0] == "--help" || args[0] == "-h") {
        // Asked-for help goes to stdout with code 0; a missing command is an error, with the same
        // text on stderr and code 2.
        std::fputs(kUsage, args.empty() ? stderr : stdout);
        return args.empty() ? 2 : 0;
    }
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    if (args[0] == "serve") return serve(rest);
    if (args[0] == "paint") return paint(rest);
    std::fprintf(stderr, "steelshift-publisher: unknown command '%s'\n%s", args[0].c_str(), kUsage);
    return 2;
}
