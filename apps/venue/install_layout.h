// Where the executable's own files are: the content and the font it ships with.
//
// An installed venue lives in a prefix: <prefix>/games/venue beside <prefix>/share/venue/content
// and <prefix>/share/venue/fonts. The executable in a build folder finds the content through the
// `content` link its build makes beside it. Nothing here depends on where the sources were when
// it was built, so an installed tree may be moved as a whole.
#pragma once

#include <string>

namespace venue {

class InstallLayout {
public:
    // <exe dir>/../share/venue/content when it is a folder, else <exe dir>/content when that is
    // one (a build folder), else the installed place, so a missing content is named where it was
    // looked for.
    static std::string contentDirectory();
    // The font shipped in <exe dir>/../share/venue/fonts, else the renderer's default (the
    // system's copy of the same font).
    static std::string fontPath();

private:
    // The folder of the running executable; "." when the system cannot say.
    static std::string executableDirectory();
};

}  // namespace venue
