#include "base/database.h"

#include <sqlite3.h>

#include "base/console.h"
#include "base/errors.h"
#include "base/utf8.h"

namespace ostrel {
namespace {

constexpr int kBusyTimeoutMs = 5000;

using Statement = std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)>;

int bind(sqlite3_stmt* statement, int index, std::optional<std::string_view> value) {
    if (!value) return sqlite3_bind_null(statement, index);
    if (isAscii(*value)) {
        // A null pointer would bind NULL.
        const char* bytes = value->empty() ? "" : value->data();
        return sqlite3_bind_text64(statement, index, bytes, value->size(), SQLITE_STATIC,
                                   SQLITE_UTF8);
    }
    const std::string utf8 = bytesToUtf8(*value);
    // NOLINTNEXTLINE(performance-no-int-to-ptr): SQLITE_TRANSIENT is such a cast
    return sqlite3_bind_text64(statement, index, utf8.data(), utf8.size(), SQLITE_TRANSIENT,
                               SQLITE_UTF8);
}

DbValue readColumn(sqlite3_stmt* statement, int index) {
    switch (sqlite3_column_type(statement, index)) {
        case SQLITE_NULL:
            return {DbValue::Kind::Null};
        case SQLITE_INTEGER:
            return {DbValue::Kind::Integer, std::to_string(sqlite3_column_int64(statement, index))};
        case SQLITE_TEXT: {
            const auto* utf8 = reinterpret_cast<const char*>(sqlite3_column_text(statement, index));
            const auto size = static_cast<size_t>(sqlite3_column_bytes(statement, index));
            return {DbValue::Kind::Text, utf8ToBytes({utf8, size})};
        }
        default:
            return {DbValue::Kind::Other};
    }
}

}  // namespace

std::optional<std::string> DbValue::text() const {
    if (kind == Kind::Other) throw InternalError("Unexpected database contents");
    return kind == Kind::Null ? std::nullopt : std::optional(content);
}

Database::Database(const std::string& path, IfMissing ifMissing) : handle_(nullptr, sqlite3_close) {
    const int create = ifMissing == IfMissing::Create ? SQLITE_OPEN_CREATE : 0;
    sqlite3* handle = nullptr;
    const int status = sqlite3_open_v2(
        path.c_str(), &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | create, nullptr);
    handle_.reset(handle);
    if (status != SQLITE_OK) throw DatabaseError(path + ": " + sqlite3_errstr(status));
    sqlite3_busy_timeout(handle, kBusyTimeoutMs);
}

std::vector<DbRow> Database::run(std::string_view sql, const DbParams& params) {
    const auto expect = [this](int wanted, int status) {
        if (status != wanted) throw DatabaseError(sqlite3_errmsg(handle_.get()));
    };

    sqlite3_stmt* prepared = nullptr;
    expect(SQLITE_OK, sqlite3_prepare_v2(handle_.get(), sql.data(), static_cast<int>(sql.size()),
                                         &prepared, nullptr));
    const Statement statement(prepared, sqlite3_finalize);
    int index = 0;
    for (const auto& param : params) expect(SQLITE_OK, bind(prepared, ++index, param));

    std::vector<DbRow> rows;
    int status = SQLITE_OK;
    while ((status = sqlite3_step(prepared)) == SQLITE_ROW) {
        DbRow& row = rows.emplace_back();
        for (int column = 0; column < sqlite3_column_count(prepared); ++column) {
            row.push_back(readColumn(prepared, column));
        }
    }
    expect(SQLITE_DONE, status);
    return rows;
}

void Database::rollBack() noexcept {
    if (!sqlite3_get_autocommit(handle_.get())) {
        sqlite3_exec(handle_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
    }
}

std::vector<DbRow> dbQuery(Database& db, std::string_view sql, const DbParams& params) {
    try {
        return db.run(sql, params);
    } catch (const std::exception& failure) {
        reportDbFailure(failure, sql);
        throw;
    }
}

void dbExec(Database& db, std::string_view sql, const DbParams& params) {
    dbQuery(db, sql, params);
}

void reportDbFailure(const std::exception& failure, std::string_view sql) {
    printLine("db exception: {}\n  for query: {}", failure.what(), sql);
}

}  // namespace ostrel
