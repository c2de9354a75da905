#include "apps/web/browser_storage.h"

#include <emscripten.h>

#include "engine/core/log.h"
#include "engine/storage/atomic_file.h"

namespace {

// The storage's state lives on the JS side, where its callbacks arrive. `stored` is what the
// storage holds as far as this page knows (path -> modification time), from the filling at start
// and from each copy that has committed.
EM_JS(void, storageMount, (const char* dir), {
    const path = UTF8ToString(dir);
    const st = Module.venueStorage = {ready : false, pending : 0, error : "", db : null};
    function localTimes() {
        const times = {};
        IDBFS.getLocalSet(
            st.mount, function(err, local) {
                if (err) throw err;
                for (const p in local.entries) times[p] = local.entries[p].timestamp.getTime();
            });
        return times;
    }
    // Every request of a copy is made here and now, in one transaction, so a copy made as the
    // page goes away needs no later turn of the page's event loop to reach the storage.
    st.copy = function() {
        if (!st.db) return;
        let transaction = null;
        try {
            const now = localTimes();
            transaction = st.db.transaction([IDBFS.DB_STORE_NAME], "readwrite");
            const store = transaction.objectStore(IDBFS.DB_STORE_NAME);
            for (const p in st.stored)
                if (!(p in now)) store.delete(p);
            Object.keys(now).sort().forEach(function(p) {
                if (st.stored[p] == now[p]) return;
                IDBFS.loadLocalEntry(
                    p, function(err, entry) {
                        if (err) throw err;
                        store.put(entry, p);
                    });
            });
            ++st.pending;
            transaction.oncomplete = function() {
                st.stored = now;
                --st.pending;
            };
            transaction.onabort = function() {
                const err = transaction.error;
                st.error = "cannot store the saves: " + (err ? err.message || err : "refused");
                --st.pending;
            };
            if (transaction.commit) transaction.commit();
        } catch (e) {
            st.error = "cannot store the saves: " + (e.message || e);
            if (transaction) try {
                    transaction.abort();
                } catch (ignored) {
                }
        }
    };
    if (typeof indexedDB == "undefined" || !indexedDB) {
        FS.mkdirTree(path);  // saves stay in memory
        st.error = "this browser offers no storage";
        st.ready = true;
        return;
    }
    try {
        FS.mkdirTree(path);
        st.mount = FS.mount(IDBFS, {}, path).mount;
    } catch (e) {
        st.error = "cannot mount " + path + ": " + e;
        st.ready = true;
        return;
    }
    FS.syncfs(
        true, function(err) {
            if (err) {
                st.error = "cannot read the stored saves: " + (err.message || err);
            } else {
                st.db = IDBFS.dbs[st.mount.mountpoint];
                st.stored = localTimes();
            }
            st.ready = true;
            performance.mark("venue:saves read");
        });
});

EM_JS(int, storageReady, (), { return Module.venueStorage.ready ? 1 : 0; });
EM_JS(int, storageCopying, (), { return Module.venueStorage.pending > 0 ? 1 : 0; });
EM_JS(void, storageCopy, (), { Module.venueStorage.copy(); });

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
