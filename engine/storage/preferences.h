#pragma once

namespace engine::storage {

/// The key-value preference store (stub).
class Preferences {
public:
};

}  // namespace engine::storage
