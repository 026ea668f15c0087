// SQLite, with texts going in and coming out. This is the one place where texts are converted:
// each byte is stored as the UTF-8 form of the character with its code, and comes back as that
// byte.
#pragma once

#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

namespace ostrel {

class DatabaseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// One column of a result row.
struct DbValue {
    enum class Kind { Null, Integer, Text, Other };

    Kind kind = Kind::Null;
    std::string content;  ///< a text, or an integer's decimal digits

    /// Absent for NULL. Throws InternalError for a floating number or a blob.
    std::optional<std::string> text() const;
};

using DbRow = std::vector<DbValue>;

/// Bound to the placeholders in order: absent as NULL, present as text.
using DbParams = std::vector<std::optional<std::string_view>>;

/// An open database, for one thread at a time. While another connection holds the file, a
/// statement waits a few seconds for it before it fails.
class Database {
public:
    enum class IfMissing { Create, Fail };

    explicit Database(const std::string& path, IfMissing ifMissing = IfMissing::Create);

    /// Runs one statement to its end. Throws DatabaseError and prints nothing.
    std::vector<DbRow> run(std::string_view sql, const DbParams& params = {});

    /// Abandons the open transaction, if there is one.
    void rollBack() noexcept;

private:
    std::unique_ptr<sqlite3, int (*)(sqlite3*)> handle_;
};

/// Database::run, with a failure reported on the console before it is passed on.
std::vector<DbRow> dbQuery(Database& db, std::string_view sql, const DbParams& params = {});
void dbExec(Database& db, std::string_view sql, const DbParams& params = {});

/// That report, for a statement whose parameters could not be produced.
void reportDbFailure(const std::exception& failure, std::string_view sql);

}  // namespace ostrel
