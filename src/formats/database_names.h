#pragma once
// Database names and their files: a database called "My mail" lives in
// MY_MAIL.DB in the program directory, and lp.dbn lists the names of all
// database files, read from their name blocks.

#include <string>
#include <string_view>

namespace lp {

class StringList;
class Ui;

// Trailing blanks removed, the first 8 characters, blanks as "_", ".db",
// all upper case: "My mail" gives MY_MAIL.DB, "Default DB" DEFAULT_.DB.
std::string DatabaseFileName(std::string_view name);
// The same without the final upper-casing (My_mail.db), as the name block
// of a database file made on the fly carries it.
std::string DatabaseFileNameAsTyped(std::string_view name);

// Clears list and Adds every line of lp.dbn (rebuilt first when missing).
void LoadDatabaseNames(const std::string& programDirectory, StringList& list, Ui& ui);
// Writes lp.dbn anew, one line per *.db file of the program directory: the
// text of its 128-byte name block. Without any *.db file lp.dbn is left as
// it is. False after telling the user that lp.dbn could not be written.
bool RebuildDatabaseNames(const std::string& programDirectory, Ui& ui);

}  // namespace lp
