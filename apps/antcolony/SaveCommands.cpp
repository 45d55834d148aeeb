/*
 * Carries out one save command on the data folder and returns the exit code: 0 for success, 1 when
 * a file, document or backup cannot be used or written, 2 when the store does not open. Import and
 * restore check what is coming in before they open the store, because opening it with backups on
 * is what preserves the current save. A refused input therefore changes neither the save nor its
 * backups.
 */
#include "SaveCommands.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>

#include "platform/DataFolder.h"
#include "platform/SaveBackups.h"
#include "platform/SqlitePrefStore.h"
#include "state/SaveGuard.h"
#include "state/SaveTransfer.h"

namespace ac {

namespace {

namespace fs = std::filesystem;

std::string Quoted(const fs::path& p) {
    return "'" + p.string() + "'";
}

SqlitePrefStore::Options WithBackups(const DataFolder& folder) {
    SqlitePrefStore::Options o;
    o.backupFolder = folder.path() / SaveBackups::kFolderName;
    return o;
}

// Null when the store could not be opened. A message is printed whether or not a store came with
// it, so callers need only test the pointer.
std::unique_ptr<SqlitePrefStore> OpenStore(const DataFolder& folder, bool backups) {
    SqlitePrefStore::OpenResult r = SqlitePrefStore::Open(
        folder.prefsFile(), backups ? WithBackups(folder) : SqlitePrefStore::Options{});
    if (!r.message.empty())
        std::fprintf(stderr, "%s\n", r.message.c_str());
    return std::move(r.store);
}

// Writes under a temporary name and renames, so a failed write never leaves half a file.
std::string WriteFile(const fs::path& file, const std::string& text) {
    // Appends to the full name: "save.json" becomes "save.json.part" in the same folder, so the
    // rename stays within one directory.
    fs::path temp = file;
    temp += ".part";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << text;
        // Pushes buffered text out now, so that a write error shows in the test that follows. The
        // scope then closes the file before it is renamed.
        out.flush();
        if (!out)
            return "cannot write " + Quoted(temp);
    }
    std::error_code ec;
    fs::rename(temp, file, ec);
    if (ec) {
        fs::remove(temp, ec);
        return "cannot write " + Quoted(file);
    }
    return {};
}

int Export(const DataFolder& folder, const fs::path& file) {
    // Exporting only reads values, so no backup is asked for.
    auto store = OpenStore(folder, false);
    if (!store)
        return 2;
    const std::string doc = SaveTransfer::Export(store->values());
    if (std::string why = WriteFile(file, doc); !why.empty()) {
        std::fprintf(stderr, "antcolony: %s.\n", why.c_str());
        return 1;
    }
    std::printf("Saved game exported to %s.\n", Quoted(file).c_str());
    return 0;
}

int Import(const DataFolder& folder, const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "antcolony: cannot read %s; the saved game was not changed.\n",
                     Quoted(file).c_str());
        return 1;
    }
    // The extra parentheses around the first iterator keep this from being read as a function
    // declaration.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    PrefMap values;
    if (std::string why = SaveTransfer::Import(text, values); !why.empty()) {
        std::fprintf(stderr, "antcolony: %s is refused: %s; the saved game was not changed.\n",
                     Quoted(file).c_str(), why.c_str());
        return 1;
    }
    // Opening with backups on keeps the save being replaced as the newest backup.
    auto store = OpenStore(folder, true);
    if (!store)
        return 2;
    // Taken now, because `values` is moved away by the next call.
    const size_t count = values.size();
    if (std::string why = store->ReplaceAll(std::move(values)); !why.empty()) {
        std::fprintf(stderr, "antcolony: cannot write the imported save: %s.\n", why.c_str());
        return 1;
    }
    std::printf("Imported %zu keys from %s; the previous save is the newest backup.\n", count,
                Quoted(file).c_str());
    return 0;
}

// `n` counts from 1 in the newest-first list, so backup 2 is list[1]; 0 prints the list instead.
int Restore(const DataFolder& folder, int n) {
    const SaveBackups backups(folder.path() / SaveBackups::kFolderName);
    const std::vector<SaveBackups::Entry> list = backups.List();
    if (n == 0) {
        if (list.empty()) {
            std::printf("No backups in %s yet.\n", Quoted(backups.folder()).c_str());
            return 0;
        }
        std::printf(
            "Backups of the saved game, newest first (restore one with "
            "--restore-backup N):\n");
        for (size_t i = 0; i < list.size(); ++i)
            std::printf("  %zu  %s\n", i + 1, list[i].when.c_str());
        return 0;
    }
    // A negative number would turn into a huge size_t here and be refused as well.
    if (static_cast<size_t>(n) > list.size()) {
        std::fprintf(stderr, "antcolony: there is no backup %d (there are %zu).\n", n, list.size());
        return 1;
    }
    const SaveBackups::Entry chosen = list[static_cast<size_t>(n - 1)];
    // Checked before anything is written, so a damaged backup leaves the current save where it is.
    if (std::string why = SaveBackups::Check(chosen.file); !why.empty()) {
        std::fprintf(stderr, "antcolony: backup %d is damaged (%s); nothing was changed.\n", n,
                     why.c_str());
        return 1;
    }
    // Copied out first: backing up the current save below may rotate the chosen one away.
    const fs::path incoming = folder.path() / ".restore-incoming.sqlite3";
    std::error_code ec;
    // Overwriting is allowed so that a copy left by an interrupted restore does not block this
    // one.
    fs::copy_file(chosen.file, incoming, fs::copy_options::overwrite_existing, ec);
    if (ec) {
        std::fprintf(stderr, "antcolony: cannot copy backup %d: %s.\n", n, ec.message().c_str());
        return 1;
    }
    {
        // The store lives only in this scope: it has to be closed before its log files are removed
        // and its file is replaced.
        auto store = OpenStore(folder, true);  // the current save becomes the newest backup
        if (!store) {
            fs::remove(incoming, ec);
            return 2;
        }
    }
    // A log left beside the old file would be replayed into the restored one.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        // Appends to the file's whole name, as SQLite does for its companion files. A companion
        // that is not there is no error for remove.
        fs::path companion = folder.prefsFile();
        companion += suffix;
        fs::remove(companion, ec);
    }
    fs::rename(incoming, folder.prefsFile(), ec);
    if (ec) {
        std::fprintf(stderr, "antcolony: cannot put backup %d in place: %s.\n", n,
                     ec.message().c_str());
        return 1;
    }
    std::printf("Backup %d of %s restored; the save it replaced is the newest backup.\n", n,
                chosen.when.c_str());
    return 0;
}

}  // namespace

// Parse lets at most one of the three through, so the order of the tests does not matter. With
// none set, this falls through to listing the backups.
int RunSaveCommand(const AppOptions& options, const DataFolder& folder) {
    if (options.exportSave)
        return Export(folder, *options.exportSave);
    if (options.importSave)
        return Import(folder, *options.importSave);
    return Restore(folder, options.restoreBackup.value_or(0));
}

}  // namespace ac
