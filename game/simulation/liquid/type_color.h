#pragma once
#include <cstdint>

/// The three liquid colours, numbered like the slots 0 to 2 they fill.
enum class TypeColor : int32_t { Red = 0, Yellow = 1, Blue = 2 };
