#include "engine/render/impl/gl_shaders.h"

#include <string>
#include <vector>

namespace engine::render {

const char* const kMeshVertexShader = R"(#version 300 es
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
uniform mat4 uLightViewProjection;
out vec3 vNormal;
out highp vec3 vWorld;
out highp vec4 vLightPosition;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vNormal = mat3(aNormal0, aNormal1, aNormal2) * aNormal;
    vec4 world = model * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    // Looked up a little off the surface, so faces do not shadow themselves.
    vLightPosition = uLightViewProjection * vec4(world.xyz + normalize(vNormal) * 0.03, 1.0);
    gl_Position = uViewProjection * world;
}
)";

const char* const kSunVisibility = R"(
precision mediump float;
precision highp sampler2DShadow;
in highp vec4 vLightPosition;
uniform sampler2DShadow uShadowMap;
uniform float uShadowStrength;
uniform highp float uShadowTexel;
float sunVisibility() {
#if SHADOWS
    highp vec3 p = vLightPosition.xyz / vLightPosition.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    highp float d = uShadowTexel * 1.5;
    float lit = textureLod(uShadowMap, vec3(p.x - d, p.y - d * 0.33, p.z), 0.0);
    lit += textureLod(uShadowMap, vec3(p.x + d, p.y + d * 0.33, p.z), 0.0);
    lit += textureLod(uShadowMap, vec3(p.x - d * 0.33, p.y + d, p.z), 0.0);
    lit += textureLod(uShadowMap, vec3(p.x + d * 0.33, p.y - d, p.z), 0.0);
    return mix(1.0, lit * 0.25, uShadowStrength);
#else
    return 1.0;
#endif
}
)";

std::string withSunVisibility(const char* body, bool shadows, const std::string& defines) {
    return std::string("#version 300 es\n#define SHADOWS ") + (shadows ? "1" : "0") + "\n" +
           defines + kSunVisibility + body;
}

// Sun plus a hemisphere ambient: faces turned to the sky take the sky's colour, faces turned
// down the ground's, so sides that the sun misses keep their shape. Built in variants (see
// meshFragmentShader): with SHADOWS, where the shadow map says the sun is hidden only the
// ambient (and `1 - uShadowStrength` of the sun) is left, four hardware-filtered taps a texel
// and a half apart softening the edge. SURFACE 1: floor tiles of 2 m, laid from the world's
// origin, every other one mixed towards uPatternColor (by its alpha) and edged by uLineColor
// lines of 4 cm; SURFACE 2: grass, the colour mixed towards uPatternColor in soft patches a few
// metres across.
const char* const kMeshFragmentBody = R"(
in vec3 vNormal;
in highp vec3 vWorld;
uniform vec4 uColor;
uniform vec4 uPatternColor;
uniform vec4 uLineColor;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbientColor;
uniform vec3 uGroundColor;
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
    highp vec2 f = fract(cell);
    float checker = mod(floor(cell.x) + floor(cell.y), 2.0);
    base = mix(base, uPatternColor.rgb, checker * uPatternColor.a);
    highp vec2 fromEdge = min(f, 1.0 - f) * 2.0;  // metres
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
    vec3 n = normalize(vNormal);
    float sun = max(dot(n, uToLight), 0.0) * sunVisibility();
    vec3 ambient = mix(uGroundColor, uAmbientColor, 0.5 + 0.5 * n.y);
    vec3 lit = surfaceColor() * (ambient + uLightColor * sun);
    fragColor = vec4(min(lit, vec3(1.0)), uColor.a);
}
)";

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
