/*
 * Turns the unlock record and the scene list into what the menus show. LevelTiles makes its marks
 * once, hidden, and notes which levels are built; its frame step then only switches the marks on
 * and off. ContinueButton works out its level again in each frame, so a change in the record
 * reaches it without being announced. Both read the record through currentRecord, which returns a
 * copy, while LevelTitleText needs only the scene's name and sets its text on activation.
 */
#include "progression/level_select_view.h"

#include <string>

#include "engine/core/runtime.h"
#include "engine/core/scene.h"

namespace game {

saveunlock recordOf(const Unlocklevel& levels) {
    saveunlock r;
// For N = 2 this becomes r.levvel2 = levels.levvel2; the list runs from 2 to 20, since level 1 has
// no recorded value.
#define SHAPES_COPY_LEVEL(N) r.levvel##N = levels.levvel##N;
    SHAPES_UNLOCKABLE_LEVELS(SHAPES_COPY_LEVEL)
#undef SHAPES_COPY_LEVEL
    return r;
}

namespace {

// The level number of a tile called "LevelN", or 0.
int tileLevel(const std::string& name) {
    const std::string word = "Level";
    // The size test also turns away a bare "Level", which has no digits to read.
    if (name.size() <= word.size() || name.compare(0, word.size(), word) != 0) return 0;
    int n = 0;
    for (std::size_t i = word.size(); i < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9') return 0;
        n = n * 10 + (name[i] - '0');
        // Checked per digit, so n cannot overflow on a long name and a returned number is a valid
        // index into built_. "Level21" goes 2, then 21, which is over 20, and gives 0.
        if (n > kLastLevel) return 0;
    }
    return n;
}

// A mark drawn over the tile, taking no presses. Placed by its anchor corner.
engine::Object& addMark(engine::Object& tile, const char* name, glm::vec2 anchor, glm::vec2 position,
                        glm::vec2 size) {
    engine::Object& mark = tile.scene().createObject(name, &tile);
    auto& rect = mark.add<engine::UiRect>();
    rect.anchorMin = rect.anchorMax = rect.pivot = anchor;
    rect.position = position;
    rect.size = size;
    rect.raycastTarget = false;
    // Hidden until LevelTiles::onFrame decides that the mark applies.
    mark.setActive(false);
    return mark;
}

engine::Object& addText(engine::Object& tile, const char* name, glm::vec2 anchor, glm::vec2 position,
                        glm::vec2 size, std::string text, float fontSize, engine::Color32 color) {
    engine::Object& mark = addMark(tile, name, anchor, position, size);
    auto& t = mark.add<engine::Text>();
    t.text = std::move(text);
    t.fontSize = fontSize;
    t.color = color;
    t.align = 1;
    return mark;
}

// A null reference is passed over, so callers need no test for a tile without a lock or without a
// "coming soon" mark.
void show(const engine::Ref<engine::Object>& o, bool on) {
    if (o && o->activeSelf() != on) o->setActive(on);
}

saveunlock currentRecord(const engine::Ref<Unlocklevel>& levels) {
    return levels ? recordOf(*levels) : saveunlock{};
}

}  // namespace

void LevelTiles::onActivate() {
    if (!tiles_.empty()) return;  // marks are made once; a second activation reuses them
    // Without a scene source built_ stays all false, and each tile gets the "coming soon" mark.
    if (const engine::SceneSource* scenes = runtime().sceneSource())
        for (int n = 1; n <= kLastLevel; ++n) built_[n] = levelBuilt(*scenes, n);

    const std::vector<engine::Object*> children = object().children();  // marks add children
    for (engine::Object* child : children) {
        const int n = tileLevel(child->name());
        if (n == 0) continue;
        Tile tile;
        tile.level = n;
        tile.lock = child->findChild("Lock");
        if (tile.lock) {
            // The lock's icon moves to the corner, so the number reads beside it.
            if (engine::Object* icon = tile.lock->findChild("Icon"))
                if (auto* rect = icon->find<engine::UiRect>()) {
                    rect->anchorMin = rect->anchorMax = rect->pivot = {1.0f, 1.0f};
                    rect->position = {-6.0f, -6.0f};
                    rect->size = {30.0f, 30.0f};
                }
            tile.number = &addText(*child, "LockedNumber", {0.5f, 0.5f}, {0.0f, 0.0f}, {130.0f, 100.0f},
                                   std::to_string(n), 48.0f, {170, 176, 200, 255});
        }
        tile.finished = &addMark(*child, "Finished", {0.0f, 1.0f}, {6.0f, -6.0f}, {30.0f, 30.0f});
        auto& star = tile.finished->add<engine::Image>();
        star.sprite = "star";
        star.color = {255, 214, 90, 255};
        // The tile's own "Soon" line sat under the lock, and stays on a tile whose level has
        // since been built; the mark below replaces it and follows the scene list.
        if (engine::Object* old = child->findChild("Soon")) old->setActive(false);
        if (!built_[n]) {
            tile.soon = &addText(*child, "ComingSoon", {0.5f, 0.0f}, {0.0f, 4.0f}, {128.0f, 26.0f},
                                 "coming soon", 19.0f, {255, 226, 140, 255});
        }
        tiles_.push_back(tile);
    }
}

void LevelTiles::onFrame() {
    const saveunlock record = currentRecord(levels);
    for (const Tile& tile : tiles_) {
        // The lock object's own state decides here, not the record, so the number comes and goes
        // together with the lock.
        const bool locked = tile.lock && tile.lock->activeSelf();
        show(tile.number, locked);
        // Level 3 gets its star when level 4 is unlocked and level 3 is in the scene list.
        show(tile.finished, built_[tile.level] && levelFinished(record, tile.level));
        show(tile.soon, !built_[tile.level]);
    }
}

void ContinueButton::onFrame() {
    const engine::SceneSource* scenes = runtime().sceneSource();
    // With levels 2 and 3 unlocked but only 2 built, this gives 2. Without a scene source no level
    // counts as built, and the result is 1.
    const int n = continueLevel(currentRecord(levels),
                                [scenes](int level) { return scenes && levelBuilt(*scenes, level); });
    if (auto* button = object().find<engine::Button>()) button->argument = std::to_string(n);
    // Also reads "Play" when level 2 is unlocked but not built, because n is then still 1.
    if (label) label->text = n > 1 ? "Continue" : "Play";
}

void LevelTitleText::onActivate() {
    if (auto* text = object().find<engine::Text>()) text->text = levelTitle(scene().name());
}

}  // namespace game
