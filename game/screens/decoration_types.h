#pragma once
#include <cstdint>
#include <string_view>

/// What a shop cell shows.
enum class TypeItemDeco : int32_t { lid = 0, cup = 1 };

/// How a shop list's random button is paid.
enum class TypeRandomLid : int32_t {
    /// Coins, at GameManager::NumberFirstDeco; + 250 after each purchase.
    numberFirstDeco = 0,
    /// Coins, at GameManager::NumberSecondsDeco; + 1500 after each purchase.
    numberSecondsDeco = 1,
    /// One rewarded video.
    Video = 2
};

/// The member's name ("numberFirstDeco", "Video", ...).
const char* TypeRandomLidName(TypeRandomLid type);
/// False for a name that is no member.
bool ParseTypeRandomLid(std::string_view name, TypeRandomLid& out);

/// How much the saved price of a coin type rises with each purchase; 0 for Video.
int32_t PriceStep(TypeRandomLid type);
