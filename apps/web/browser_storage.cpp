#include "apps/web/browser_storage.h"

#include <emscripten.h>

#include "engine/core/log.h"
#include "engine/storage/atomic_file.h"

namespace {

// The storage's state lives on the JS side, where its callbacks arrive.
EM_JS(void, storageMount, (const char* dir), {
    const path = UTF8ToString(dir);
    const st = Module.venueStorage = {ready : false, copying : false, error : ""};
    if (typeof indexedDB == "undefined" || !indexedDB) {
        FS.mkdirTree(path);  // saves stay in memory
        st.error = "this browser offers no storage";
        st.ready = true;
        st.absent = true;
        return;
    }
    try {
        FS.mkdirTree(path);
        FS.mount(IDBFS, {}, path);
    } catch (e) {
        st.error = "cannot mount " + path + ": " + e;
        st.ready = true;
        return;
    }
    FS.syncfs(
        true, function(err) {
            if (err) st.error = "cannot read the stored saves: " + (err.message || err);
            st.ready = true;
        });
});

EM_JS(int, storageReady, (), { return Module.venueStorage.ready ? 1 : 0; });
EM_JS(int, storageCopying, (), { return Module.venueStorage.copying ? 1 : 0; });

// A copy asked for while one runs follows it, so the last state always reaches the storage.
EM_JS(void, storageCopy, (), {
    const st = Module.venueStorage;
    if (st.absent) return;
    if (st.copying) {
        st.again = true;
        return;
    }
    st.copying = true;
    FS.syncfs(
        false, function done(err) {
            if (err) st.error = "cannot store the saves: " + (err.message || err);
            if (st.again) {
                st.again = false;
                FS.syncfs(false, done);
                return;
            }
            st.copying = false;
        });
});

// Takes the pending error (empty when there is none) into `out`.
EM_JS(void, storageTakeError, (char* out, int size), {
    const st = Module.venueStorage;
    stringToUTF8(st.error, out, size);
    if (st.error && Module.showNotice)
        Module.showNotice("Progress cannot be saved in this browser; play goes on.");
    st.error = "";
});

}  // namespace

namespace venue {

BrowserStorage::BrowserStorage(std::string path, engine::Log* log)
    : path_(std::move(path)), log_(log) {
    storageMount(path_.c_str());
}

bool BrowserStorage::ready() {
    if (!storageReady()) return false;
    reportFailure();
    return true;
}

void BrowserStorage::setLog(engine::Log* log) {
    log_ = log;
    reportFailure();
}

bool BrowserStorage::idle() {
    return storageReady() && !storageCopying() && copiedChanges_ == engine::savedFileChangeCount();
}

void BrowserStorage::update(double now, bool urgent) {
    if (!storageReady()) return;
    reportFailure();
    const uint64_t changes = engine::savedFileChangeCount();
    if (changes == copiedChanges_) return;
    if (!urgent && (storageCopying() || now - lastCopy_ < kCopyInterval)) return;
    copiedChanges_ = changes;
    lastCopy_ = now;
    storageCopy();
}

void BrowserStorage::reportFailure() {
    if (warned_ || log_ == nullptr) return;
    char error[512];
    storageTakeError(error, sizeof error);
    if (error[0] == '\0') return;
    warned_ = true;
    log_->warning("browser storage: " + std::string(error) +
                  "; play goes on, but this visit's progress may not be kept");
}

}  // namespace venue
