// The scene list and the scene source the runtime loads from, and the level check that
// runs the same reading over every scene at once.
#include <filesystem>
#include <map>

#include "engine/core/runtime.h"
#include "engine/scenefile/content_files.h"
#include "engine/scenefile/field_values.h"
#include "engine/scenefile/scene_builder.h"
#include "engine/scenefile/scene_files.h"
#include "engine/scenefile/scene_reader.h"

namespace engine {

namespace {

// The path is relative to the content folder that ContentFiles is opened on, not to the working
// directory.
const char* kSceneList = "scenes.json";

// One line per error with no trailing newline; an empty list gives "".
std::string joinErrors(const std::vector<SceneError>& errors) {
    std::string out;
    for (auto& e : errors) {
        if (!out.empty()) out += "\n";
        out += e.text();
    }
    return out;
}

// The scene files a list names. With `checkFiles` (the level check), an entry whose file
// does not exist is reported at its line in the list and left out, so the check names the
// line to fix rather than only the file it cannot find. The runtime leaves it in: loading
// that one scene fails with the reason, and the other scenes still load.
std::vector<std::string> readList(ContentFiles& files, const std::string& path, ErrorList& errors,
                                  bool checkFiles = false) {
    std::vector<std::string> scenes;
    auto doc = files.open(path, errors, nullptr, {}, "scene list");
    if (!doc) return scenes;
    const Json& j = doc->json;
    // The tests lean on short-circuiting: operator[] on a const Json must not be given a missing
    // key, so contains() has to come first.
    if (!j.is_object() || !j.contains("scenes") || !j["scenes"].is_array()) {
        errors.add(*doc, "", "a scene list holds {\"scenes\": [\"scenes/menu.json\", ...]}");
        return scenes;
    }
    // An unknown key is reported without stopping the read, so the entries below are still
    // returned along with the error.
    for (auto& [key, v] : j.items())
        if (key != "scenes" && key != "$schema") errors.add(*doc, "", "unknown key '" + key + "' in a scene list", "/" + key);
    const Json& list = j["scenes"];
    // An entry that is dropped here moves the later ones down: from ["a.json", 5, "b.json"],
    // b.json gets index 1, not 2. No scene loads under such a shifted index, because each drop
    // also adds an error and prepare() refuses while the list has errors.
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].is_string()) {
            const std::string entry = list[i].get<std::string>();
            if (checkFiles && !files.exists(entry)) {
                errors.add(*doc, "/scenes/" + std::to_string(i), "scene file '" + entry + "' does not exist");
                continue;
            }
            scenes.push_back(entry);
        } else errors.add(*doc, "/scenes/" + std::to_string(i), "a scene list entry is a path, got " + describeJson(list[i]));
    }
    return scenes;
}

/// Reads and checks one scene; the data only when there was no error.
std::unique_ptr<SceneData> prepareScene(const ComponentRegistry& registry, const std::string& dir,
                                        const std::string& file, ErrorList& errors) {
    // `files` and `reader` end with this block, yet the data stays usable: its fields point into
    // JSON documents, and SceneData::docs shares ownership of those.
    try {
        ContentFiles files(dir);
        SceneReader reader(registry, files, errors);
        auto data = reader.readScene(file);
        // The reader hands back partly filled data when it met errors, so the error list decides,
        // not the pointer. `errors` must therefore be empty on entry; an old entry would throw
        // away a good scene.
        if (!errors.empty()) return nullptr;
        return data;
    } catch (const std::exception& e) {
        errors.add(file, "", 0, std::string("cannot read the scene: ") + e.what());
        return nullptr;
    }
}

// Turns an exception from building into an ordinary error against the scene file, so callers have
// one way to learn of failure. Objects made before the failure are not removed here.
bool instantiateScene(const SceneData& data, Scene& scene, ErrorList& errors) {
    try {
        return buildScene(data, scene, errors);
    } catch (const std::exception& e) {
        errors.add(data.file, "", 0, std::string("cannot make the scene's objects: ") + e.what());
        return false;
    }
}

// Serves scenes by build index, which is the position in files_. prepare() reads and checks a
// scene into SceneData, and instantiate() later builds objects from that data without going back
// to files_. Errors of the list are kept from construction and handed out by prepare(), since a
// constructor has no error result.
class FileSceneSource final : public SceneSource {
public:
    FileSceneSource(const ComponentRegistry& registry, std::string dir, std::vector<std::string> files,
                    std::vector<SceneError> listErrors)
        : registry_(registry), dir_(std::move(dir)), files_(std::move(files)), listErrors_(std::move(listErrors)) {}

    int sceneCount() const override { return static_cast<int>(files_.size()); }

    std::string sceneName(int buildIndex) const override {
        if (buildIndex < 0 || buildIndex >= sceneCount()) return "";
        // A name found earlier is reused, so the file is opened here at most once per index unless
        // prepare() replaces the entry later.
        if (auto it = names_.find(buildIndex); it != names_.end()) return it->second;
        // Not loaded yet: read just the file's name (or use the file's stem).
        std::string name = stem(files_[static_cast<std::size_t>(buildIndex)]);
        ContentFiles files(dir_);
        // Problems are dropped on purpose: a name query has no way to report them, and the file's
        // stem serves instead. Loading the scene reads the file again and reports them then.
        ErrorList ignored;
        if (auto doc = files.open(files_[static_cast<std::size_t>(buildIndex)], ignored))
            if (doc->json.is_object() && doc->json.contains("scene") && doc->json["scene"].is_string())
                name = doc->json["scene"].get<std::string>();
        names_[buildIndex] = name;
        return name;
    }

    std::unique_ptr<PreparedScene> prepare(int buildIndex, std::string& error) override {
        // Errors in the list block all scenes, the well-formed entries included, and this test
        // comes before the index test so that the cause is shown rather than a bad index.
        if (!listErrors_.empty()) {
            error = joinErrors(listErrors_);
            return nullptr;
        }
        if (buildIndex < 0 || buildIndex >= sceneCount()) {
            error = "no scene with build index " + std::to_string(buildIndex) + " (the scene list has " +
                    std::to_string(sceneCount()) + ")";
            return nullptr;
        }
        ErrorList errors;
        auto data = prepareScene(registry_, dir_, files_[static_cast<std::size_t>(buildIndex)], errors);
        if (!data) {
            error = joinErrors(errors.take());
            return nullptr;
        }
        // Replaces a name that sceneName() may have cached from an earlier state of the file.
        names_[buildIndex] = data->name;
        return data;
    }

    bool instantiate(PreparedScene& prepared, Scene& scene, std::string& error) override {
        // The interface accepts any PreparedScene, so one made by another kind of source ends in
        // an error here instead of a bad cast.
        auto* data = dynamic_cast<SceneData*>(&prepared);
        if (!data) {
            error = "the prepared scene does not come from a scene file";
            return false;
        }
        ErrorList errors;
        if (instantiateScene(*data, scene, errors)) return true;
        error = joinErrors(errors.take());
        return false;
    }

private:
    static std::string stem(const std::string& path) {
        // "scenes/level03.json" gives "level03". Without a slash, find_last_of returns npos and
        // npos + 1 wraps to 0, so the whole string is kept; without a dot, substr likewise keeps
        // it whole.
        std::string s = path.substr(path.find_last_of('/') + 1);
        return s.substr(0, s.rfind('.'));
    }

    // Held by reference, so the registry has to outlive the source.
    const ComponentRegistry& registry_;
    std::string dir_;
    std::vector<std::string> files_;
    std::vector<SceneError> listErrors_;
    // Display names by build index; mutable because sceneName() is const but fills it.
    mutable std::map<int, std::string> names_;
};

/// A path given on the command line, as the content-relative path the files use.
std::string contentRelative(const std::string& dir, const std::string& given) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // A file in the content folder wins over one of the same name in the working directory; the
    // latter is tried only when the former is not a regular file.
    bool onDisk = fs::path(given).is_absolute() || (!fs::is_regular_file(fs::path(dir) / given, ec) && fs::is_regular_file(given, ec));
    if (onDisk) {
        fs::path rel = fs::relative(fs::absolute(given, ec), fs::absolute(dir, ec), ec);
        // With the folder "content", "content/scenes/a.json" becomes "scenes/a.json". A result
        // that begins with ".." lies outside the folder, so the path is returned as given.
        if (!ec && !rel.empty() && rel.generic_string().rfind("..", 0) != 0) return rel.generic_string();
    }
    return given;
}

}  // namespace

std::vector<std::string> readSceneList(const std::string& contentDir, std::vector<SceneError>& errors) {
    ContentFiles files(contentDir);
    ErrorList list;
    // A separate ErrorList is used so that what the caller already has in `errors` stays in front.
    // File existence is not tested here.
    auto scenes = readList(files, kSceneList, list);
    for (auto& e : list.take()) errors.push_back(std::move(e));
    return scenes;
}

std::shared_ptr<SceneSource> makeSceneSource(Runtime& runtime, const std::string& contentDir) {
    std::vector<SceneError> errors;
    auto scenes = readSceneList(contentDir, errors);
    return std::make_shared<FileSceneSource>(runtime.registry(), contentDir, std::move(scenes), std::move(errors));
}

std::shared_ptr<SceneSource> makeSceneSource(Runtime& runtime, const std::string& contentDir,
                                             std::vector<std::string> files) {
    // With no list there are no list errors, and the files are not looked at until a name or a
    // scene is asked for.
    return std::make_shared<FileSceneSource>(runtime.registry(), contentDir, std::move(files), std::vector<SceneError>{});
}

std::vector<SceneError> loadSceneFile(Runtime& runtime, const std::string& contentDir, const std::string& file,
                                      Scene& scene) {
    ErrorList errors;
    auto data = prepareScene(runtime.registry(), contentDir, file, errors);
    // The result can be ignored because a failure leaves its reasons in `errors`, which is what
    // the caller gets.
    if (data) instantiateScene(*data, scene, errors);
    return errors.take();
}

std::vector<SceneError> checkContent(Runtime& runtime, const std::string& contentDir, const std::vector<std::string>& given) {
    ErrorList errors;
    ContentFiles listFiles(contentDir);
    std::vector<std::string> scenes, prefabs;
    if (given.empty()) {
        scenes = readList(listFiles, kSceneList, errors, true);
    } else {
        for (auto& g : given) {
            std::string file = contentRelative(contentDir, g);
            // Opened first to sort the file by its top-level key. Whatever is neither a list nor a
            // prefab goes to the scene reader, which says what is wrong with it.
            auto doc = listFiles.open(file, errors);
            if (!doc) continue;
            if (doc->json.is_object() && doc->json.contains("scenes")) {
                for (auto& s : readList(listFiles, file, errors, true)) scenes.push_back(s);
            } else if (doc->json.is_object() && doc->json.contains("prefab")) {
                prefabs.push_back(file);
            } else {
                scenes.push_back(file);
            }
        }
    }

    auto checkOne = [&](const std::string& file, bool isPrefab) {
        // Errors are collected per file: with the shared list, one bad scene would keep the later
        // ones from reaching the object-building step below.
        ErrorList found;
        std::unique_ptr<SceneData> data;
        try {
            ContentFiles files(contentDir);
            SceneReader reader(runtime.registry(), files, found);
            reader.setReadAssets(true);
            data = isPrefab ? reader.readPrefab(file) : reader.readScene(file);
        } catch (const std::exception& e) {
            found.add(file, "", 0, std::string("cannot read: ") + e.what());
        }
        // Making the objects finds the component references that no component fits.
        if (data && found.empty()) {
            // A throwaway scene, destroyed at the end of this block; only the errors from filling
            // it are kept.
            Scene scene(runtime, data->name);
            instantiateScene(*data, scene, found);
        }
        for (auto& e : found.take()) errors.add(std::move(e));
    };
    for (auto& s : scenes) checkOne(s, false);
    for (auto& p : prefabs) checkOne(p, true);
    return errors.take();
}

}  // namespace engine
