#pragma once
// The scene's vehicle manager (on the object tagged "VManager"). It holds the level's cars in two parallel
// lists, starts the one stored under "SelectedPlayer" when its scene starts, and freezes and releases the
// current car for pauses, dialogs and cut-scenes.
//
// The stored value comes from the progress store (the StoreService) when it is installed; a
// `selectedPlayerSource` set on the manager takes its place. With neither, the manager starts car 0.

#include <functional>
#include <string_view>
#include <vector>

#include "platform/core/ref.hpp"
#include "platform/vehicles/vehicle_controller.hpp"

namespace steelshift {

/// Keeps track of which car is driven. Missing entries are skipped one by one.
class VehicleManager : public Behaviour {
public:
    /// The tag level scripts find the manager by.
    static constexpr std::string_view kTag = "VManager";
    /// The progress-store key holding the index of the car to start with (default 0).
    static constexpr std::string_view kSelectedPlayerKey = "SelectedPlayer";

    /// Controllers of the cars, by index (the open-world car taken last is put in slot 0).
    std::vector<Ref<VehicleController>> controlledVehicles;
    /// The cars' objects, by the same index.
    std::vector<Ref<GameObject>> vehicleObjects;
    /// Replaces the progress store as the source of the starting index when set.
    std::function<int()> selectedPlayerSource;

    /// Before the first frame: reads the index, switches every other car off, switches that one on and
    /// makes it drivable. An index outside the list starts car 0 (with a log line).
    void start() override;

    /// Freezes the current car where it is (its body becomes kinematic).
    void selectoffvehicle();
    /// Releases it again (non-kinematic).
    void selectonvehicle();

    /// Index of the current car.
    int currentIndex() const { return current_; }
    /// The current car's object, or null when the slot is empty.
    GameObject* currentVehicle() const;

private:
    int readSelectedPlayer() const;
    Rigidbody* currentBody(std::string_view operation) const;

    int current_ = 0;
};

}  // namespace steelshift
