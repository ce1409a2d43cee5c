// A thin layer over SQLite's statements, for the records code.
#pragma once

#include <sqlite3.h>

#include <string>

namespace records {

// Runs SQL either as a whole string, statement by statement until one fails, or as one prepared
// statement whose values are bound, then stepped, then read by column. Parameters count from 1,
// columns from 0.
inline int exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

class Statement {
  public:
    // A failed prepare is kept and handed back by step, so callers can check step alone.
    Statement(sqlite3* db, const char* sql) { prepared_ = sqlite3_prepare_v2(db, sql, -1, &statement_, nullptr); }
    ~Statement() { sqlite3_finalize(statement_); }
    // One object owns the handle; a copy would finalize it twice.
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& bind(int i, const std::string& text) {
        // SQLITE_TRANSIENT makes SQLite copy the bytes, so a temporary string may be gone before
        // step runs.
        sqlite3_bind_text(statement_, i, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& bind(int i, int value) {
        sqlite3_bind_int(statement_, i, value);
        return *this;
    }
    Statement& bind(int i, sqlite3_int64 value) {
        sqlite3_bind_int64(statement_, i, value);
        return *this;
    }
    Statement& bind(int i, double value) {
        sqlite3_bind_double(statement_, i, value);
        return *this;
    }

    // SQLITE_ROW, SQLITE_DONE or an error code.
    int step() { return prepared_ == SQLITE_OK ? sqlite3_step(statement_) : prepared_; }
    // Bound values stay in place for the next run.
    void reset() { sqlite3_reset(statement_); }

    int integer(int column) const { return sqlite3_column_int(statement_, column); }
    sqlite3_int64 integer64(int column) const { return sqlite3_column_int64(statement_, column); }
    double real(int column) const { return sqlite3_column_double(statement_, column); }
    std::string text(int column) const {
        // NULL reads as an empty string. The text is fetched before its byte count, since the
        // fetch may convert the value and change its length.
        const unsigned char* value = sqlite3_column_text(statement_, column);
        return value ? std::string(reinterpret_cast<const char*>(value),
                                   static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)))
                     : std::string();
    }

  private:
    sqlite3_stmt* statement_ = nullptr;
    int prepared_ = SQLITE_OK;
};

}  // namespace records
