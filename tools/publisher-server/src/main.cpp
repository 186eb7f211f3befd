/*
 * Runs a local HTTP server for one named scenario until a signal ends it. main parses the options,
 * fills in folders left empty, checks the scenario name and binds before it prints the address, so
 * the line on stdout carries the port really bound. Exit status 2 means a bad command line, 1 a
 * failed bind, 0 help or a normal stop.
 */
#include "PublisherServer.h"
#include "ServerOptions.h"
#include "publisher/PublisherScenario.h"

#include <algorithm>
#include <atomic>
#include <csignal>
#include <ctime>
#include <exception>
#include <filesystem>
#include <iostream>
#include <pthread.h>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Content folders in order of preference: the source tree this binary was built from, the installed
// share folder, and the share folder next to a relocated binary.
std::string defaultContentDir(const std::string& sub, const std::string& marker) {
    std::vector<fs::path> roots = {PUBLISHER_SERVER_SOURCE_CONTENT_DIR,
                                   PUBLISHER_SERVER_INSTALLED_CONTENT_DIR};
    std::error_code ec;
    // An unreadable link leaves only the two built-in roots.
    const auto self = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        // Two steps up drop the file name and its folder: /opt/q/bin/server gives
        // /opt/q/share/quibbet/content.
        roots.push_back(self.parent_path().parent_path() / "share" / "quibbet" / "content");
    }
    for (const auto& root : roots) {
        // With ec, exists answers false on a file system error instead of throwing, so the search
        // moves on.
        if (fs::exists(root / sub / marker, ec)) {
            return (root / sub).string();
        }
    }
    // With no marker found the first root is returned unchecked, so the result may name a folder
    // that does not exist.
    return (roots.front() / sub).string();
}

std::string joined(const std::vector<std::string>& names) {
    std::string out;
    for (const auto& name : names) {
        out += (out.empty() ? "" : ", ") + name;
    }
    return out;
}

} // namespace

int main(int argc, char** argv) {
    const std::string program = argc > 0 ? fs::path(argv[0]).filename().string() : "publisher-server";
    ServerOptions options;
    if (auto error = options.parse(argc, argv); !error.empty()) {
        std::cerr << program << ": " << error << "\n" << ServerOptions::usage(program);
        return 2;
    }
    if (options.help) {
        std::cout << ServerOptions::usage(program);
        return 0;
    }
    if (options.dataDir.empty()) {
        options.dataDir = defaultContentDir("publisher", "app.json");
    }
    if (options.webDir.empty()) {
        options.webDir = defaultContentDir("web", "news");
    }

    // Needs the final dataDir, so the defaults above come first.
    const auto known = qb::PublisherScenario::available(options.dataDir);
    const bool dataScenario = std::find(known.begin(), known.end(), options.scenario) != known.end();
    if (!dataScenario && !PublisherServer::faultOf(options.scenario)) {
        std::cerr << program << ": unknown scenario: " << options.scenario << "\n"
                  << "scenarios: " << joined(known) << ", refuse, status500, stall, short-body\n"
                  << ServerOptions::usage(program);
        return 2;
    }

    // Signals are taken by one waiting thread; every other thread, httplib's pool included, keeps them
    // blocked, so a stalled handler never swallows SIGTERM.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    // Threads inherit the mask of their creator, so this must precede the server and the waiter.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    // Writing to a connection the peer has closed then fails with an error instead of ending the
    // process.
    std::signal(SIGPIPE, SIG_IGN);

    PublisherServer server(
        {options.scenario, options.dataDir, options.webDir, options.country, options.serverVersion});
    int port = -1;
    try {
        port = server.bind(options.port);
    } catch (const std::exception& e) {
        std::cerr << program << ": " << e.what() << "\n";
        return 1;
    }
    std::cerr << program << ": scenario " << options.scenario << ", data " << options.dataDir << ", web "
              << options.webDir << "\n";
    // endl flushes; a pipe is buffered, and a parent reading it would otherwise wait.
    std::cout << "listening on http://127.0.0.1:" << port << std::endl;

    std::atomic<bool> done{false};
    std::thread waiter([&] {
        const timespec tick{0, 200'000'000};
        while (!done) {
            // Gives -1 when the 200 ms tick runs out, so done is seen and join returns even if
            // run() ended without a signal.
            if (sigtimedwait(&signals, nullptr, &tick) > 0) {
                server.stop();
                return;
            }
        }
    });
    server.run();
    done = true;
    waiter.join();
    std::cerr << program << ": stopped\n";
    return 0;
}
