/*
 * Keeps a fixed quad and a refillable buffer of per-instance floats behind one vertex array. The
 * attribute layout is settled once at creation and drawing just replaces the floats, so their
 * order and number must follow the sizes given then.
 */
#include "engine/render/impl/instanced_quad.h"

#include <cstdint>

namespace engine::render {

void InstancedQuad::create(std::initializer_list<GLint> sizes) {
    const float corners[] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &corners_);
    glBindBuffer(GL_ARRAY_BUFFER, corners_);
    glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glGenBuffers(1, &instances_);
    glBindBuffer(GL_ARRAY_BUFFER, instances_);
    GLint stride = 0;
    // The stride must be known before the first pointer is set. Sizes 4, 4, 1 make 9 floats, or 36
    // bytes, with offsets 0, 16 and 32.
    for (GLint size : sizes) stride += size;
    GLuint attribute = 1;
    uintptr_t offset = 0;
    for (GLint size : sizes) {
        glEnableVertexAttribArray(attribute);
        glVertexAttribPointer(attribute, size, GL_FLOAT, GL_FALSE,
                              stride * static_cast<GLsizei>(sizeof(float)),
                              reinterpret_cast<void*>(offset * sizeof(float)));
        // Steps once per instance; without it the attribute would step with each corner.
        glVertexAttribDivisor(attribute, 1);
        ++attribute;
        offset += static_cast<uintptr_t>(size);
    }
    glBindVertexArray(0);
}

InstancedQuad::~InstancedQuad() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (corners_) glDeleteBuffers(1, &corners_);
    if (instances_) glDeleteBuffers(1, &instances_);
}

void InstancedQuad::draw(const std::vector<float>& instances, int count) const {
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, instances_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(float)),
                 instances.data(), GL_STREAM_DRAW);
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, count);
}

}  // namespace engine::render
