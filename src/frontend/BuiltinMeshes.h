#pragma once
// The generated low-poly models, by name, for MeshRenderers whose mesh names one of them.
//
// Conventions for every model: metres, +y up, the model faces +z (the cabin's front), the origin on
// the floor under the model's footprint centre. The cabin runs along z with its floor at y = 0 and
// the aisle centred on x = 0; "Cabin/Section" is one metre of cabin (z -0.5..0.5), so N sections
// placed one metre apart make an N-metre cabin.
//
//   Primitives       Cube, Sphere, Cylinder, Capsule, Plane (10x10 m, y = 0), Quad (1x1, facing -z)
//   Cabin/Section    floor with aisle carpet, both side walls with a window each, ceiling, lamps and
//                    the overhead bins of both sides
//   Cabin/OverheadBins  the bins alone (both sides), for stretches without a wall section
//   Cabin/Seat, Cabin/SeatRow (three seats, x -0.7..0.7), Cabin/Bulkhead (with a curtained
//   doorway), Cabin/Galley (counter with ovens, coffee makers and cabinets), Cabin/Trolley
//   Character/Passenger0..5 (seated: place at a seat's origin), Character/Standing0..5 (the same
//   passengers standing, facing +z), Character/Attendant (standing)
//   Props/Tray, and one model per catalogue item, named after it without spaces: Item/Water,
//   Item/Tea, Item/Coffee, Item/Sandwich, Item/Cookies, Item/OrangeJuice, Item/Blanket,
//   Item/Headphones, Item/Pasta, Item/Pillow, Item/HotChocolate, Item/ChickenMeal, Item/EyeMask,
//   Item/MealBox; also Item/Juice, Item/Soda, Item/Burger, Item/Meal, Item/Cake, Item/Noodles,
//   Item/Salad, Item/Pizza
//
// A name may carry a "Meshes/" or "builtin:" prefix ("Meshes/Cabin/Seat").
#include <string>
#include <string_view>
#include <vector>

#include "frontend/MeshData.h"

namespace cab::frontend {

// The model, generated on first use and kept; nullptr when no model has that name. `Far` gives its
// coarse twin, or the model itself when a twin would be hardly lighter.
const MeshData* FindBuiltinMesh(std::string_view name, Detail detail = Detail::Full);
std::vector<std::string> BuiltinMeshNames();

}  // namespace cab::frontend
