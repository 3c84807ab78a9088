#pragma once

#include <memory>

#include "game/vehicles/CarWithAI.h"
#include "platform/render/Mesh.h"

namespace testing_support {

/// Gives the body of a car made by RoadFixture::AddCar what a crash works on: a mesh
/// with the eight dent shapes, a shadow, an outline, and four wheels and four doors,
/// each with a switched-off collider and a kinematic body, placed at the corners
/// (index order front right, front left, back right, back left). The mesh is owned
/// here and must outlive the car.
class CrashBody {
public:
    CrashBody();
    void Dress(CarWithAI& car);

    std::shared_ptr<platform::Mesh> mesh;
};

}  // namespace testing_support
