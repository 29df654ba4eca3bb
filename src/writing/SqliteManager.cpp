/*
 * Keeps one SQLite connection for storing, reading and deleting tracing records and their font
 * entries. A caller opens it, creates the tables if needed, then runs its statements; without a
 * connection they fail or return nothing. Inserts share one path that binds their text, while
 * numbers are written straight into the SQL. The statements that report success also leave their
 * SQLite code in resultCode.
 */
#include "writing/SqliteManager.h"

#include <sqlite3.h>

#include <cstdlib>
#include <sstream>

#include "engine/storage/FileUtils.h"

std::string changeIntToString(int value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

SqliteManager::SqliteManager() = default;

SqliteManager::~SqliteManager() {
    if (lastIdTable) sqlite3_free_table(lastIdTable);
    if (db) sqlite3_close_v2(db);
}

std::string SqliteManager::databasePath() {
    return eng::FileUtils::getInstance()->getWritablePath() + "user_record.db3";
}

bool SqliteManager::openOrCreateSqliteDatebase() {
    // Opening again drops the earlier connection first, so its last insert id is lost with it.
    if (db) sqlite3_close_v2(db);
    db = nullptr;
    sqlite3* handle = nullptr;
    resultCode = sqlite3_open(databasePath().c_str(), &handle);
    if (resultCode == SQLITE_OK) {
        // SQLite reads the header lazily; touching the schema now turns a corrupt file
        // into a failed open instead of a string of failed statements.
        resultCode = sqlite3_exec(handle, "select count(*) from sqlite_master", nullptr, nullptr, nullptr);
    }
    // SQLite usually hands back a handle even when opening fails, so it has to be closed here too;
    // db stays null.
    if (resultCode != SQLITE_OK) {
        if (handle) sqlite3_close_v2(handle);
        return false;
    }
    db = handle;
    return true;
}

bool SqliteManager::createTable_record() {
    if (!db) return false;
    resultCode = sqlite3_exec(db, "create table t_record(id integer primary key autoincrement,record_name text)",
                              nullptr, nullptr, nullptr);
    return resultCode == SQLITE_OK;
}

bool SqliteManager::createTable_font() {
    if (!db) return false;
    resultCode = sqlite3_exec(
        db, "create table t_font(id integer primary key autoincrement,record_id integer,font_index integer,file_path text)",
        nullptr, nullptr, nullptr);
    return resultCode == SQLITE_OK;
}

bool SqliteManager::execWithText(const std::string& sql, const std::string& value) {
    if (!db) return false;
    sqlite3_stmt* stmt = nullptr;
    resultCode = sqlite3_prepare_v2(db, sql.c_str(), int(sql.size()), &stmt, nullptr);
    if (resultCode != SQLITE_OK) return false;
    resultCode = sqlite3_bind_text(stmt, 1, value.data(), int(value.size()), SQLITE_TRANSIENT);
    if (resultCode == SQLITE_OK) {
        resultCode = sqlite3_step(stmt);
        // A finished insert steps to SQLITE_DONE, not SQLITE_OK, so it is mapped to the one
        // success value tested below.
        if (resultCode == SQLITE_DONE) resultCode = SQLITE_OK;
    }
    // Finalize must run on failure too; its return value is dropped so that resultCode keeps the
    // bind or step error.
    sqlite3_finalize(stmt);
    return resultCode == SQLITE_OK;
}

bool SqliteManager::insertRecord(std::string recordName) {
    return execWithText("insert into t_record values(NULL,?)", recordName);
}

// The id covers inserts into either table, so a record's id must be fetched after insertRecord and
// before the first insertFont.
int SqliteManager::getRecordLastId() {
    if (lastIdTable) {
        sqlite3_free_table(lastIdTable);
        lastIdTable = nullptr;
    }
    if (!db) return -1;
    int rows = 0, columns = 0;
    // One row holding the connection's last insert; 0 means nothing was inserted here.
    resultCode = sqlite3_get_table(db, "select last_insert_rowid()", &lastIdTable, &rows, &columns, nullptr);
    // The result is a flat array with the column names first: with one column, [0] is the heading
    // and [1] the id.
    if (resultCode != SQLITE_OK || rows < 1 || columns < 1 || !lastIdTable[columns]) return -1;
    int id = std::atoi(lastIdTable[columns]);
    return id > 0 ? id : -1;
}

// Called by sqlite3_exec once per row; returning 0 lets it go on to the next. A NULL value becomes
// an empty string, so readers cannot tell the two apart.
int SqliteManager::searchDataCallback1(void* rows, int columns, char** values, char** names) {
    auto* out = static_cast<std::vector<Row>*>(rows);
    Row row;
    for (int i = 0; i < columns; ++i) {
        // emplace keeps the first value when a column name repeats.
        row.emplace(names[i] ? names[i] : "", values[i] ? values[i] : "");
    }
    out->push_back(std::move(row));
    return 0;
}

std::vector<SqliteManager::Row> SqliteManager::searchData(std::string sql) {
    std::vector<Row> rows;
    if (!db) return rows;
    sqlite3_exec(db, sql.c_str(), &SqliteManager::searchDataCallback1, &rows, nullptr);
    return rows;
}

bool SqliteManager::insertFont(int recordId, int fontIndex, std::string filePath) {
    // NULL for the id lets SQLite assign the next one.
    std::string sql = "insert into t_font values(NULL";
    sql += ",";
    sql += changeIntToString(recordId);
    sql += ",";
    sql += changeIntToString(fontIndex);
    sql += ",?)";
    return execWithText(sql, filePath);
}

bool SqliteManager::delete_Record(int recordId) {
    if (!db) return false;
    // Font entries go first: if this fails, the record is still there and the delete can be tried
    // again.
    std::string fonts = "delete from t_font where record_id=" + changeIntToString(recordId);
    resultCode = sqlite3_exec(db, fonts.c_str(), nullptr, nullptr, nullptr);
    if (resultCode != SQLITE_OK) return false;
    std::string record = "delete from t_record where id=" + changeIntToString(recordId);
    resultCode = sqlite3_exec(db, record.c_str(), nullptr, nullptr, nullptr);
    return resultCode == SQLITE_OK;
}

int SqliteManager::closeDataBase() {
    if (lastIdTable) {
        sqlite3_free_table(lastIdTable);
        lastIdTable = nullptr;
    }
    // SQLite treats closing a null connection as a harmless no-op, so a second close returns
    // SQLITE_OK.
    int rc = sqlite3_close_v2(db);
    db = nullptr;
    return rc;
}
