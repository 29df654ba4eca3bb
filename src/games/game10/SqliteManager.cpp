/*
 * Keeps the exercise records in one SQLite file and looks after the picture files its rows point
 * to. Opening probes the file first; one that SQLite calls damaged is renamed with its pictures,
 * and a fresh file is opened in its place. Inserts bind their text through one prepared-statement
 * helper, reads gather rows through a callback, and a delete runs inside a transaction. The
 * methods share one connection and the last result code, so a caller opens, creates the tables,
 * runs its batch and closes. Without a connection they return false, -1, 0 or no rows.
 */
#include "common/Children.h"
#include "games/game10/SqliteManager.h"

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <regex>
#include <set>
#include <sstream>

#include "engine/storage/FileUtils.h"

namespace fs = std::filesystem;

std::string changeIntToString(int value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

SqliteManager::SqliteManager() = default;

// Both members can still be set when a caller skipped closeDataBase: the table from the last id
// query and the connection itself.
SqliteManager::~SqliteManager() {
    if (lastIdTable) sqlite3_free_table(lastIdTable);
    if (db) sqlite3_close_v2(db);
}

std::string SqliteManager::databasePath() {
    return Children::currentFolder() + "user_record.db3";
}

// Leaves the reason for a null return in resultCode, which openOrCreateSqliteDatebase reads to
// decide whether the file is damaged.
sqlite3* SqliteManager::openFile() {
    sqlite3* handle = nullptr;
    resultCode = sqlite3_open(databasePath().c_str(), &handle);
    if (resultCode == SQLITE_OK) {
        // SQLite reads the header lazily; touching the schema now turns a corrupt file
        // into a failed open instead of a string of failed statements.
        resultCode = sqlite3_exec(handle, "select count(*) from sqlite_master", nullptr, nullptr, nullptr);
    }
    if (resultCode != SQLITE_OK) {
        // sqlite3_open usually hands out a handle even when it fails, and that handle must be
        // closed too.
        if (handle) sqlite3_close_v2(handle);
        return nullptr;
    }
    return handle;
}

bool SqliteManager::openOrCreateSqliteDatebase() {
    if (db) sqlite3_close_v2(db);
    db = nullptr;
    repaired = false;
    sqlite3* handle = openFile();
    // Only these two codes mean that the content is bad. Any other failure, such as a folder in
    // the file's place, leaves everything where it is and returns false.
    if (!handle && (resultCode == SQLITE_NOTADB || resultCode == SQLITE_CORRUPT) && moveDamagedAside()) {
        repaired = true;
        handle = openFile();
    }
    if (!handle) return false;
    db = handle;
    return true;
}

// The damaged file goes to "user_record.db3.damaged-<time>" and the pictures it may have
// pointed to into a folder of the same name, so nothing of the child's is deleted and the
// fresh database does not see them as pictures without a row.
bool SqliteManager::moveDamagedAside() {
    std::error_code ec;
    const fs::path file = databasePath();
    if (!fs::is_regular_file(file, ec)) return false;
    std::string aside;
    // Looks for a name free for both the file and its picture folder. A second damaged file within
    // the same second gets "-1" appended, the next one "-2".
    for (int n = 0;; ++n) {
        aside = file.string() + ".damaged-" + std::to_string(long(std::time(nullptr)));
        if (n > 0) aside += "-" + std::to_string(n);
        if (!fs::exists(aside, ec) && !fs::exists(aside + ".pictures", ec)) break;
    }
    fs::rename(file, aside, ec);
    if (ec) {
        std::fprintf(stderr, "records: %s is not a database and cannot be moved aside: %s\n", file.c_str(),
                     ec.message().c_str());
        return false;
    }
    // The side files must go along: SQLite could otherwise apply an old journal to the fresh
    // database of the same name. Usually they don't exist, so errors are ignored here.
    for (const char* suffix : {"-journal", "-wal", "-shm"}) fs::rename(file.string() + suffix, aside + suffix, ec);
    int pictures = 0;
    for (const auto& entry : fs::directory_iterator(file.parent_path(), ec)) {
        if (!isOwnImageFile(entry.path().string())) continue;
        // The folder is made at the first picture, so a repair without pictures leaves no empty
        // folder behind.
        if (pictures++ == 0) fs::create_directory(aside + ".pictures", ec);
        fs::rename(entry.path(), fs::path(aside + ".pictures") / entry.path().filename(), ec);
    }
    std::fprintf(stderr, "records: %s was not a database; kept as %s with %d pictures, starting afresh\n",
                 file.c_str(), aside.c_str(), pictures);
    return true;
}

bool SqliteManager::isOwnImageFile(const std::string& path) {
    // The whole name must match: "image_-4_9.png" passes, while "image_5_1.png.part" and
    // "image_a_1.png" do not.
    static const std::regex pattern("image_-?[0-9]+_[0-9]+\\.png");
    if (path.empty()) return false;
    std::error_code ec;
    fs::path file(path);
    if (!file.is_absolute()) return false;
    if (!std::regex_match(file.filename().string(), pattern)) return false;
    // Compare real folders, so "..", doubled separators or a linked folder cannot lead
    // outside the writable folder.
    fs::path folder = fs::weakly_canonical(file.parent_path(), ec);
    if (ec) return false;
    std::string writablePath = Children::currentFolder();
    while (writablePath.size() > 1 && writablePath.back() == '/') writablePath.pop_back();
    fs::path writable = fs::weakly_canonical(fs::path(writablePath), ec);
    if (ec || folder != writable) return false;
    // symlink_status looks at the entry itself, so a link named like a picture is refused even
    // when it leads to a regular file.
    return fs::is_regular_file(fs::symlink_status(file, ec)) && !ec;
}

bool SqliteManager::createTable_record() {
    if (!db) return false;
    // autoincrement keeps the id of a deleted record from being given out again.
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

// The statement must hold exactly one "?", which takes the value. The error of a failed bind or
// step stays in resultCode, because the result of sqlite3_finalize is not stored.
bool SqliteManager::execWithText(const std::string& sql, const std::string& value) {
    if (!db) return false;
    sqlite3_stmt* stmt = nullptr;
    resultCode = sqlite3_prepare_v2(db, sql.c_str(), int(sql.size()), &stmt, nullptr);
    if (resultCode != SQLITE_OK) return false;
    resultCode = sqlite3_bind_text(stmt, 1, value.data(), int(value.size()), SQLITE_TRANSIENT);
    if (resultCode == SQLITE_OK) {
        resultCode = sqlite3_step(stmt);
        // A finished insert reports SQLITE_DONE; it is mapped to SQLITE_OK so that success has a
        // single value.
        if (resultCode == SQLITE_DONE) resultCode = SQLITE_OK;
    }
    sqlite3_finalize(stmt);
    return resultCode == SQLITE_OK;
}

bool SqliteManager::insertRecord(std::string recordName) {
    return execWithText("insert into t_record values(NULL,?)", recordName);
}

// Call it straight after insertRecord: insertFont on the same connection moves the last id on to
// the font row.
int SqliteManager::getRecordLastId() {
    if (lastIdTable) {
        sqlite3_free_table(lastIdTable);
        lastIdTable = nullptr;
    }
    if (!db) return -1;
    int rows = 0, columns = 0;
    // One row holding the connection's last insert; 0 means nothing was inserted here.
    resultCode = sqlite3_get_table(db, "select last_insert_rowid()", &lastIdTable, &rows, &columns, nullptr);
    if (resultCode != SQLITE_OK || rows < 1 || columns < 1 || !lastIdTable[columns]) return -1;
    // sqlite3_get_table puts the column names before the values. With one column, index 0 is the
    // heading and index 1, that is lastIdTable[columns], the id.
    int id = std::atoi(lastIdTable[columns]);
    return id > 0 ? id : -1;
}

// SQLite calls this once per result row. A NULL value is stored as empty text, and returning 0
// lets the query go on; another value would abort it.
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

// The outcome is not written to resultCode, which still describes an earlier call.
std::vector<SqliteManager::Row> SqliteManager::searchData(std::string sql) {
    std::vector<Row> rows;
    if (!db) return rows;
    sqlite3_exec(db, sql.c_str(), &SqliteManager::searchDataCallback1, &rows, nullptr);
    return rows;
}

// The numbers are written into the statement and only the path is bound: record 3, digit 2 gives
// "insert into t_font values(NULL,3,2,?)".
bool SqliteManager::insertFont(int recordId, int fontIndex, std::string filePath) {
    std::string sql = "insert into t_font values(NULL";
    sql += ",";
    sql += changeIntToString(recordId);
    sql += ",";
    sql += changeIntToString(fontIndex);
    sql += ",?)";
    return execWithText(sql, filePath);
}

bool SqliteManager::exec(const char* sql) {
    if (!db) return false;
    resultCode = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    return resultCode == SQLITE_OK;
}

bool SqliteManager::delete_Record(int recordId) {
    // "begin immediate" takes the write lock at once, so a busy database fails here, before a row
    // is touched.
    if (!db || !exec("begin immediate")) return false;
    const std::string id = changeIntToString(recordId);
    // The chain stops at the first failure. A failed commit also ends in the rollback below, so no
    // transaction stays open on the connection.
    bool ok = exec(("delete from t_font where record_id=" + id).c_str()) &&
              exec(("delete from t_record where id=" + id).c_str()) && exec("commit");
    if (!ok) {
        const int failed = resultCode;
        sqlite3_exec(db, "rollback", nullptr, nullptr, nullptr);
        resultCode = failed;
    }
    return ok;
}

std::vector<SqliteManager::Row> SqliteManager::records() { return searchData("select * from t_record order by id desc"); }

std::vector<SqliteManager::Row> SqliteManager::entriesOfRecord(int recordId) {
    return searchData("select * from t_font where record_id =" + changeIntToString(recordId) + " order by id asc");
}

int SqliteManager::removeUnreferencedPictures() {
    if (!db) return 0;
    sqlite3_stmt* stmt = nullptr;
    // Fails when t_font does not exist, and then no picture is removed.
    if (sqlite3_prepare_v2(db, "select file_path from t_font", -1, &stmt, nullptr) != SQLITE_OK) return 0;
    // Paths are compared in canonical form on both sides, so two spellings of one file count as
    // the same picture.
    std::set<fs::path> used;
    std::error_code ec;
    while ((resultCode = sqlite3_step(stmt)) == SQLITE_ROW)
        if (auto* text = sqlite3_column_text(stmt, 0))
            used.insert(fs::weakly_canonical(reinterpret_cast<const char*>(text), ec));
    sqlite3_finalize(stmt);
    // A read cut short must not make the pictures after it look unused.
    if (resultCode != SQLITE_DONE) return 0;
    resultCode = SQLITE_OK;
    // A picture cut short by a kill keeps its temporary name; it is never complete.
    static const std::regex partial("image_-?[0-9]+_[0-9]+\\.png\\.part");
    int removed = 0;
    for (const auto& entry : fs::directory_iterator(Children::currentFolder(), ec)) {
        if (!fs::is_regular_file(entry.symlink_status(ec))) continue;
        const std::string name = entry.path().filename().string();
        const bool unused = isOwnImageFile(entry.path().string()) && !used.count(fs::weakly_canonical(entry.path(), ec));
        // A ".part" file goes without a look at the used set, since its name never passes
        // isOwnImageFile.
        if ((unused || std::regex_match(name, partial)) && fs::remove(entry.path(), ec)) ++removed;
    }
    return removed;
}

// With no open connection this returns SQLITE_OK, as closing a null handle does nothing. Clearing
// db makes later calls fail early until the next open.
int SqliteManager::closeDataBase() {
    if (lastIdTable) {
        sqlite3_free_table(lastIdTable);
        lastIdTable = nullptr;
    }
    int rc = sqlite3_close_v2(db);
    db = nullptr;
    return rc;
}
