/*
 * Draws a debugging overlay with Dear ImGui and writes the edits straight into the running engine.
 * While it is visible, handle() feeds SDL events to ImGui and draw() builds and renders one ImGui
 * frame; while it is hidden both return at once. A typical widget copies a value out of the
 * engine, lets ImGui change the copy and calls the setter only when ImGui reports a change. A
 * click in tree() sets selected_, which draw() reads afterwards to show details() for that object.
 */
#include "app/dev_panel.hpp"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <cxxabi.h>
#include <imgui.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "platform/audio/audio_source.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/light.hpp"
#include "platform/render/renderer.hpp"
#include "platform/ui/ui.hpp"

namespace steelshift::app {

namespace {

// typeid on a reference to a polymorphic object gives its dynamic type, so the header shows the
// derived class. The longer prefix is erased first: with the order swapped, "steelshift::app::X"
// would be left as "app::X".
std::string typeName(const Component& c) {
    const char* mangled = typeid(c).name();
    int status = 0;
    // The demangler returns a buffer from malloc, so the pointer is given std::free as its
    // deleter.
    std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     &std::free);
    // When demangling fails the raw name is shown instead.
    std::string out = status == 0 && name ? name.get() : mangled;
    // Engine types read better without their namespaces.
    for (const std::string_view prefix : {"steelshift::app::", "steelshift::"})
        for (std::size_t at; (at = out.find(prefix)) != std::string::npos;) out.erase(at, prefix.size());
    return out;
}

// ImGui edits an array of four floats, so the colour goes through a copy and is written back only
// on a change.
void colourEdit(const char* label, Vec4& c) {
    float v[4] = {c.x, c.y, c.z, c.w};
    if (ImGui::ColorEdit4(label, v)) c = {v[0], v[1], v[2], v[3]};
}

// The fields the engine's own components expose; a behaviour shows its switch.
void componentFields(Component& c) {
    // This test and the next stand outside the else-if chain below, so a component can show its
    // switch as well as its own fields. The "##render" suffix is not displayed but gives the
    // second checkbox its own ImGui id.
    if (auto* b = dynamic_cast<Behaviour*>(&c)) {
        bool on = b->enabled();
        if (ImGui::Checkbox("enabled", &on)) b->setEnabled(on);
    }
    if (auto* r = dynamic_cast<RenderComponent*>(&c)) {
        bool on = r->enabled();
        if (ImGui::Checkbox("enabled##render", &on)) r->setEnabled(on);
    }
    // Only the first matching type in this chain adds its fields, so a class derived from another
    // one listed here would have to be tested before its base.
    if (auto* cam = dynamic_cast<Camera*>(&c)) {
        float fov = cam->fieldOfView();
        if (ImGui::SliderFloat("field of view", &fov, 1.0f, 179.0f)) cam->setFieldOfView(fov);
    } else if (auto* light = dynamic_cast<Light*>(&c)) {
        float intensity = light->intensity();
        if (ImGui::SliderFloat("intensity", &intensity, 0.0f, 4.0f)) light->setIntensity(intensity);
    } else if (auto* mesh = dynamic_cast<MeshRenderer*>(&c)) {
        ImGui::Text("primitive %s", std::string(toString(mesh->primitive())).c_str());
        colourEdit("colour", mesh->material().colour);
    } else if (auto* text = dynamic_cast<Text*>(&c)) {
        ImGui::TextWrapped("\"%s\" (size %d)", text->text.c_str(), text->fontSize);
    } else if (auto* image = dynamic_cast<Image*>(&c)) {
        float fill = image->fillAmount();
        if (ImGui::SliderFloat("fill amount", &fill, 0.0f, 1.0f)) image->setFillAmount(fill);
    } else if (auto* button = dynamic_cast<Button*>(&c)) {
        bool on = button->interactable();
        if (ImGui::Checkbox("interactable", &on)) button->setInteractable(on);
    } else if (auto* source = dynamic_cast<AudioSource*>(&c)) {
        float volume = source->volume();
        if (ImGui::SliderFloat("volume", &volume, 0.0f, 1.0f)) source->setVolume(volume);
        ImGui::Text("clip %s%s", source->clip() ? source->clip()->name().c_str() : "(none)",
                    source->isPlaying() ? " (playing)" : "");
    }
}

}  // namespace

// The context has to exist before the two backends are started, as they attach themselves to the
// current one.
Inspector::Inspector(SDL_Window* window, void* glContext) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;  // the inspector keeps no layout file in the player's folder
    ImGui::StyleColorsDark();
    ImGui_ImplSDL2_InitForOpenGL(window, glContext);
    ImGui_ImplOpenGL3_Init("#version 330 core");
}

// Reverse order of the constructor: the backends need the context while they shut down.
Inspector::~Inspector() {
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
}

// While visible, ImGui sees every event, but only mouse and keyboard events can be withheld from
// the game, and only when ImGui wants that device. Window events, for example, return false.
bool Inspector::handle(const SDL_Event& event) {
    if (!visible_) return false;
    ImGui_ImplSDL2_ProcessEvent(&event);
    const ImGuiIO& io = ImGui::GetIO();
    const bool mouse = event.type == SDL_MOUSEMOTION || event.type == SDL_MOUSEBUTTONDOWN ||
                       event.type == SDL_MOUSEBUTTONUP || event.type == SDL_MOUSEWHEEL;
    const bool keyboard = event.type == SDL_KEYDOWN || event.type == SDL_KEYUP || event.type == SDL_TEXTINPUT;
    return (mouse && io.WantCaptureMouse) || (keyboard && io.WantCaptureKeyboard);
}

// Draws one node and recurses into its children. The object's address serves as the ImGui id, so
// siblings with equal names stay separate nodes.
void Inspector::tree(GameObject& object) {
    const auto& children = object.transform().children();
    ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
    if (children.empty()) flags |= ImGuiTreeNodeFlags_Leaf;
    if (selected_.get() == &object) flags |= ImGuiTreeNodeFlags_Selected;
    if (!object.activeInHierarchy()) ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(0.5f, 0.5f, 0.5f, 1.0f));
    const bool open = ImGui::TreeNodeEx(static_cast<void*>(&object), flags, "%s", object.name().c_str());
    if (!object.activeInHierarchy()) ImGui::PopStyleColor();
    // IsItemClicked refers to the last item submitted, so this must come before the children are
    // drawn.
    if (ImGui::IsItemClicked()) selected_ = Ref<GameObject>(object);
    // TreePop may only be called for a node that TreeNodeEx reported as open.
    if (!open) return;
    for (Transform* child : children) tree(child->gameObject());
    ImGui::TreePop();
}

void Inspector::details(Engine&, GameObject& object) {
    ImGui::Text("%s  [tag %s]", object.name().c_str(), object.tag().c_str());
    bool active = object.activeSelf();
    if (ImGui::Checkbox("active", &active)) object.setActive(active);
    Transform& t = object.transform();
    Vec3 p = t.localPosition();
    // Passing &p.x relies on Vec3 holding its three floats side by side.
    if (ImGui::DragFloat3("position", &p.x, 0.05f)) t.setLocalPosition(p);
    Vec3 s = t.localScale();
    if (ImGui::DragFloat3("scale", &s.x, 0.01f)) t.setLocalScale(s);
    for (const auto& c : object.components()) {
        // The component's address scopes the ids, so two components of the same type do not share
        // widget state.
        ImGui::PushID(c.get());
        if (ImGui::CollapsingHeader(typeName(*c).c_str(), ImGuiTreeNodeFlags_DefaultOpen))
            componentFields(*c);
        ImGui::PopID();
    }
}

void Inspector::draw(Engine& engine, const std::deque<std::string>& traceTail) {
    if (!visible_) return;
    // Both backends must begin their frame before ImGui::NewFrame, which uses the display size and
    // input they supply.
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();

    ImGui::SetNextWindowPos(ImVec2(10, 10), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(420, 640), ImGuiCond_FirstUseEver);
    ImGui::Begin("Inspector (F1)");
    Time& time = engine.time();
    ImGui::Text("scene %d '%s'  frame %lld  t %.2f s", engine.scenes().activeIndex(),
                engine.scenes().activeName().c_str(), static_cast<long long>(time.frame()), time.now());
    float scale = time.scale();
    if (ImGui::SliderFloat("time scale", &scale, 0.0f, 2.0f)) time.setScale(scale);
    for (float preset : {0.0f, 0.1f, 0.5f, 1.0f}) {
        ImGui::SameLine();
        if (ImGui::SmallButton(cat(preset).c_str())) time.setScale(preset);
    }
    if (ImGui::CollapsingHeader("Objects", ImGuiTreeNodeFlags_DefaultOpen)) {
        ImGui::BeginChild("tree", ImVec2(0, 220), true);
        for (GameObject* root : engine.world().roots()) tree(*root);
        ImGui::EndChild();
    }
    // The selection is fetched anew each frame, and the section is left out when get() returns
    // null.
    if (GameObject* o = selected_.get()) {
        if (ImGui::CollapsingHeader("Selected", ImGuiTreeNodeFlags_DefaultOpen)) details(engine, *o);
    }
    if (ImGui::CollapsingHeader("Trace", ImGuiTreeNodeFlags_DefaultOpen)) {
        ImGui::BeginChild("trace", ImVec2(0, 160), true, ImGuiWindowFlags_HorizontalScrollbar);
        for (const std::string& line : traceTail) ImGui::TextUnformatted(line.c_str());
        // The view follows new lines only if it is already at the bottom, so scrolling up to read
        // is not undone.
        if (ImGui::GetScrollY() >= ImGui::GetScrollMaxY()) ImGui::SetScrollHereY(1.0f);
        ImGui::EndChild();
    }
    ImGui::End();
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace steelshift::app
