/*
 * Puts a Dear ImGui window over the running scene and writes its edits straight into live entities
 * and components. handle() sees events first and turns F1 into toggle() and a left click into
 * pickAt(); draw() then builds the interface anew and hands its lists to the renderer. Both share
 * Impl's selection, its reveal flag and the last edit's status. start() creates the ImGui context
 * at the first opening, and handle() and draw() make it current before using the library.
 */
#include "apps/venue/inspector/inspector.h"

#include <SDL2/SDL.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "apps/venue/game_session.h"
#include "apps/venue/inspector/imgui_gles_renderer.h"
#include "apps/venue/install_layout.h"
#include "apps/venue/saved_records.h"
#include "engine/core/component.h"
#include "engine/core/entity.h"
#include "engine/core/frame_timings.h"
#include "engine/core/scene.h"
#include "engine/inspector/scene_picker.h"
#include "engine/render/driver_allocations.h"
#include "engine/scene/component_fields.h"
#include "engine/storage/preference_store.h"

namespace venue {
namespace {

constexpr float kFontSize = 15;
constexpr long kTimingFrames = 30;   // frames the shown timings average over
constexpr int kRecordsRefresh = 60;  // drawn frames between readings of the records
const ImVec4 kErrorColor{1.0f, 0.45f, 0.4f, 1.0f};
const ImVec4 kInactiveColor{0.6f, 0.6f, 0.6f, 1.0f};

// Gives 0 for an element past the end, so a stored [1, 2] read as a colour becomes 1, 2, 0, 0.
float number(const engine::DataValue& v, size_t i) {
    return i < v.items().size() ? static_cast<float>(v.items()[i].asNumber()) : 0.0f;
}

engine::DataValue numbers(const float* v, size_t count) {
    std::vector<engine::DataValue> items;
    for (size_t i = 0; i < count; ++i) items.push_back(engine::DataValue::number(v[i]));
    return engine::DataValue::array(std::move(items));
}

// One field's widget; the value to set when the designer changed it, else nothing.
std::optional<engine::DataValue> fieldWidget(const engine::ComponentFields::Field& f) {
    const char* label = f.name.c_str();
    if (!f.value) {
        ImGui::TextDisabled("%s  (%s)", label,
                            f.kind == engine::FieldKind::Other ? "not shown" : "set by code");
        return std::nullopt;
    }
    // Each widget works on a local copy of the field's present value, so the component changes
    // only when componentPanel() passes the returned value to ComponentFields::set.
    const engine::DataValue& v = *f.value;
    switch (f.kind) {
        case engine::FieldKind::Bool: {
            bool b = v.asBool();
            if (ImGui::Checkbox(label, &b)) return engine::DataValue::boolean(b);
            break;
        }
        case engine::FieldKind::Int: {
            int i = static_cast<int>(v.asNumber());
            if (ImGui::DragInt(label, &i)) return engine::DataValue::number(i);
            break;
        }
        case engine::FieldKind::Float: {
            float x = static_cast<float>(v.asNumber());
            if (ImGui::DragFloat(label, &x, 0.01f)) return engine::DataValue::number(x);
            break;
        }
        case engine::FieldKind::String: {
            std::string text = v.asString();
            // With this flag InputText returns true on Enter alone, so half-typed text is not set
            // on the component at each keystroke; ImGui holds the text being typed between frames.
            if (ImGui::InputText(label, &text, ImGuiInputTextFlags_EnterReturnsTrue))
                return engine::DataValue::string(text);
            break;
        }
        case engine::FieldKind::Vec2:
        case engine::FieldKind::Vec3: {
            // Three slots are filled for either kind, but n limits what goes back, so a Vec2 is
            // set with two numbers.
            const size_t n = f.kind == engine::FieldKind::Vec2 ? 2 : 3;
            float xyz[3] = {number(v, 0), number(v, 1), number(v, 2)};
            const bool changed = n == 2 ? ImGui::DragFloat2(label, xyz, 0.01f)
                                        : ImGui::DragFloat3(label, xyz, 0.01f);
            if (changed) return numbers(xyz, n);
            break;
        }
        case engine::FieldKind::Color: {
            float rgba[4] = {number(v, 0), number(v, 1), number(v, 2), number(v, 3)};
            if (ImGui::ColorEdit4(label, rgba, ImGuiColorEditFlags_Float)) return numbers(rgba, 4);
            break;
        }
        case engine::FieldKind::Other:
            break;
    }
    return std::nullopt;
}

// Climbs to the root first and appends names on the way back, so a lamp under a stand under a hall
// gives hall/stand/lamp.
std::string entityPath(const engine::Entity& e) {
    return e.parent() ? entityPath(*e.parent()) + "/" + e.name() : e.name();
}

}  // namespace

struct Inspector::Impl {
    SDL_Window* window;
    GameSession& session;
    const engine::FrameTimings* timings;

    bool open = false;
    bool started = false;  // the ImGui context and the renderer exist
    ImGuiContext* context = nullptr;
    std::unique_ptr<ImguiGlesRenderer> renderer;  // null when the driver refused it

    engine::Ref<engine::Entity> selected;
    bool reveal = false;  // open the tree down to the selection once
    bool pickWithClicks = true;
    engine::Status editStatus;  // the last field edit's, shown under the components

    // The timings shown: per-frame milliseconds over the last kTimingFrames frames.
    double lastSeconds[engine::FrameTimings::kPhaseCount] = {};
    long lastFrames = 0;
    double shownMilliseconds[engine::FrameTimings::kPhaseCount] = {};

    std::vector<SavedRecords::Record> records;
    // Starts at the limit, so the first drawing of the Saves tab reads the records instead of
    // showing an empty list for 60 frames.
    int drawsSinceRecords = kRecordsRefresh;
    engine::Status resetStatus;  // the last reset's, shown in the saves panel

    Impl(SDL_Window* w, GameSession& s, const engine::FrameTimings* t)
        : window(w), session(s), timings(t) {}

    // An inspector that was never opened has no context to undo. The SDL backend must shut down
    // before the context it was set up in is destroyed. The renderer member goes after this body,
    // so the window's GL context must still be current then.
    ~Impl() {
        if (!started) return;
        const engine::DriverAllocations driver;
        ImGui::SetCurrentContext(context);
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext(context);  // the renderer's GL objects go after it
    }

    // Runs once, at the first opening. The font has to be in the atlas before
    // ImguiGlesRenderer::create(), which uploads it.
    void start() {
        const engine::DriverAllocations driver;
        IMGUI_CHECKVERSION();
        context = ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;  // the layout is not kept in a file
        io.LogFilename = nullptr;
        const std::string font = InstallLayout::fontPath();
        std::error_code ec;
        // The file is tested first because ImGui treats a font file it cannot open as a
        // programming error and may assert; a missing or refused font leaves the built-in one.
        if (!std::filesystem::is_regular_file(font, ec) ||
            !io.Fonts->AddFontFromFileTTF(font.c_str(), kFontSize))
            io.Fonts->AddFontDefault();
        ImGui::StyleColorsDark();
        ImGui::GetStyle().Alpha = 0.94f;
        ImGui_ImplSDL2_InitForOpenGL(window, SDL_GL_GetCurrentContext());
        engine::Result<std::unique_ptr<ImguiGlesRenderer>> made = ImguiGlesRenderer::create();
        if (made)
            renderer = std::move(*made);
        else
            session.platform().log.warning("inspector: cannot draw: " + made.message());
        // Set even when the renderer was refused, so reopening neither creates a second context
        // nor logs the warning again; draw() then builds the frame without putting it on screen.
        started = true;
    }

    void toggle() {
        open = !open;
        if (open && !started) start();
        session.platform().log.info(open ? "inspector: open (F1 closes it)" : "inspector: closed");
    }

    // A window point (top-left origin) in the engine's screen pixels (lower-left origin).
    engine::Vec2 screenPoint(int x, int y) const {
        int pointsW = 1, pointsH = 1, pixelsW = 1, pixelsH = 1;
        SDL_GetWindowSize(window, &pointsW, &pointsH);
        SDL_GL_GetDrawableSize(window, &pixelsW, &pixelsH);
        // SDL reports the mouse in window points, which can be larger than pixels. For an 800 by
        // 600 window with a 1600 by 1200 drawable both factors are 2, and the point (100, 50)
        // becomes (200, 1200 - 100) = (200, 1100). A zero window size gives a factor of 1 instead
        // of a division by zero.
        const float sx =
            pointsW > 0 ? static_cast<float>(pixelsW) / static_cast<float>(pointsW) : 1;
        const float sy =
            pointsH > 0 ? static_cast<float>(pixelsH) / static_cast<float>(pointsH) : 1;
        return {static_cast<float>(x) * sx,
                static_cast<float>(pixelsH) - static_cast<float>(y) * sy};
    }

    void pickAt(int x, int y) {
        std::optional<engine::ScenePicker::Pick> pick =
            engine::ScenePicker::pick(session.scene(), screenPoint(x, y));
        // A miss clears the selection. The edit status is reset either way, since its message
        // belonged to the entity chosen before, and reveal makes the next Scene tab open the tree
        // down to a hit.
        selected = pick ? engine::Ref<engine::Entity>(pick->entity) : engine::Ref<engine::Entity>();
        reveal = pick.has_value();
        editStatus = engine::Status::success();
        session.platform().log.info(pick ? "inspector: picked " + entityPath(*pick->entity)
                                         : std::string("inspector: nothing there to pick"));
    }

    bool handle(const SDL_Event& e) {
        // Press and release are both kept from the game, but only the first press toggles; the
        // repeats sent while the key is held would otherwise flip the panel open and shut.
        const bool f1 =
            (e.type == SDL_KEYDOWN || e.type == SDL_KEYUP) && e.key.keysym.sym == SDLK_F1;
        if (f1) {
            if (e.type == SDL_KEYDOWN && !e.key.repeat) toggle();
            return true;
        }
        if (!open) return false;
        ImGui::SetCurrentContext(context);
        // ImGui gets the event even when the game will too, so that its pointer and key state stay
        // complete. The capture flags read below date from the last NewFrame().
        ImGui_ImplSDL2_ProcessEvent(&e);
        const ImGuiIO& io = ImGui::GetIO();
        switch (e.type) {
            case SDL_MOUSEBUTTONDOWN:
                if (io.WantCaptureMouse) return true;
                // With picking off, a click outside the panels is the game's. With it on, every
                // button is withheld though only the left one picks, and the releases and motions
                // below are withheld to match.
                if (!pickWithClicks) return false;
                if (e.button.button == SDL_BUTTON_LEFT) pickAt(e.button.x, e.button.y);
                return true;
            case SDL_MOUSEBUTTONUP:
            case SDL_MOUSEMOTION:
            case SDL_MOUSEWHEEL:
            case SDL_FINGERDOWN:
            case SDL_FINGERUP:
            case SDL_FINGERMOTION:
                return io.WantCaptureMouse || pickWithClicks;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
            case SDL_TEXTINPUT:
                return io.WantCaptureKeyboard;
            default:
                return false;
        }
    }

    void draw() {
        if (!open || !started) return;
        const engine::DriverAllocations driver;
        ImGui::SetCurrentContext(context);
        // The backend goes first because it fills in the display size and time step that
        // NewFrame() reads.
        ImGui_ImplSDL2_NewFrame();
        ImGui::NewFrame();
        const ImVec2 display = ImGui::GetIO().DisplaySize;
        // Position and size apply once in a run, as no layout file is kept. A 1280 by 720 display
        // gives min(1264, 440) = 440 by 360; one 400 wide gives 384, leaving 8 on each side.
        ImGui::SetNextWindowPos({8, 8}, ImGuiCond_FirstUseEver);
        ImGui::SetNextWindowSize({std::min(display.x - 16, 440.0f), display.y * 0.5f},
                                 ImGuiCond_FirstUseEver);
        if (ImGui::Begin("Inspector (F1)")) {
            if (ImGui::BeginTabBar("tabs")) {
                if (ImGui::BeginTabItem("Scene")) {
                    sceneTab();
                    ImGui::EndTabItem();
                }
                if (ImGui::BeginTabItem("Timings")) {
                    timingsTab();
                    ImGui::EndTabItem();
                }
                if (ImGui::BeginTabItem("Saves")) {
                    savesTab();
                    ImGui::EndTabItem();
                }
                ImGui::EndTabBar();
            }
        }
        // End() is due even when Begin() returned false, unlike the tab calls, whose ends follow
        // only a true result. Render() likewise closes the frame even without a renderer, because
        // the next NewFrame() needs it closed.
        ImGui::End();
        ImGui::Render();
        if (renderer) renderer->draw(*ImGui::GetDrawData());
    }

    // --- the scene: the entity tree, then the chosen entity ---

    void sceneTab() {
        engine::Scene& scene = session.scene();
        ImGui::Text("scene \"%s\", %zu entities", scene.name().c_str(), scene.entities().size());
        ImGui::SameLine();
        ImGui::Checkbox("pick by clicking", &pickWithClicks);
        ImGui::BeginChild("tree", {0, ImGui::GetContentRegionAvail().y * 0.45f}, true);
        // Only roots start a branch here; treeNode() reaches the others through their parents.
        for (const auto& e : scene.entities())
            if (!e->parent() && !e->destroyed()) treeNode(*e);
        ImGui::EndChild();
        // Cleared only after the whole tree is drawn, since each ancestor and the selected row
        // itself read it. entityPanel() below may set it again for the next frame.
        reveal = false;
        ImGui::BeginChild("entity", {0, 0}, true);
        if (engine::Entity* e = selected.get())
            entityPanel(*e);
        else
            ImGui::TextDisabled("choose an entity in the tree or click one in the view");
        ImGui::EndChild();
    }

    void treeNode(engine::Entity& e) {
        // The rows use the same widget names, so the entity's address is pushed to keep their ids
        // apart, even between entities of the same name.
        ImGui::PushID(&e);
        bool active = e.activeSelf();
        if (ImGui::Checkbox("##active", &active)) e.setActive(active);
        ImGui::SameLine();
        const bool isSelected = selected.get() == &e;
        ImGuiTreeNodeFlags flags =
            ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
        if (isSelected) flags |= ImGuiTreeNodeFlags_Selected;
        // A leaf has no arrow, but ImGui still reports it open, so the TreePop() below is due for
        // it too.
        if (e.children().empty()) flags |= ImGuiTreeNodeFlags_Leaf;
        engine::Entity* sel = selected.get();
        // Opens the ancestors of the selection but not the selection itself: with hall/stand/lamp
        // chosen, hall and stand open in this one pass, each before its children are drawn.
        if (reveal && sel && sel != &e && sel->isDescendantOf(e)) ImGui::SetNextItemOpen(true);
        std::string label = e.name();
        if (e.tag() != "Untagged") label += "  [" + e.tag() + "]";
        if (!e.activeInHierarchy()) ImGui::PushStyleColor(ImGuiCol_Text, kInactiveColor);
        const bool opened = ImGui::TreeNodeEx("node", flags, "%s", label.c_str());
        if (!e.activeInHierarchy()) ImGui::PopStyleColor();
        // A click on the arrow only opens or closes the row and leaves the selection alone.
        if (ImGui::IsItemClicked() && !ImGui::IsItemToggledOpen()) {
            selected = engine::Ref<engine::Entity>(&e);
            editStatus = engine::Status::success();
        }
        if (isSelected && reveal) ImGui::SetScrollHereY();
        if (opened) {
            for (engine::Entity* child : e.children())
                if (!child->destroyed()) treeNode(*child);
            ImGui::TreePop();
        }
        ImGui::PopID();
    }

    void entityPanel(engine::Entity& e) {
        ImGui::Text("%s", e.name().c_str());
        if (engine::Entity* parent = e.parent()) {
            ImGui::SameLine();
            if (ImGui::SmallButton("select parent")) {
                selected = engine::Ref<engine::Entity>(parent);
                reveal = true;
                editStatus = engine::Status::success();
                // The panel's entity is no longer the selected one, so the rest is skipped and the
                // parent's panel appears in the next frame.
                return;
            }
        }
        ImGui::TextDisabled("tag %s, layer %d%s", e.tag().c_str(), e.layer(),
                            e.activeInHierarchy() ? "" : ", inactive");
        // Read afresh each frame, so the numbers follow a moving entity. DragFloat3 is given the
        // address of x and relies on Vec3 holding y and z right after it. The last argument is the
        // change per pixel: dragging 10 pixels adds 0.1 to a position and 5 to a rotation.
        engine::Vec3 p = e.localPosition(), r = e.localEulerAngles(), s = e.localScale();
        if (ImGui::DragFloat3("position", &p.x, 0.01f)) e.setLocalPosition(p);
        if (ImGui::DragFloat3("rotation", &r.x, 0.5f)) e.setLocalEulerAngles(r);
        if (ImGui::DragFloat3("scale", &s.x, 0.01f)) e.setLocalScale(s);
        if (!editStatus) ImGui::TextColored(kErrorColor, "%s", editStatus.message().c_str());
        for (const auto& owned : e.components()) componentPanel(*owned);
    }

    void componentPanel(engine::Component& c) {
        engine::ComponentFields fields(c, session.registry());
        ImGui::PushID(&c);
        bool enabled = c.enabled();
        if (ImGui::Checkbox("##enabled", &enabled)) c.setEnabled(enabled);
        ImGui::SameLine();
        const std::string title =
            fields.registered() ? fields.typeName() : "(unregistered component)";
        if (ImGui::CollapsingHeader(title.c_str(), ImGuiTreeNodeFlags_DefaultOpen)) {
            for (const engine::ComponentFields::Field& f : fields.fields())
                if (std::optional<engine::DataValue> value = fieldWidget(f)) {
                    // entityPanel() has already passed its error line, so a refusal shows from the
                    // next frame on. It stays until another edit or a new choice of entity
                    // replaces it.
                    editStatus = fields.set(f.name, *value);
                }
        }
        ImGui::PopID();
    }

    // --- the frame timings ---

    void timingsTab() {
        if (!timings) {
            ImGui::TextDisabled("no timings in this run");
            return;
        }
        const long frames = timings->frames();
        // The seconds are running totals, so the growth since the last averaging is divided by the
        // frames in between: 0.48 s more over 30 frames is 0.48 * 1000 / 30 = 16 ms. The real
        // count is used because more than 30 frames may have passed while the tab was hidden.
        if (frames - lastFrames >= kTimingFrames) {
            const double n = static_cast<double>(frames - lastFrames);
            for (int p = 0; p < engine::FrameTimings::kPhaseCount; ++p) {
                const auto phase = static_cast<engine::FrameTimings::Phase>(p);
                shownMilliseconds[p] = (timings->seconds(phase) - lastSeconds[p]) * 1000 / n;
                lastSeconds[p] = timings->seconds(phase);
            }
            lastFrames = frames;
        }
        ImGui::Text("%ld frames; milliseconds a frame over the last %ld", frames, kTimingFrames);
        double total = 0;
        if (ImGui::BeginTable("phases", 2, ImGuiTableFlags_RowBg | ImGuiTableFlags_Borders)) {
            for (int p = 0; p < engine::FrameTimings::kPhaseCount; ++p) {
                ImGui::TableNextRow();
                ImGui::TableNextColumn();
                ImGui::TextUnformatted(
                    engine::FrameTimings::name(static_cast<engine::FrameTimings::Phase>(p)));
                ImGui::TableNextColumn();
                ImGui::Text("%.3f", shownMilliseconds[p]);
                total += shownMilliseconds[p];
            }
            ImGui::EndTable();
        }
        ImGui::Text("in all: %.3f ms a frame", total);
    }

    // --- the preference keys and the records, and the reset ---

    void savesTab() {
        const std::string& dataPath = session.platform().dataPath;
        ImGui::TextWrapped("data directory: %s", dataPath.c_str());
        // OpenPopup() and the BeginPopupModal() in resetDialog() meet only under the same name at
        // the same id level, so the dialog is called right here, outside any tree node.
        if (ImGui::Button("reset saves...")) ImGui::OpenPopup("Reset saves?");
        resetDialog(dataPath);
        if (!resetStatus) ImGui::TextColored(kErrorColor, "%s", resetStatus.message().c_str());
        if (ImGui::CollapsingHeader("preference keys", ImGuiTreeNodeFlags_DefaultOpen) &&
            ImGui::BeginTable("prefs", 2, ImGuiTableFlags_RowBg | ImGuiTableFlags_Borders)) {
            for (const auto& [key, value] : session.prefs().values()) {
                ImGui::TableNextRow();
                ImGui::TableNextColumn();
                ImGui::TextUnformatted(key.c_str());
                ImGui::TableNextColumn();
                ImGui::Text("%d", static_cast<int>(value));
            }
            ImGui::EndTable();
        }
        // Counts only the frames in which this tab is drawn, so the records are not read while
        // another tab is showing.
        if (++drawsSinceRecords >= kRecordsRefresh) {
            records = SavedRecords::read(dataPath);
            drawsSinceRecords = 0;
        }
        if (ImGui::CollapsingHeader("records", ImGuiTreeNodeFlags_DefaultOpen)) {
            if (records.empty()) ImGui::TextDisabled("no records yet");
            for (const SavedRecords::Record& r : records) {
                if (!ImGui::TreeNode(r.file.c_str())) continue;
                if (!r.status.ok())
                    ImGui::TextColored(kErrorColor, "%s", r.status.message().c_str());
                for (const std::string& line : r.lines) ImGui::TextUnformatted(line.c_str());
                ImGui::TreePop();
            }
        }
    }

    void resetDialog(const std::string& dataPath) {
        if (!ImGui::BeginPopupModal("Reset saves?", nullptr, ImGuiWindowFlags_AlwaysAutoResize))
            return;
        ImGui::Text("Erase every preference key and record in\n%s\nand start the scene again?",
                    dataPath.c_str());
        if (ImGui::Button("Erase and start again")) {
            const engine::Status restart = session.requestFreshStart();
            // Success also clears the message of an earlier failure. On either outcome the
            // selection is dropped, and the counter put at its limit makes savesTab() read the
            // records again in this same frame.
            resetStatus = restart
                              ? restart
                              : engine::Status::failure(restart.message() + "; nothing was erased");
            drawsSinceRecords = kRecordsRefresh;
            selected = engine::Ref<engine::Entity>();
            ImGui::CloseCurrentPopup();
        }
        ImGui::SameLine();
        if (ImGui::Button("Keep them")) ImGui::CloseCurrentPopup();
        ImGui::EndPopup();
    }
};

Inspector::Inspector(SDL_Window* window, GameSession& session, const engine::FrameTimings* timings)
    : impl_(std::make_unique<Impl>(window, session, timings)) {}

// Defined where Impl is complete, because unique_ptr must see the whole type to delete it and the
// header only declares it.
Inspector::~Inspector() = default;

bool Inspector::handle(const SDL_Event& event) {
    return impl_->handle(event);
}

void Inspector::draw() {
    impl_->draw();
}

bool Inspector::isOpen() const {
    return impl_->open;
}

}  // namespace venue
