#include "engine/render/impl/gl_shaders.h"

#include <string>
#include <vector>

namespace engine::render {

// With SURFACE other than 0 (the ground's patterns: flat floors and lawns, whose faces have one
// normal each) the light is worked out here, per vertex, and the fragments only scale it. It is
// the same at every corner of a face, so it is passed flat: a software rasteriser then skips
// interpolating it over most of the screen.
const char* const kMeshVertexBody = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec3 aNormal0;
layout(location = 7) in vec3 aNormal1;
layout(location = 8) in vec3 aNormal2;
uniform mat4 uViewProjection;
#if SURFACE == 0
out vec3 vNormal;
#else
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbientColor;
uniform vec3 uGroundColor;
flat out vec3 vAmbient;
flat out vec3 vSunlight;
#endif
out highp vec3 vWorld;
out highp vec3 vShadowCoord;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec3 n = normalize(mat3(aNormal0, aNormal1, aNormal2) * aNormal);
#if SURFACE == 0
    vNormal = n;
#else
    vAmbient = mix(uGroundColor, uAmbientColor, 0.5 + 0.5 * n.y);
    vSunlight = uLightColor * max(dot(n, uToLight), 0.0);
#endif
    vec4 world = model * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vShadowCoord = shadowCoord(world.xyz, n);
    gl_Position = uViewProjection * world;
}
)";

// Where a world point lies in the sun's shadow map (0..1 on every axis), looked up a little off
// its surface so that faces do not shadow themselves. The sun's projection is orthographic (no
// divide), so the coordinate interpolates exactly across a triangle.
const char* const kShadowCoord = R"(
uniform highp mat4 uLightViewProjection;
highp vec3 shadowCoord(highp vec3 world, vec3 normal) {
    return (uLightViewProjection * vec4(world + normal * 0.03, 1.0)).xyz * 0.5 + 0.5;
}
)";

// Two hardware-filtered taps (each already a 2 x 2 comparison) a texel and a half either side
// soften the shadow's edge. Two more, across the other diagonal, looked the same on the venue
// and cost the floor, most of the screen, as much again on a software rasteriser.
const char* const kSunVisibility = R"(
precision highp sampler2DShadow;
in highp vec3 vShadowCoord;
uniform sampler2DShadow uShadowMap;
uniform float uShadowStrength;
uniform highp float uShadowTexel;
float sunVisibility() {
#if SHADOWS
    highp vec3 p = vShadowCoord;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    highp float d = uShadowTexel * 1.5;
    float lit = textureLod(uShadowMap, vec3(p.x - d, p.y - d * 0.33, p.z), 0.0);
    lit += textureLod(uShadowMap, vec3(p.x + d, p.y + d * 0.33, p.z), 0.0);
    return mix(1.0, lit * 0.5, uShadowStrength);
#else
    return 1.0;
#endif
}
)";

namespace {

// The fragments' float precision. Phones gain from medium precision; desktop GPUs compute in
// 32 bits whatever is asked, and a software rasteriser pays for converting to and from 16 bits
// on every operation, so there the shaders ask for high precision.
#ifdef __EMSCRIPTEN__
const char* const kFragmentPrecision = "precision mediump float;\n";
#else
const char* const kFragmentPrecision = "precision highp float;\n";
#endif

std::string header(bool shadows, const std::string& defines) {
    return std::string("#version 300 es\n#define SHADOWS ") + (shadows ? "1" : "0") + "\n" +
           defines;
}

}  // namespace

std::string withShadowCoord(const char* body, bool shadows, const std::string& defines) {
    return header(shadows, defines) + kShadowCoord + body;
}

std::string withSunVisibility(const char* body, bool shadows, const std::string& defines) {
    return header(shadows, defines) + kFragmentPrecision + kSunVisibility + body;
}

// Sun plus a hemisphere ambient: faces turned to the sky take the sky's colour, faces turned
// down the ground's, so sides that the sun misses keep their shape. Built in variants (see
// meshFragmentShader): with SHADOWS, where the shadow map says the sun is hidden only the
// ambient (and `1 - uShadowStrength` of the sun) is left. SURFACE 1: floor tiles of 2 m, laid
// from the world's origin, every other one mixed towards uPatternColor (by its alpha) and edged
// by uLineColor lines of 4 cm; SURFACE 2: grass, the colour mixed towards uPatternColor in soft
// patches a few metres across. The ground covers most of the screen, so its fragments do only
// what the pattern needs: the light comes from the vertices.
const char* const kMeshFragmentBody = R"(
#if SURFACE == 0
in vec3 vNormal;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbientColor;
uniform vec3 uGroundColor;
#else
flat in vec3 vAmbient;
flat in vec3 vSunlight;
#endif
in highp vec3 vWorld;
uniform vec4 uColor;
uniform vec4 uPatternColor;
uniform vec4 uLineColor;
out vec4 fragColor;
#if SURFACE == 2
highp float hash(highp vec2 p) {
    return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453);
}
highp float valueNoise(highp vec2 p) {
    highp vec2 i = floor(p), f = fract(p);
    highp vec2 u = f * f * (3.0 - 2.0 * f);
    return mix(mix(hash(i), hash(i + vec2(1.0, 0.0)), u.x),
               mix(hash(i + vec2(0.0, 1.0)), hash(i + vec2(1.0, 1.0)), u.x), u.y);
}
#endif
vec3 surfaceColor() {
    vec3 base = uColor.rgb;
#if SURFACE == 1
    highp vec2 cell = vWorld.xz * 0.5;
    // 0 on one tile, 1 on the next: half the sum of the tile's indices, its fraction doubled.
    float checker = fract((floor(cell.x) + floor(cell.y)) * 0.5) * 2.0;
    base = mix(base, uPatternColor.rgb, checker * uPatternColor.a);
    highp vec2 fromEdge = 1.0 - abs(fract(cell) * 2.0 - 1.0);  // metres
    highp float d = min(fromEdge.x, fromEdge.y);
    highp float aa = max(fwidth(d), 1e-4);
    float line = 1.0 - smoothstep(0.02, 0.02 + aa, d);
    base = mix(base, uLineColor.rgb, line * uLineColor.a);
#elif SURFACE == 2
    highp vec2 p = vWorld.xz;
    float n = valueNoise(p * 0.3) * 0.65 + valueNoise(p * 1.1 + 7.0) * 0.35;
    base = mix(base, uPatternColor.rgb, smoothstep(0.35, 0.75, n) * uPatternColor.a);
#endif
    return base;
}
void main() {
#if SURFACE == 0
    vec3 n = normalize(vNormal);
    vec3 ambient = mix(uGroundColor, uAmbientColor, 0.5 + 0.5 * n.y);
    vec3 light = ambient + uLightColor * (max(dot(n, uToLight), 0.0) * sunVisibility());
#else
    vec3 light = vAmbient + vSunlight * sunVisibility();
#endif
    fragColor = vec4(min(surfaceColor() * light, vec3(1.0)), uColor.a);
}
)";

std::string meshVertexShader(int surface) {
    return withShadowCoord(kMeshVertexBody, false,
                           "#define SURFACE " + std::to_string(surface) + "\n");
}

std::string meshFragmentShader(int surface, bool shadows) {
    return withSunVisibility(kMeshFragmentBody, shadows,
                             "#define SURFACE " + std::to_string(surface) + "\n");
}

const char* const kShadowVertexShader = R"(#version 300 es
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aBlob;
layout(location = 2) in float aOpacity;
uniform mat4 uViewProjection;
out vec2 vLocal;
out float vOpacity;
void main() {
    vLocal = aCorner;
    vOpacity = aOpacity;
    vec3 p = vec3(aBlob.x + aCorner.x * aBlob.w, aBlob.y, aBlob.z + aCorner.y * aBlob.w);
    gl_Position = uViewProjection * vec4(p, 1.0);
}
)";

const char* const kCasterFragmentShader = R"(#version 300 es
precision mediump float;
void main() {}
)";

const char* const kShadowFragmentShader = R"(#version 300 es
precision mediump float;
in vec2 vLocal;
in float vOpacity;
out vec4 fragColor;
void main() {
    float r = length(vLocal);
    fragColor = vec4(0.0, 0.0, 0.0, vOpacity * (1.0 - smoothstep(0.3, 1.0, r)));
}
)";

const char* const kUiVertexShader = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aShape;
layout(location = 2) in vec2 aAtlas;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aParams;
uniform mat4 uProjection;
out vec2 vShape;
out vec2 vAtlas;
out vec4 vColor;
out vec4 vParams;
void main() {
    vShape = aShape;
    vAtlas = aAtlas;
    vColor = aColor;
    vParams = aParams;
    gl_Position = uProjection * vec4(aPosition, 1.0);
}
)";

// Params: kind (0 rectangle, 1 circle, 2 ring, 3 rounded rectangle, 4 glyph), fill method
// (0 none, 1 from the left, 2 from the bottom, 3 clockwise from the top), fill amount, width
// over height.
const char* const kUiFragmentShader = R"(#version 300 es
precision mediump float;
in vec2 vShape;
in vec2 vAtlas;
in vec4 vColor;
in vec4 vParams;
uniform sampler2D uAtlas;
out vec4 fragColor;
const float kTau = 6.2831853;
void main() {
    int kind = int(vParams.x + 0.5);
    int fill = int(vParams.y + 0.5);
    float amount = vParams.z;
    if (fill == 1 && vShape.x > amount) discard;
    if (fill == 2 && vShape.y > amount) discard;
    if (fill == 3) {
        vec2 d = vShape - 0.5;
        float a = atan(d.x, d.y);
        if (a < 0.0) a += kTau;
        if (a / kTau > amount) discard;
    }
    float alpha = 1.0;
    if (kind == 1 || kind == 2) {
        float r = length(vShape - 0.5) * 2.0;
        float w = max(fwidth(r), 1e-4);
        alpha = 1.0 - smoothstep(1.0 - w, 1.0, r);
        if (kind == 2) alpha *= smoothstep(0.72 - w, 0.72, r);
    } else if (kind == 3) {
        float aspect = max(vParams.w, 1e-3);
        vec2 size = aspect >= 1.0 ? vec2(aspect, 1.0) : vec2(1.0, 1.0 / aspect);
        vec2 p = (vShape - 0.5) * size;
        float radius = 0.2 * min(size.x, size.y);
        vec2 q = abs(p) - (size * 0.5 - radius);
        float dist = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
        float w = max(fwidth(dist), 1e-4);
        alpha = 1.0 - smoothstep(-w, 0.0, dist);
    } else if (kind == 4) {
        alpha = texture(uAtlas, vAtlas).r;
    }
    if (vColor.a * alpha <= 0.0) discard;
    fragColor = vec4(vColor.rgb, vColor.a * alpha);
}
)";

namespace {

Result<GLuint> compile(GLenum type, const char* source) {
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return shader;
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> log(static_cast<size_t>(length > 0 ? length : 1));
    glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
    glDeleteShader(shader);
    return Status::failure(std::string("shader: ") + log.data());
}

}  // namespace

Result<GLuint> buildProgram(const char* vertexSource, const char* fragmentSource) {
    const Result<GLuint> vs = compile(GL_VERTEX_SHADER, vertexSource);
    if (!vs) return vs.status();
    const Result<GLuint> fs = compile(GL_FRAGMENT_SHADER, fragmentSource);
    if (!fs) {
        glDeleteShader(*vs);
        return fs.status();
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, *vs);
    glAttachShader(program, *fs);
    glLinkProgram(program);
    glDeleteShader(*vs);
    glDeleteShader(*fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok) return program;
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> log(static_cast<size_t>(length > 0 ? length : 1));
    glGetProgramInfoLog(program, static_cast<GLsizei>(log.size()), nullptr, log.data());
    glDeleteProgram(program);
    return Status::failure(std::string("shader program: ") + log.data());
}

}  // namespace engine::render
