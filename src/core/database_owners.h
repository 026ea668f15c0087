#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "base/cell.h"
#include "base/database.h"

namespace ostrel {

/// Work for a database's owner. If it fails, the failure is printed, no transaction stays open,
/// and later actions run.
struct DbAction {
    enum class Commit {
        /// It only writes, and may share a commit with its neighbours. If that commit fails it is
        /// run again by itself, so no action's failure costs another.
        Shared,
        /// It runs exactly once, outside any transaction.
        Own,
    };

    std::function<void(Database&)> run;
    Commit commit = Commit::Shared;
};

/// The databases of one directory. Each file has one owner for the whole server, which runs its
/// actions one at a time in the order they were queued. Any thread may call.
class DatabaseOwners {
public:
    /// `role` names these databases on the console; `schema`, if not empty, is run on opening one.
    DatabaseOwners(std::string_view directoryKind, std::string_view role, std::string_view schema);
    /// Waits for what was queued.
    ~DatabaseOwners();

    /// Returns once the action is queued. If the file cannot be opened it throws and queues
    /// nothing, and the next action for the file tries again.
    void queue(const std::string& fileName, DbAction action);

    /// Runs `use` on this thread with the file at rest: what was queued is written, a journal left
    /// by a crash is rolled back, and the database is closed. `use` may copy or remove the file;
    /// actions queued meanwhile wait, and then open whatever has the name.
    void withFileAtRest(const std::string& fileName, const std::function<void()>& use);

    /// Waits until the actions queued so far have run.
    void flush();

private:
    class Owner;
    Owner& ownerOf(const std::string& fileName);

    std::string directoryKind_;
    std::string role_;
    std::string schema_;
    Cell<std::map<std::string, std::unique_ptr<Owner>>> owners_;
};

/// The server's databases.
struct Databases {
    Databases();

    DatabaseOwners logs;
    DatabaseOwners states;
};

}  // namespace ostrel
