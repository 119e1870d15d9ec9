#pragma once
// Registers the stored-object classes of the shading area with the object factory (called once at start-up).

namespace tarvik {

void RegisterShadingClasses();

}  // namespace tarvik
