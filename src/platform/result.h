#pragma once
// What an operation that can fail gives back: success, or failure with the
// text the message box shows (what, where and the system's reason). It
// starts out as a failure, so a path that forgets to say it succeeded is
// never taken for success, and it must be looked at.

#include <string>
#include <utility>

namespace lp {

struct [[nodiscard]] Result {
    bool ok = false;
    std::string error;

    static Result Success() { return {true, {}}; }
    static Result Failure(std::string why) { return {false, std::move(why)}; }
};

}  // namespace lp
