#pragma once
// The pickers: HorseSelection (the vehicle or character picker whose choice the
// levels read), SelectCar (the model picker whose models 2 .. 4 a rewarded video
// unlocks), and the mission-scene behaviours that show what was picked.

#include <array>
#include <memory>
#include <vector>

#include "platform/audio/audio_clip.hpp"
#include "platform/core/engine.hpp"

namespace steelshift {

class Material;

/// The vehicle or character picker: one model of GOList shown at a time.
class HorseSelection : public Behaviour {
public:
    /// The vehicle picked when Next was pressed.
    static inline int Car_Selected = 0;

    AudioClipRef buttonSound;
    /// The pickable models.
    std::vector<Ref<GameObject>> GOList;
    int _currentID = 0;
    Ref<Transform> GOLocationSpot;  ///< not used for placement

    /// Stores "SelectedHorse" = 0, runs at normal speed and shows the first model.
    void start() override;
    /// Logs the stored choice; the arrow keys step through the models.
    void update() override;
    /// Shows model `id` (wrapping at both ends) and stores it as "SelectedHorse".
    void ShowID(int id);
    void ShowNext();
    void ShowPrevious();
    void ButtonBack();
    /// Keeps the choice in Car_Selected and loads the next scene.
    void ButtonNexLevel();
};

/// The model picker: four models, 2 .. 4 unlocked by a rewarded video.
class SelectCar : public Behaviour {
public:
    /// The model shown, 0 .. 3.
    static inline int counter = 0;
    static inline int buydog2 = 0;
    static inline int buydog3 = 0;
    static inline int buydog4 = 0;

    Ref<GameObject> D1, D2, D3, D4;
    Ref<GameObject> rightButton, LeftButton, PlayButton, selectbtn, Dogg;
    Ref<GameObject> d2btns, d3btns, d4btns, d1btns;
    Ref<GameObject> d2slelect, d3slelect, d4slelect;
    Ref<GameObject> d2buy, d3buy, d4buy;
    /// The no-internet panel.
    Ref<GameObject> internetDia;
    std::vector<std::shared_ptr<Material>> mats;           ///< not used
    std::shared_ptr<Material> matr1, matr2, matr3, matr4;  ///< not used

    /// Shows model 1 and the unlocked models' select buttons.
    void start() override;
    /// d1btns shows exactly while model 1 is shown.
    void update() override;
    void moveRight();
    void moveLeft();
    /// Stores the shown model as "dogSelection".
    void carSelect();
    /// Unlocks a model by starting a rewarded video; offline only the no-internet panel shows.
    void Buydog2();
    void Buydog3();
    void Buydog4();
    void InternetDiaHide();
    void loadNextScene();

private:
    struct Unlock;
    std::array<Unlock, 3> unlocks();
    void buy(const Unlock& model);
};

/// Shows the model picked on the model picker in a mission scene.
class Car_Selection : public Behaviour {
public:
    Ref<GameObject> D1, D2, D3, D4;
    /// Shows exactly the model stored as "dogSelection".
    void start() override;
};

/// Dresses the player in the body material of the vehicle or character picked ("SelectedHorse").
class PlayerManager : public Behaviour {
public:
    Ref<GameObject> selected;  ///< not used
    Ref<GameObject> other;     ///< not used
    Ref<GameObject> player;
    std::vector<std::shared_ptr<Material>> bodyMaterials;
    std::vector<std::shared_ptr<Material>> mat;

    /// Swaps the first material of the body's renderers for the picked entry of bodyMaterials.
    void start() override;
};

}  // namespace steelshift
