// The venue game in a browser page: the page (index.html) provides the canvas, the loading bar
// and the packed content; this file connects the page's events to the web shell.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>
#include <memory>
#include <string>
#include <utility>

#include "apps/web/web_shell.h"
#include "engine/core/status.h"

namespace {

constexpr const char* kCanvas = "#canvas";

std::unique_ptr<venue::WebShell> shell;

double seconds() {
    return emscripten_get_now() / 1000.0;
}

// performance.now() counts from the navigation's start, which is what the page's start time
// is measured from.
EM_JS(void, markFirstFrame, (), {
    if (Module.firstFrameTime) return;
    Module.firstFrameTime = performance.now();
    performance.mark("venue:first frame");
});

void tick() {
    shell->tick(seconds());
    if (shell->framesRun() > 0) markFirstFrame();
}

// Sizes the canvas to the device's pixels, not the page's CSS pixels; the CSS size is returned.
std::pair<double, double> sizeCanvas() {
    double width = 0, height = 0;
    emscripten_get_element_css_size(kCanvas, &width, &height);
    const double ratio = emscripten_get_device_pixel_ratio();
    emscripten_set_canvas_element_size(kCanvas, static_cast<int>(width * ratio + 0.5),
                                       static_cast<int>(height * ratio + 0.5));
    return {width, height};
}

void fitCanvas() {
    const auto [width, height] = sizeCanvas();
    shell->resize({static_cast<float>(width), static_cast<float>(height)},
                  emscripten_get_device_pixel_ratio());
}

EM_BOOL onResize(int, const EmscriptenUiEvent*, void*) {
    fitCanvas();
    return EM_FALSE;
}

// One finger drives the pointer: the first that touches, until it lifts.
long activeTouch = -1;

EM_BOOL onTouch(int type, const EmscriptenTouchEvent* e, void*) {
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        if (!t.isChanged) continue;
        const bool begins = type == EMSCRIPTEN_EVENT_TOUCHSTART;
        if (activeTouch < 0 && begins) activeTouch = t.identifier;
        if (t.identifier != activeTouch) continue;
        const bool ends = type == EMSCRIPTEN_EVENT_TOUCHEND || type == EMSCRIPTEN_EVENT_TOUCHCANCEL;
        shell->pointer({static_cast<float>(t.targetX), static_cast<float>(t.targetY)}, !ends);
        if (ends) activeTouch = -1;
    }
    return EM_TRUE;  // no scrolling, zooming or emulated mouse events
}

EM_BOOL onMouse(int type, const EmscriptenMouseEvent* e, void*) {
    if (activeTouch >= 0) return EM_FALSE;
    const bool held = type == EMSCRIPTEN_EVENT_MOUSEUP     ? false
                      : type == EMSCRIPTEN_EVENT_MOUSEDOWN ? true
                                                           : (e->buttons & 1) != 0;
    if (type == EMSCRIPTEN_EVENT_MOUSEMOVE && !held) return EM_FALSE;
    shell->pointer({static_cast<float>(e->targetX), static_cast<float>(e->targetY)}, held);
    return EM_TRUE;
}

// The keys the game reads, under the names it reads them by.
EM_BOOL onKey(int, const EmscriptenKeyboardEvent* e, void*) {
    if (e->repeat) return EM_FALSE;
    const std::string code = e->code;
    const std::string name = code == "KeyN"     ? "N"
                             : code == "KeyM"   ? "M"
                             : code == "KeyB"   ? "B"
                             : code == "Space"  ? "Space"
                             : code == "Escape" ? "Escape"
                                                : "";
    if (name.empty()) return EM_FALSE;
    shell->key(name);
    return EM_TRUE;
}

EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    if (e->hidden)
        shell->hidden(seconds());
    else
        shell->shown(seconds());
    return EM_FALSE;
}

// The page going away (closed, reloaded, navigated from, or put in the browser's page cache)
// ends the run; a page brought back from that cache after its run ended starts afresh from the
// saves, once they are stored. Phone browsers do not reliably tell of an unload any other way.
EM_JS(void, listenForPageTransitions, (), {
    window.addEventListener(
        "pagehide", function() { Module._venue_page_leaving(); });
    window.addEventListener(
        "pageshow", function(e) {
            if (!e.persisted || !Module._venue_ended()) return;
            const wait = setInterval(
                function() {
                    if (!Module._venue_saves_stored()) return;
                    clearInterval(wait);
                    location.reload();
                },
                50);
        });
});

void listen() {
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, onResize);
    emscripten_set_touchstart_callback(kCanvas, nullptr, EM_FALSE, onTouch);
    emscripten_set_touchmove_callback(kCanvas, nullptr, EM_FALSE, onTouch);
    emscripten_set_touchend_callback(kCanvas, nullptr, EM_FALSE, onTouch);
    emscripten_set_touchcancel_callback(kCanvas, nullptr, EM_FALSE, onTouch);
    emscripten_set_mousedown_callback(kCanvas, nullptr, EM_FALSE, onMouse);
    emscripten_set_mousemove_callback(kCanvas, nullptr, EM_FALSE, onMouse);
    // A release outside the canvas still ends the press.
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, onMouse);
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, onVisibility);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, onKey);
    listenForPageTransitions();
}

}  // namespace

// The page's test hook (window.venue in index.html) reads the game through these.
extern "C" {

EMSCRIPTEN_KEEPALIVE const char* venue_state_json() {
    static std::string json;
    json = shell ? shell->stateJson() : "null";
    return json.c_str();
}

EMSCRIPTEN_KEEPALIVE int venue_running() {
    return shell && shell->running() ? 1 : 0;
}

// 1 when every save so far has reached the browser's storage.
EMSCRIPTEN_KEEPALIVE int venue_saves_stored() {
    return shell && shell->savesStored() ? 1 : 0;
}

// 1 once the run has ended (the page went away, or the game quit): no frame plays any more.
EMSCRIPTEN_KEEPALIVE int venue_ended() {
    return shell && shell->ended() ? 1 : 0;
}

// Tests play faster: each animation frame runs `times` as many of the game's frames.
EMSCRIPTEN_KEEPALIVE void venue_fast_forward(int times) {
    if (shell) shell->fastForward(times);
}

EMSCRIPTEN_KEEPALIVE void venue_page_leaving() {
    if (shell) shell->leaving(seconds());
}

}  // extern "C"

// WebGL2 on the page's canvas: OpenGL ES 3.0, which the renderer draws with.
engine::Status createContext() {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_TRUE;
    attributes.antialias = EM_TRUE;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context =
        emscripten_webgl_create_context(kCanvas, &attributes);
    if (context <= 0)
        return engine::Status::failure("no WebGL2 context (error " + std::to_string(context) + ")");
    const EMSCRIPTEN_RESULT made = emscripten_webgl_make_context_current(context);
    if (made != EMSCRIPTEN_RESULT_SUCCESS)
        return engine::Status::failure("cannot make the WebGL2 context current (error " +
                                       std::to_string(made) + ")");
    return engine::Status::success();
}

EM_JS(void, showNotice, (const char* text), {
    if (Module.showNotice) Module.showNotice(UTF8ToString(text));
});

void notice(const std::string& text) {
    showNotice(text.c_str());
}

// The page passes the scene named in its address (?scene=NAME) as the only argument.
int main(int argc, char** argv) {
    // Sized before the context is made, so its drawing buffer is made once, at the right size.
    sizeCanvas();
    if (const engine::Status context = createContext(); !context) {
        showNotice("This browser cannot draw the game (it needs WebGL2).");
        std::fprintf(stderr, "venue: %s\n", context.message().c_str());
        return 1;
    }
    venue::WebShell::Options options;
    options.contentRoot = "/content";
    options.scenePath = "/content/scenes/venue.json";
    options.sceneName = argc > 1 ? argv[1] : "";
    options.dataDir = "/data";
    options.notice = notice;
    shell = std::make_unique<venue::WebShell>(std::move(options));
    fitCanvas();
    listen();
    emscripten_set_main_loop(tick, 0, EM_FALSE);
    return 0;
}
