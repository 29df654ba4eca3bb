// The only door to the writing-record database "user_record.db3" in the writable
// folder: one record per tracing exercise (t_record) and one font entry per traced
// digit (t_font). A scene opens the store for one batch of statements and closes it
// right after; nothing keeps a connection between batches.
#pragma once
#include <map>
#include <string>
#include <vector>

struct sqlite3;

// Decimal text of a signed integer, as a stream writes it ("-1", "0", "42").
std::string changeIntToString(int value);

class SqliteManager {
public:
    using Row = std::map<std::string, std::string>;

    SqliteManager();
    // Closes a connection that a caller left open, so a forgotten close cannot leak it.
    ~SqliteManager();
    SqliteManager(const SqliteManager&) = delete;
    SqliteManager& operator=(const SqliteManager&) = delete;

    // Opens (creating when absent) the database of the writable folder. A file that is
    // not a database, or a folder in its place, fails here, so callers skip the batch.
    bool openOrCreateSqliteDatebase();
    bool createTable_record();  // false when the table exists; callers ignore that
    bool createTable_font();
    bool insertRecord(std::string recordName);
    // Id of the row most recently inserted on this connection, or -1.
    int getRecordLastId();
    // Rows in statement order; rows gathered before an error are kept.
    std::vector<Row> searchData(std::string sql);
    bool insertFont(int recordId, int fontIndex, std::string filePath);
    // Removes the record's font entries, then the record; true only when both succeed.
    bool delete_Record(int recordId);
    int closeDataBase();

    static int searchDataCallback1(void* rows, int columns, char** values, char** names);

    int getLastResultCode() const { return resultCode; }
    bool isOpen() const { return db != nullptr; }
    static std::string databasePath();

private:
    // Runs one statement whose only text value is bound as a parameter, so quotes in
    // names and paths are stored as they are and never change the statement.
    bool execWithText(const std::string& sql, const std::string& value);

    sqlite3* db = nullptr;
    int resultCode = 0;
    char** lastIdTable = nullptr;
};
