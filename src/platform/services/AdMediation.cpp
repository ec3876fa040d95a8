/*
 * Gives banner positions and ad error codes the fixed texts that the mediation service writes to
 * its journal.
 */
#include "platform/services/AdMediation.h"

namespace cab::services {

std::string_view PositionName(BannerPosition position) {
    switch (position) {
        case BannerPosition::TopLeft:
            return "top_left";
        case BannerPosition::TopCenter:
            return "top_center";
        case BannerPosition::TopRight:
            return "top_right";
        case BannerPosition::CenterLeft:
            return "center_left";
        case BannerPosition::Centered:
            return "centered";
        case BannerPosition::CenterRight:
            return "center_right";
        case BannerPosition::BottomLeft:
            return "bottom_left";
        case BannerPosition::BottomCenter:
            return "bottom_center";
        case BannerPosition::BottomRight:
            return "bottom_right";
    }
    // Reached only by a value outside the enumerators, such as a cast integer, since each case
    // above returns. With no default label, a compiler that warns about switches can point out a
    // position added without a name.
    return "centered";
}

std::string_view ErrorName(AdErrorCode code) {
    switch (code) {
        case AdErrorCode::NoFill:
            return "no_fill";
        case AdErrorCode::NotInitialized:
            return "not_initialized";
        case AdErrorCode::InvalidRequest:
            return "invalid_request";
        case AdErrorCode::NotReady:
            return "not_ready";
        case AdErrorCode::AlreadyShowing:
            return "already_showing";
    }
    // The same fallback for codes: a value cast from 9, for instance, reads as invalid_request.
    return "invalid_request";
}

}  // namespace cab::services
