#pragma once

#include <GLES3/gl3.h>

#include <initializer_list>
#include <vector>

namespace engine::render {

// A quad drawn once per instance: two triangles whose corners, -1 to 1 in x and y, are vertex
// attribute 0, and per instance a run of floats split into attributes 1, 2, ... of the sizes
// given at create(). Made on the context current then, and freed with it. draw() binds it,
// streams the instances in and draws them all in one call with the program in use; the quad's
// vertex array stays bound.
class InstancedQuad {
public:
    InstancedQuad() = default;
    ~InstancedQuad();
    InstancedQuad(const InstancedQuad&) = delete;
    InstancedQuad& operator=(const InstancedQuad&) = delete;

    // `sizes`: the floats of each per-instance attribute, in their order in an instance.
    void create(std::initializer_list<GLint> sizes);
    // `instances`: `count` instances, one after another.
    void draw(const std::vector<float>& instances, int count) const;

private:
    GLuint vao_ = 0, corners_ = 0, instances_ = 0;
};

}  // namespace engine::render
