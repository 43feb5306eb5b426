/*
 * Parses the SVG files of a folder on a background thread and hands out the shared documents. Work
 * walks the list in order while Take jumps ahead for the file asked for; whichever finds an entry
 * Waiting marks it Parsing under the lock, and so it alone parses that file. Parse then publishes
 * the result and wakes the waiters.
 */
#include "engine/render/svg_shelf.h"

#include <filesystem>

#include "engine/render/svg_document.h"

namespace engine::render {

SvgShelf::SvgShelf(const std::string& folder) {
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        if (it->path().extension() == ".svg") order_.push_back(it->path().string());
    // The entries exist before the thread starts and none is added or removed later, so references
    // to them stay valid without the lock.
    for (const std::string& path : order_) entries_[path];
    thread_ = std::thread([this] { Work(); });
}

SvgShelf::~SvgShelf() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    thread_.join();
}

void SvgShelf::Parse(const std::string& path, Entry& entry) {
    // Outside the lock; the entry is this thread's while Parsing.
    std::string error;
    std::shared_ptr<SvgDocument> doc = SvgDocument::Load(path, &error);
    {
        std::lock_guard lock(mutex_);
        entry.doc = std::move(doc);
        entry.error = std::move(error);
        entry.state = Entry::State::Parsed;
    }
    parsed_.notify_all();
}

void SvgShelf::Work() {
    for (const std::string& path : order_) {
        Entry* entry = nullptr;
        {
            std::lock_guard lock(mutex_);
            if (stopping_) return;
            entry = &entries_.at(path);
            if (entry->state != Entry::State::Waiting) continue;
            entry->state = Entry::State::Parsing;
        }
        Parse(path, *entry);
    }
}

bool SvgShelf::Take(const std::string& path, std::shared_ptr<SvgDocument>& doc,
                    std::string& error) {
    std::unique_lock lock(mutex_);
    auto it = entries_.find(path);
    if (it == entries_.end()) return false;
    Entry& entry = it->second;
    if (entry.state == Entry::State::Waiting) {
        entry.state = Entry::State::Parsing;
        // Parse locks the mutex itself, so it must be free here, which also lets other files be
        // taken meanwhile.
        lock.unlock();
        Parse(path, entry);
        lock.lock();
    }
    parsed_.wait(lock, [&] { return entry.state == Entry::State::Parsed; });
    doc = entry.doc;
    error = entry.error;
    return true;
}

}  // namespace engine::render
