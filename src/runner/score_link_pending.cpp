// Stand-in until the shell's score read-out and dialog controller are merged in; replaced by score_link.cpp.
#include "player/robot_car_controller.hpp"
#include "runner/run_end.hpp"

namespace steelshift {

void stopScore(const Behaviour&) {}
void openFailureDialog(const Behaviour& self, GameObject*) {
    self.trace().emit("runner", {{"op", "dialog_pending"}});
}
bool recordHighScore(const Behaviour&, bool) {
    return false;
}
int bankRunCoins(const Behaviour&) {
    return 0;
}
bool playerIsRunning() {
    return ThirdPersonPlayerControl::IsRunning;
}

}  // namespace steelshift
