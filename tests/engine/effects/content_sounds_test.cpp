// Sounds as content: the files under sounds/ become assets that effects name; a sound that is
// missing or no sound fails the content's load, named.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/effects/effect_components.h"
#include "engine/effects/sound_effect.h"
#include "engine/scene/content_library.h"
#include "tests/engine/storage/temp_dir.h"

using namespace engine;

namespace {

namespace fs = std::filesystem;

// Lays out a small content directory with a sounds and a templates folder and one good sound. Each
// test then writes the template, and any bad files, before loading the whole directory.
struct ContentSounds : ::testing::Test {
    // A directory of its own: the fixture's tests run at once as separate processes.
    engine::testing::TempDir dir;
    // Initialised from dir, so it has to be declared after it.
    fs::path root = dir.path();
    ComponentRegistry registry;

    void SetUp() override {
        registerEffectComponents(registry);
        // Stops here if there is no temporary directory; with an empty root the folders below
        // would be made in the working directory.
        ASSERT_FALSE(root.empty());
        fs::create_directories(root / "sounds");
        fs::create_directories(root / "templates");
        writeWav(root / "sounds" / "ding.wav");
    }

    // Writes one tiny valid sound. The rate and sample count expected in the first test come from
    // these bytes, so both must change together.
    static void writeWav(const fs::path& path) {
        const unsigned char bytes[] = {
            'R', 'I', 'F', 'F', 40,  0,   0,   0,   'W',  'A',  'V', 'E', 'f',  'm',  't', ' ',
            16,  0,   0,   0,   1,   0,   1,   0,   0x22, 0x56, 0,   0,   0x44, 0xac, 0,   0,
            2,   0,   16,  0,   'd', 'a', 't', 'a', 4,    0,    0,   0,   0,    0x40, 0,   0xc0};
        // Binary mode keeps the bytes from newline translation. The temporary stream closes at the
        // end of the statement, so the file is complete before a load reads it.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes), sizeof bytes);
    }
    // Writes to the same bell.json each time, replacing the earlier template, so a test can break
    // the sound's name and then mend it.
    void writeTemplate(const std::string& sound) {
        std::ofstream(root / "templates" / "bell.json")
            << R"({"template": "bell", "entity": {"name": "Bell", "components": [
                 {"type": "SoundEffect", "fields": {"sound": {"asset": ")"
            << sound << R"("}}}]}})";
    }
};

TEST_F(ContentSounds, AnEffectPlaysTheFileItNames) {
    writeTemplate("ding");
    ContentLibrary library;
    Status r = library.loadDirectory(root.string(), registry);
    ASSERT_TRUE(r.ok()) << r.message();
    // The asset's name is the file's name without its extension: ding.wav becomes "ding".
    const Sound* ding = library.asset<Sound>("ding");
    // Stops the test before the lines below would follow a null pointer.
    ASSERT_TRUE(ding && ding->source);
    EXPECT_EQ(ding->source->clip()->sampleRate, 22050);
    EXPECT_EQ(ding->source->clip()->samples.size(), 2u);
}

TEST_F(ContentSounds, AMissingOrBrokenSoundIsRefusedByName) {
    writeTemplate("dong");  // no such file
    // Each load uses a fresh library, so nothing from a failed one carries over to the next.
    Status missing = ContentLibrary().loadDirectory(root.string(), registry);
    ASSERT_FALSE(missing.ok());
    EXPECT_NE(missing.message().find("bell.json"), std::string::npos) << missing.message();
    EXPECT_NE(missing.message().find("\"dong\""), std::string::npos) << missing.message();

    // Mends the template first, so that the failure below comes from the new file. Its .wav
    // extension is not enough, as the contents are checked too.
    writeTemplate("ding");
    std::ofstream(root / "sounds" / "cheer.wav") << "just text";
    Status notAudio = ContentLibrary().loadDirectory(root.string(), registry);
    ASSERT_FALSE(notAudio.ok());
    EXPECT_NE(notAudio.message().find("cheer.wav: not a WAV or Ogg Vorbis sound"),
              std::string::npos)
        << notAudio.message();

    // Removed so that the stray text file is the one thing left to refuse.
    fs::remove(root / "sounds" / "cheer.wav");
    std::ofstream(root / "sounds" / "readme.txt") << "notes";
    Status stray = ContentLibrary().loadDirectory(root.string(), registry);
    ASSERT_FALSE(stray.ok());
    EXPECT_NE(stray.message().find("readme.txt: not a sound file"), std::string::npos)
        << stray.message();
}

}  // namespace
