#pragma once
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine::render {

class SvgDocument;

/// Every SVG file under a folder, parsed on a thread of its own from the moment the shelf is
/// made, so art first asked for while the window and the scene are being made does not wait
/// for its file. A file the thread has not reached yet is parsed by whoever asks first.
class SvgShelf {
public:
    explicit SvgShelf(const std::string& folder);
    ~SvgShelf();
    SvgShelf(const SvgShelf&) = delete;
    SvgShelf& operator=(const SvgShelf&) = delete;

    /// The document at `path` (null with `error` set when it does not parse), or false when the
    /// shelf has no such file (load it yourself).
    bool Take(const std::string& path, std::shared_ptr<SvgDocument>& doc, std::string& error);

private:
    struct Entry {
        enum class State { Waiting, Parsing, Parsed } state = State::Waiting;
        std::shared_ptr<SvgDocument> doc;
        std::string error;
    };
    void Parse(const std::string& path, Entry& entry);
    void Work();

    std::mutex mutex_;
    std::condition_variable parsed_;
    std::map<std::string, Entry> entries_;
    std::vector<std::string> order_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace engine::render
