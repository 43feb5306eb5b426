/*
 * Maps the ways a random lid is paid for to their names and back, and to the amount their price
 * rises.
 */
#include "game/screens/decoration_types.h"

namespace {
constexpr int32_t kFirstStep = 250;
constexpr int32_t kSecondsStep = 1500;
}  // namespace

const char* TypeRandomLidName(TypeRandomLid type) {
    switch (type) {
        case TypeRandomLid::numberFirstDeco:
            return "numberFirstDeco";
        case TypeRandomLid::numberSecondsDeco:
            return "numberSecondsDeco";
        case TypeRandomLid::Video:
            return "Video";
    }
    // Reached only by a value outside the enum, such as one cast from a raw integer.
    return "?";
}

bool ParseTypeRandomLid(std::string_view name, TypeRandomLid& out) {
    // Compares against TypeRandomLidName, so both directions share one spelling. A new member must
    // join this list too, or its name won't parse; `out` is untouched on failure.
    for (TypeRandomLid t :
         {TypeRandomLid::numberFirstDeco, TypeRandomLid::numberSecondsDeco, TypeRandomLid::Video})
        if (name == TypeRandomLidName(t)) {
            out = t;
            return true;
        }
    return false;
}

int32_t PriceStep(TypeRandomLid type) {
    switch (type) {
        case TypeRandomLid::numberFirstDeco:
            return kFirstStep;
        case TypeRandomLid::numberSecondsDeco:
            return kSecondsStep;
        case TypeRandomLid::Video:
            return 0;
    }
    return 0;
}
