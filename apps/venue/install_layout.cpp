/*
 * Finds the content folder and the font by paths relative to the running executable, testing the
 * installed place first and then a fallback.
 */
#include "apps/venue/install_layout.h"

#include <filesystem>
#include <system_error>

#include "engine/render/gl_renderer.h"

namespace venue {

namespace fs = std::filesystem;

namespace {

constexpr const char* kFontFile = "DejaVuSans-Bold.ttf";

bool isDirectory(const fs::path& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

bool isRegularFile(const fs::path& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

}  // namespace

std::string InstallLayout::executableDirectory() {
    std::error_code ec;
    // Linux keeps a link to the running program here. For /opt/v/games/venue the folder is
    // /opt/v/games, and the installed content normalises to /opt/v/share/venue/content.
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) return ".";
    return exe.parent_path().string();
}

std::string InstallLayout::contentDirectory() {
    const fs::path dir = executableDirectory();
    const fs::path installed = dir / ".." / "share" / "venue" / "content";
    if (isDirectory(installed)) return installed.lexically_normal().string();
    const fs::path built = dir / "content";
    if (isDirectory(built)) return built.string();
    return installed.lexically_normal().string();
}

std::string InstallLayout::fontPath() {
    const fs::path shipped =
        fs::path(executableDirectory()) / ".." / "share" / "venue" / "fonts" / kFontFile;
    // The test does not throw: an error, like a missing file, counts as no font and leads to the
    // renderer's default.
    if (isRegularFile(shipped)) return shipped.lexically_normal().string();
    return engine::GlRenderer::Options{}.fontPath;
}

}  // namespace venue
