/*
 * Picks the car the player drives and freezes or releases it on request. start() resolves the
 * stored index, keeps it in current_ and switches the cars on or off. The freeze and release calls
 * then reach the car's body through current_, so before start() has run they act on slot 0.
 */
#include "platform/vehicles/vehicle_manager.hpp"

#include "platform/store/store_service.hpp"
#include "platform/vehicles/vehicle_sound.hpp"

namespace steelshift {

// Returns the raw value from the first source available; start() does the range check.
int VehicleManager::readSelectedPlayer() const {
    if (selectedPlayerSource) return selectedPlayerSource();
    if (StoreService* store = engine().findService<StoreService>())
        return store->store().GetInt(kSelectedPlayerKey, 0);
    log().debug("vehicle manager on '", gameObject().name(),
                "': no progress store installed, starting car 0");
    return 0;
}

void VehicleManager::start() {
    int index = readSelectedPlayer();
    const int count = static_cast<int>(vehicleObjects.size());
    if (index < 0 || index >= count) {
        // An empty list gets no warning: index becomes 0 and currentVehicle() returns null, which
        // ends start() early.
        if (count > 0) {
            log().warning("vehicle manager on '", gameObject().name(), "': ", kSelectedPlayerKey, " = ",
                          index, " is not one of its ", count, " cars; starting car 0");
        }
        index = 0;
    }
    // Must be set before currentVehicle() is called below, which reads it.
    current_ = index;
    // Every other car goes off first, so the chosen one never shares the road with them.
    for (int i = 0; i < count; ++i) {
        if (i == index) continue;
        if (GameObject* car = vehicleObjects[static_cast<std::size_t>(i)].get()) car->setActive(false);
    }
    GameObject* car = currentVehicle();
    if (!car) return;
    car->setActive(true);
    VehicleController* controller = nullptr;
    // The controller list may be shorter than the car list or hold an empty slot; the car's own
    // hierarchy is searched then.
    if (index < static_cast<int>(controlledVehicles.size()))
        controller = controlledVehicles[static_cast<std::size_t>(index)].get();
    if (!controller) controller = car->getComponentInChildren<VehicleController>();
    if (controller) controller->setEnabled(true);
    if (VehicleSound* sound = car->getComponentInChildren<VehicleSound>()) sound->setEnabled(true);
}

GameObject* VehicleManager::currentVehicle() const {
    if (current_ < 0 || current_ >= static_cast<int>(vehicleObjects.size())) return nullptr;
    return vehicleObjects[static_cast<std::size_t>(current_)].get();
}

Rigidbody* VehicleManager::currentBody(std::string_view operation) const {
    GameObject* car = currentVehicle();
    Rigidbody* body = nullptr;
    if (car) {
        body = car->getComponent<Rigidbody>();
        if (!body) body = car->getComponentInChildren<Rigidbody>(true);
    }
    // The operation name serves only this message; callers do nothing on null.
    if (!body) log().debug("vehicle manager: ", operation, " found no car body in slot ", current_);
    return body;
}

void VehicleManager::selectoffvehicle() {
    if (Rigidbody* body = currentBody("selectoffvehicle")) body->setKinematic(true);
}

void VehicleManager::selectonvehicle() {
    if (Rigidbody* body = currentBody("selectonvehicle")) body->setKinematic(false);
}

}  // namespace steelshift
