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
    // not a database is moved aside with the pictures of its rows (kept, never deleted)
    // and a fresh database takes its place, so one damaged file cannot lose every later
    // exercise. A folder in its place, or a file that cannot be moved, still fails here,
    // so callers skip the batch.
    bool openOrCreateSqliteDatebase();
    // True when the last open had to set a damaged file aside.
    bool wasRepaired() const { return repaired; }
    bool createTable_record();  // false when the table exists; callers ignore that
    bool createTable_font();
    bool insertRecord(std::string recordName);
    // Id of the row most recently inserted on this connection, or -1.
    int getRecordLastId();
    // Rows in statement order; rows gathered before an error are kept.
    std::vector<Row> searchData(std::string sql);
    bool insertFont(int recordId, int fontIndex, std::string filePath);
    // Removes the record's font entries and the record in one transaction: true only when
    // both succeed, and a failure part way leaves the record whole.
    bool delete_Record(int recordId);
    // Every record, newest first.
    std::vector<Row> records();
    // The font entries of one record, in the order they were traced.
    std::vector<Row> entriesOfRecord(int recordId);
    // Removes the pictures of this app's name pattern in the writable folder that no font
    // entry refers to (left by a kill between the picture and its row). Only call it on a
    // database that opened normally: against a fresh one every picture would look unused.
    int removeUnreferencedPictures();

    // True only for a picture this app wrote: directly inside the writable folder and
    // named like the tracing scene names its images. A changed database must never make
    // the app delete anything else.
    static bool isOwnImageFile(const std::string& path);
    int closeDataBase();

    static int searchDataCallback1(void* rows, int columns, char** values, char** names);

    int getLastResultCode() const { return resultCode; }
    bool isOpen() const { return db != nullptr; }
    static std::string databasePath();

private:
    // Runs one statement whose only text value is bound as a parameter, so quotes in
    // names and paths are stored as they are and never change the statement.
    bool execWithText(const std::string& sql, const std::string& value);
    bool exec(const char* sql);
    sqlite3* openFile();
    bool moveDamagedAside();

    bool repaired = false;

    sqlite3* db = nullptr;
    int resultCode = 0;
    char** lastIdTable = nullptr;
};
