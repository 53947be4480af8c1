// The content files one load reads: each file is read and parsed once per load, keeps its
// text for line lookups, and its problems are reported once. Errors are gathered into an
// ErrorList that gives them their lines and puts them in file order; past kMaxErrorsPerFile
// errors in one file the rest are only counted ("and N more errors").
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/json_reader.h"
#include "engine/scenefile/scene_files.h"

namespace engine {

/// Errors reported one by one per file; a file with more says how many more it has.
constexpr std::size_t kMaxErrorsPerFile = 100;

/// One parsed content file.
struct Document {
    std::string path;  ///< relative to the content folder, normalised
    std::string text;
    LineIndex lines;  ///< of `text`
    Json json;
};

class ErrorList {
public:
    /// An error at `pointer` in `doc`; the line is that of `linePointer`'s key when given, else of `pointer`'s value.
    void add(const Document& doc, const std::string& pointer, std::string message, const std::string& linePointer = {});
    void add(std::string file, std::string pointer, int line, std::string message);
    /// An error as another list gave it (its count of further errors included).
    void add(SceneError error);
    bool empty() const { return errors_.empty(); }
    std::size_t size() const { return errors_.size(); }
    /// The errors without repeats (a prefab used twice reports its problems once), in file and
    /// line order; each file's count of further errors comes last in that file.
    std::vector<SceneError> take();

private:
    /// False when the error repeats one already added or its file is over the cap (then it is counted).
    bool admit(const std::string& file, const std::string& pointer, const std::string& message);

    std::vector<SceneError> errors_;
    std::set<std::tuple<std::string, std::string, std::string>> seen_;
    std::map<std::string, std::size_t> perFile_, dropped_;
};

class ContentFiles {
public:
    explicit ContentFiles(std::string contentDir);
    const std::string& dir() const { return dir_; }

    /// The parsed file at `path` (relative to the content folder), or null. A missing file is
    /// reported at `fromPointer` in `from` (or against the file itself when `from` is null); a
    /// file that does not parse is reported once, in itself.
    std::shared_ptr<const Document> open(const std::string& path, ErrorList& errors, const Document* from = nullptr,
                                         const std::string& fromPointer = {}, const char* what = "file");
    /// True when a regular file exists at `path` (relative to the content folder).
    bool exists(const std::string& path) const;
    /// `path` in the form used as the key of a file ("a/./b.json" is "a/b.json"); "" when it
    /// is absolute or leaves the content folder.
    static std::string normalize(const std::string& path);

private:
    std::string dir_;
    std::map<std::string, std::shared_ptr<const Document>> docs_;
    std::map<std::string, bool> failed_;
};

}  // namespace engine
