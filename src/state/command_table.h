#pragma once
// Every menu command, accelerator and button reaches its handler through
// this one table, by the command's id. An id without a handler is a
// command whose subsystem is not there yet: its menu item is disabled.

#include <functional>
#include <map>

namespace lp {

class CommandTable {
public:
    using Handler = std::function<void()>;
    void Register(int id, Handler handler) { handlers_[id] = std::move(handler); }
    bool Has(int id) const { return handlers_.count(id) != 0; }
    // Runs the handler of id; false when there is none.
    bool Run(int id) const {
        auto it = handlers_.find(id);
        if (it == handlers_.end()) return false;
        it->second();
        return true;
    }

private:
    std::map<int, Handler> handlers_;
};

}  // namespace lp
