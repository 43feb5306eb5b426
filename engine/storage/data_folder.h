#pragma once

namespace engine::storage {

/// The app's private data folder (stub).
class DataFolder {
public:
};

}  // namespace engine::storage
