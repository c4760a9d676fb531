// elvane_family_server: the local family server as a program, for demos and manual tests.
//
//   elvane_family_server --root tools/family_server/sample [--port 8765] [--https --cert-out cert.pem]
//                        [--status N] [--delay MS] [--dribble MS] [--fault truncate|non-utf8]
//                        [--only PATH] [--quiet]
//
// The answer flags apply to every request, or with --only to one path. Stops on Ctrl+C.

#include "family_server.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>

namespace {

// Set in the signal handler and polled by main, hence atomic.
std::atomic<bool> s_stop { false };

// Only sets the flag: locking a mutex or joining a thread, as FamilyServer::stop does, is not
// allowed inside a signal handler.
void onSignal(int)
{
    s_stop = true;
}

// Returns the exit code, so callers can print and leave in one statement. 2 means a wrong command
// line, while a server that cannot start ends with 1.
int usage(const char* problem)
{
    std::cerr << "elvane_family_server: " << problem << "\n"
              << "usage: elvane_family_server --root DIR [--port N] [--https --cert-out FILE] [--status N]\n"
              << "       [--delay MS] [--dribble MS] [--fault truncate|non-utf8] [--only PATH] [--quiet]\n";
    return 2;
}

} // namespace

int main(int argc, char* argv[])
{
    using elvane::tools::Answer;
    using elvane::tools::BodyFault;

    elvane::tools::FamilyServer::Options options;
    Answer answer;
    // Tells whether an answer flag was given. If none was, no answer is installed and the folder's
    // replies go out unaltered, even when --only names a path.
    bool changed = false;
    bool quiet = false;
    int port = 8765;
    std::string only;
    std::string certOut;
    // Also catches what std::stoi throws for text that is no number or is out of range, so those
    // end in the usage text too.
    try {
        for (int i = 1; i < argc; ++i) {
            const std::string arg = argv[i];
            // Moves `i` on to the value it returns, so the loop does not read that value as an
            // option. For "--port 9000", `i` goes from 1 to 2 here and the loop continues at 3.
            const auto value = [&]() -> std::string {
                if (i + 1 >= argc)
                    throw std::invalid_argument(arg + " needs a value");
                return argv[++i];
            };
            if (arg == "--root")
                options.root = value();
            else if (arg == "--port")
                port = std::stoi(value());
            else if (arg == "--https")
                options.https = true;
            else if (arg == "--cert-out")
                certOut = value();
            else if (arg == "--status")
                answer.status = std::stoi(value()), changed = true;
            else if (arg == "--delay")
                answer.delayMs = std::stoi(value()), changed = true;
            else if (arg == "--dribble")
                answer.dribbleMs = std::stoi(value()), changed = true;
            else if (arg == "--fault") {
                // Read once into a variable, because each call of value() consumes another
                // argument.
                const std::string fault = value();
                if (fault != "truncate" && fault != "non-utf8")
                    return usage("--fault is truncate or non-utf8");
                answer.fault = fault == "truncate" ? BodyFault::Truncated : BodyFault::NotUtf8;
                changed = true;
            } else if (arg == "--only")
                only = value();
            else if (arg == "--quiet")
                quiet = true;
            else
                return usage(("unknown option " + arg).c_str());
        }
    } catch (const std::exception& error) {
        return usage(error.what());
    }
    if (options.root.empty())
        return usage("--root is required");

    // Answers and log are set before start, so they already hold for the first request.
    elvane::tools::FamilyServer server(options);
    if (changed) {
        if (only.empty())
            server.setDefaultAnswer(answer);
        else
            server.setAnswer(only, answer);
    }
    if (!quiet) {
        server.setLog([](const elvane::tools::RecordedRequest& request, int status) {
            std::printf("%d %s %s%s%s\n", status, request.method.c_str(), request.path.c_str(),
                request.query.empty() ? "" : "?", request.query.c_str());
            // Output to a pipe or file is buffered in blocks; without the flush a request would
            // show up late.
            std::fflush(stdout);
        });
    }
    if (!server.start(port)) {
        std::cerr << "elvane_family_server: cannot listen on 127.0.0.1:" << port << "\n";
        return 1;
    }
    // The certificate is made during start, so it cannot be written earlier. It is on disk before
    // the line below is printed, so a script that waits for that line can open it. Over HTTP the
    // file is created empty.
    if (!certOut.empty()) {
        std::ofstream(certOut, std::ios::binary) << server.certificatePem();
    }
    std::printf("Family server on %s serving %s\n", server.baseUrl().c_str(), options.root.c_str());
    std::fflush(stdout);

    // Until here a signal ends the program at once by its default action; from now on it leads to
    // an orderly stop.
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    // The flag is looked at five times a second, so stopping begins up to 200 ms after the signal.
    while (!s_stop)
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    server.stop();
    return 0;
}
