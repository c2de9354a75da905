/*
 * Draws batches of model instances with OpenGL ES, for the picture itself and for the shadow map's
 * depth. Models are uploaded when first drawn and kept until they are gone, while instance data is
 * streamed for each draw call. Bone matrices travel in a float texture, which must be uploaded
 * from the same batches before either pass draws them. Both passes share one drawing loop and
 * differ in the programs and uniforms handed to it. The work needs the GL context current,
 * destruction included.
 */
#include "engine/render/impl/model_drawer.h"

#include <cstring>
#include <glm/gtc/type_ptr.hpp>

#include "engine/render/impl/gl_shaders.h"
#include "engine/render/model.h"

namespace engine::render {
namespace {

// With SHADOWS the vertex also gives its place in the sun's shadow map. With SKINNED it is posed
// from the bone palette; most props are still, and their variant skips the palette's lookups
// (a software rasteriser would run them for every vertex, whatever the branch says).
const char* const kModelVertexShader = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aJoints;
layout(location = 4) in vec4 aWeights;
layout(location = 5) in vec4 aModel0;
layout(location = 6) in vec4 aModel1;
layout(location = 7) in vec4 aModel2;
layout(location = 8) in vec4 aModel3;
layout(location = 9) in vec4 aTint;
layout(location = 10) in float aPalette;
uniform mat4 uViewProjection;
out vec3 vNormal;
out vec4 vColor;
#if SHADOWS
out highp vec3 vShadowCoord;
#endif
#if SKINNED
uniform highp sampler2D uBones;
const int kBonesPerRow = 256;
mat4 bone(int index) {
    ivec2 at = ivec2((index % kBonesPerRow) * 3, index / kBonesPerRow);
    vec4 r0 = texelFetch(uBones, at, 0);
    vec4 r1 = texelFetch(uBones, at + ivec2(1, 0), 0);
    vec4 r2 = texelFetch(uBones, at + ivec2(2, 0), 0);
    return transpose(mat4(r0, r1, r2, vec4(0.0, 0.0, 0.0, 1.0)));
}
#endif
// What carries normals along with `m`: its inverse transpose up to a positive factor, which the
// normalisation below removes (the cofactors, turned round where `m` mirrors). A model scaled
// unevenly (a flattened prop, a squashed bone) keeps its faces' light this way; `m` itself would
// tilt the normals away from the faces.
mat3 normalMatrix(mat3 m) {
    mat3 c = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
    return dot(m[0], c[0]) < 0.0 ? -c : c;
}
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 p = vec4(aPosition, 1.0);
    vec3 n = aNormal;
#if SKINNED
    float weight = aWeights.x + aWeights.y + aWeights.z + aWeights.w;
    if (aPalette >= 0.0 && weight > 0.0) {
        int base = int(aPalette + 0.5);
        mat4 skin = aWeights.x * bone(base + int(aJoints.x)) +
                    aWeights.y * bone(base + int(aJoints.y)) +
                    aWeights.z * bone(base + int(aJoints.z)) +
                    aWeights.w * bone(base + int(aJoints.w));
        p = skin * p;
        n = normalMatrix(mat3(skin)) * n;
    }
#endif
    // Normalised here, in high precision: a skin may scale points (quantized meshes), and a
    // tiny normal underflows the fragment shader's medium precision.
    vNormal = normalize(normalMatrix(mat3(model)) * n);
    vColor = aColor * aTint;
    vec4 world = model * p;
#if SHADOWS
    vShadowCoord = shadowCoord(world.xyz, vNormal);
#endif
    gl_Position = uViewProjection * world;
}
)";

// The meshes' light (sun, and an ambient a little stronger on faces turned to the sky), in the
// vertex colour times the material's.
// Where the shadow map hides the sun (see withSunVisibility), only the ambient is left.
const char* const kModelFragmentShader = R"(
in vec3 vNormal;
in vec4 vColor;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbientColor;
out vec4 fragColor;
void main() {
    vec3 n = normalize(vNormal);
    float sun = max(dot(n, uToLight), 0.0) * sunVisibility();
    float sky = 0.75 + 0.25 * n.y;
    vec3 lit = vColor.rgb * (uAmbientColor * sky + uLightColor * sun);
    fragColor = vec4(min(lit, vec3(1.0)), 1.0);
}
)";

// Per vertex: position, normal (floats), colour, joints, weights (bytes): 36 bytes.
constexpr GLsizei kVertexBytes = 36;

// Packs the separate arrays into 36-byte vertices: position at 0, normal at 12, colour at 24,
// joints at 28, weights at 32. Normals and colours must cover every vertex, and weights must come
// with joints.
std::vector<uint8_t> interleave(const Model::Primitive& p) {
    const size_t n = p.vertexCount();
    std::vector<uint8_t> out(n * kVertexBytes, 0);
    for (size_t v = 0; v < n; ++v) {
        uint8_t* at = &out[v * kVertexBytes];
        std::memcpy(at, &p.positions[v * 3], 12);
        std::memcpy(at + 12, &p.normals[v * 3], 12);
        std::memcpy(at + 24, &p.colors[v * 4], 4);
        // Without joints the last 8 bytes stay zero, but the attribute layout is the same for
        // every primitive.
        if (!p.joints.empty()) {
            std::memcpy(at + 28, &p.joints[v * 4], 4);
            std::memcpy(at + 32, &p.weights[v * 4], 4);
        }
    }
    return out;
}

}  // namespace

// All variants share one vertex shader source, so the depth pass poses and places a model just as
// the lit pass does. Uniforms that a variant lacks, such as the light in a depth program, get
// location -1.
Status ModelDrawer::Program::build(bool shadows, bool depthOnly, bool skinned) {
    const std::string vertex = withShadowCoord(
        kModelVertexShader, shadows, skinned ? "#define SKINNED 1\n" : "#define SKINNED 0\n");
    const std::string fragment = withSunVisibility(kModelFragmentShader, shadows);
    Result<GLuint> built =
        buildProgram(vertex.c_str(), depthOnly ? kCasterFragmentShader : fragment.c_str());
    if (!built) return built.status();
    id = *built;
    viewProjection = glGetUniformLocation(id, "uViewProjection");
    lightViewProjection = glGetUniformLocation(id, "uLightViewProjection");
    toLight = glGetUniformLocation(id, "uToLight");
    lightColor = glGetUniformLocation(id, "uLightColor");
    ambient = glGetUniformLocation(id, "uAmbientColor");
    bones = glGetUniformLocation(id, "uBones");
    shadowMap = glGetUniformLocation(id, "uShadowMap");
    shadowStrength = glGetUniformLocation(id, "uShadowStrength");
    shadowTexel = glGetUniformLocation(id, "uShadowTexel");
    return Status::success();
}

Status ModelDrawer::init() {
    // The braced list is evaluated whole, so the three variants of a kind are built before the
    // first status is looked at. The first failure in list order is the one returned.
    for (int skinned = 0; skinned < 2; ++skinned)
        for (Status s : {lit_[skinned].build(false, false, skinned == 1),
                         shadowed_[skinned].build(true, false, skinned == 1),
                         caster_[skinned].build(false, true, skinned == 1)})
            if (!s) return s;
    glGenBuffers(1, &instanceBuffer_);
    glGenTextures(1, &paletteTexture_);
    glBindTexture(GL_TEXTURE_2D, paletteTexture_);
    // The shader fetches exact texels, and a 32-bit float texture cannot be filtered in plain
    // OpenGL ES 3. The default minifying filter would also want mipmaps and leave the texture
    // incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // One bone of zeros gives the texture its storage, so a skinned program has a complete texture
    // to read even before a palette arrives.
    uploadPaletteTexels(std::vector<float>(ModelBatches::kFloatsPerBone, 0.0f));
    // The calls above return no status, so a refusal shows up just here.
    if (glGetError() != GL_NO_ERROR)
        return Status::failure("OpenGL ES refused the model drawer's buffers or textures");
    return Status::success();
}

ModelDrawer::~ModelDrawer() {
    for (auto& [model, gpu] : models_) release(gpu);
    if (instanceBuffer_) glDeleteBuffers(1, &instanceBuffer_);
    if (paletteTexture_) glDeleteTextures(1, &paletteTexture_);
    for (const auto* variants : {&lit_, &shadowed_, &caster_})
        for (const Program& p : *variants)
            if (p.id) glDeleteProgram(p.id);
}

// Frees the GL objects but keeps the map entry. An entry without meshes is left as it is, which
// lets upload() call this on a new one.
void ModelDrawer::release(GpuModel& m) {
    for (auto& mesh : m.meshes)
        for (GpuPrimitive& p : mesh) {
            glDeleteVertexArrays(1, &p.vao);
            glDeleteBuffers(1, &p.vertices);
            glDeleteBuffers(1, &p.indices);
        }
    m.meshes.clear();
}

// A model is gone once its lifeline has no object; its address may already hold a new one.
void ModelDrawer::releaseModelsGone() {
    for (auto it = models_.begin(); it != models_.end();) {
        // A lifeline can still be held after its object has gone, so both the lock and the object
        // are tested.
        const auto life = it->second.life.lock();
        if (life && life->object) {
            ++it;
            continue;
        }
        release(it->second);
        // erase() gives the next entry; stepping on from the erased one would be invalid.
        it = models_.erase(it);
    }
}

const ModelDrawer::GpuModel& ModelDrawer::upload(const Model& model) {
    // An unknown model gets an empty entry here, which fails the test below and is then filled.
    GpuModel& gpu = models_[&model];
    const auto life = gpu.life.lock();
    // The address alone does not identify a model, since a new one may have been created where an
    // old one stood. Comparing lifelines catches that, and the old buffers are then replaced.
    if (life && life == model.lifeline() && !gpu.meshes.empty()) return gpu;
    release(gpu);
    gpu.life = model.lifeline();
    for (const Model::Mesh& mesh : model.meshes()) {
        // One entry per mesh, even for a mesh without primitives, so a batch's mesh and primitive
        // numbers index these vectors directly.
        std::vector<GpuPrimitive>& prims = gpu.meshes.emplace_back();
        for (const Model::Primitive& p : mesh.primitives) {
            GpuPrimitive g;
            glGenVertexArrays(1, &g.vao);
            glBindVertexArray(g.vao);
            glGenBuffers(1, &g.vertices);
            glBindBuffer(GL_ARRAY_BUFFER, g.vertices);
            const std::vector<uint8_t> data = interleave(p);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size()), data.data(),
                         GL_STATIC_DRAW);
            auto offset = [](uintptr_t bytes) { return reinterpret_cast<void*>(bytes); };
            glEnableVertexAttribArray(0);
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, kVertexBytes, offset(0));
            glEnableVertexAttribArray(1);
            glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, kVertexBytes, offset(12));
            glEnableVertexAttribArray(2);
            // Colours and weights are normalised, so byte 255 reads as 1.0. Joints are not: byte 7
            // must reach the shader as 7.0 to be used as a bone number.
            glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, kVertexBytes, offset(24));
            glEnableVertexAttribArray(3);
            glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_FALSE, kVertexBytes, offset(28));
            glEnableVertexAttribArray(4);
            glVertexAttribPointer(4, 4, GL_UNSIGNED_BYTE, GL_TRUE, kVertexBytes, offset(32));
            glGenBuffers(1, &g.indices);
            // The vertex array records this binding, so drawing needs just the array bound to find
            // its indices.
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.indices);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                         static_cast<GLsizeiptr>(p.indices.size() * sizeof(uint32_t)),
                         p.indices.data(), GL_STATIC_DRAW);
            g.indexCount = static_cast<GLsizei>(p.indices.size());
            g.skinned = !p.joints.empty();
            // The per-instance attributes are switched on here, but their pointers are set at each
            // draw, when the instance buffer is bound.
            for (GLuint a = 5; a <= 10; ++a) {
                glEnableVertexAttribArray(a);
                glVertexAttribDivisor(a, 1);
            }
            prims.push_back(g);
        }
    }
    // Unbound so that a later index buffer binding cannot change the last primitive's array.
    glBindVertexArray(0);
    return gpu;
}

void ModelDrawer::uploadPalette(const ModelBatches& batches) {
    // Without bones the texture keeps its old contents, which no instance of these batches refers
    // to.
    if (!batches.palette.empty()) uploadPaletteTexels(batches.palette);
}

void ModelDrawer::uploadPaletteTexels(const std::vector<float>& palette) {
    const int bones = static_cast<int>(palette.size()) / ModelBatches::kFloatsPerBone;
    // Rounds up to whole rows: at 256 bones a row, 300 bones take (300 + 255) / 256 = 2. The
    // shader has its own kBonesPerRow, and the two must agree.
    const int rows = std::max(1, (bones + kBonesPerRow - 1) / kBonesPerRow);
    const int width = kBonesPerRow * 3;
    // Padded to full rows, because GL reads width * rows texels and the palette usually ends
    // partway through a row.
    std::vector<float> texels(static_cast<size_t>(rows) * static_cast<size_t>(width) * 4, 0.0f);
    // A straight copy fits because a bone's 12 floats are three RGBA texels. With 256 to a row,
    // bone 256 starts at float 3072, exactly where the second row begins.
    std::copy(palette.begin(), palette.end(), texels.begin());
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, paletteTexture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // The texture grows but never shrinks. A smaller palette overwrites the top rows, and the old
    // ones below are not indexed.
    if (rows > paletteRows_) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, width, rows, 0, GL_RGBA, GL_FLOAT,
                     texels.data());
        paletteRows_ = rows;
    } else {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, rows, GL_RGBA, GL_FLOAT, texels.data());
    }
}

int ModelDrawer::draw(const ModelBatches& batches, const glm::mat4& viewProjection,
                      const Light& light, const Shadows& shadows) {
    releaseModelsGone();  // once a picture: draw() is its main pass
    if (batches.batches.empty()) return 0;
    // The pass and the program set are chosen by the same test, so shadow uniforms are set just
    // for programs built with shadows.
    const Pass pass{viewProjection, &light, shadows.texture ? &shadows : nullptr};
    return drawBatches(shadows.texture ? shadowed_ : lit_, batches, pass);
}

int ModelDrawer::drawDepth(const ModelBatches& batches, const glm::mat4& lightViewProjection) {
    if (batches.batches.empty()) return 0;
    // The light's matrix takes the camera's place, and the null pointers make use() skip the light
    // and shadow uniforms.
    return drawBatches(caster_, batches, Pass{lightViewProjection, nullptr, nullptr});
}

void ModelDrawer::use(const Program& p, const Pass& pass) {
    glUseProgram(p.id);
    glUniformMatrix4fv(p.viewProjection, 1, GL_FALSE, glm::value_ptr(pass.viewProjection));
    // The still variant has no bone sampler, so its location is -1 and the palette is not bound.
    if (p.bones >= 0) {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, paletteTexture_);
        glUniform1i(p.bones, 0);
    }
    if (pass.light) {
        glUniform3fv(p.toLight, 1, glm::value_ptr(pass.light->toLight));
        glUniform3fv(p.lightColor, 1, glm::value_ptr(pass.light->color));
        glUniform3fv(p.ambient, 1, glm::value_ptr(pass.light->ambient));
    }
    if (pass.shadows) {
        // The shadow map sits on unit 1 because the palette holds unit 0. Unit 0 is made active
        // again afterwards.
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, pass.shadows->texture);
        glUniform1i(p.shadowMap, 1);
        glUniformMatrix4fv(p.lightViewProjection, 1, GL_FALSE,
                           glm::value_ptr(pass.shadows->lightViewProjection));
        glUniform1f(p.shadowStrength, pass.shadows->strength);
        glUniform1f(p.shadowTexel, pass.shadows->texel);
        glActiveTexture(GL_TEXTURE0);
    }
}

// The still primitives first, then the skinned ones: one program switch a pass at most.
int ModelDrawer::drawBatches(const Variants& programs, const ModelBatches& batches,
                             const Pass& pass) {
    const GLsizei stride = ModelBatch::kFloatsPerInstance * sizeof(float);
    int calls = 0;
    for (int skinned = 0; skinned < 2; ++skinned) {
        bool inUse = false;
        for (const ModelBatch& batch : batches.batches) {
            // Costs a lookup once the model is on the GPU; the first batch of a new model uploads
            // all its meshes.
            const GpuModel& gpu = upload(*batch.model);
            const GpuPrimitive& p =
                gpu.meshes[static_cast<size_t>(batch.mesh)][static_cast<size_t>(batch.primitive)];
            // The primitive's joints decide the program, not the node's skin. One with joints
            // under a node without a skin runs the skinned program with base -1, and the shader
            // then leaves it unposed.
            if (p.skinned != (skinned == 1)) continue;
            // The program is set at the first matching batch, so a kind with nothing to draw costs
            // no switch.
            if (!inUse) {
                use(programs[static_cast<size_t>(skinned)], pass);
                inUse = true;
            }
            glBindVertexArray(p.vao);
            glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
            // One buffer serves every batch. Giving it fresh contents each time does not disturb
            // draws already issued, which GL completes with the data they were given.
            glBufferData(GL_ARRAY_BUFFER,
                         static_cast<GLsizeiptr>(batch.instances.size() * sizeof(float)),
                         batch.instances.data(), GL_STREAM_DRAW);
            auto at = [](uintptr_t floats) {
                return reinterpret_cast<void*>(floats * sizeof(float));
            };
            for (GLuint c = 0; c < 4; ++c)
                glVertexAttribPointer(5 + c, 4, GL_FLOAT, GL_FALSE, stride, at(c * 4));
            glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, stride, at(16));
            glVertexAttribPointer(10, 1, GL_FLOAT, GL_FALSE, stride, at(20));
            glDrawElementsInstanced(GL_TRIANGLES, p.indexCount, GL_UNSIGNED_INT, nullptr,
                                    batch.count());
            ++calls;
        }
    }
    glBindVertexArray(0);
    return calls;
}

}  // namespace engine::render
