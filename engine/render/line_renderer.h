// LineRenderer: a line through world-space points (laser beams use two).
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

// Holds the points and look of one line as plain data. It starts with two points at the origin;
// the indexed accessors never resize the list, so a longer line needs `positions` itself changed
// first.
class LineRenderer : public Component {
public:
    std::vector<glm::vec3> positions{glm::vec3(0.0f), glm::vec3(0.0f)};
    float width = 0.05f;
    Color32 color{255, 40, 40, 255};
    float emission = 1.0f;  ///< glow strength

    void setPosition(int index, const glm::vec3& p) {
        if (index >= 0 && index < static_cast<int>(positions.size())) positions[static_cast<std::size_t>(index)] = p;
    }
    // An index out of range reads as the origin, which a caller can't tell from a real point
    // there.
    glm::vec3 getPosition(int index) const {
        return index >= 0 && index < static_cast<int>(positions.size()) ? positions[static_cast<std::size_t>(index)] : glm::vec3(0.0f);
    }
};

}  // namespace engine
