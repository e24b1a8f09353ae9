/* fixarium-floor: the least a program must do for the work fixarium-bench compares against,
 * with SQLite alone and no depreciation arithmetic. The ratios of the benchmark are taken
 * against it.
 *
 *   fixarium-floor run FILE DAY    one transaction: read each detail asset's 29 run columns
 *                                  once, write the 8 result columns with one UPDATE, and
 *                                  update or insert its one temporary history line (DAY is
 *                                  the to-date's day number)
 *   fixarium-floor csv FILE SQL    runs one query and prints its rows as sqlite3 -csv does
 */
#include <sqlite3.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* The one connection, opened by main and used by every prepare and by check for its error message. */
static sqlite3 *db;

/* Any result other than OK, ROW or DONE prints the connection's last error and ends the process
   with status 1, so callers never handle a failure themselves; ROW and DONE pass so step results
   can go through it too. */
static void check(int rc)
{
    if (rc != SQLITE_OK && rc != SQLITE_ROW && rc != SQLITE_DONE) {
        fprintf(stderr, "SQLite: %s\n", sqlite3_errmsg(db));
        exit(1);
    }
}

static sqlite3_stmt *prepare(const char *sql)
{
    sqlite3_stmt *s = NULL;
    check(sqlite3_prepare_v2(db, sql, -1, &s, NULL));
    return s;
}

/* Collects the temporary history lines first, then walks the detail assets in the same ascending
   asset order, so both lists can be merged with one forward cursor; all writes happen inside one
   transaction that is committed at the end. */
static int run(int day)
{
    check(sqlite3_exec(db, "BEGIN", NULL, NULL, NULL));
    /* The first temporary history line of each asset, in asset order. */
    sqlite3_int64 *lineAsset = NULL, *lineSeq = NULL;
    size_t lines = 0, capacity = 0;
    /* MIN with GROUP BY keeps one line per asset, and ascending asset order lets the main loop
       advance a single index instead of searching. */
    sqlite3_stmt *s = prepare("SELECT History_Asset_Seq, MIN(History_Seq) FROM tblHistory WHERE History_Temp = 1"
                              " GROUP BY History_Asset_Seq ORDER BY History_Asset_Seq");
    while (sqlite3_step(s) == SQLITE_ROW) {
        if (lines == capacity) {
            /* Capacity starts at 1024 and doubles (1024, 2048, 4096…); both arrays grow together
               so the same index pairs an asset with its line. */
            capacity = capacity ? capacity * 2 : 1024;
            lineAsset = realloc(lineAsset, capacity * sizeof *lineAsset);
            lineSeq = realloc(lineSeq, capacity * sizeof *lineSeq);
            if (!lineAsset || !lineSeq)
                exit(1);
        }
        lineAsset[lines] = sqlite3_column_int64(s, 0);
        lineSeq[lines] = sqlite3_column_int64(s, 1);
        ++lines;
    }
    sqlite3_finalize(s);

    /* The unary + keeps SQLite from using an index on Asset_Asset_Type; ORDER BY Asset_Seq must
       match the line list's order for the merge below. */
    sqlite3_stmt *read = prepare(
        "SELECT a.Asset_Seq, a.Asset_Group_Seq, a.Asset_Date_Acquired, a.Asset_Date_Sold, a.Asset_Sold,"
        " a.Asset_Written_Off, a.Asset_Use_Rate, a.Asset_Book_Depreciation_Method, a.Asset_Book_Depreciation_Calculated,"
        " a.Asset_Book_Depreciation_Rate, a.Asset_Book_Depreciation_Life, a.Asset_Tax_Depreciation_Method,"
        " a.Asset_Tax_Depreciation_Calculated, a.Asset_Tax_Depreciation_Rate, a.Asset_Tax_Depreciation_Life, a.Asset_Cost,"
        " a.Asset_Cost_Limit, a.Asset_SEC, a.Asset_SEC_YTD, a.Asset_Book_OWDV, a.Asset_Pooled, a.Asset_Date_Pooled,"
        " a.Asset_Tax_OWDV, a.Asset_Tax_Actual_OWDV, a.Asset_Tax_Notional_OWDV, a.Asset_Private_Use, a.Asset_Adjustment,"
        " a.Asset_Adjustment_YTD, a.Asset_Description FROM tblAsset a WHERE +a.Asset_Asset_Type = 128 ORDER BY a.Asset_Seq");
    sqlite3_stmt *update = prepare(
        "UPDATE tblAsset SET Asset_YTD_Book = ?, Asset_WDV_Book = ?, Asset_WDV_Book_Date = ?, Asset_YTD_Notional = ?,"
        " Asset_YTD_Actual = ?, Asset_WDV_Notional = ?, Asset_WDV_Actual = ?, Asset_WDV_Tax_Date = ? WHERE Asset_Seq = ?");
    sqlite3_stmt *historyUpdate = prepare(
        "UPDATE tblHistory SET History_Date = ?, History_Description = ?, History_Book = ?, History_Notional = ?,"
        " History_Actual = ?, History_Reduction = ? WHERE History_Seq = ?");
    sqlite3_stmt *historyInsert = prepare(
        "INSERT INTO tblHistory (History_Asset_Seq, History_Transaction_Seq, History_Date, History_Description, History_Book,"
        " History_Notional, History_Actual, History_Reduction, History_Temp, History_Revalue) VALUES (?, 0, ?, ?, ?, ?, ?, ?, 1, 0)");
    const char *text = "Depreciation to 30/06/2016"; /* as long as the real text */
    size_t at = 0;
    while (sqlite3_step(read) == SQLITE_ROW) {
        const sqlite3_int64 seq = sqlite3_column_int64(read, 0);
        /* Column 15 is Asset_Cost; integer division gives every amount column a tenth of it, e.g.
           a cost of 12345 gives 1234. */
        const sqlite3_int64 amount = sqlite3_column_int64(read, 15) / 10;
        /* Parameters 3 and 8 are the two date columns and get the day number; the other six get
           the amount. */
        for (int i = 1; i <= 8; ++i)
            sqlite3_bind_int64(update, i, i == 3 || i == 8 ? day : amount);
        sqlite3_bind_int64(update, 9, seq);
        check(sqlite3_step(update));
        sqlite3_reset(update);
        /* Both sequences ascend, so skipping lines of smaller asset numbers lands on this asset's
           line if it has one; lines of assets that are not type 128 are passed over and never
           written. */
        while (at < lines && lineAsset[at] < seq)
            ++at;
        sqlite3_stmt *history = at < lines && lineAsset[at] == seq ? historyUpdate : historyInsert;
        /* Parameter positions differ: the insert starts with the asset number, then date, text and
           the four negated amounts, while the update ends with the line's History_Seq at position
           7. */
        int p = 1;
        if (history == historyInsert)
            sqlite3_bind_int64(history, p++, seq);
        sqlite3_bind_int64(history, p++, day);
        /* SQLITE_STATIC is valid because text points to a string literal that lives for the whole
           run. */
        sqlite3_bind_text(history, p++, text, -1, SQLITE_STATIC);
        for (int i = 0; i < 4; ++i)
            sqlite3_bind_int64(history, p++, -amount);
        if (history == historyUpdate)
            sqlite3_bind_int64(history, p, lineSeq[at]);
        check(sqlite3_step(history));
        sqlite3_reset(history);
    }
    sqlite3_finalize(read);
    sqlite3_finalize(update);
    sqlite3_finalize(historyUpdate);
    sqlite3_finalize(historyInsert);
    /* No rollback path exists: any failed step has already exited through check before this
       COMMIT. */
    check(sqlite3_exec(db, "COMMIT", NULL, NULL, NULL));
    free(lineAsset);
    free(lineSeq);
    return 0;
}

/* Quotes a field only when it holds a comma, quote, CR or LF, doubling each quote: a"b becomes
   "a""b". */
static void csvField(const char *t)
{
    if (!strpbrk(t, ",\"\r\n")) {
        fputs(t, stdout);
        return;
    }
    putchar('"');
    for (; *t; ++t) {
        if (*t == '"')
            putchar('"');
        putchar(*t);
    }
    putchar('"');
}

/* Prints a header row of column names, then each result row, with commas between fields and CRLF
   after every row. */
static int csv(const char *sql)
{
    sqlite3_stmt *s = prepare(sql);
    const int n = sqlite3_column_count(s);
    for (int i = 0; i < n; ++i) {
        if (i)
            putchar(',');
        csvField(sqlite3_column_name(s, i));
    }
    fputs("\r\n", stdout);
    while (sqlite3_step(s) == SQLITE_ROW) {
        for (int i = 0; i < n; ++i) {
            if (i)
                putchar(',');
            const unsigned char *t = sqlite3_column_text(s, i);
            /* A NULL value gives a null pointer here and prints as an empty field between the
               commas. */
            if (t)
                csvField((const char *)t);
        }
        fputs("\r\n", stdout);
    }
    sqlite3_finalize(s);
    return 0;
}

int main(int argc, char **argv)
{
    /* Both modes take exactly three arguments after the program name; anything else exits with
       status 2. */
    if (argc != 4 || (strcmp(argv[1], "run") != 0 && strcmp(argv[1], "csv") != 0)) {
        fprintf(stderr, "usage: fixarium-floor run FILE DAY | csv FILE SQL\n");
        return 2;
    }
    /* READWRITE without CREATE means FILE must already exist; otherwise check exits with status 1. */
    check(sqlite3_open_v2(argv[2], &db, SQLITE_OPEN_READWRITE, NULL));
    check(sqlite3_exec(db, "PRAGMA synchronous = FULL", NULL, NULL, NULL));
    /* atoi yields 0 for a DAY that is not a number. */
    const int rc = strcmp(argv[1], "run") == 0 ? run(atoi(argv[3])) : csv(argv[3]);
    sqlite3_close(db);
    return rc;
}
