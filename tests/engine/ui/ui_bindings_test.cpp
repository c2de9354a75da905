// Buttons and input areas call the component methods that scene data binds them to.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/scene/content_library.h"
#include "engine/scene/scene_loader.h"
#include "engine/ui/button.h"
#include "engine/ui/touch_area.h"
#include "engine/ui/ui_components.h"

using namespace engine;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// The registry creates the doors from their type name, so a test has no chance to hand them a
// list; they find it here. The fixture sets it, and it is null outside a test.
std::vector<std::string>* gCalls = nullptr;

// Records each call with the name of its entity, such as "open Front", so a test sees both which
// method ran and on which door.
class Door : public Component {
public:
    void open() { gCalls->push_back("open " + entity().name()); }
    void close() { gCalls->push_back("close " + entity().name()); }
    static void declareFields(Fields<Door>& f) {
        // These names are what scene data uses. The refusal message lists them as "Close, Open",
        // so its order is not the order of declaration here.
        f.method("Open", &Door::open).method("Close", &Door::close);
    }
};

// A component that offers no methods, for the refusal that says so.
class Plain : public Component {
public:
    static void declareFields(Fields<Plain>&) {}
};

// The call list is declared before the scene and therefore outlives it.
struct UiBindings : ::testing::Test {
    std::vector<std::string> calls;
    ComponentRegistry registry;
    ContentLibrary library;
    Platform platform;
    Scene scene{platform};

    UiBindings() {
        gCalls = &calls;
        registerUiComponents(registry);
        registry.addComponent<Door>("Door");
        registry.addComponent<Plain>("Plain");
    }
    // This body runs before the members are destroyed, so the pointer is already null while the
    // scene is torn down; a door must not be called from then on.
    ~UiBindings() override { gCalls = nullptr; }

    // Puts the given component JSON into the entity "Widget", beside two doors with the ids
    // "front" and "back" and a Plain with the id "plain". The scene is the fixture's own, so a
    // test calls this once.
    Status load(const std::string& widget) {
        return SceneLoader::loadFromString(
            R"({"scene": "t", "entities": [
                 {"name": "Front", "components": [{"type": "Door", "id": "front"}]},
                 {"name": "Back", "components": [{"type": "Door", "id": "back"},
                                                 {"type": "Plain", "id": "plain"}]},
                 {"name": "Widget", "components": [)" +
                widget + "]}]}",
            "t.json", scene, registry, library);
    }
    // Dereferences without a check: call it only after a load that succeeded, with a type that
    // Widget has.
    template <class T>
    T& widget() {
        return *scene.find("Widget")->getComponent<T>();
    }
};

TEST_F(UiBindings, AButtonCallsItsBoundMethodsInOrder) {
    Status r = load(R"({"type": "Button", "fields": {"onClick": [
        {"component": "front", "method": "Open"}, {"component": "back", "method": "Close"},
        {"component": "front", "method": "Open"}]}})");
    ASSERT_TRUE(r.ok()) << r.message();
    scene.start();
    Button& button = widget<Button>();
    // Added after the load, yet it runs before the bound methods: "code" comes first in the list
    // below.
    button.addPressHandler([&] { calls.push_back("code"); });
    EXPECT_TRUE(button.press());
    EXPECT_THAT(calls, ElementsAre("code", "open Front", "close Back", "open Front"));

    // A target destroyed since is skipped; the others still run.
    calls.clear();
    scene.destroy(*scene.find("Front"));
    // A frame passes between the destroy and the next press.
    scene.update(0.02f);
    button.press();
    // Both bindings to the front door drop out, and the one between them still runs.
    EXPECT_THAT(calls, ElementsAre("code", "close Back"));
}

TEST_F(UiBindings, AnInputAreaCallsItsPressAndReleaseMethods) {
    Status r = load(R"({"type": "TouchArea", "fields": {
        "onPress": [{"component": "front", "method": "Open"}],
        "onRelease": [{"component": "front", "method": "Close"}]}})");
    ASSERT_TRUE(r.ok()) << r.message();
    scene.start();
    TouchArea& area = widget<TouchArea>();
    area.press();
    area.press();  // already pressed: nothing
    area.release();
    // Two presses and one release give one call each, since the second press did nothing.
    EXPECT_THAT(calls, ElementsAre("open Front", "close Front"));
}

TEST_F(UiBindings, BadBindingsAreRefusedAtLoadWithWhatIsWrong) {
    // A missing method, an unknown extra key and a bare string share one message, which shows the
    // expected shape. The other messages name the id or method at fault.
    struct Case {
        const char* binding;
        const char* message;
    } cases[] = {
        {R"({"component": "front", "method": "Slam"})",
         "component \"front\" has no method \"Slam\" to call (it offers Close, Open)"},
        {R"({"component": "plain", "method": "Open"})",
         "component \"plain\" has no method \"Open\" to call (its type offers none)"},
        {R"({"component": "nowhere", "method": "Open"})", "no component with id \"nowhere\""},
        {R"({"component": "front"})", "expected {\"component\": \"<id>\", \"method\": \"<name>\"}"},
        {R"({"component": "front", "method": "Open", "when": 1})",
         "expected {\"component\": \"<id>\", \"method\": \"<name>\"}"},
        {R"("Open")", "expected {\"component\": \"<id>\", \"method\": \"<name>\"}"},
    };
    for (const Case& c : cases) {
        // Each case gets its own scene, so that whatever a refused load leaves behind cannot clash
        // with the next one's names and ids.
        Scene fresh{platform};
        Status r = SceneLoader::loadFromString(std::string(R"({"scene": "t", "entities": [
                 {"name": "Front", "components": [{"type": "Door", "id": "front"}]},
                 {"name": "P", "components": [{"type": "Plain", "id": "plain"}]},
                 {"name": "Widget", "components": [{"type": "Button", "fields": {"onClick": [)") +
                                                   c.binding + "]}}]}]}",
                                               "t.json", fresh, registry, library);
        EXPECT_FALSE(r.ok()) << c.binding;
        // The message must lead from the entity through the component and field to the item,
        // counted from 0, before it gives the reason.
        EXPECT_THAT(r.message(),
                    HasSubstr("entity \"Widget\", component Button, field \"onClick\": "
                              "item 0: " +
                              std::string(c.message)))
            << r.message();
    }
}

}  // namespace
