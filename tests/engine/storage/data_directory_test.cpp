/*
 * Checks how the data directory is chosen from an explicit path or the environment, how it is
 * created, and how the path helpers behave. Choosing is tested against a fake environment, so
 * results do not depend on the machine running the tests. The tests that touch the disk work
 * inside a temporary directory of their own and share no state with each other.
 */
#include "engine/storage/data_directory.h"

#include <gtest/gtest.h>

#include <map>

#include "tests/engine/storage/temp_dir.h"

namespace engine {
namespace {

using testing::TempDir;
using testing::writeText;

EnvLookup fakeEnv(std::map<std::string, std::string> vars) {
    // The map is captured by value, so the returned lookup stays valid after the caller's
    // temporary map is gone. A variable set to "" comes back as an empty string, distinct from an
    // unset one, which gives nullopt.
    return [vars](const char* name) -> std::optional<std::string> {
        const auto it = vars.find(name);
        if (it == vars.end()) return std::nullopt;
        return it->second;
    };
}

TEST(DataDirectory, ResolvesInOrderOfPrecedence) {
    struct Case {
        std::optional<std::string> explicitDir;
        std::map<std::string, std::string> env;
        std::optional<std::string> expected;
    };
    const std::map<std::string, std::string> both = {{"XDG_DATA_HOME", "/xdg"}, {"HOME", "/h"}};
    // An explicit path wins over both variables, even when it is relative, but an explicit "" is
    // an error and does not fall through to them. Trailing slashes are dropped except for "/"
    // itself. An empty or relative XDG_DATA_HOME is passed over in favour of HOME, while a
    // relative HOME leaves nothing to use, so resolving fails.
    const Case cases[] = {
        {"/given/dir", both, "/given/dir"},
        {"/given/dir///", both, "/given/dir"},
        {"relative/dir/", both, "relative/dir"},
        {"/", both, "/"},
        {"", both, std::nullopt},
        {std::nullopt, both, "/xdg/venue"},
        {std::nullopt, {{"XDG_DATA_HOME", "/xdg/"}, {"HOME", "/h"}}, "/xdg/venue"},
        {std::nullopt, {{"XDG_DATA_HOME", ""}, {"HOME", "/h"}}, "/h/.local/share/venue"},
        {std::nullopt, {{"XDG_DATA_HOME", "xdg"}, {"HOME", "/h"}}, "/h/.local/share/venue"},
        {std::nullopt, {{"HOME", "/h/"}}, "/h/.local/share/venue"},
        {std::nullopt, {{"HOME", "h"}}, std::nullopt},
        {std::nullopt, {}, std::nullopt},
    };
    for (const Case& c : cases) {
        const Result<DataDirectory> dir = DataDirectory::resolve(c.explicitDir, fakeEnv(c.env));
        const std::string label = c.explicitDir ? "'" + *c.explicitDir + "'" : "(none)";
        if (c.expected) {
            ASSERT_TRUE(dir.ok()) << label << ": " << dir.message();
            EXPECT_EQ(dir->path(), *c.expected) << label;
        } else {
            EXPECT_FALSE(dir.ok()) << label << " gave " << (dir ? dir->path() : "");
            EXPECT_FALSE(dir.message().empty()) << label;
        }
    }
}

TEST(DataDirectory, EnsureExistsCreatesParents) {
    TempDir tmp;
    // With HOME as the only variable, the result lies three levels below the temporary directory,
    // none of which exist yet. Resolving alone must not create them.
    const auto dir = DataDirectory::resolve(std::nullopt, fakeEnv({{"HOME", tmp.path()}}));
    ASSERT_TRUE(dir.ok());
    EXPECT_FALSE(directoryExists(dir->path()));
    ASSERT_TRUE(dir->ensureExists());
    EXPECT_TRUE(directoryExists(tmp.path() + "/.local/share/venue"));
    EXPECT_TRUE(dir->ensureExists());  // already there
}

TEST(DataDirectory, CreateDirectoriesReportsAFileInTheWay) {
    TempDir tmp;
    writeText(tmp.file("file"), "x");
    const Status onFile = createDirectories(tmp.file("file"));
    EXPECT_FALSE(onFile);
    EXPECT_FALSE(onFile.message().empty());
    // Here the obstacle is a parent, not the target, and the message must still name the full path
    // that was asked for.
    const Status below = createDirectories(tmp.file("file/below"));
    EXPECT_FALSE(below);
    EXPECT_NE(below.message().find(tmp.file("file/below")), std::string::npos) << below.message();
}

TEST(DataDirectory, FileAndDirectoryChecksTellThemApart) {
    TempDir tmp;
    writeText(tmp.file("file"), "x");
    EXPECT_TRUE(fileExists(tmp.file("file")));
    EXPECT_FALSE(directoryExists(tmp.file("file")));
    EXPECT_TRUE(directoryExists(tmp.path()));
    EXPECT_FALSE(fileExists(tmp.path()));
    EXPECT_FALSE(fileExists(tmp.file("absent")));
    EXPECT_FALSE(directoryExists(tmp.file("absent")));
}

TEST(DataDirectory, JoinPathPutsOneSlashBetween) {
    struct Case {
        const char* dir;
        const char* name;
        const char* joined;
    };
    // A slash is added only between two non-empty parts: "" and "f" give "f", since "/f" would
    // turn a relative name into an absolute path.
    const Case cases[] = {
        {"/d", "f", "/d/f"},   {"/d/", "f", "/d/f"}, {"/d", "/f", "/d/f"},
        {"/d/", "/f", "/d/f"}, {"", "f", "f"},       {"/d", "", "/d"},
    };
    for (const Case& c : cases) EXPECT_EQ(joinPath(c.dir, c.name), c.joined);
}

}  // namespace
}  // namespace engine
