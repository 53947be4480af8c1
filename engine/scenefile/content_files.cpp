/*
 * Reads and parses content files through a cache, and gathers their problems into one list that is
 * free of repeats, capped and sorted. ContentFiles::open turns a path into a key, looks it up
 * among the parsed and the failed files, and reads the disk only when both miss; what goes wrong
 * lands in the caller's ErrorList. There admit decides whether an error is kept, dropped as a
 * repeat or merely counted. Calling take ends a round: it hands over the sorted errors and forgets
 * everything remembered for filtering.
 */
#include "engine/scenefile/content_files.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/storage.h"
#include "engine/scenefile/json_lines.h"

namespace engine {

// Gives "a.json:12 /x/0: message"; a line of 0 and an empty pointer are left out, so a bare error
// reads "a.json: message".
std::string SceneError::text() const {
    std::string out = file;
    if (line > 0) {
        out += ':';
        out += std::to_string(line);
    }
    if (!pointer.empty()) {
        out += ' ';
        out += pointer;
    }
    out += ": ";
    out += message;
    return out;
}

// Repeats are turned away before anything is counted, so they neither use up the cap nor raise the
// count of further errors. The 101st distinct error of a file brings perFile_ to 101 and dropped_
// to 1.
bool ErrorList::admit(const std::string& file, const std::string& pointer, const std::string& message) {
    if (!seen_.emplace(file, pointer, message).second) return false;
    if (++perFile_[file] <= kMaxErrorsPerFile) return true;
    ++dropped_[file];
    return false;
}

void ErrorList::add(const Document& doc, const std::string& pointer, std::string message, const std::string& linePointer) {
    // The line is looked up only for an error that is reported.
    if (!admit(doc.path, pointer, message)) return;
    int line = linePointer.empty() ? jsonLineOf(doc.text, doc.lines, pointer)
                                   : jsonLineOf(doc.text, doc.lines, linePointer, true);
    errors_.push_back({doc.path, pointer, line, std::move(message)});
}

void ErrorList::add(std::string file, std::string pointer, int line, std::string message) {
    if (!admit(file, pointer, message)) return;
    errors_.push_back({std::move(file), std::move(pointer), line, std::move(message)});
}

void ErrorList::add(SceneError error) {
    if (error.more > 0) {
        // The same file read for two scenes (a shared prefab) counts its further errors once.
        std::size_t& n = dropped_[error.file];
        // The larger count wins, not the sum: 5 from one scene and 5 from the next stay 5.
        n = std::max(n, error.more);
        return;
    }
    add(std::move(error.file), std::move(error.pointer), error.line, std::move(error.message));
}

std::vector<SceneError> ErrorList::take() {
    std::vector<SceneError> out = std::move(errors_);
    errors_.clear();
    // Files in the order they were first named, then by line within a file.
    std::vector<std::string> files;
    for (auto& e : out)
        if (std::find(files.begin(), files.end(), e.file) == files.end()) files.push_back(e.file);
    for (auto& [file, n] : dropped_) {
        // A count taken over from another list may name a file that has no error of its own here,
        // so it still needs a rank.
        if (std::find(files.begin(), files.end(), file) == files.end()) files.push_back(file);
        SceneError more{file, "", 0, "and " + std::to_string(n) + " more error" + (n == 1 ? "" : "s")};
        more.more = n;
        out.push_back(std::move(more));
    }
    auto rank = [&](const SceneError& e) { return std::find(files.begin(), files.end(), e.file) - files.begin(); };
    // False sorts before true, so the count entry follows its file's errors although its line is
    // 0. Errors on the same line keep the order they were added in.
    std::stable_sort(out.begin(), out.end(), [&](const SceneError& a, const SceneError& b) {
        return std::make_tuple(rank(a), a.more > 0, a.line) < std::make_tuple(rank(b), b.more > 0, b.line);
    });
    seen_.clear();
    perFile_.clear();
    dropped_.clear();
    return out;
}

ContentFiles::ContentFiles(std::string contentDir) : dir_(std::move(contentDir)) {}

// Works on the text of the path alone, without the disk. "a/../b.json" becomes "b.json", while
// "a/../../b.json" becomes "../b.json" and is refused as "".
std::string ContentFiles::normalize(const std::string& path) {
    if (path.empty()) return "";
    std::filesystem::path p(path);
    if (p.is_absolute()) return "";
    std::string n = p.lexically_normal().generic_string();
    if (n.empty() || n == "." || n.rfind("..", 0) == 0) return "";
    return n;
}

bool ContentFiles::exists(const std::string& path) const {
    std::string n = normalize(path);
    if (n.empty()) return false;
    // With an error code given, a failing lookup returns false instead of throwing.
    std::error_code ec;
    return std::filesystem::is_regular_file(std::filesystem::path(dir_) / n, ec);
}

std::shared_ptr<const Document> ContentFiles::open(const std::string& path, ErrorList& errors, const Document* from,
                                                   const std::string& fromPointer, const char* what) {
    std::string key = normalize(path);
    // With `from` set the error belongs to the place that names the file, so two references to one
    // missing file give two errors.
    auto missing = [&](const std::string& why) -> std::shared_ptr<const Document> {
        std::string message = std::string("cannot read ") + what + " '" + path + "': " + why;
        if (from) errors.add(*from, fromPointer, message);
        else errors.add(key.empty() ? path : key, "", 0, message);
        return nullptr;
    };
    if (key.empty()) return missing("paths are relative to the content folder and stay inside it");
    if (auto it = docs_.find(key); it != docs_.end()) return it->second;
    // True marks a file that could not be read, which is reported again for each reference; false
    // marks one that did not parse.
    if (auto it = failed_.find(key); it != failed_.end()) {
        if (!it->second) return nullptr;  // parse error, already reported
        return missing("no such file");
    }

    auto text = readTextFile((std::filesystem::path(dir_) / key).string());
    if (!text) {
        failed_[key] = true;
        return missing("no such file");
    }
    auto doc = std::make_shared<Document>();
    doc->path = key;
    doc->text = std::move(*text);
    doc->lines = LineIndex(doc->text);
    JsonError why;
    auto json = readJson(doc->text, why, &doc->lines);
    if (!json) {
        failed_[key] = false;
        errors.add(key, "", why.line, why.message);
        return nullptr;
    }
    doc->json = std::move(*json);
    // Stored only after parsing succeeded, so a later hit in docs_ needs no further check.
    docs_[key] = doc;
    return doc;
}

}  // namespace engine
