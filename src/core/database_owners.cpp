#include "core/database_owners.h"

#include <algorithm>
#include <atomic>
#include <optional>
#include <span>

#include "base/batch_queue.h"
#include "base/console.h"
#include "base/os.h"
#include "core/page_load_log.h"
#include "core/settings.h"

namespace ostrel {
namespace {

// A batch this long has stood in memory while the disk was slow: after the rows of a page or two,
// it is a backlog of several megabytes, which the allocator would keep once it is written.
constexpr size_t kBacklog = 100;

}  // namespace

class DatabaseOwners::Owner {
public:
    Owner(const DatabaseOwners& family, std::string fileName)
        : family_(family), fileName_(std::move(fileName)) {}

    void queue(DbAction action) {
        // Opened here, so that it is the caller who learns of a file that cannot be opened.
        if (!isOpen_) actions_.call([this] { open(); });
        actions_.push(std::move(action));
    }

    void withFileAtRest(const std::function<void()>& use) {
        actions_.call([&] {
            isOpen_ = false;
            db_.reset();
            rollBackJournal();
            use();
        });
    }

    void flush() { actions_.flush(); }

private:
    Database& open() {
        if (!db_) {
            printLine("opening {} db: {}", family_.role_, fileName_);
            Database db = openDatabase(family_.directoryKind_, fileName_);
            if (!family_.schema_.empty()) dbExec(db, family_.schema_);
            db_ = std::move(db);
            isOpen_ = true;
        }
        return *db_;
    }

    // SQLite does this at the first read.
    void rollBackJournal() const {
        const std::string path = getPath(family_.directoryKind_, fileName_);
        if (!fileExists(path) || !fileExists(path + "-journal")) return;
        Database(path, Database::IfMissing::Fail).run("PRAGMA schema_version;");
    }

    void runAll(std::span<DbAction> actions) {
        while (!actions.empty()) {
            const auto own = std::ranges::find(actions, DbAction::Commit::Own, &DbAction::commit);
            const auto group = actions.first(std::max<size_t>(own - actions.begin(), 1));
            if (group.size() == 1 || !runTogether(group)) {
                for (const DbAction& action : group) runAlone(action);
            }
            actions = actions.subspan(group.size());
        }
    }

    bool runTogether(std::span<const DbAction> group) {
        try {
            Database& db = open();
            db.run("BEGIN IMMEDIATE");
            for (const DbAction& action : group) action.run(db);
            db.run("COMMIT");
            return true;
        } catch (const std::exception&) {
            if (db_) db_->rollBack();
            return false;
        }
    }

    void runAlone(const DbAction& action) {
        try {
            action.run(open());
        } catch (const std::exception& failure) {
            printLine("{}", failure.what());
        }
        if (db_) db_->rollBack();
    }

    const DatabaseOwners& family_;
    const std::string fileName_;
    std::optional<Database> db_;  // touched only in the queue's turn
    std::atomic<bool> isOpen_ = false;
    BatchQueue<DbAction> actions_{[this](std::vector<DbAction>& batch) {
        runAll(batch);
        if (batch.size() >= kBacklog) {
            batch.clear();
            os::releaseFreeMemory();
        }
    }};
};

DatabaseOwners::DatabaseOwners(std::string_view directoryKind, std::string_view role,
                               std::string_view schema)
    : directoryKind_(directoryKind), role_(role), schema_(schema) {}

DatabaseOwners::~DatabaseOwners() = default;

void DatabaseOwners::queue(const std::string& fileName, DbAction action) {
    ownerOf(fileName).queue(std::move(action));
}

void DatabaseOwners::withFileAtRest(const std::string& fileName, const std::function<void()>& use) {
    ownerOf(fileName).withFileAtRest(use);
}

void DatabaseOwners::flush() {
    std::vector<Owner*> all;
    for (const auto owners = owners_.lock(); const auto& entry : *owners) {
        all.push_back(entry.second.get());
    }
    for (Owner* owner : all) owner->flush();
}

DatabaseOwners::Owner& DatabaseOwners::ownerOf(const std::string& fileName) {
    const auto owners = owners_.lock();
    std::unique_ptr<Owner>& owner = (*owners)[fileName];
    if (!owner) owner = std::make_unique<Owner>(*this, fileName);
    return *owner;
}

Databases::Databases()
    : logs(kLogDirectory, "log", kPageLoadsSchema), states(kStateDirectory, "state", "") {}

}  // namespace ostrel
