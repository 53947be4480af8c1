// The numbers of the level benchmark scene, shared by the engine version (bench-scene) and
// the same scene stepped through Bullet directly (bench-scene-direct): parameters from the
// command line, the grid, spawn placements, platform heights, the character's target and
// the one-line result. No randomness: every value follows from the parameters.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace levelbench {

constexpr double kPi = 3.14159265358979323846;
// Six frames of kFrame cover five steps of kStep. The 0.02 * n in characterVelocity and
// platformPosition is this step length as a double, so a change here has to be made there too.
constexpr float kStep = 1.0f / 50.0f;
constexpr float kFrame = 1.0f / 60.0f;

// parse has to succeed before the placement methods are used, even with no arguments: it derives G
// and H, and cell divides by G, which starts at 0.
struct Params {
    int S = 20, T = 30, K = 200, N = 3000, P = -1, W = -1, RAY_EVERY = 100, RESPAWN_PERIOD = 250;
    bool stats = false;
    int G = 0;
    float H = 0;

    /// Reads NAME=value arguments; false with a message on a bad one.
    bool parse(int argc, char** argv) {
        for (int i = 1; i < argc; ++i) {
            const char* eq = std::strchr(argv[i], '=');
            if (!eq) return fail(argv[i]);
            const std::string name(argv[i], static_cast<std::size_t>(eq - argv[i]));
            char* end = nullptr;
            // Text left over after the number, as in 12x, is refused; an empty value reads as 0.
            // Negatives are refused too, so the -1 in P and W can only mean not given.
            const long v = std::strtol(eq + 1, &end, 10);
            if (*end || v < 0) return fail(argv[i]);
            const int iv = static_cast<int>(v);
            if (name == "S") S = iv;
            else if (name == "T") T = iv;
            else if (name == "K") K = iv;
            else if (name == "N") N = iv;
            else if (name == "P") P = iv;
            else if (name == "W") W = iv;
            else if (name == "RAY_EVERY") RAY_EVERY = std::max(1, iv);
            else if (name == "RESPAWN_PERIOD") RESPAWN_PERIOD = std::max(1, iv);
            else if (name == "STATS") stats = iv != 0;
            else return fail(argv[i]);
        }
        if (S < 1 || T < 1) return fail("S and T must be at least 1");
        // This waits until the loop is done, so S is final whatever the argument order. S=20 gives
        // P=4 and W=2; an explicit 0 stays 0.
        if (P < 0) P = std::max(1, S / 5);
        if (W < 0) W = std::max(1, S / 10);
        // The smallest square grid that holds S cells: S=20 gives G=5 and H=12. The outer cells
        // end at 10, which leaves 2 units to the walls.
        G = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(S))));
        H = 2.0f * static_cast<float>(G) + 2.0f;
        return true;
    }
    static bool fail(const char* what) {
        std::fprintf(stderr, "bad argument: %s (use S= T= K= N= P= W= RAY_EVERY= RESPAWN_PERIOD= STATS=)\n", what);
        return false;
    }

    // Cells run along x first, then z, centred on the origin. With G=5, cell 7 is column 2, row 1:
    // x = 8 - 8 = 0, z = 4 - 8 = -4.
    glm::vec3 cell(int c) const {
        const float off = 2.0f * static_cast<float>(G - 1);
        return {static_cast<float>(c % G) * 4.0f - off, 0.0f, static_cast<float>(c / G) * 4.0f - off};
    }

    // --- what is where ---------------------------------------------------------------------
    struct Box {
        glm::vec3 half, pos;
    };
    std::vector<Box> statics() const {
        std::vector<Box> b{{{H, 0.5f, H}, {0, -0.5f, 0}}};
        for (float s : {1.0f, -1.0f}) b.push_back({{H, 1, 0.25f}, {0, 1, s * (H + 0.25f)}});
        for (float s : {1.0f, -1.0f}) b.push_back({{0.25f, 1, H}, {s * (H + 0.25f), 1, 0}});
        // Low walls take the odd cells first, moved 2 along z to the border with the next row. The
        // modulo keeps them on the grid: with G=5, w=12 wraps from 25 to cell 0.
        for (int w = 0; w < W; ++w) b.push_back({{1, 0.5f, 0.15f}, cell((2 * w + 1) % (G * G)) + glm::vec3(0, 0.5f, 2)});
        return b;
    }
    Box trigger(int j) const {
        // The first S triggers are low pads on the cell centres; later ones stand 2 high at cell
        // corners, wrapping over the grid.
        if (j < S) return {{0.75f, 0.25f, 0.75f}, cell(j) + glm::vec3(0, 0.25f, 0)};
        return {{0.9f, 1, 0.9f}, cell((j - S) % (G * G)) + glm::vec3(2, 1, 2)};
    }
    glm::vec3 spawnPosition(int i) const { return cell(i) + glm::vec3(0, 2.0f + static_cast<float>(i % 3), 0); }
    glm::quat spawnRotation(int i) const {
        return glm::angleAxis(0.15f * static_cast<float>(i % 4), glm::vec3(1, 0, 0));
    }
    // Spreads the respawns over the period instead of bunching them. With the defaults, object 3
    // gets 750 / 20 = 37 and is due at steps 37, 287 and so on. i must stay below S, or the
    // quotient never matches.
    bool respawnsAt(int i, int n) const { return (i * RESPAWN_PERIOD) / S == n % RESPAWN_PERIOD; }
    glm::vec3 characterStart() const { return {-2.0f * static_cast<float>(G), 0.91f, -2.0f * static_cast<float>(G)}; }
    /// Linear velocity of the character for step n, from its position and vertical speed.
    glm::vec3 characterVelocity(int n, const glm::vec3& pos, float vy) const {
        const double t = 0.02 * n;
        // The target swings within 2G - 1 of the centre, 9 for G=5, well inside the walls at 12.
        const double A = 2.0 * G - 1.0;
        const glm::vec3 target(static_cast<float>(A * std::sin(0.31 * t)), 0, static_cast<float>(A * std::sin(0.23 * t + 0.5)));
        glm::vec3 v = 2.0f * (target - pos);
        // Height is dropped before the length is taken, so the cap of 5 applies to horizontal
        // speed alone; vy then goes back in unchanged.
        v.y = 0;
        const float len = std::sqrt(v.x * v.x + v.z * v.z);
        if (len > 5.0f) v *= 5.0f / len;
        v.y = vy;
        return v;
    }
    glm::vec3 platformBase(int p) const {
        // Picks the middle of P equal runs of cells: S=20 and P=4 give cells 2, 7, 12 and 17.
        return cell(static_cast<int>(std::floor((p + 0.5) * S / static_cast<double>(P))));
    }
    glm::vec3 platformPosition(int p, int n) const {
        const glm::vec3 base = platformBase(p);
        const double t = 0.02 * n;
        // Height swings between 0.1 and 1.1 over 4 seconds, or 200 steps; p shifts the phase by
        // one radian per platform.
        return {base.x, static_cast<float>(0.1 + 0.5 * (1.0 - std::cos(2.0 * kPi * t / 4.0 + p))), base.z};
    }
    // RAY_EVERY consecutive values of k share a cell, then the origin moves to the next and wraps
    // after S.
    glm::vec3 rayOrigin(int k) const { return cell((k / RAY_EVERY) % S) + glm::vec3(0, 6, 0); }
};

/// The 32 points of the hull shape (kind 3).
inline std::vector<glm::vec3> hullPoints() {
    std::vector<glm::vec3> p;
    for (int j = 0; j < 16; ++j) {
        const double a = 2.0 * kPi * j / 16.0;
        for (float y : {0.2f, -0.2f})
            p.emplace_back(static_cast<float>(0.6 * std::cos(a)), y, static_cast<float>(0.6 * std::sin(a)));
    }
    return p;
}

struct Counts {
    long frames = 0, enters = 0, exits = 0, toggles = 0, rayhits = 0;
    double awakeSum = 0;
    long awakeSamples = 0;
};

// Zero steps, frames or samples print as 0.0 instead of dividing by zero. The per-step figure
// divides by the requested N, not by a counted total.
inline void printResult(const char* peer, const Params& p, const Counts& c, double wallUs, double checksum) {
    std::printf("PEER=%s S=%d T=%d K=%d N=%d P=%d W=%d frames=%ld wall_us=%.0f us_per_step=%.2f us_per_frame=%.2f", peer,
                p.S, p.T, p.K, p.N, p.P, p.W, c.frames, wallUs, p.N ? wallUs / p.N : 0.0,
                c.frames ? wallUs / static_cast<double>(c.frames) : 0.0);
    if (p.stats) std::printf(" awake=%.1f", c.awakeSamples ? c.awakeSum / static_cast<double>(c.awakeSamples) : 0.0);
    std::printf(" checksum=%.4f enters=%ld exits=%ld toggles=%ld rayhits=%ld\n", checksum, c.enters, c.exits, c.toggles,
                c.rayhits);
}

}  // namespace levelbench
