#pragma once
// Every menu command, accelerator and button reaches its handler through
// this one table, by the command's id. An id without a handler is a
// command whose subsystem is not there yet: its menu item is disabled.

#include <functional>
#include <map>
#include <vector>

namespace lp {

class CommandTable {
public:
    using Handler = std::function<void()>;
    void Register(int id, Handler handler) { handlers_[id] = std::move(handler); }
    bool Has(int id) const { return handlers_.count(id) != 0; }
    // The ids with a handler, in ascending order: what the tables of the
    // menu, the keys and the buttons must reach.
    std::vector<int> Ids() const {
        std::vector<int> ids;
        ids.reserve(handlers_.size());
        for (const auto& [id, handler] : handlers_) ids.push_back(id);
        return ids;
    }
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
