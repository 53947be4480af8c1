// The look in a few lines: a warm key light with soft (filtered) shadows, a hemisphere
// ambient from the sky colour above to a darker, warmer ground below, a faint rim light so
// shapes separate from the background on a small screen, and fog that fades into the sky's
// horizon colour, so distant geometry melts into the horizon. Everything per pixel is kept
// to plain arithmetic and one shadow fetch: the software renderer that stands in for a
// phone GPU pays for every instruction at 1280x720.
//
// View space is x right, y up, z forward; projections are left-handed, so front faces wind
// clockwise on screen.
#include "engine/render/shaders.h"

#include <string>
#include <vector>

namespace engine::shaders {
namespace {

// A macro rather than a constant, so that it joins the neighbouring string literals into one at
// compile time. It has to lead every source, since #version must come before anything else.
// Fragment shaders in GLSL ES have no default float precision, and a uniform declared in both
// stages, such as uEye in the flat mesh program, must have the same precision in each.
#define GLSL_HEADER "#version 300 es\nprecision highp float;\nprecision highp int;\n"

// The sky gradient, shared by the sky and the fog so they match exactly.
#define SKY_FUNCTION                                                                  \
    "uniform vec3 uSkyTop;\n"                                                         \
    "uniform vec3 uSkyHorizon;\n"                                                     \
    "vec3 skyColor(vec3 dir) {\n"                                                     \
    "    float y = dir.y;\n"                                                          \
    "    vec3 up = mix(uSkyHorizon, uSkyTop, sqrt(max(y, 0.0)));\n"                \
    "    return y >= 0.0 ? up : uSkyHorizon * (1.0 - 0.18 * clamp(-y * 2.5, 0.0, 1.0));\n" \
    "}\n"

// The mesh shader is built twice: as it stands for curved meshes, and with FLAT_FACES for
// meshes made of flat faces only (box, plane, the prisms), where the normal, the side it is
// seen from, n.l and the hemisphere ambient are the same over a whole triangle and so are
// worked out once per vertex instead of once per pixel.
constexpr const char* kMeshVs = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in mat4 aModel;
layout(location = 6) in vec4 aColor;
layout(location = 7) in vec4 aEmission;
uniform mat4 uViewProjection;
uniform mat4 uLightMatrix;
out vec3 vWorld;
#ifdef FLAT_FACES
uniform vec3 uEye;
uniform vec3 uLightDir;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
flat out vec3 vNormal;    // unit, turned to the eye
flat out vec4 vFace;      // x: n.l, yzw: hemisphere ambient
#else
out vec3 vNormal;
#endif
flat out vec4 vColor;     // per instance: not interpolated
flat out vec3 vEmission;
out vec3 vShadow;
void main() {
    vec4 world = aModel * vec4(aPosition, 1.0);
    // Cofactor matrix: the inverse transpose up to a scale, right for non-uniform scaling.
    mat3 m = mat3(aModel);
    mat3 cof = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
#ifdef FLAT_FACES
    // Every point of a flat face is seen from the same side, so the turn is the vertex's.
    vec3 n = normalize(cof * aNormal);
    n = dot(n, uEye - world.xyz) < 0.0 ? -n : n;
    vNormal = n;
    vFace = vec4(dot(n, -uLightDir), mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5));
#else
    vNormal = cof * aNormal;
#endif
    vWorld = world.xyz;
    vColor = aColor;
    vEmission = aEmission.rgb;
    vShadow = (uLightMatrix * world).xyz * 0.5 + 0.5;  // orthographic: no divide needed
    gl_Position = uViewProjection * world;
}
)";

// Starts without the header because meshVariant() puts that and the FLAT_FACES define in front;
// sampler2DShadow has no default precision, hence the extra line. Diffuse is 0 at n.l = -0.15,
// about 0.13 at 0 and 1 at 1. The shadow bias grows from 0.002 facing the light to 0.008 edge-on,
// against self-shadowing. A point light at half its range gives (1 - 0.25)^2 = 0.5625, halved for
// a face side-on to it. The fog constant is 1 / ln 2, so exp2 yields e^-(density * distance): a
// product of 1 gives 63% fog.
constexpr const char* kMeshFs = "precision highp sampler2DShadow;\n" R"(
uniform vec3 uSkyHorizon;
in vec3 vWorld;
#ifdef FLAT_FACES
flat in vec3 vNormal;
flat in vec4 vFace;
#else
in vec3 vNormal;
#endif
flat in vec4 vColor;
flat in vec3 vEmission;
in vec3 vShadow;
uniform vec3 uEye;
uniform vec3 uLightDir;     // direction the light travels
uniform vec3 uLightColor;   // colour * intensity
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform float uFogDensity;
uniform float uShadowOn;
uniform vec2 uShadowTexel;
uniform sampler2DShadow uShadowMap;
uniform vec4 uPointLight[4];       // xyz position, w range (glow_lights.h)
uniform vec3 uPointLightColor[4];
uniform int uPointLightCount;
out vec4 fragColor;

// The nearby glow lights: a smooth fall-off to each light's range, half wrapped so the
// light also reaches faces turned a little away. No lights, no cost beyond one compare.
vec3 pointLights(vec3 n, vec3 base) {
    vec3 sum = vec3(0.0);
    for (int i = 0; i < 4; ++i) {
        if (i >= uPointLightCount) break;
        vec3 d = uPointLight[i].xyz - vWorld;
        float d2 = dot(d, d);
        float r = uPointLight[i].w;
        float fall = clamp(1.0 - d2 / (r * r), 0.0, 1.0);
        float facing = dot(n, d) * inversesqrt(max(d2, 1e-4)) * 0.5 + 0.5;
        sum += uPointLightColor[i] * (fall * fall * facing);
    }
    return base * sum;
}

// One hardware-filtered comparison tap (four texels weighed bilinearly) on a map whose
// texels are a few centimetres wide: a soft edge at the cost of a single fetch, made only
// inside the light's box (the map has no mipmaps, so level 0 is what texture() would read).
float shadowFactor(float slope) {
    vec3 p = vShadow;
    p.z -= 0.002 + 0.006 * slope;
    vec2 e = abs(p.xy - 0.5);
    if (uShadowOn < 0.5 || max(e.x, e.y) > 0.5 || p.z > 1.0) return 1.0;
    return textureLod(uShadowMap, p, 0.0);
}

void main() {
#ifdef FLAT_FACES
    vec3 n = vNormal;
#else
    vec3 n = normalize(vNormal);
#endif
    vec3 toEye = uEye - vWorld;
    float dist = length(toEye);
    vec3 v = toEye / max(dist, 1e-4);
    vec3 l = -uLightDir;
#ifdef FLAT_FACES
    float ndv = abs(dot(n, v));
    float ndl = vFace.x;
    vec3 ambient = vFace.yzw;
#else
    float ndv = dot(n, v);
    n = ndv < 0.0 ? -n : n;  // planes and open shapes seen from behind
    ndv = abs(ndv);
    float ndl = dot(n, l);
    vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
#endif
    // Slightly wrapped diffuse keeps the terminator soft. A face turned away from the light
    // gets neither diffuse nor highlight, so it needs no shadow fetch and no half vector.
    float diffuse = 0.0, highlight = 0.0;
    if (ndl > -0.15) {
        float shadow = shadowFactor(1.0 - clamp(ndl, 0.0, 1.0));
        diffuse = clamp((ndl + 0.15) * (1.0 / 1.15), 0.0, 1.0) * shadow;
        if (ndl >= 0.0) {
            // Specular ~ (n.h)^32 and rim ~ (1 - n.v)^3, by multiplication (cheap on every GPU).
            float nh = max(dot(n, normalize(l + v)), 0.0);
            nh *= nh; nh *= nh; nh *= nh; nh *= nh; nh *= nh;
            highlight = nh * 0.18 * shadow;
        }
    }
    float r = 1.0 - ndv;
    float rim = r * r * r * 0.13;
    vec3 c = vColor.rgb * (ambient + uLightColor * diffuse) + uLightColor * highlight + uAmbientSky * rim + vEmission;
    c += pointLights(n, vColor.rgb);
    float fog = 1.0 - exp2(-1.442695 * uFogDensity * dist);
    c = mix(c, uSkyHorizon, fog);
    fragColor = vec4(c, vColor.a);
}
)";

// Reads position, model matrix and emission at the mesh shader's attribute locations (the matrix
// fills 2 to 5), so the same instance data serves both passes. The fourth emission component,
// which the mesh shader ignores, is the flag for casting a shadow. With it at 0.5 or below, every
// vertex lands on x = 2 with w = 1, beyond the clip limit of 1, and the whole instance is clipped
// away.
constexpr const char* kShadowVs = GLSL_HEADER R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in mat4 aModel;
layout(location = 7) in vec4 aEmission;
uniform mat4 uLightMatrix;
void main() {
    // Instances that cast no shadow are moved outside the light's box.
    gl_Position = aEmission.w > 0.5 ? uLightMatrix * (aModel * vec4(aPosition, 1.0)) : vec4(2.0, 2.0, 2.0, 1.0);
}
)";

// Depth only: the shadow target has no colour attachment, so the shader writes nothing.
constexpr const char* kShadowFs = GLSL_HEADER R"(
void main() {}
)";

// Needs no vertex buffer: ids 0, 1 and 2 give (-1,-1), (3,-1) and (-1,3), a triangle whose middle
// covers the screen. Depth comes out as exactly 1, so over a depth buffer cleared to 1 the test
// must accept equal values for the sky to show. The view ray is the far point minus the near
// point, each divided by its own w; the camera position is not needed.
constexpr const char* kSkyVs = GLSL_HEADER R"(
uniform mat4 uInverseViewProjection;
out vec3 vDir;
void main() {
    // One triangle covering the screen, on the far plane.
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vec4 farPoint = uInverseViewProjection * vec4(p, 1.0, 1.0);
    vec4 nearPoint = uInverseViewProjection * vec4(p, -1.0, 1.0);
    vDir = farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The ray is normalised per pixel because skyColor() takes y as the height on a unit sphere, and
// interpolated rays vary in length. At y = 0 both branches give the horizon colour, so there is no
// seam. Above it the square root makes the change quick near the horizon: y = 0.25 is already
// halfway to the top colour. Below, the colour darkens until y = -0.4 and then stays at 82%.
constexpr const char* kSkyFs = GLSL_HEADER SKY_FUNCTION R"(
in vec3 vDir;
out vec4 fragColor;
void main() { fragColor = vec4(skyColor(normalize(vDir)), 1.0); }
)";

// There is no model matrix: the corners must arrive in world space, already turned to the camera.
// The uv has to run from -1 to 1 across the beam, because the fragment shader measures from the
// centre line at 0.
constexpr const char* kLineVs = GLSL_HEADER R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// The white core is full up to 0.15 from the centre line and gone at 0.45, while the glow fades
// from 0.2 to nothing at the edge. At 0.6 the core is 0 and the glow 0.5, giving an opacity of
// 0.425. Glow strength brightens the colour, by 1.25 at strength 1, but the white stops growing
// there, so stronger beams keep their hue longer. The output alpha is coverage, not the strength,
// so it relies on blending.
constexpr const char* kLineFs = GLSL_HEADER R"(
in vec2 vUv;      // y: -1..1 across the beam
in vec4 vColor;   // rgb: colour, a: glow strength
out vec4 fragColor;
void main() {
    float across = abs(vUv.y);
    float core = 1.0 - smoothstep(0.15, 0.45, across);
    float glow = 1.0 - smoothstep(0.2, 1.0, across);
    vec3 c = vColor.rgb * (0.75 + 0.5 * vColor.a) + vec3(core * 0.55 * min(vColor.a, 1.0));
    fragColor = vec4(min(c, vec3(1.0)), clamp(glow * 0.85 + core, 0.0, 1.0));
}
)";

// Shared by the three interface programs. Pixels map to clip space with y up, as in GL: on a
// screen 1280 wide, x = 320 becomes -0.5. The shape is passed flat, so a triangle takes it from a
// single vertex; all vertices of an element must therefore carry the same half size and kind.
constexpr const char* kUiVs = GLSL_HEADER R"(
layout(location = 0) in vec2 aPos;    // pixels, origin bottom-left
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aLocal;  // pixels from the element's centre
layout(location = 4) in vec4 aShape;  // half size x, y (pixels), kind, unused
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out vec2 vLocal;
flat out vec4 vShape;
void main() {
    vUv = aUv;
    vColor = aColor;
    vLocal = aLocal;
    vShape = aShape;
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Kinds: 0 rect, 1 rounded, 2 circle, 3 ring, 4 heart, 5 lock, 6 arrow, 7 star,
// 10 text (distance-field atlas), 11 image (RGBA texture). See ui_draw.cpp. The text is
// built three times with UI_FAMILY 0 (the plain shapes 0-3), 1 (the icons 4-7) and 2 (the
// textured kinds), so a pixel of a plain button never pays for a heart's distance function.
constexpr const char* kUiFsBody = R"(
in vec2 vUv;
in vec4 vColor;
in vec2 vLocal;
flat in vec4 vShape;
uniform sampler2D uTexture;
out vec4 fragColor;

float sdBox(vec2 p, vec2 b, float r) {
    vec2 q = abs(p) - b + r;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
float sdTriangle(vec2 p, vec2 p0, vec2 p1, vec2 p2) {
    vec2 e0 = p1 - p0, e1 = p2 - p1, e2 = p0 - p2;
    vec2 v0 = p - p0, v1 = p - p1, v2 = p - p2;
    vec2 pq0 = v0 - e0 * clamp(dot(v0, e0) / dot(e0, e0), 0.0, 1.0);
    vec2 pq1 = v1 - e1 * clamp(dot(v1, e1) / dot(e1, e1), 0.0, 1.0);
    vec2 pq2 = v2 - e2 * clamp(dot(v2, e2) / dot(e2, e2), 0.0, 1.0);
    float s = sign(e0.x * e2.y - e0.y * e2.x);
    vec2 d = min(min(vec2(dot(pq0, pq0), s * (v0.x * e0.y - v0.y * e0.x)),
                     vec2(dot(pq1, pq1), s * (v1.x * e1.y - v1.y * e1.x))),
                 vec2(dot(pq2, pq2), s * (v2.x * e2.y - v2.y * e2.x)));
    return -sqrt(d.x) * sign(d.y);
}
float sdHeart(vec2 p) {
    p.x = abs(p.x);
    if (p.y + p.x > 1.0) return sqrt(dot(p - vec2(0.25, 0.75), p - vec2(0.25, 0.75))) - sqrt(2.0) / 4.0;
    return sqrt(min(dot(p - vec2(0.0, 1.0), p - vec2(0.0, 1.0)),
                    dot(p - 0.5 * max(p.x + p.y, 0.0), p - 0.5 * max(p.x + p.y, 0.0)))) * sign(p.x - p.y);
}
float sdStar5(vec2 p, float r, float rf) {
    const vec2 k1 = vec2(0.809016994375, -0.587785252292);
    const vec2 k2 = vec2(-k1.x, k1.y);
    p.x = abs(p.x);
    p -= 2.0 * max(dot(k1, p), 0.0) * k1;
    p -= 2.0 * max(dot(k2, p), 0.0) * k2;
    p.x = abs(p.x);
    p.y -= r;
    vec2 ba = rf * vec2(-k1.y, k1.x) - vec2(0, 1);
    float h = clamp(dot(p, ba) / dot(ba, ba), 0.0, r);
    return length(p - ba * h) * sign(p.y * ba.x - p.x * ba.y);
}

// Signed distance in pixels; negative inside.
float shapeDistance(vec2 p, vec2 halfSize, int kind) {
    float s = min(halfSize.x, halfSize.y);
    vec2 q = p / s;  // unit space: the shorter half side is 1
#if UI_FAMILY == 0
    if (kind == 0) return sdBox(p, halfSize, 0.0);
    if (kind == 1) return sdBox(p, halfSize, s * 0.35);
    if (kind == 2) return (length(q) - 1.0) * s;
    return (abs(length(q) - 0.82) - 0.18) * s;
#else
    if (kind == 4) return sdHeart(q * 0.56 + vec2(0.0, 0.552)) / 0.56 * s;
    if (kind == 5) {
        float body = sdBox(q - vec2(0.0, -0.3), vec2(0.78, 0.62), 0.14);
        vec2 a = q - vec2(0.0, 0.3);
        float arc = a.y > 0.0 ? abs(length(a) - 0.48) - 0.14 : abs(abs(a.x) - 0.48) - 0.14;
        float hole = length(q - vec2(0.0, -0.25)) - 0.16;
        return max(min(body, arc), -hole) * s;
    }
    if (kind == 6) {
        // Points right (+x): a shaft and a triangular head.
        float shaft = sdBox(q - vec2(-0.35, 0.0), vec2(0.55, 0.2), 0.05);
        float head = sdTriangle(q, vec2(0.95, 0.0), vec2(0.1, 0.7), vec2(0.1, -0.7));
        return min(shaft, head) * s;
    }
    return sdStar5(q + vec2(0.0, 0.09), 0.98, 0.45) * s;
#endif
}

void main() {
    int kind = int(vShape.z + 0.5);
#if UI_FAMILY == 2
    vec4 t = texture(uTexture, vUv);
    float w = max(fwidth(t.r) * 0.75, 1e-4);
    vec4 text = vec4(vColor.rgb, vColor.a * smoothstep(0.5 - w, 0.5 + w, t.r));
    fragColor = kind == 10 ? text : t * vColor;
#else
    float d = shapeDistance(vLocal, vShape.xy, kind);
    fragColor = vec4(vColor.rgb, vColor.a * clamp(0.5 - d, 0.0, 1.0));
#endif
}
)";

// A quad covering the screen (a strip of 4), as a plain textured rectangle: the software
// renderer draws such a rectangle on its fast path for copies.
constexpr const char* kUpscaleVs = GLSL_HEADER R"(
out vec2 vUv;
void main() {
    vec2 p = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Bilinear: the texture is the 3D view drawn at a lower resolution (its alpha is 1).
constexpr const char* kUpscaleFs = GLSL_HEADER R"(
uniform sampler2D uScene;
in vec2 vUv;
out vec4 fragColor;
void main() { fragColor = texture(uScene, vUv); }
)";

// The define must follow #version and precede the body, whose #ifdef lines test it. Both stages of
// a program need the same flag: vNormal is flat in one variant and smooth in the other, and vFace
// exists only in the flat one, so a mixed pair would not link.
std::string meshVariant(const char* body, bool flatFaces) {
    return std::string(GLSL_HEADER) + (flatFaces ? "#define FLAT_FACES\n" : "") + body;
}

std::string uiFamily(int family) { return GLSL_HEADER "#define UI_FAMILY " + std::to_string(family) + "\n" + kUiFsBody; }


struct Sources {
    std::string vs, fs;
};
// A Program value is used as the index into this list, so the order here is tied to that enum:
// curved mesh, shadow, sky, line, three interface families, upscale, flat mesh. An entry added or
// moved on one side only would pair names with the wrong shaders. The list is built on first use
// and never changed, which keeps the pointers handed out by the accessors valid.
const std::vector<Sources>& sources() {
    static const std::vector<Sources> all = {
        {meshVariant(kMeshVs, false), meshVariant(kMeshFs, false)}, {kShadowVs, kShadowFs}, {kSkyVs, kSkyFs}, {kLineVs, kLineFs},
        {kUiVs, uiFamily(0)}, {kUiVs, uiFamily(1)}, {kUiVs, uiFamily(2)}, {kUpscaleVs, kUpscaleFs},
        {meshVariant(kMeshVs, true), meshVariant(kMeshFs, true)},
    };
    return all;
}

// Returns a shader the caller must delete, or 0 with the driver's log in error and nothing left
// allocated.
GLuint compile(GLenum type, const char* text, std::string& error) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        // The reported length counts the terminating zero and may be 0 when there is no log. One
        // zeroed char at the least keeps data() a valid, empty C string for the message.
        std::vector<char> log(static_cast<std::size_t>(len > 1 ? len : 1));
        glGetShaderInfoLog(s, len, nullptr, log.data());
        error = std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log.data();
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

// at() throws for a value without an entry instead of reading past the list. The text belongs to
// the list, so callers must not free it.
const char* vertexSource(Program p) { return sources().at(static_cast<std::size_t>(p)).vs.c_str(); }
const char* fragmentSource(Program p) { return sources().at(static_cast<std::size_t>(p)).fs.c_str(); }

// Needs a current GL context. Returns a linked program that the caller owns, or 0 with the reason
// in error; each failure path first deletes what was made before it. On success error is left as
// it was, so test the result and not the string.
GLuint build(Program p, std::string& error) {
    GLuint vs = compile(GL_VERTEX_SHADER, vertexSource(p), error);
    if (!vs) return 0;
    GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentSource(p), error);
    if (!fs) {
        glDeleteShader(vs);
        return 0;
    }
    GLuint prog = glCreateProgram();
    glAttachShader(prog, vs);
    glAttachShader(prog, fs);
    glLinkProgram(prog);
    // An attached shader is only marked here and goes when its program does. Doing it before the
    // link check means glDeleteProgram alone cleans up after a failed link.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    // Linking can fail although both stages compiled, for example when an input of the fragment
    // shader has no matching output in the vertex shader.
    glGetProgramiv(prog, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetProgramiv(prog, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> log(static_cast<std::size_t>(len > 1 ? len : 1));
        glGetProgramInfoLog(prog, len, nullptr, log.data());
        error = std::string("link: ") + log.data();
        glDeleteProgram(prog);
        return 0;
    }
    return prog;
}

}  // namespace engine::shaders
