#pragma once

#include <filesystem>
#include <mutex>
#include <string>

namespace httplib {
struct Request;
}

namespace elvane::tools {

struct Reply {
    int status = 404;
    std::string body = R"({"error":"not found"})";
    std::string contentType = "application/json; charset=utf-8";
};

// What the folder of sample files answers, endpoint by endpoint (listed at FamilyServer).
// Thread-safe: the server asks from several threads at once.
class SampleRoutes {
public:
    // `baseUrl` replaces "{{base}}" in the JSON files, so that absolute addresses in the
    // samples (update archives) point at this server whatever its port.
    SampleRoutes(std::filesystem::path root, std::string baseUrl);

    Reply answer(const httplib::Request& request);

private:
    Reply fromFile(const std::filesystem::path& path) const;
    Reply placements(const httplib::Request& request) const;
    Reply ask(const httplib::Request& request) const;
    Reply ticket(const httplib::Request& request);

    std::filesystem::path _root;
    std::string _baseUrl;
    std::mutex _mutex;
    int _nextTicket = 1000;
};

} // namespace elvane::tools
