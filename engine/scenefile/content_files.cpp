#include "engine/scenefile/content_files.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <tuple>

#include "engine/core/storage.h"
#include "engine/scenefile/json_lines.h"

namespace engine {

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

void ErrorList::add(const Document& doc, const std::string& pointer, std::string message, const std::string& linePointer) {
    int line = linePointer.empty() ? jsonLineOf(doc.text, pointer) : jsonLineOf(doc.text, linePointer, true);
    add(doc.path, pointer, line, std::move(message));
}

void ErrorList::add(std::string file, std::string pointer, int line, std::string message) {
    errors_.push_back({std::move(file), std::move(pointer), line, std::move(message)});
}

std::vector<SceneError> ErrorList::take() {
    std::vector<SceneError> out;
    out.reserve(errors_.size());
    std::set<std::tuple<std::string, std::string, std::string>> seen;
    for (auto& e : errors_)
        if (seen.emplace(e.file, e.pointer, e.message).second) out.push_back(std::move(e));
    errors_.clear();
    // Files in the order they were first named, then by line within a file.
    std::vector<std::string> files;
    for (auto& e : out)
        if (std::find(files.begin(), files.end(), e.file) == files.end()) files.push_back(e.file);
    auto rank = [&](const SceneError& e) { return std::find(files.begin(), files.end(), e.file) - files.begin(); };
    std::stable_sort(out.begin(), out.end(), [&](const SceneError& a, const SceneError& b) {
        return std::make_tuple(rank(a), a.line) < std::make_tuple(rank(b), b.line);
    });
    return out;
}

ContentFiles::ContentFiles(std::string contentDir) : dir_(std::move(contentDir)) {}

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
    std::error_code ec;
    return std::filesystem::is_regular_file(std::filesystem::path(dir_) / n, ec);
}

std::shared_ptr<const Document> ContentFiles::open(const std::string& path, ErrorList& errors, const Document* from,
                                                   const std::string& fromPointer, const char* what) {
    std::string key = normalize(path);
    auto missing = [&](const std::string& why) -> std::shared_ptr<const Document> {
        std::string message = std::string("cannot read ") + what + " '" + path + "': " + why;
        if (from) errors.add(*from, fromPointer, message);
        else errors.add(key.empty() ? path : key, "", 0, message);
        return nullptr;
    };
    if (key.empty()) return missing("paths are relative to the content folder and stay inside it");
    if (auto it = docs_.find(key); it != docs_.end()) return it->second;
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
    try {
        doc->json = Json::parse(doc->text);
    } catch (const Json::parse_error& e) {
        failed_[key] = false;
        // The parser's message starts with its own id and position; the line goes in front instead.
        std::string m = e.what();
        if (auto colon = m.find(": "); colon != std::string::npos && m.rfind("[json.exception", 0) == 0)
            m = m.substr(colon + 2);
        errors.add(key, "", lineAtOffset(doc->text, e.byte > 0 ? e.byte - 1 : 0), "malformed JSON: " + m);
        return nullptr;
    }
    docs_[key] = doc;
    return doc;
}

}  // namespace engine
